// The plug-in's editor in a host window, as a DAW shows it: the host embeds the editor's own X
// window in a top-level window of its own and serves the event loop, while audio and automation
// run on other threads. Needs an X display; CTest runs it under xvfb-run.

#include "ColormapCount.h"
#include "HostThreads.h"
#include "HostWindow.h"
#include "WindowCapture.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace juce
{
void PrintTo (const Rectangle<int>& r, std::ostream* os) { *os << r.toString(); }
} // namespace juce

namespace
{
constexpr size_t enoughColours = 8;

struct Picture
{
    float hostBackgroundShare = 1.0f;
    size_t colours = 0; // distinct ones, counted up to enoughColours

    // The plug-in's window covers the host's and shows more than one flat colour.
    bool paintedByTheEditor() const { return hostBackgroundShare < 0.005f && colours >= enoughColours; }
};

// Cheap, as the waits below look at a picture after every 20 ms of serving the event loop, on the
// thread the editor paints on.
Picture look (const juce::Image& image)
{
    Picture picture;
    if (! image.isValid())
        return picture;

    std::vector<juce::uint32> colours;
    long background = 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            if (colours.size() < enoughColours && std::find (colours.begin(), colours.end(), c.getARGB()) == colours.end())
                colours.push_back (c.getARGB());
            background += c == hostBackground ? 1 : 0;
        }
    }
    picture.hostBackgroundShare = (float) background / (float) (image.getWidth() * image.getHeight());
    picture.colours = colours.size();
    return picture;
}

::testing::AssertionResult painted (const juce::Image& image)
{
    const auto picture = look (image);
    if (picture.paintedByTheEditor())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (image.isValid() ? "" : "no image; ") << "host background on "
                                         << picture.hostBackgroundShare * 100.0f << "% of the window, "
                                         << picture.colours << " colours";
}

// Serves the event loop until the window's picture shows what `shows` looks for (or a minute has
// passed: at most about 4 s under AddressSanitizer on two busy cores), and returns the last
// picture.
template <typename Shows>
juce::Image waitForPicture (HostWindow& window, Shows shows)
{
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    for (;;)
    {
        runMessageLoop (20);
        auto image = captureWindow (*window.getPeer());
        if (shows (image) || juce::Time::getMillisecondCounter() >= end)
            return image;
    }
}

// Until the plug-in's window fills the editor area and shows the editor's drawing.
juce::Image waitForTheEditor (HostWindow& window)
{
    return waitForPicture (window, [&window] (const juce::Image& image) {
        return innermostChildWindow (*window.getPeer()) == window.editor->getLocalBounds() && look (image).paintedByTheEditor();
    });
}

void save (const juce::Image& image, const char* name)
{
    const char* folder = std::getenv ("BRIMTAL_TEST_OUTPUT");
    auto file = (folder != nullptr ? juce::File (folder) : juce::File::getSpecialLocation (juce::File::tempDirectory)).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
    std::printf ("editor picture: %s\n", file.getFullPathName().toRawUTF8());
}

// How many pixels of `area` differ between two pictures of one size.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (a.getBounds() != b.getBounds())
        return area.getWidth() * area.getHeight();
    int count = 0;
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    return differingPixels (a, b, a.getBounds()) == 0;
}

// Until the window shows something other than `before`.
juce::Image waitForAChange (HostWindow& window, const juce::Image& before)
{
    return waitForPicture (window, [&before] (const juce::Image& image) { return ! sameImage (image, before); });
}

class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";
        host = hosted::load (48000.0, 256);
        ASSERT_NE (host, nullptr);
        ASSERT_TRUE (host->instance().hasEditor());
    }

    std::unique_ptr<HostWindow> openEditor()
    {
        auto* editor = host->instance().createEditorIfNeeded();
        EXPECT_NE (editor, nullptr);
        return editor != nullptr ? std::make_unique<HostWindow> (editor) : nullptr;
    }

    TemporaryHome home;
    std::unique_ptr<HostedPlugin> host;
};
} // namespace

TEST_F (HostedEditor, OpensInAHostWindowAndDrawsIntoItsOwnChildWindow)
{
    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (host->instance().getActiveEditor(), window->editor.get());

    const auto image = waitForTheEditor (*window);
    ASSERT_TRUE (image.isValid());
    save (image, "hosted-editor.png");
    EXPECT_TRUE (painted (image));

    // The plug-in reported a size of its own (the host's minimum is 10 x 10), the host window
    // took it, and the plug-in's window fills it.
    const auto editorArea = window->editor->getLocalBounds();
    EXPECT_GT (editorArea.getWidth(), 100);
    EXPECT_GT (editorArea.getHeight(), 100);
    EXPECT_EQ (window->getLocalBounds(), editorArea);
    EXPECT_EQ (juce::Rectangle<int> (image.getWidth(), image.getHeight()), editorArea);
    EXPECT_EQ (innermostChildWindow (*window->getPeer()), editorArea);

    window = nullptr;
    EXPECT_EQ (host->instance().getActiveEditor(), nullptr);
}

