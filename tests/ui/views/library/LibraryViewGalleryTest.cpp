// Pictures of the library views for people to look at: each view at the editor's smallest,
// design and largest sizes (rows), normal and dimmed (columns), saved as one picture per view
// under test-output/gallery/library-views/.

#include "BoundViews.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/views/CompressorWindow.h"
#include "ui/views/DoubleCompressorWindow.h"
#include "ui/views/MultibandCompressorBandView.h"
#include "ui/views/SampleView.h"
#include "ui/views/TableWaveshaperWindow.h"
#include "ui/views/WaveshaperWindow.h"
#include "ui/views/WavetableWindow.h"

#include <functional>
#include <memory>

using namespace libraryviewtest;

namespace
{
// A view made for one picture, with whatever keeps it bound.
struct Shown
{
    // Type-erased keeper for whatever object contains the view. component points inside it and
    // stays valid only while owner is alive.
    std::shared_ptr<void> owner;
    juce::Component* component = nullptr;
};

template <typename Bound>
Shown show (std::shared_ptr<Bound> bound)
{
    // Converts the typed pointer to shared_ptr<void>, keeping the bound object alive, and points
    // at its view member.
    return { bound, &bound->view };
}

// Draws `make (dimmed)` at three editor sizes and both states into one picture.
class GalleryPicture
{
public:
    using Maker = std::function<Shown (bool dimmed, float scale)>;

    // Builds a 2 × 3 grid: one row per scale, a normal column and a dimmed column, each cell a
    // caption above the rendered view. All cells are sized for the largest scale. Worked example,
    // designSize {360, 150}: a cell is 432 + 12 = 444 wide and 180 + 16 + 12 = 208 tall, so the
    // picture is 900 × 636.
    static void save (const juce::String& name, juce::Point<int> designSize, const Maker& make)
    {
        constexpr float scales[] = { 0.5f, 1.0f, 1.2f };
        const int margin = 12, captionHeight = 16;
        const int cellWidth = juce::roundToInt ((float) designSize.x * 1.2f) + margin;
        const int cellHeight = juce::roundToInt ((float) designSize.y * 1.2f) + captionHeight + margin;

        // An RGB image with no alpha, cleared, then filled with the palette background below.
        juce::Image picture (juce::Image::RGB, margin + 2 * cellWidth, margin + 3 * cellHeight, true);
        juce::Graphics g (picture);
        g.fillAll (Palette::background);
        g.setFont (EmbeddedFonts::lightFont().withHeight (13.0f));

        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
            {
                const float scale = scales[row];
                const bool dimmed = column == 1;
                // Applied before make so the view is built under this scale's metrics. The call
                // after the loop puts the default back.
                editortest::setDesignMetrics (scale);
                // shown holds the owner only until the end of this iteration, so each view is
                // rendered and then dropped before the next cell.
                auto shown = make (dimmed, scale);
                shown.component->setSize (juce::roundToInt ((float) designSize.x * scale), juce::roundToInt ((float) designSize.y * scale));
                const auto image = editortest::render (*shown.component);

                const int x = margin + column * cellWidth, y = margin + row * cellHeight;
                g.setColour (juce::Colours::grey);
                // The caption shows the scale to one decimal, for example "0.5x, dimmed".
                g.drawText (juce::String (scale, 1) + "x" + (dimmed ? ", dimmed" : ""), x, y, cellWidth, captionHeight,
                            juce::Justification::centredLeft, false);
                g.drawImageAt (image, x, y + captionHeight);
            }

        editortest::setDesignMetrics();
        EXPECT_TRUE (editortest::savePng (picture, "gallery/library-views/" + name + ".png"));
    }
};

class LibraryViewGallery : public LibraryViewTest
{
};
} // namespace

TEST_F (LibraryViewGallery, DoubleFilterAndCrossover)
{
    // Live values are stored before any maker runs. Only the first double-filter picture passes
    // them to the view, and the picture with the high-pass off does not.
    processor.live[0] = frequencyToNote (2500.0f);
    processor.live[1] = 10.0f;
    processor.live[3] = frequencyToNote (300.0f);
    processor.live[4] = 6.0f;

    GalleryPicture::save ("double-filter", { 360, 150 }, [this] (bool dimmed, float) {
        auto bound = std::make_shared<BoundDoubleFilter> (processor);
        auto& view = bound->view;
        auto& live = processor.live;
        view.setLiveValues (&live[0], &live[1], &live[2], &live[3], &live[4], &live[5]);
        bound->setDimmed (dimmed);
        bound->refresh();
        return show (bound);
    });

    // The high-pass switched off: its handle goes, its label greys, the curve is the low-pass alone.
    processor.set ("HighPassOn", 0.0f);
    GalleryPicture::save ("double-filter-high-pass-off", { 360, 150 }, [this] (bool dimmed, float) {
        auto bound = std::make_shared<BoundDoubleFilter> (processor);
        bound->setDimmed (dimmed);
        bound->refresh();
        return show (bound);
    });

    GalleryPicture::save ("crossover", { 360, 40 }, [this] (bool dimmed, float) {
        auto bound = std::make_shared<BoundCrossover> (processor);
        bound->view.setDimmed (dimmed);
        return show (bound);
    });
}

