#include "editor/WindowTestSupport.h"

#include <optional>

using namespace orvix::test;

// Drawing of the dials, faders and the limiter switch, checked on rendered pixels. The expected
// positions are worked out by hand from the controls' geometry; they are noted beside each case.

namespace
{
juce::Image solid (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image render (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Pixels that are at least half covered by an opaque colour close to `colour` (premultiplied test).
std::optional<Rect> boundsOf (const juce::Image& image, std::function<bool (juce::Colour)> match)
{
    std::optional<Rect> box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (match (image.getPixelAt (x, y)))
            {
                const Rect p (x, y, 1, 1);
                box = box ? box->getUnion (p) : p;
            }
    return box;
}

bool mostlyRed (juce::Colour c)
{
    const auto a = c.getFloatAlpha();
    return (float) c.getRed() * a > 127.5f && (float) c.getGreen() * a < 60.0f && (float) c.getBlue() * a < 60.0f;
}

bool mostlyBlue (juce::Colour c)
{
    const auto a = c.getFloatAlpha();
    return (float) c.getBlue() * a > 127.5f && (float) c.getRed() * a < 60.0f && (float) c.getGreen() * a < 60.0f;
}

void expectColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true);
}

// A dial outside any editor, with a red square as its knob picture in the area (20, 10.2, 100, 100).
struct LoneDial
{
    LoneDial()
    {
        dial.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        dial.setLookAndFeel (&look);
        dial.setBounds (0, 0, 140, 130);
        dial.knobImage = solid (juce::Colours::red);
        dial.knobArea = { 20.0f, 10.2f, 100.0f, 100.0f };
    }
    ~LoneDial() { dial.setLookAndFeel (nullptr); }

    OrvixEditor::MetalLook look;
    OrvixEditor::Dial dial;
};
} // namespace

