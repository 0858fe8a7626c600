#include "editor/ArtworkTestImages.h"
#include "editor/WindowTestSupport.h"

using namespace orvix::test;

namespace
{
juce::Image decoded (const char* name) { return Access::decodeResource (name); }

juce::Rectangle<int> sizeOf (const juce::Image& image) { return image.isValid() ? image.getBounds() : Rect(); }

// The framework's resize corner at the bottom right, for hosts that do not resize the window themselves.
bool hasResizeCorner (OrvixEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr && child->isVisible())
            return true;
    return false;
}
} // namespace

TEST (EditorWindow, FullFormOpensWithItsArtworkAndControls)
{
    EditorUnderTest t;
    auto& e = *t.editor;

    EXPECT_EQ (e.getWidth(), 1200);
    EXPECT_EQ (e.getHeight(), 400);
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_TRUE (e.isResizable());
    EXPECT_TRUE (hasResizeCorner (e));

    // The pictures the full form keeps, cut from their sheets at the design-space rectangles.
    struct Expected { const char* what; const juce::Image& image; Rect size; };
    const Expected images[] {
        { "backdrop", Access::backdrop (e), { 0, 0, 2172, 724 } },
        { "sprite sheet", Access::spriteSheet (e), { 0, 0, 2172, 724 } },
        { "fader cap", Access::metalLook (e).faderCap, { 0, 0, 48, 47 } },
        { "Body picture", Access::bodyImage (e), { 0, 0, 224, 180 } },
        { "left reel", Access::reelLeft (e), { 0, 0, 134, 133 } },
        { "right reel", Access::reelRight (e), { 0, 0, 133, 133 } },
        { "lamp", Access::ledLit (e), { 0, 0, 192, 192 } },
        { "unlit lamp", Access::ledUnlit (e), { 0, 0, 192, 192 } },
        { "red lamp", Access::ledRed (e), { 0, 0, 192, 192 } },
        { "meter step", Access::meterLedLit (e), { 0, 0, 192, 192 } },
        { "unlit meter step", Access::meterLedUnlit (e), { 0, 0, 192, 192 } },
        { "red meter step", Access::meterLedRed (e), { 0, 0, 192, 192 } },
        { "card face", Access::cardFace (e), { 0, 0, 500, 700 } },
        { "card back", Access::cardBack (e), { 0, 0, 256, 358 } },
        { "sunspot mask", Access::sunspotMask (e), { 0, 0, 110, 76 } },
        { "first sun frame", Access::sunFootageFrames (e)[0], { 0, 0, 192, 192 } },
        { "last pale sun frame", Access::sunPaleFrames (e)[35], { 0, 0, 192, 192 } },
    };
    for (const auto& i : images)
        EXPECT_EQ (sizeOf (i.image), i.size) << i.what;

    // The backdrop is a private copy (its baked titles painted over), not the cached picture.
    EXPECT_NE (Access::backdrop (e), decoded ("NorrowfenBackdrop_png"));

    // The lamp cells: the lamps are the top row of the LED sheet, unlit on the left, and the meter
    // steps the bottom row.
    const auto leds = decoded ("OrvixLed_png");
    struct Cell { const char* what; const juce::Image& image; juce::Point<int> origin; };
    const Cell cells[] { { "lamp", Access::ledLit (e), { 192, 0 } }, { "unlit lamp", Access::ledUnlit (e), { 0, 0 } },
                         { "meter step", Access::meterLedLit (e), { 192, 192 } }, { "unlit meter step", Access::meterLedUnlit (e), { 0, 192 } } };
    for (const auto& cell : cells)
        for (const auto& p : { juce::Point<int> (96, 96), juce::Point<int> (60, 130) })
            EXPECT_EQ (cell.image.getPixelAt (p.x, p.y), leds.getPixelAt (cell.origin.x + p.x, cell.origin.y + p.y)) << cell.what;

    // Each red version is made from its own lit cell (the two lit cells differ).
    ASSERT_FALSE (samePixels (Access::ledLit (e), Access::meterLedLit (e)));
    EXPECT_TRUE (samePixels (Access::ledRed (e), OrvixEditor::makeRedLed (Access::ledLit (e))));
    EXPECT_TRUE (samePixels (Access::meterLedRed (e), OrvixEditor::makeRedLed (Access::meterLedLit (e))));

    // The card face is cut to the card's opaque part before it is scaled: its top edge is card,
    // not the transparent surround.
    EXPECT_GT (Access::cardFace (e).getPixelAt (250, 3).getAlpha(), 170);

    // Seven dials, each set up and shown, sharing one knob picture; with the switch and the two
    // faders they are the window's controls.
    EXPECT_EQ (visibleControls (e).size(), 10u);
    auto& dials = Access::dials (e);
    for (size_t d = 0; d < 7; ++d)
    {
        SCOPED_TRACE (d);
        auto& dial = dials[d];
        EXPECT_TRUE (dial.isVisible());
        EXPECT_EQ (dial.getParentComponent(), &e);
        EXPECT_EQ (dial.getTitle(), OrvixEditor::labels[d]);
        EXPECT_EQ (&dial.getLookAndFeel(), &Access::metalLook (e));
        EXPECT_EQ (dial.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (dial.getTextBoxPosition(), d < 2 ? juce::Slider::TextBoxAbove : juce::Slider::TextBoxBelow);
        EXPECT_EQ (dial.getTextBoxWidth(), 62);
        EXPECT_EQ (dial.getTextBoxHeight(), 19);
        EXPECT_TRUE (dial.isTextBoxEditable());
        EXPECT_EQ (dial.findColour (juce::Slider::textBoxTextColourId), juce::Colour (d < 2 ? 0xff33271b : 0xfff9e6c6));
        EXPECT_EQ (dial.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (dial.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (dial.getTooltip(), d < 2 ? "" : "Drag to adjust. Click or press Space to switch this section on or off.");
        EXPECT_EQ (dial.knobImage.getPixelData(), dials[0].knobImage.getPixelData());
        EXPECT_EQ (dial.enableParam == nullptr, d < 2);
        if (d >= 2)
            EXPECT_EQ (dial.enableParam->paramID, juce::String (orvixSections[d - 2].enableId));
        EXPECT_NE (Access::dialAttachments (e)[d], nullptr);
    }
    EXPECT_EQ (dials[0].knobImage.getBounds(), Rect (0, 0, 384, 384));

    auto& limiter = Access::limiterSwitch (e);
    EXPECT_TRUE (limiter.isVisible());
    EXPECT_EQ (limiter.getButtonText(), "Limiter");
    EXPECT_EQ (limiter.getTooltip(), "Enable or bypass the Halcyte limiter");

    struct FaderCase { OrvixEditor::Fader& fader; const char* title; const char* tooltip; };
    for (const auto& f : { FaderCase { Access::thresholdFader (e), "Threshold", "Threshold (dB)" },
                           FaderCase { Access::releaseFader (e), "Release", "Release (original Halcyte control)" } })
    {
        SCOPED_TRACE (f.title);
        EXPECT_TRUE (f.fader.isVisible());
        EXPECT_EQ (f.fader.getTitle(), f.title);
        EXPECT_EQ (f.fader.getTooltip(), f.tooltip);
        EXPECT_EQ (f.fader.getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (f.fader.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (f.fader.getTextBoxWidth(), 48);
        EXPECT_EQ (f.fader.getTextBoxHeight(), 17);
        EXPECT_TRUE (f.fader.isTextBoxEditable());
        EXPECT_EQ (f.fader.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff342411));
        EXPECT_EQ (f.fader.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (f.fader.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (&f.fader.getLookAndFeel(), &Access::metalLook (e));
    }

    // The framework's view of the faders' ranges comes from their parameters.
    EXPECT_EQ (Access::thresholdFader (e).getMinimum(), -30.0);
    EXPECT_EQ (Access::releaseFader (e).getMaximum(), 1000.0);
}

TEST (EditorWindow, SingleSectionFormsKeepOnlyWhatTheyShow)
{
    // Panel rectangles in the 2172 x 724 backdrop: the design-space panel scaled by
    // (2172 / 2048, 724 / 683) and widened to whole pixels.
    const Rect panels[] {
        { 387, 206, 243, 387 }, { 641, 206, 294, 387 }, { 947, 206, 246, 387 }, { 1203, 206, 261, 387 }, { 1474, 206, 260, 387 },
    };
    const auto backdrop = decoded ("NorrowfenBackdrop_png");

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (orvixSections[(size_t) i].name);
        EditorUnderTest t (i);
        auto& e = *t.editor;

        EXPECT_EQ (e.getWidth(), 330);
        EXPECT_EQ (e.getHeight(), 440);
        EXPECT_TRUE (e.isTimerRunning());
        EXPECT_EQ (e.getTimerInterval(), 16);
        EXPECT_TRUE (e.isResizable());
        EXPECT_TRUE (hasResizeCorner (e));

        // Only the section's own dial is shown.
        const auto shown = visibleControls (e);
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0], &Access::dials (e)[(size_t) i + 2]);
        EXPECT_EQ (Access::dials (e)[(size_t) i + 2].enableParam->paramID, juce::String (orvixSections[(size_t) i].enableId));

        // The panel is a private copy of its part of the backdrop (its corners lie outside the
        // title that was painted over); the backdrop and the sprite sheet are released.
        const auto& panel = Access::panelImage (e);
        ASSERT_EQ (sizeOf (panel), panels[i].withZeroOrigin());
        EXPECT_EQ (panel.getPixelAt (0, 0), backdrop.getPixelAt (panels[i].getX(), panels[i].getY()));
        EXPECT_EQ (panel.getPixelAt (panel.getWidth() - 1, panel.getHeight() - 1),
                   backdrop.getPixelAt (panels[i].getRight() - 1, panels[i].getBottom() - 1));
        EXPECT_FALSE (Access::backdrop (e).isValid());
        EXPECT_FALSE (Access::spriteSheet (e).isValid());

        // Pictures for the section's own scene, and nothing of the full form.
        EXPECT_EQ (Access::bodyImage (e).isValid(), i == 0);
        EXPECT_EQ (Access::reelLeft (e).isValid(), i == 1);
        EXPECT_EQ (Access::reelRight (e).isValid(), i == 1);
        EXPECT_EQ (Access::ledLit (e).isValid(), i == 1);
        EXPECT_EQ (Access::ledUnlit (e).isValid(), i == 1);
        EXPECT_EQ (Access::sunFootageFrames (e)[17].isValid(), i == 2);
        EXPECT_EQ (Access::sunPaleFrames (e)[17].isValid(), i == 2);
        EXPECT_EQ (Access::sunspotMask (e).isValid(), i == 2);
        for (const auto* image : { &Access::metalLook (e).faderCap, &Access::cardFace (e), &Access::cardBack (e),
                                   &Access::ledRed (e), &Access::meterLedRed (e), &Access::meterLedLit (e) })
            EXPECT_FALSE (image->isValid());
    }
}

TEST (EditorWindow, LimiterPanelOpensInItsFinalState)
{
    for (bool on : { true, false })
    {
        SCOPED_TRACE (on);
        Gravelock processor (-1);
        setParameter (processor, "limiter_enabled", on ? 1.0f : 0.0f);
        setParameter (processor, "limiter_threshold", -9.5f);
        setParameter (processor, "limiter_release", 250.0f);

        std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));
        auto& e = *editor;
        const auto expected = on ? 1.0f : 0.0f;
        EXPECT_EQ (Access::limiterSwitch (e).getToggleState(), on);
        EXPECT_EQ (Access::limiterSwitch (e).onAmount, expected);
        EXPECT_EQ (Access::metalLook (e).limiterOn, expected);

        // The caps are drawn at their values from the first frame.
        EXPECT_FLOAT_EQ (Access::thresholdFader (e).displayValue, -9.5f);
        EXPECT_NEAR (Access::releaseFader (e).displayValue, 250.0f, 1e-3f);
    }
}

TEST (EditorWindow, SectionsOpenAtRestInTheirState)
{
    Gravelock processor (-1);
    setParameter (processor, "tape_enabled", 0.0f);
    setParameter (processor, "air", 0.64f);
    setParameter (processor, "in", 12.0f);

    std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));
    auto& dials = Access::dials (*editor);

    EXPECT_EQ (dials[3].enableAmount, 0.0f); // Tape is off
    EXPECT_EQ (dials[4].enableAmount, 1.0f);
    EXPECT_FLOAT_EQ (dials[4].valueSmooth, 0.64f);
    EXPECT_FLOAT_EQ (dials[4].proportionSmooth, 0.64f);
    EXPECT_FLOAT_EQ (dials[0].proportionSmooth, 0.75f); // +12 dB of -24..24
    EXPECT_EQ (dials[0].valueSmooth, 0.0f);              // the gain dials leave it alone
}