TEST_F (LibraryViewGallery, Compressors)
{
    auto& live = processor.live;
    live[0] = -24.0f; // threshold
    live[1] = 0.25f;  // slope
    live[2] = 6.0f;   // knee
    live[3] = 82.0f;  // input level + 100
    live[4] = 4.0f;   // makeup

    GalleryPicture::save ("compressor", { 160, 160 }, [this] (bool dimmed, float) {
        auto view = std::make_shared<CompressorWindow>();
        view->state = &processor.state;
        view->setLiveValues (&processor.live[0]);
        view->refresh();
        view->setDimmed (dimmed);
        // The view is its own owner, so the same object is both the keeper and the component.
        return Shown { view, view.get() };
    });

    // Set before save, so each view built by the maker reads these thresholds through its host
    // parameters.
    processor.set ("HighThreshold", -14.0f);
    processor.set ("LowThreshold", -38.0f);
    GalleryPicture::save ("double-compressor", { 160, 160 }, [this] (bool dimmed, float) {
        auto view = std::make_shared<DoubleCompressorWindow>();
        view->highParameter = processor.host ("HighThreshold");
        view->lowParameter = processor.host ("LowThreshold");
        // Written inside the maker, so every cell points at the same -20 level.
        processor.live[5] = -20.0f;
        view->levelValue = &processor.live[5];
        view->kneeInput = 6.0f;
        view->refresh();
        view->setDimmed (dimmed);
        return Shown { view, view.get() };
    });

    processor.set ("BandHighRatio", 3.0f);
    processor.set ("BandLowRatio", 2.0f);
    struct Band
    {
        // Declared before view, so the flags exist before the view's constructor receives their
        // addresses. The shared Band keeps them alive as long as the view.
        bool bypassed = false, faded = false, thresholdsShown = true, ratioLinesShown = true;
        bool sidesShown[2] = { true, true };
        MultibandCompressorBandView view { &bypassed, &faded, &thresholdsShown, sidesShown, &ratioLinesShown };
    };
    GalleryPicture::save ("multiband-band", { 70, 200 }, [this] (bool dimmed, float) {
        auto band = std::make_shared<Band>();
        auto& view = band->view;
        view.highParameter = processor.host ("HighThreshold");
        view.lowParameter = processor.host ("LowThreshold");
        view.highRatioParameter = processor.host ("BandHighRatio");
        view.lowRatioParameter = processor.host ("BandLowRatio");
        view.barLevel = -22.0f;
        view.markerLevel = -16.0f;
        view.hoverHigh = true;
        view.setDimmed (dimmed);
        return show (band);
    });
}

namespace
{
// `rowCount` rows of 400 samples, row r made by shape (r / (rowCount - 1), u) with u in 0..1.
struct GalleryTable
{
    // Samples are stored row by row, rowCount × 400 of them. With 5 rows, r takes 0, 0.25, 0.5,
    // 0.75 and 1. u runs from 0 up to 399/400 and never reaches 1.
    GalleryTable (int rowCount, const std::function<float (float, float)>& shape) : rows (rowCount)
    {
        for (int r = 0; r < rowCount; ++r)
            for (int i = 0; i < 400; ++i)
                samples.push_back (shape ((float) r / (float) (rowCount - 1), (float) i / 400.0f));
    }

    // Points the view at this table's samples, row count and change flag, then sets the flag
    // before refresh so the view reads the table. The table must outlive the view, which
    // TableShown's shared pointer ensures.
    template <typename Window>
    void feed (Window& view, const std::atomic<float>* position)
    {
        view.table = samples.data();
        view.rowCountSource = &rows;
        view.tableChanged = &changed;
        view.positionValue = position;
        changed = true;
        view.refresh();
    }

    std::vector<float> samples;
    std::atomic<int> rows;
    std::atomic<bool> changed { false };
};

// Keeps a window together with a shared pointer to the table whose samples it reads.
template <typename Window>
struct TableShown
{
    Window view;
    std::shared_ptr<GalleryTable> table;
};
} // namespace