// The look-and-feel reads its own members from dials and faders only; any other slider that uses
// it is drawn exactly as the framework's version 4 look draws it.
TEST (MetalLook, DrawsForeignSlidersAsTheFrameworkDoes)
{
    OrvixEditor::MetalLook metal;
    juce::LookAndFeel_V4 framework;

    for (auto style : { juce::Slider::Rotary, juce::Slider::RotaryHorizontalVerticalDrag,
                        juce::Slider::LinearVertical, juce::Slider::LinearHorizontal })
    {
        SCOPED_TRACE (style);
        juce::Slider slider (style, juce::Slider::TextBoxBelow);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.3);
        slider.setBounds (0, 0, 120, 140);

        slider.setLookAndFeel (&metal);
        const auto ours = render (slider);
        slider.setLookAndFeel (&framework);
        const auto theirs = render (slider);
        slider.setLookAndFeel (nullptr);

        ASSERT_TRUE (boundsOf (theirs, [] (juce::Colour c) { return c.getAlpha() > 0; }).has_value());
        for (int y = 0; y < theirs.getHeight(); ++y)
            for (int x = 0; x < theirs.getWidth(); ++x)
                ASSERT_EQ (ours.getPixelAt (x, y).getARGB(), theirs.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

// At rest the picture fills the knob area widened by 0.049 of its width: (15.1, 5.3) to
// (124.9, 115.1). Fully pressed the area shrinks by 3.3 on each side and sinks by 3.8, so the
// picture spans (18.72, 12.72) to (121.28, 115.28). Listed are the pixels covered by half or more.
TEST (MetalLook, KnobFillsItsAreaAndSinksWhenPressed)
{
    struct Case { float glow; Rect expected; };
    const Case cases[] {
        { 0.0f, Rect::leftTopRightBottom (15, 5, 125, 115) },
        { 1.0f, Rect::leftTopRightBottom (19, 13, 121, 115) },
    };

    for (const auto& c : cases)
    {
        LoneDial lone;
        lone.dial.pressGlow = c.glow;
        const auto red = boundsOf (render (lone.dial), mostlyRed);
        ASSERT_TRUE (red.has_value());
        EXPECT_EQ (*red, c.expected) << "glow " << c.glow;
    }
}

// The pointer runs from 1.2 pi (lower left) to 2.8 pi (lower right) and follows the animated
// proportion, not the slider's value; a section that is off is greyed.
TEST (MetalLook, PointerFollowsTheAnimatedProportionAndOffSectionsAreGreyed)
{
    // The knob's centre is (70, 60.2); a point 26 px out towards the lower left lies at
    // (54.7, 81.2), towards the lower right at (85.3, 81.2).
    const juce::Point<int> lowerLeft (54, 81), lowerRight (85, 81), centre (70, 60);

    for (float proportion : { 0.0f, 1.0f })
    {
        LoneDial lone;
        lone.dial.setRange (0.0, 1.0);
        lone.dial.setValue (1.0 - proportion, juce::dontSendNotification);
        lone.dial.proportionSmooth = proportion;
        const auto image = render (lone.dial);

        const auto onPointer = proportion == 0.0f ? lowerLeft : lowerRight;
        const auto offPointer = proportion == 0.0f ? lowerRight : lowerLeft;
        EXPECT_GT (image.getPixelAt (onPointer.x, onPointer.y).getGreen(), 100) << proportion;
        EXPECT_TRUE (mostlyRed (image.getPixelAt (offPointer.x, offPointer.y))) << proportion;
        expectColour (image.getPixelAt (centre.x, centre.y), juce::Colours::red);
    }

    // Off: grey 0x777777 at alpha 0.62 over the red knob.
    LoneDial lone;
    lone.dial.enableAmount = 0.0f;
    expectColour (render (lone.dial).getPixelAt (centre.x, centre.y), juce::Colour (171, 74, 74), 3);
}

namespace
{
// A fader outside any editor, 90 x 260, with a blue square as its cap. The framework gives a
// vertical slider a track inset by its thumb radius (12): rows 12 to 248.
struct LoneFader
{
    LoneFader()
    {
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        fader.setRange (0.0, 1.0);
        fader.setLookAndFeel (&look);
        fader.setBounds (0, 0, 90, 260);
        look.faderCap = solid (juce::Colours::blue);
    }
    ~LoneFader() { fader.setLookAndFeel (nullptr); }

    OrvixEditor::MetalLook look;
    OrvixEditor::Fader fader;
};
} // namespace

TEST (MetalLook, FaderCapSitsAtTheDisplayValue)
{
    LoneFader lone;
    lone.look.limiterOn = 1.0f;
    lone.fader.setValue (0.9, juce::dontSendNotification);
    lone.fader.displayValue = 0.25f;

    const auto blue = boundsOf (render (lone.fader), mostlyBlue);
    ASSERT_TRUE (blue.has_value());

    // 0.5 x 90 = 45 wide and 0.39 x 90 = 35.1 high, centred on the groove line x = 0.46 x 90 = 41.4
    // and on the row of the display value.
    const auto row = lone.fader.getPositionOfValue (0.25);
    EXPECT_EQ (blue->getX(), 19);
    EXPECT_EQ (blue->getRight(), 64);
    EXPECT_NEAR (blue->getHeight(), 35, 1);
    EXPECT_NEAR ((float) blue->getY() + 0.5f * (float) blue->getHeight(), row, 1.0f);
    EXPECT_GT (std::abs (row - lone.fader.getPositionOfValue (0.9)), 100.0f);
}

TEST (MetalLook, FaderCapIsTintedWhileTheLimiterIsOff)
{
    struct Case { float on; juce::Colour capCentre; };
    const Case cases[] {
        { 1.0f, juce::Colours::blue },
        { 0.0f, juce::Colour (26, 24, 139) }, // 0x302c29 at alpha 0.54 over blue
    };

    for (const auto& c : cases)
    {
        LoneFader lone;
        lone.look.limiterOn = c.on;
        lone.fader.setValue (0.5, juce::dontSendNotification);
        lone.fader.displayValue = 0.5f;
        const auto image = render (lone.fader);
        const auto row = juce::roundToInt (lone.fader.getPositionOfValue (0.5));
        expectColour (image.getPixelAt (30, row), c.capCentre, 3);
    }
}

// Ten ticks right of the groove at the rows round(12 + 3 + k x 230 / 9).
TEST (MetalLook, FaderScaleHasTenTicksOverTheGroove)
{
    LoneFader lone;
    lone.fader.displayValue = 0.5f;
    ASSERT_FLOAT_EQ (lone.fader.getPositionOfValue (1.0), 12.0f);
    ASSERT_FLOAT_EQ (lone.fader.getPositionOfValue (0.0), 248.0f);

    const auto image = render (lone.fader);
    const int tickRows[] { 15, 41, 66, 92, 117, 143, 168, 194, 219, 245 };
    const juce::Colour tick (0xff89684b);

    for (int y = 10; y < 250; ++y)
    {
        const bool isTick = std::find (std::begin (tickRows), std::end (tickRows), y) != std::end (tickRows);
        EXPECT_EQ (image.getPixelAt (68, y).getARGB(), isTick ? tick.getARGB() : 0u) << "row " << y;
    }
}

namespace
{
juce::Image paintSwitch (OrvixEditor::LimiterSwitch& s, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, s.getWidth(), s.getHeight(), true);
    juce::Graphics g (image);
    s.paintButton (g, highlighted, down);
    return image;
}

// Columns between the lamp and the face's right rim where the face shows bright lettering.
juce::Range<int> textColumns (const juce::Image& image)
{
    juce::Range<int> columns;
    bool found = false;
    for (int x = 28; x < image.getWidth() - 8; ++x)
        for (int y = 5; y < image.getHeight() - 5; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
            {
                columns = found ? columns.getUnionWith (juce::Range<int> (x, x + 1)) : juce::Range<int> (x, x + 1);
                found = true;
            }
    return columns;
}
} // namespace

TEST (LimiterSwitch, ReadsOnOrOffAtOnceWhateverTheFade)
{
    OrvixEditor::LimiterSwitch s;
    s.setBounds (0, 0, 120, 60);

    s.setToggleState (false, juce::dontSendNotification);
    s.onAmount = 0.0f;
    const auto off = textColumns (paintSwitch (s, false, false));
    s.onAmount = 1.0f;
    const auto offWhileFading = textColumns (paintSwitch (s, false, false));

    s.setToggleState (true, juce::dontSendNotification);
    s.onAmount = 0.0f;
    const auto on = textColumns (paintSwitch (s, false, false));

    // The font is 0.66 x 55.6 = 36.7 px high, an em of 32.9 px (Arial's ascent plus descent is
    // 1.117 em): "OFF" advances 2.0 em (65.7 px) and "ON" 1.5 em (49.3 px), their ink a few pixels
    // less. Both are centred in the text area, x = 23 to 117.8.
    EXPECT_NEAR (off.getStart(), offWhileFading.getStart(), 1);
    EXPECT_NEAR (off.getEnd(), offWhileFading.getEnd(), 1);
    EXPECT_NEAR (off.getLength(), 63, 3);
    EXPECT_NEAR (on.getLength(), 47, 3);
    EXPECT_NEAR ((float) off.getStart() + 0.5f * (float) off.getLength(), 70.4f, 2.0f);
    EXPECT_NEAR ((float) on.getStart() + 0.5f * (float) on.getLength(), 70.4f, 2.0f);
}

// The body is 0x20140c from 0.7 px in. The face starts 1.5 px further in at rest (row 2 is face),
// 2.0 px further in and 1.2 px lower after a click (rows 2 is body, row 58 is face), and at least
// 1.725 px in and 0.54 px lower while held down.
TEST (LimiterSwitch, PressSinksTheFace)
{
    const juce::Colour body (0xff20140c);
    struct Case { const char* what; float flash; bool down; bool row2IsBody; bool row58IsBody; };
    const Case cases[] {
        { "at rest", 0.0f, false, false, true },
        { "after a click", 1.0f, false, true, false },
        { "held down", 0.0f, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OrvixEditor::LimiterSwitch s;
        s.setBounds (0, 0, 120, 60);
        s.pressFlash = c.flash;
        const auto image = paintSwitch (s, false, c.down);

        const auto near = [&] (juce::Colour p) { return std::abs (p.getRed() - body.getRed()) <= 8 && std::abs (p.getGreen() - body.getGreen()) <= 8; };
        EXPECT_EQ (near (image.getPixelAt (90, 2)), c.row2IsBody);
        EXPECT_EQ (near (image.getPixelAt (90, 58)), c.row58IsBody);
    }
}

// The lamp dot sits at 0.17 of the face's width and half its height: (21.85, 30) at rest.
TEST (LimiterSwitch, LampFollowsTheOnAmount)
{
    struct Case { float on; juce::Colour dot; };
    const Case cases[] { { 0.0f, juce::Colour (0xff645342) }, { 1.0f, juce::Colour (0xffffd484) } };

    for (const auto& c : cases)
    {
        OrvixEditor::LimiterSwitch s;
        s.setBounds (0, 0, 120, 60);
        s.onAmount = c.on;
        expectColour (paintSwitch (s, false, false).getPixelAt (21, 29), c.dot, 1);
    }
}

TEST (PanelFont, IsTheCompiledInBoldFaceSharedByEveryHeight)
{
    const auto a = OrvixEditor::panelFont (20.0f);
    const auto b = OrvixEditor::panelFont (7.5f);
    EXPECT_EQ (a.getTypefaceName(), "Liberation Sans");
    EXPECT_EQ (a.getTypefaceStyle(), "Bold");
    EXPECT_FLOAT_EQ (a.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (b.getHeight(), 7.5f);
    EXPECT_EQ (a.getTypefacePtr().get(), b.getTypefacePtr().get());

    // Its strokes are heavier than those of the regular face of the same family.
    const auto ink = [] (const juce::Font& font)
    {
        juce::Image image (juce::Image::SingleChannel, 300, 60, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font.withHeight (40.0f));
        g.drawText ("Illumination", image.getBounds(), juce::Justification::centred, false);
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getFloatAlpha();
        return sum;
    };
    EXPECT_GT (ink (a), 1.3 * ink (juce::Font ("Liberation Sans", 40.0f, juce::Font::plain)));
}