TEST_F (HostedEditor, OpensAndClosesRepeatedlyWhileAudioAndAutomationRun)
{
    // Audio at about real time (a 256-sample block lasts 5.3 ms at 48 kHz), as a host plays it:
    // rendered flat out it took a core from the editor's thread, and a sanitized run minutes.
    auto& plugin = host->instance();
    hosted::AudioThread audio (plugin, 256, std::chrono::milliseconds (4));
    hosted::AutomationThread automation (hosted::engineParameters (*host), 5);

    for (int i = 0; i < 100; ++i)
    {
        SCOPED_TRACE ("opening " + std::to_string (i + 1));
        auto window = openEditor();
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (painted (waitForTheEditor (*window)));

        if (i % 2 == 1)
            window->closeWindowFirst();
        window = nullptr;
        EXPECT_EQ (plugin.getActiveEditor(), nullptr);
        runMessageLoop (5);
    }

    automation.stop();
    audio.stop();
    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_GT (audio.blocks.load(), 100);
    EXPECT_GT (automation.rounds.load(), 100);
}

// Every window JUCE opens gets an X colormap of its own, which the X server keeps until it is
// freed or the connection closes; the plug-in's connection lasts while any instance is loaded.
// Closing the editor, whichever window goes first, gives back the colormaps its opening took.
TEST_F (HostedEditor, ReopeningLeavesNoColormapBehind)
{
    const auto openAndClose = [this] (bool hostWindowFirst) {
        auto window = openEditor();
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (painted (waitForTheEditor (*window)));
        if (hostWindowFirst)
            window->closeWindowFirst();
        window = nullptr;
        runMessageLoop (5);
    };
    openAndClose (false); // what the first opening sets up for good
    const auto before = colormapsOnTheDisplay();
    ASSERT_TRUE (before.has_value()) << "the X server does not count its clients' resources (X-Resource)";

    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE ("opening " + std::to_string (i + 1));
        openAndClose (i % 2 == 1);
    }
    EXPECT_EQ (colormapsOnTheDisplay(), before);
}

// The instrument's editor is resizable: the host sets another size on its editor window, the
// plug-in takes it (within its own limits) and draws the whole new area.
TEST_F (HostedEditor, FollowsTheSizeTheHostSets)
{
    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (painted (waitForTheEditor (*window)));
    const auto original = window->editor->getLocalBounds();

    struct Request
    {
        int dx, dy;
    };
    for (const auto request : { Request { 160, 120 }, Request { -60, -40 } })
    {
        SCOPED_TRACE ("size change " + std::to_string (request.dx) + ", " + std::to_string (request.dy));
        window->editor->setSize (original.getWidth() + request.dx, original.getHeight() + request.dy);
        const auto image = waitForTheEditor (*window);
        EXPECT_TRUE (painted (image));

        const auto accepted = window->editor->getLocalBounds();
        const auto growth = (long) accepted.getWidth() * accepted.getHeight() - (long) original.getWidth() * original.getHeight();
        EXPECT_EQ (growth > 0, request.dx > 0);
        EXPECT_NE (growth, 0);
        EXPECT_EQ (window->getLocalBounds(), accepted);
        EXPECT_EQ (innermostChildWindow (*window->getPeer()), accepted);
    }
}

// The first size follows the display the window opens on: the design size (1200 x 540) where
// 80 % of the display's usable width holds it, else that 80 % at the design's aspect ratio; CTest
// runs this case on a 1280-pixel display and again on a 1920-pixel one. The host then keeps the
// window at the design's aspect ratio (a 1024 x 460 window becomes 1023 x 460 in JUCE's host).
TEST_F (HostedEditor, OpensAtItsFirstSizeForTheDisplay)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const int displayWidth = display->userArea.getWidth();
    const float width = juce::jlimit (600.0f, 1440.0f, std::min (1200.0f, 0.8f * (float) displayWidth));
    const juce::Rectangle<int> expected ((int) width, (int) (540.0f * width / 1200.0f));
    if (displayWidth >= 1500)
    {
        EXPECT_EQ (expected, juce::Rectangle<int> (1200, 540));
    }
    if (displayWidth == 1280)
    {
        EXPECT_EQ (expected, juce::Rectangle<int> (1024, 460));
    }

    auto* editor = host->instance().createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getLocalBounds(), expected) << "the size the plug-in asks for, display " << displayWidth << " wide";
    HostWindow window (editor);
    const auto image = waitForTheEditor (window);
    EXPECT_TRUE (painted (image));
    const auto shown = window.editor->getLocalBounds();
    EXPECT_NEAR (shown.getWidth(), expected.getWidth(), 1);
    EXPECT_EQ (shown.getHeight(), expected.getHeight());
    save (image, displayWidth >= 1500 ? "hosted-editor-wide-display.png" : "hosted-editor-first-size.png");
}