TEST_F (LibraryViewGallery, TablesAndWaveshaper)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // A tanh curve divided by tanh (drive), so x = ±1 maps to ±1 at every drive. Drive goes from 1
    // on the first row to 7 on the last.
    auto shapes = std::make_shared<GalleryTable> (5, [] (float r, float u) {
        const float drive = 1.0f + 6.0f * r, x = 2.0f * u - 1.0f;
        return std::tanh (drive * x) / std::tanh (drive);
    });
    // The fundamental plus harmonics 2 to 6, each weighted r / h, then scaled by 0.8 / (1 + 0.6r).
    // The first row (r = 0) is a pure sine with a peak of 0.8.
    auto waves = std::make_shared<GalleryTable> (8, [pi] (float r, float u) {
        float y = 0.0f;
        for (int h = 1; h <= 6; ++h)
            y += std::sin (2.0f * pi * (float) h * u) * (h == 1 ? 1.0f : r / (float) h);
        return 0.8f * y / (1.0f + 0.6f * r);
    });
    processor.live[6] = 0.4f;

    // Two pictures, flat and stacked. This maker ignores dimmed, so both columns of these pictures
    // match.
    for (const bool stacked : { false, true })
        GalleryPicture::save (stacked ? "table-waveshaper-stacked" : "table-waveshaper", { 200, 120 }, [&] (bool, float) {
            auto shown = std::make_shared<TableShown<TableWaveshaperWindow>>();
            shown->table = shapes;
            shown->view.threeD = stacked;
            shapes->feed (shown->view, &processor.live[6]);
            return show (shown);
        });

    GalleryPicture::save ("wavetable", { 200, 120 }, [&] (bool dimmed, float) {
        auto shown = std::make_shared<TableShown<WavetableWindow>>();
        shown->table = waves;
        shown->view.setDimmed (dimmed);
        waves->feed (shown->view, &processor.live[6]);
        return show (shown);
    });

    // Dimming here goes through curveDimmed rather than setDimmed.
    GalleryPicture::save ("waveshaper", { 160, 160 }, [this] (bool dimmed, float) {
        auto view = std::make_shared<WaveshaperWindow>();
        view->firstHostParameter = processor.host ("ShaperDrive");
        view->secondHostParameter = processor.host ("ShaperBias");
        view->curveType = 2;
        view->amount = 0.3f;
        view->levelLine = 0.6f;
        view->curveDimmed = dimmed;
        return Shown { view, view.get() };
    });
}

TEST_F (LibraryViewGallery, SampleView)
{
    // Two seconds of a plucked chord, a little wider on the right channel.
    std::vector<std::vector<float>> channels (2, std::vector<float> (88200));
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < channels[c].size(); ++i)
        {
            // 88200 samples is two seconds at 44100 Hz. The envelope decays as e^(-2.5t) and rises
            // linearly over the first 5 ms, since min (1, 200t) reaches 1 at t = 0.005.
            const float t = (float) i / 44100.0f, decay = std::exp (-2.5f * t) * std::min (1.0f, t * 200.0f);
            float y = 0.0f;
            // The right channel's 220 Hz partial is raised by a factor of 1.003, so the two
            // channels differ.
            for (const float f : { 110.0f, 165.0f, 220.0f * (c == 0 ? 1.0f : 1.003f) })
                y += std::sin (2.0f * juce::MathConstants<float>::pi * f * t);
            // Three unit sines add to at most 3, so 0.3 keeps the peak at or below 0.9.
            channels[c][i] = 0.3f * decay * y;
        }

    // A delegate with do-nothing cursor callbacks that also owns the view, so one shared pointer
    // keeps both the delegate and the view alive.
    struct Owner : SampleControlViewDelegate
    {
        void firstCursorMoved (float) override {}
        void secondCursorMoved (float) override {}
        void thirdCursorMoved (float) override {}
        std::unique_ptr<SampleView> view;
    };

    for (const bool zoomed : { false, true })
        GalleryPicture::save (zoomed ? "sample-view-zoomed" : "sample-view", { 360, 140 }, [&] (bool dimmed, float scale) {
            auto owner = std::make_shared<Owner>();
            owner->view = std::make_unique<SampleView> (owner.get());
            auto& view = *owner->view;
            // Sized here, before the waveforms compute their points, as well as in save after the
            // maker returns.
            view.setSize (juce::roundToInt (360 * scale), juce::roundToInt (140 * scale));
            for (std::size_t c = 0; c < 2; ++c)
            {
                auto& waveform = *view.window->waveforms[c];
                waveform.setSampleData (channels[c].data(), channels[c].size());
                waveform.setGain (0.9f);
                waveform.updatePoints();
            }
            view.setFirstCursorPosition (0.08f);
            view.setSecondCursorPosition (0.7f);
            view.setThirdCursorPosition (0.35f);
            auto& controls = *view.window->controls;
            controls.setShowLoopFade (true);
            controls.setLoopFade (0.5f);
            view.window->readHeads->playHeads = { { 0.52f, 0.9f } };
            view.window->readHeads->grains = { { 0, 0.3f, 0.2f, 0.7f }, { 1, 0.45f, -0.5f, 0.5f }, { 1, 0.6f, 0.4f, 0.8f } };
            view.setDimmed (dimmed);
            // A left press at 0.35 of the width, where the third cursor sits, dragged from 0.3 to
            // 0.6 of the height with no release, so the picture shows the view in the middle of
            // that drag.
            if (zoomed)
            {
                // In the middle of a zoom about the loop start.
                const float width = (float) view.getWidth(), height = (float) view.getHeight();
                view.mouseDown (editortest::mouseEvent (view, { 0.35f * width, 0.3f * height }, juce::ModifierKeys::leftButtonModifier));
                view.mouseDrag (editortest::mouseEvent (view, { 0.35f * width, 0.6f * height }, juce::ModifierKeys::leftButtonModifier));
            }
            view.refresh();
            return Shown { owner, owner->view.get() };
        });
}
