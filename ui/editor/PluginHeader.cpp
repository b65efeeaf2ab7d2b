/*
 * Runs the editor's header bar. The logo or app name toggles the About page, the brand button
 * opens the maker's page, and an update notice can cover the app name. It also holds the
 * randomise, undo and redo buttons, and the preset name flanked by two arrows. The header acts on
 * behalf of the preset browser, which an OverlaysManager owns along with the About page. It checks
 * or passes on the browser's choices, saves, deletes and filter changes to its own delegate,
 * guarding each call against a null delegate. refresh() is meant to be called repeatedly, and
 * picks up a changed preset, a help link and a newer version when they appear.
 */
#include "ui/editor/PluginHeader.h"

#include "presets/PresetManager.h"
#include "ui/editor/MakerPage.h"
#include "ui/editor/WebLink.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Palette.h"

#include <EditorBinaryData.h>

#include <algorithm>
#include <locale>
#include <sstream>

namespace
{
// A fully transparent colour, used as the buttons' overlay colours so that the pictures are drawn
// unaltered.
const juce::Colour transparent (0x00000000);

std::unique_ptr<juce::Drawable> drawingFromSvg (const char* data, int size)
{
    // SVG data that fails to parse gives a null drawing.
    if (auto xml = juce::parseXML (juce::String::fromUTF8 (data, size)))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

// Normal, over and down pictures at full, 0.9 and 0.6 opacity, without overlay colours.
void setPictures (juce::ImageButton& button, const juce::Image& image, bool resizeButtonToImage)
{
    // Proportions are preserved, and the button's hit area follows the image's opaque pixels.
    button.setImages (resizeButtonToImage, true, true, image, 1.0f, transparent, image, 0.9f, transparent, image, 0.6f, transparent);
}
} // namespace

juce::Image renderIconImage (juce::Path path, float size, float weight)
{
    // The image is square, and its side is the size truncated to whole pixels.
    const int pixels = (int) size;
    juce::Image image (juce::Image::ARGB, pixels, pixels, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    // The stroke scales with the image. For example, at size 100 a weight of 1.5 gives 5-pixel
    // lines, while the dice's weight of 1 gives about 3.3.
    g.strokePath (path, juce::PathStrokeType (size / 30.0f * weight, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}

std::array<int, 3> parseVersion (const juce::String& text)
{
    std::istringstream stream (text.toStdString());
    stream.imbue (std::locale::classic()); // a host's global locale may group digits with the point
    std::array<int, 3> parts { 0, 0, 0 };
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Skips exactly one character, whatever it is.
        if (i > 0)
            stream.get(); // the separator
        // A missing part counts as 0, and the stream is cleared so that later parts can still be
        // read. So "1.2" gives {1, 2, 0}, and "1.10.3" gives {1, 10, 3}, which compares above {1,
        // 9, 0}.
        if (! (stream >> parts[i]))
        {
            parts[i] = 0;
            stream.clear();
        }
    }
    return parts;
}

juce::URL updatePage (const std::string& path)
{
    // The plug-in identifier that build() passed in becomes the last part of this path.
    return juce::URL ("https://" + makerPageText() + "/update/" + juce::String::fromUTF8 (path.c_str()));
}

PluginHeader::PluginHeader (const juce::XmlElement* logoSvg, juce::Image logoImage, juce::Image aboutImage,
                            std::vector<juce::String> categories, bool showsPackInfo, std::string updatePath)
    : overlaysManager (std::make_unique<OverlaysManager> (this, logoSvg, aboutImage, showsPackInfo, std::move (categories))),
      logoButton (std::make_unique<juce::ImageButton>()),
      logoDrawableButton (std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched)),
      helpButton (std::make_unique<juce::DrawableButton> ("Help", juce::DrawableButton::ImageStretched)),
      brandButton (std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageStretched)),
      appNameButton (std::make_unique<juce::TextButton>()),
      updateButton (std::make_unique<juce::TextButton> ("UPDATE AVAILABLE")),
      diceButton (std::make_unique<juce::ImageButton>()),
      undoButton (std::make_unique<juce::ImageButton>()),
      redoButton (std::make_unique<juce::ImageButton>()),
      presetArea (std::make_unique<juce::Component>()),
      presetNameButton (std::make_unique<juce::TextButton>()),
      previousButton (std::make_unique<juce::ArrowButton> ("previous", 0.5f, juce::Colours::white)),
      nextButton (std::make_unique<juce::ArrowButton> ("next", 0.0f, juce::Colours::white))
{
    // This is a non-owning pointer; the browser lives as long as overlaysManager.
    presetBrowser = overlaysManager->presetBrowser.get();

    helpDrawing = drawingFromSvg (EditorBinaryData::Help_svg, EditorBinaryData::Help_svgSize);
    brandDrawing = drawingFromSvg (EditorBinaryData::Brand_svg, EditorBinaryData::Brand_svgSize);
    helpButton->setImages (helpDrawing.get());
    brandButton->setImages (brandDrawing.get());

    // A parsed SVG logo takes priority. Only the chosen button becomes a child; both are still
    // positioned in resized().
    if (logoSvg != nullptr)
        logoDrawing = juce::Drawable::createFromSVG (*logoSvg);
    if (logoDrawing != nullptr)
    {
        logoDrawableButton->setImages (logoDrawing.get());
        addAndMakeVisible (*logoDrawableButton);
    }
    else
    {
        setPictures (*logoButton, logoImage, false);
        addAndMakeVisible (*logoButton);
    }

    UndoPath undoIcon;
    DicePath diceIcon;
    // The redo icon is the undo icon mirrored: the transform maps x to 100 - x inside the 100 by
    // 100 box.
    auto redoPath = undoIcon.createPath (0.0f, 0.0f, 100.0f, 100.0f);
    redoPath.applyTransform (juce::AffineTransform (-1.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f));
    setPictures (*diceButton, renderIconImage (diceIcon.createPath (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.0f), true);
    setPictures (*undoButton, renderIconImage (undoIcon.createPath (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.5f), true);
    setPictures (*redoButton, renderIconImage (redoPath, 100.0f, 1.5f), true);

    for (juce::Component* child : std::initializer_list<juce::Component*> { appNameButton.get(), helpButton.get(), brandButton.get(),
                                                                            updateButton.get(), diceButton.get(), undoButton.get(), redoButton.get() })
        addAndMakeVisible (child);
    // Help stays hidden until refresh() finds an openable URL, and the update notice until a newer
    // version is known. Undo and redo start disabled.
    helpButton->setVisible (false);
    updateButton->setVisible (false);
    undoButton->setEnabled (false);
    redoButton->setEnabled (false);

    addAndMakeVisible (*presetArea);
    presetArea->addAndMakeVisible (*previousButton);
    presetArea->addAndMakeVisible (*presetNameButton);
    presetArea->addAndMakeVisible (*nextButton);

    appNameButton->setLookAndFeel (&appNameLookAndFeel);
    appNameButton->setColour (juce::TextButton::buttonColourId, transparent);
    appNameButton->setColour (juce::TextButton::textColourOnId, transparent);
    appNameButton->setColour (juce::TextButton::buttonOnColourId, Palette::background);

    updateButton->setLookAndFeel (&presetButtonLookAndFeel);
    updateButton->setColour (juce::TextButton::buttonColourId, Palette::coral);
    updateButton->setColour (juce::TextButton::textColourOnId, Palette::coral);
    updateButton->setColour (juce::TextButton::buttonOnColourId, Palette::background);

    presetNameButton->setLookAndFeel (&presetButtonLookAndFeel);
    presetNameButton->setColour (juce::TextButton::buttonColourId, Palette::background);
    presetNameButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));
    presetNameButton->setColour (juce::TextButton::buttonOnColourId, Palette::background);

    // The header's buttons are clicked only: one keeping the keyboard focus would click again on
    // a later Return (the About page opening once more, the next preset loading).
    for (juce::Button* button : std::initializer_list<juce::Button*> { logoButton.get(), logoDrawableButton.get(), helpButton.get(),
                                                                      brandButton.get(), appNameButton.get(), updateButton.get(),
                                                                      diceButton.get(), undoButton.get(), redoButton.get(),
                                                                      presetNameButton.get(), previousButton.get(), nextButton.get() })
    {
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
    }

    previousButton->onClick = [this] { selectPreviousPreset(); };
    nextButton->onClick = [this] { selectNextPreset(); };
    presetNameButton->onClick = [this] { toggleBrowser(); };
    logoButton->onClick = [this] { toggleAbout(); };
    logoDrawableButton->onClick = [this] { toggleAbout(); };
    appNameButton->onClick = [this] { toggleAbout(); };
    brandButton->onClick = [] { openWebLink (makerPage()); };
    diceButton->onClick = [this] {
        if (delegate != nullptr)
            delegate->randomise();
    };
    undoButton->onClick = [this] {
        if (delegate != nullptr)
            delegate->undo();
    };
    redoButton->onClick = [this] {
        if (delegate != nullptr)
            delegate->redo();
    };
    // The path is moved into the lambda, so it outlives the constructor's argument.
    updateButton->onClick = [path = std::move (updatePath)] { openWebLink (updatePage (path)); };
}

PluginHeader::~PluginHeader()
{
    // These three buttons use look-and-feel objects held by the header, so they are detached from
    // them before the members are taken down.
    for (juce::Component* child : std::initializer_list<juce::Component*> { appNameButton.get(), updateButton.get(), presetNameButton.get() })
        child->setLookAndFeel (nullptr);

    // The children are removed before the buttons they refer to are destroyed. The overlays are
    // destroyed last.
    presetArea->removeAllChildren();
    removeAllChildren();
    previousButton.reset();
    presetNameButton.reset();
    nextButton.reset();
    overlaysManager.reset();
}

void PluginHeader::resized()
{
    const auto& m = EditorMetrics::current();
    // T is the unit of the margins and is never below 1 pixel. Ty is twice T vertically, Tx once T
    // horizontally, and Wi and Hi are the inner size inside those margins.
    const float T = std::max (1.0f, m.scale() * m.contentFraction * m.thickUnit);
    const int Ty = (int) (2.0f * T);
    const int Tx = (int) T;
    const float Wi = std::max (0.0f, (float) getWidth() - 2.0f * (float) Tx);
    const float Hi = std::max (0.0f, (float) getHeight() - 2.0f * (float) Ty);
    const int B = (int) Hi;

    const int logoX = (int) (2.0f * T + (float) Tx);
    logoButton->setBounds (logoX, Ty, B, B);
    logoDrawableButton->setBounds (logoX, Ty, B, B);

    const int helpSize = (int) (Hi * 0.5f);
    // The help icon is half the inner height and is centred vertically, two button widths in from
    // the right edge.
    helpButton->setBounds ((int) (Wi - 2.0f * Hi - (float) Tx), (int) ((Hi - Hi * 0.5f) * 0.5f + (float) Ty), helpSize, helpSize);
    brandButton->setBounds ((int) (Wi - Hi - (float) Tx), Ty, B, B);

    const int Pw = (int) (Wi * 0.25f);
    // The preset area is a quarter of the inner width, centred. For example, Wi 1200 gives Pw 300
    // at x 450 + Tx.
    const int Px = (int) ((Wi - (float) Pw) * 0.5f + (float) Tx);
    presetArea->setBounds (Px, Ty, Pw, B);

    const int A = (int) ((float) B * 0.6f);
    const int arrowY = Ty + (B - A) / 2;
    previousButton->setBounds (0, arrowY, A, A);
    nextButton->setBounds (Pw - A, arrowY, A, A);
    const int nameLeft = previousButton->getRight() + 2;
    const int nameRight = nextButton->getX() - 4;
    // min and abs keep the name's width non-negative when the area is too narrow for both arrows.
    presetNameButton->setBounds (std::min (nameLeft, nameRight), 0, std::abs (nameRight - nameLeft), B);

    const int Ax = (int) (2.0f * T + (float) Tx + Hi + 4.0f);
    // The app name fills the space from just after the logo to the preset area. The update notice
    // takes the same bounds, so when shown it covers the name.
    appNameButton->setBounds (Ax, Ty, Px - Ax - 4, B);
    updateButton->setBounds (appNameButton->getBounds());

    // The dice sits one arrow width past the preset area's width measured from Px. Undo follows
    // after another arrow width, and redo sits right beside undo.
    diceButton->setBounds (Px + A + Pw, Ty, B, B);
    undoButton->setBounds (diceButton->getRight() + A, Ty, B, B);
    redoButton->setBounds (undoButton->getRight(), Ty, B, B);
}

void PluginHeader::refresh()
{
    // exchange(false) takes the flag, so the name is set once per change, and only when a current
    // preset exists.
    if (presetManager != nullptr && presetManager->presetChanged.exchange (false))
        if (const auto* current = presetManager->getCurrentPreset())
            setPresetName (current->name);

    // The help button is shown, and its click installed, once only: the first time the URL is
    // non-empty and openable.
    if (helpUrl.isNotEmpty() && ! helpButton->isVisible() && isOpenableWebLink (helpUrl))
    {
        helpButton->setVisible (true);
        helpButton->onClick = [this] { openWebLink (juce::URL (helpUrl)); };
    }

    // The arrays compare part by part, so a build of "1.2.0" shows the notice for a newest version
    // of "1.10.0".
    if (newestVersion.isNotEmpty() && ! updateButton->isVisible() && parseVersion (JucePlugin_VersionString) < parseVersion (newestVersion))
        updateButton->setVisible (true);
}

void PluginHeader::setPresetName (juce::String name)
{
    // A modified preset is shown with a leading "*", as in "*Pad".
    const bool modified = presetManager != nullptr && presetManager->modified.load();
    presetNameButton->setButtonText (modified ? "*" + name : name);
}

void PluginHeader::setPresets (std::vector<Preset*> newPresets)
{
    // The browser takes the list first; the header keeps its own copy, which directorySelected
    // later searches by name.
    presetBrowser->setPresets (newPresets);
    presets = std::move (newPresets);
}

void PluginHeader::toggleAbout()
{
    overlaysManager->toggle (*overlaysManager->aboutOverlay);
}

void PluginHeader::toggleBrowser()
{
    overlaysManager->toggle (*presetBrowser);
    if (delegate == nullptr)
        return;
    // Visibility after the toggle says which way it went, and the delegate is told of the opening
    // or the closing.
    if (presetBrowser->isVisible())
        delegate->presetBrowserOpened();
    else
        delegate->presetBrowserClosed();
}

void PluginHeader::selectRow (int row)
{
    // The row is selected in the browser's list, which scrolls to it and deselects the others.
    // stepThroughPresets then checks whether that selection loaded the preset.
    presetBrowser->presetList->selectRow (row, false, true);
}

void PluginHeader::selectNextPreset()
{
    stepThroughPresets (1);
}

void PluginHeader::selectPreviousPreset()
{
    stepThroughPresets (-1);
}

// A preset that fails to load does not become the selected one, so the next step would come back
// to it: the arrows try the rows after it, once round the list at most. When the open browser
// stopped to say why, the failed row stays selected in its list: selecting it again loads
// nothing, and the next step goes on past it.
void PluginHeader::stepThroughPresets (int direction)
{
    auto& model = *presetBrowser->presetModel;
    // For example, with 5 rows and no selected preset, row starts at -1: forward steps to 0, and
    // backward falls to 4. An empty list tries nothing.
    const int n = model.getNumRows();
    int row = presetManager != nullptr ? model.indexOf (presetManager->getSelectedPreset()) : -1;

    for (int tries = 0; tries < n; ++tries)
    {
        if (direction > 0)
            row = row + 1 < n ? row + 1 : 0;
        else
            row = row - 1 >= 0 && row - 1 < n ? row - 1 : n - 1;

        selectRow (row);
        // Without a preset manager, the first step counts as loaded.
        const bool loaded = presetManager == nullptr || presetManager->getSelectedPreset() == model.items[(size_t) row];
        if (loaded || presetBrowser->isAskingTheUser())
            return;
    }
}

void PluginHeader::directorySelected (PresetDirectory* directory)
{
    // With no delegate the choice is dropped, and nothing in the browser is reselected.
    if (delegate == nullptr)
        return;
    delegate->directorySelected (directory);

    auto* selected = presetManager != nullptr ? presetManager->getSelectedPreset() : nullptr;
    if (selected == nullptr)
        return;
    const auto name = selected->name;
    // The selected preset is marked in the browser only when a preset of the same name is in the
    // header's list.
    if (std::any_of (presets.begin(), presets.end(), [&name] (const Preset* p) { return p != nullptr && p->name == name; }))
        presetBrowser->selectPreset (selected, presetManager->getCategories (selected));
}

juce::Result PluginHeader::presetSelected (Preset* preset)
{
    // With no delegate, selection reports success and loads nothing.
    return delegate != nullptr ? delegate->presetSelected (preset) : juce::Result::ok();
}

// The preset a confirmation asked about is acted on only while it is still the loaded one: a
// host may have restored another state, or the arrows loaded another preset, since.
juce::Result PluginHeader::checkStillLoaded (const Preset* preset) const
{
    if (preset == nullptr)
        return juce::Result::fail ("No preset is loaded.");
    // The preset must be the current one in the manager, compared by pointer.
    if (presetManager == nullptr || preset != presetManager->getCurrentPreset())
        return juce::Result::fail ("Another preset has been loaded since you were asked: nothing was changed.");
    return juce::Result::ok();
}

juce::Result PluginHeader::savePreset (Preset* preset)
{
    if (delegate == nullptr || presetManager == nullptr)
        return juce::Result::fail ("There is no preset library to save into.");

    // Only a user preset is saved over; nothing is written under an empty or stale name.
    if (const auto loaded = checkStillLoaded (preset); loaded.failed())
        return loaded;
    // Only a preset of kind userFile may be overwritten.
    if (preset->kind != userFile)
        return juce::Result::fail ("Load one of your own presets to save over it, or save under a new name.");
    return delegate->savePreset (preset);
}

juce::Result PluginHeader::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return juce::Result::fail ("There is no preset library to save into.");
    // The name is remembered before the save is tried, so it is kept even when the save fails.
    lastSaveAsName = name;
    return delegate->savePresetAs (std::move (name), std::move (categories));
}

juce::Result PluginHeader::deletePreset (Preset* preset)
{
    if (delegate == nullptr || presetManager == nullptr)
        return juce::Result::fail ("There is no preset library to delete from.");
    if (const auto loaded = checkStillLoaded (preset); loaded.failed())
        return loaded;
    return delegate->deletePreset (preset);
}

// Filter changes from the browser are passed on unchanged; a null delegate drops them, as in the
// two methods below.
void PluginHeader::categoriesChanged (std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->categoriesChanged (std::move (categories));
}

void PluginHeader::searchTextChanged (juce::String text)
{
    if (delegate != nullptr)
        delegate->searchTextChanged (std::move (text));
}

void PluginHeader::favouritesChanged (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouritesChanged (preset);
}