// The host may resize the window only between half and 1.2 times the design size, at the
// design's aspect ratio; the next editor of the instance opens at the size the last one had.
TEST_F (HostedEditor, ResizesWithinItsLimitsAtItsAspectAndReopensAtItsLastSize)
{
    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (painted (waitForTheEditor (*window)));

    // The largest window is wider than the test's display: only its size is looked at.
    struct Request
    {
        int width, height;
        juce::Rectangle<int> accepted;
    };
    for (const auto& request : { Request { 4000, 3000, { 1440, 648 } }, Request { 100, 100, { 600, 270 } } })
    {
        SCOPED_TRACE (juce::String (request.width) + " x " + juce::String (request.height));
        window->editor->setSize (request.width, request.height);
        runMessageLoopUntil ([&] { return window->editor->getLocalBounds() == request.accepted; });
        EXPECT_EQ (window->editor->getLocalBounds(), request.accepted);
    }

    window->editor->setSize (1000, 300);
    EXPECT_TRUE (painted (waitForTheEditor (*window)));
    const auto kept = window->editor->getLocalBounds();
    EXPECT_NEAR ((double) kept.getWidth() / kept.getHeight(), 1200.0 / 540.0, 0.01) << kept.toString();
    EXPECT_EQ (innermostChildWindow (*window->getPeer()), kept);

    window = nullptr;
    window = openEditor();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (painted (waitForTheEditor (*window)));
    EXPECT_EQ (window->editor->getLocalBounds(), kept);
}

// JUCE's VST3 host serves one run loop to all its plug-in windows: closing one instance's editor
// leaves the other's attached to it, so that editor still repaints when a parameter changes and
// still answers a click.
TEST_F (HostedEditor, ClosingOneOfTwoEditorsLeavesTheOtherAlive)
{
    auto secondHost = hosted::load (48000.0, 256);
    ASSERT_NE (secondHost, nullptr);
    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    auto* secondEditor = secondHost->instance().createEditorIfNeeded();
    ASSERT_NE (secondEditor, nullptr);
    auto second = std::make_unique<HostWindow> (secondEditor);
    // The second window small and below the first, so that neither covers the other.
    second->editor->setSize (600, 270);
    second->setTopLeftPosition (40, window->getBottom() + 20);
    ASSERT_TRUE (painted (waitForTheEditor (*window)));
    ASSERT_TRUE (painted (waitForTheEditor (*second)));

    second = nullptr;
    EXPECT_EQ (secondHost->instance().getActiveEditor(), nullptr);
    const auto before = waitForTheEditor (*window);
    ASSERT_TRUE (painted (before));

    // The second oscillator's fine tuning, a knob on the page shown.
    hosted::parameterNamed (host->instance(), "Osc2Fine")->setValueNotifyingHost (0.9f);
    EXPECT_FALSE (sameImage (waitForAChange (*window, before), before)) << "no repaint after a parameter change";
    runMessageLoop (300); // the preset name's mark comes with the editor's next tick
    const auto afterChange = captureWindow (*window->getPeer());

    // A click on the first page's button turns the page: most of the pages' area changes.
    const auto size = window->editor->getLocalBounds();
    const float unit = (float) size.getHeight() / 360.0f;
    const juce::Point<int> firstPageButton (size.getWidth() / 6, (int) (47.5f * unit));
    ASSERT_TRUE (clickInWindow (*window->getPeer(), firstPageButton));
    const auto pages = size.withTop ((int) (60.0f * unit)).withTrimmedBottom ((int) (50.0f * unit));
    const auto turned = [&] (const juce::Image& image) { return differingPixels (image, afterChange, pages) > pages.getWidth() * pages.getHeight() / 4; };
    EXPECT_TRUE (turned (waitForPicture (*window, turned))) << "the click did not turn the page";
    save (captureWindow (*window->getPeer()), "hosted-editor-after-closing-another.png");
}