// Resizing goes through the editor's constrainer, as a drag of its corner or the host's does.
TEST (EditorWindow, ResizesWithinItsLimitsAtItsAspectRatio)
{
    struct Case { int section; int requestedWidth, requestedHeight; int width, height; };
    const Case cases[] {
        { -1, 1500, 400, 1500, 500 },
        { -1, 400, 100, 820, 273 },
        { -1, 5000, 1000, 1920, 640 },
        { -1, 1000, 1000, 1000, 333 },
        { 3, 450, 100, 450, 600 },
        { 3, 100, 100, 240, 320 },
        { 3, 2000, 3000, 660, 880 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.section) + ": " + juce::String (c.requestedWidth) + " x " + juce::String (c.requestedHeight));
        EditorUnderTest t (c.section);
        resizeThroughConstrainer (*t.editor, c.requestedWidth, c.requestedHeight);
        EXPECT_EQ (t.editor->getWidth(), c.width);
        EXPECT_EQ (t.editor->getHeight(), c.height);

        // The layout followed the new size.
        if (c.section < 0)
            EXPECT_EQ (Access::backdropScaled (*t.editor).getBounds(), t.editor->getLocalBounds());
        else
            EXPECT_EQ (Access::dials (*t.editor)[5].getBounds(), t.editor->at ({ 1178, 398, 158, 153 }));
    }
}

TEST (EditorWindow, ClosingStopsTheMotionFeed)
{
    for (int section : { -1, 2 })
    {
        EditorUnderTest t (section);
        auto& motion = *Access::motion (*t.editor);
        motion.visible = true;
        t.editor.reset();
        EXPECT_FALSE (motion.visible.load()) << section;
    }
}

namespace
{
// A default look-and-feel that notes every slider whose value box it builds: after a control is
// taken off the editor's look-and-feel, the framework rebuilds its box with the default one.
struct BoxWitness final : juce::LookAndFeel_V4
{
    juce::Label* createSliderTextBox (juce::Slider& slider) override
    {
        titles.add (slider.getTitle());
        return LookAndFeel_V4::createSliderTextBox (slider);
    }
    juce::StringArray titles;
};
} // namespace

TEST (EditorWindow, ClosingTakesEveryControlOffItsLookAndFeel)
{
    struct Case { int section; juce::StringArray detached; };
    const Case cases[] {
        { -1, { "INPUT", "OUTPUT", "BODY", "TAPE", "SHEEN", "ATTACK", "DENSITY", "Threshold", "Release" } },
        { 4, { "DENSITY" } },
    };

    for (const auto& c : cases)
    {
        BoxWitness witness;
        juce::LookAndFeel::setDefaultLookAndFeel (&witness);
        {
            EditorUnderTest t (c.section);
            witness.titles.clear();
            t.editor.reset();
        }
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        witness.titles.removeDuplicates (false); // the framework rebuilds a box more than once
        EXPECT_EQ (witness.titles, c.detached) << c.section;
    }
}
