#include "editor/PaintingSupport.h"
#include "editor/WindowTestSupport.h"

#include <functional>
#include <optional>
#include <vector>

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

// The software renderer, drawing as usual, that also logs each fill it is asked for: filled paths
// (with the path itself) and rectangles with their bounds, images and image masks with the rectangle
// they are drawn into and the resampling quality, and glyphs with their position; each with the fill
// (colour or gradient) in force.
class DrawLog final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    enum class Kind { path, rect, image, mask, glyph };

    struct Entry
    {
        Kind kind;
        juce::Rectangle<float> bounds; // canvas pixels; for a glyph, its origin as a point
        juce::FillType fill;
        float fontHeight;
        juce::Path path; // a filled path, in canvas pixels
        juce::Graphics::ResamplingQuality quality;
    };

    explicit DrawLog (const juce::Image& canvas) : juce::LowLevelGraphicsSoftwareRenderer (canvas) {}

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        const auto toCanvas = stack->transform.getTransformWith (t);
        add (Kind::path, path.getBoundsTransformed (toCanvas));
        entries.back().path = path;
        entries.back().path.applyTransform (toCanvas);
        LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        add (Kind::rect, r.transformedBy (stack->transform.getTransformWith ({})));
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        add (Kind::image, image.getBounds().toFloat().transformedBy (stack->transform.getTransformWith (t)));
        LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }

    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
    {
        add (Kind::mask, image.getBounds().toFloat().transformedBy (stack->transform.getTransformWith (t)));
        LowLevelGraphicsSoftwareRenderer::clipToImageAlpha (image, t);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto full = stack->transform.getTransformWith (t);
        add (Kind::glyph, { full.getTranslationX(), full.getTranslationY(), 0.0f, 0.0f });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    std::vector<Entry> entries;

private:
    void add (Kind kind, juce::Rectangle<float> bounds)
    {
        entries.push_back ({ kind, bounds, stack->fillType, stack->font.getHeight(), {}, stack->interpolationQuality });
    }
};

// Draws with a fresh log over a canvas of the given size and returns the log's entries.
std::vector<DrawLog::Entry> logOf (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image canvas (juce::Image::ARGB, w, h, true);
    DrawLog log (canvas);
    {
        juce::Graphics g (log);
        draw (g);
    }
    return log.entries;
}

std::vector<DrawLog::Entry> ofKind (const std::vector<DrawLog::Entry>& entries, DrawLog::Kind kind)
{
    std::vector<DrawLog::Entry> result;
    for (const auto& e : entries)
        if (e.kind == kind)
            result.push_back (e);
    return result;
}

void expectBounds (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.002f)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << actual.toString();
}

void expectPoint (juce::Point<float> actual, juce::Point<float> expected, float tolerance = 0.002f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance) << actual.toString();
    EXPECT_NEAR (actual.y, expected.y, tolerance) << actual.toString();
}

// A gradient fill from one colour at one point to another at another.
void expectGradient (const juce::FillType& fill, juce::Colour from, juce::Point<float> p1, juce::Colour to,
                     juce::Point<float> p2, bool radial)
{
    ASSERT_TRUE (fill.isGradient());
    const auto& gradient = *fill.gradient;
    EXPECT_EQ (gradient.isRadial, radial);
    ASSERT_EQ (gradient.getNumColours(), 2);
    EXPECT_EQ (gradient.getColour (0), from) << gradient.getColour (0).toDisplayString (true);
    EXPECT_EQ (gradient.getColour (1), to) << gradient.getColour (1).toDisplayString (true);
    expectPoint (gradient.point1, p1);
    expectPoint (gradient.point2, p2);
}

void expectColourFill (const juce::FillType& fill, juce::Colour colour)
{
    ASSERT_TRUE (fill.isColour());
    EXPECT_EQ (fill.colour, colour) << fill.colour.toDisplayString (true);
}

// A filled rounded rectangle's top-left corner of the given radius: its arc crosses the diagonal
// from the corner (1 - 1/sqrt 2) x radius in; the fill starts there.
void expectRoundedCorner (const juce::Path& filled, juce::Point<float> corner, float radius)
{
    const auto d = (1.0f - std::sqrt (0.5f)) * radius;
    EXPECT_FALSE (filled.contains (corner + juce::Point<float> (d - 0.1f, d - 0.1f), 1.0e-3f)) << "radius " << radius;
    EXPECT_TRUE (filled.contains (corner + juce::Point<float> (d + 0.1f, d + 0.1f), 1.0e-3f)) << "radius " << radius;
}

// The same for a stroked outline: on the diagonal, the line covers the arc (the radius about the
// point that far in from the corner) widened by half its thickness to each side.
void expectStrokedCorner (const juce::Path& stroke, juce::Point<float> corner, float radius, float thickness)
{
    const auto centre = corner + juce::Point<float> (radius, radius);
    const auto at = [&] (float distance) { return centre - juce::Point<float> (distance, distance) * std::sqrt (0.5f); };
    EXPECT_TRUE (stroke.contains (at (radius), 1.0e-3f)) << "radius " << radius;
    EXPECT_FALSE (stroke.contains (at (radius + 0.5f * thickness + 0.1f), 1.0e-3f)) << "radius " << radius;
    EXPECT_FALSE (stroke.contains (at (radius - 0.5f * thickness - 0.1f), 1.0e-3f)) << "radius " << radius;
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
// picture spans (18.72, 12.72) to (121.28, 115.28). A pressed area 84 high sinks by 0.038 x 84 =
// 3.19 only: (18.72, 12.12) to (121.28, 98.67). Listed are the pixels covered by half or more.
TEST (MetalLook, KnobFillsItsAreaAndSinksWhenPressed)
{
    struct Case { float glow; float areaHeight; Rect expected; };
    const Case cases[] {
        { 0.0f, 100.0f, Rect::leftTopRightBottom (15, 5, 125, 115) },
        { 1.0f, 100.0f, Rect::leftTopRightBottom (19, 13, 121, 115) },
        { 1.0f, 84.0f, Rect::leftTopRightBottom (19, 12, 121, 99) },
    };

    for (const auto& c : cases)
    {
        LoneDial lone;
        lone.dial.pressGlow = c.glow;
        lone.dial.knobArea.setHeight (c.areaHeight);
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

// The knob's parts in the order drawn, for the area (20, 10.2, 100, 100) and the framework's
// rotary angles 1.2 pi to 2.8 pi. The numbers were worked out by hand (and checked in a separate
// script): K is the area reduced by 0.033 x 100 x glow and moved down by 0.038 x 100 x glow, W its
// width; the shadow is K widened by 0.075 W and moved down by (0.075 - 0.035 glow) W; the picture
// is K widened by 0.049 W; tick i lies from 0.439 W to 0.48 W at a + 2 pi i / 28 around K's centre
// with alpha (0.52 + 0.31 cos (t - 5.64)) x 0.53; the pointer runs from 0.18 W to 0.345 W at a.
TEST (MetalLook, KnobPartsFollowTheKnobArea)
{
    struct Tick { int index; juce::Point<float> middle; int alpha; };
    struct Case
    {
        const char* what;
        float glow, enable, proportion;
        juce::Rectangle<float> shadow;
        float shadowBottom;
        int shadowAlpha;
        juce::Rectangle<float> picture;
        int tintAlpha; // 0: no tint drawn
        Tick ticks[4];
        float tickWidth;
        juce::Point<float> pointerFrom, pointerTo;
        float darkWidth, lightWidth;
        juce::Colour pointerBase;
    };

    const Case cases[] {
        // At rest, on, pointing straight up (a = 2 pi): K = (20, 10.2, 100, 100), centre (70, 60.2).
        { "at rest", 0.0f, 1.0f, 0.5f,
          { 12.5f, 10.2f, 115.0f, 115.0f }, 125.2f, 168,
          { 15.1f, 5.3f, 109.8f, 109.8f }, 0,
          { { 0, { 70.0f, 14.25f }, 104 }, { 7, { 115.95f, 60.2f }, 45 }, { 14, { 70.0f, 106.15f }, 37 }, { 21, { 24.05f, 60.2f }, 95 } },
          1.2f, { 70.0f, 42.2f }, { 70.0f, 25.7f }, 6.2f, 3.2f, juce::Colour (0xffbfa78e) },
        // The same, half on: tinted at 0.5 x 0.62 (79 of 255); the pointer starts half way from
        // 0xffbfa78e to 0xff857e76.
        { "at rest, half on", 0.0f, 0.5f, 0.5f,
          { 12.5f, 10.2f, 115.0f, 115.0f }, 125.2f, 168,
          { 15.1f, 5.3f, 109.8f, 109.8f }, 79,
          { { 0, { 70.0f, 14.25f }, 104 }, { 7, { 115.95f, 60.2f }, 45 }, { 14, { 70.0f, 106.15f }, 37 }, { 21, { 24.05f, 60.2f }, 95 } },
          1.2f, { 70.0f, 42.2f }, { 70.0f, 25.7f }, 6.2f, 3.2f, juce::Colour (0xffa29282) },
        // Fully pressed and off, pointing at 1.2 pi: K = (23.3, 17.3, 93.4, 93.4), centre (70, 64).
        { "pressed and off", 1.0f, 0.0f, 0.0f,
          { 16.295f, 14.031f, 107.41f, 107.41f }, 121.441f, 112,
          { 18.7234f, 12.7234f, 102.5532f, 102.5532f }, 158,
          { { 0, { 44.7738f, 98.7208f }, 58 }, { 7, { 35.2792f, 38.7738f }, 110 }, { 14, { 95.2262f, 29.2792f }, 83 }, { 21, { 104.7208f, 89.2262f }, 30 } },
          1.1208f, { 60.1182f, 77.6012f }, { 51.0598f, 90.0690f }, 5.7908f, 2.9888f, juce::Colour (0xff857e76) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoneDial lone;
        lone.dial.pressGlow = c.glow;
        lone.dial.enableAmount = c.enable;
        lone.dial.proportionSmooth = c.proportion;
        const auto log = logOf (140, 130, [&] (juce::Graphics& g) { lone.dial.paint (g); });

        const auto paths = ofKind (log, DrawLog::Kind::path);
        ASSERT_EQ (paths.size(), 31u); // shadow, 28 ticks, two pointer strokes
        EXPECT_EQ (log.front().kind, DrawLog::Kind::path);

        // The shadow: darkest at its centre, gone at the middle of its bottom edge.
        expectBounds (paths[0].bounds, c.shadow);
        expectGradient (paths[0].fill, juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) c.shadowAlpha), c.shadow.getCentre(),
                        juce::Colours::transparentBlack, { c.shadow.getCentreX(), c.shadowBottom }, true);

        // The picture, then the grey tint through its alpha when the section is not fully on.
        const auto images = ofKind (log, DrawLog::Kind::image);
        ASSERT_EQ (images.size(), 1u);
        expectBounds (images[0].bounds, c.picture);
        EXPECT_EQ (images[0].quality, juce::Graphics::highResamplingQuality);
        const auto masks = ofKind (log, DrawLog::Kind::mask);
        ASSERT_EQ (masks.size(), c.tintAlpha > 0 ? 1u : 0u);
        if (c.tintAlpha > 0)
        {
            expectBounds (masks[0].bounds, c.picture);
            EXPECT_EQ (masks[0].quality, juce::Graphics::highResamplingQuality);
            expectColourFill (masks[0].fill, juce::Colour ((juce::uint8) 0x77, 0x77, 0x77, (juce::uint8) c.tintAlpha));
        }

        for (const auto& tick : c.ticks)
        {
            SCOPED_TRACE (tick.index);
            const auto& fill = paths[(size_t) tick.index + 1];
            expectPoint (fill.bounds.getCentre(), tick.middle);
            expectColourFill (fill.fill, juce::Colour ((juce::uint8) 0x24, 0x17, 0x0e, (juce::uint8) tick.alpha));
        }

        // The pointer: a dark stroke, then a narrower one shading from the base colour at its inner
        // end to 0xffffecd1 at its outer end.
        const auto middle = (c.pointerFrom + c.pointerTo) * 0.5f;
        expectPoint (paths[29].bounds.getCentre(), middle);
        expectColourFill (paths[29].fill, juce::Colour (0xff160e08));
        expectPoint (paths[30].bounds.getCentre(), middle);
        expectGradient (paths[30].fill, c.pointerBase, c.pointerFrom, juce::Colour (0xffffecd1), c.pointerTo, false);

        if (c.proportion == 0.5f)
        {
            // Upright, the strokes' widths and the ticks' thickness and length show directly.
            EXPECT_NEAR (paths[29].bounds.getWidth(), c.darkWidth, 0.002f);
            EXPECT_NEAR (paths[30].bounds.getWidth(), c.lightWidth, 0.002f);

            // Rounded ends: each stroke reaches half its width past both ends of the segment, and
            // at the outer end a point half a width up and across is outside the cap's round.
            const auto length = c.pointerFrom.y - c.pointerTo.y;
            EXPECT_NEAR (paths[29].bounds.getHeight(), length + c.darkWidth, 0.002f);
            EXPECT_NEAR (paths[30].bounds.getHeight(), length + c.lightWidth, 0.002f);
            const auto capCorner = [&] (float width) { return c.pointerTo + juce::Point<float> (0.47f * width, -0.47f * width); };
            EXPECT_FALSE (paths[29].path.contains (capCorner (c.darkWidth), 1.0e-3f));
            EXPECT_FALSE (paths[30].path.contains (capCorner (c.lightWidth), 1.0e-3f));
            EXPECT_TRUE (paths[30].path.contains (c.pointerTo + juce::Point<float> (0.0f, -0.4f * c.lightWidth), 1.0e-3f));
            expectBounds (paths[1].bounds, { 70.0f - 0.5f * c.tickWidth, 12.2f, c.tickWidth, 4.1f });
            expectBounds (paths[8].bounds, { 113.9f, 60.2f - 0.5f * c.tickWidth, 4.1f, c.tickWidth });
        }
    }
}

// A tick is 0.012 of the knob's width thick, but never thinner than 0.48 pixels: an upright tick
// 0 of a knob 30 wide is 0.48 wide (not 0.36), of one 50 wide 0.6; each 0.041 x the width long.
TEST (MetalLook, TicksKeepAMinimumThickness)
{
    for (const auto& [size, thickness] : { std::pair (30.0f, 0.48f), std::pair (50.0f, 0.6f) })
    {
        LoneDial lone;
        lone.dial.knobArea = { 20.0f, 10.0f, size, size };
        lone.dial.proportionSmooth = 0.5f;
        const auto paths = ofKind (logOf (140, 130, [&] (juce::Graphics& g) { lone.dial.paint (g); }), DrawLog::Kind::path);
        ASSERT_EQ (paths.size(), 31u);
        expectBounds (paths[1].bounds, { 20.0f + 0.5f * size - 0.5f * thickness, 10.0f + 0.02f * size, thickness, 0.041f * size });
    }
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

// The fader's parts in the order drawn, for the track (0, 12, 90, 236) that the framework gives a
// 90 x 260 fader: groove centre cx = 0.46 x 90 = 41.4; groove (32.4, 15, 18, 230) widened by 0.5;
// the display value 0.25 sits at row 12 + 0.75 x 236 = 189; the cap is 45 x 35.1 centred there.
TEST (MetalLook, FaderPartsFollowTheTrack)
{
    LoneFader lone;
    lone.look.limiterOn = 0.6f;
    lone.fader.setValue (0.9, juce::dontSendNotification);
    lone.fader.displayValue = 0.25f;
    const auto log = logOf (90, 260, [&] (juce::Graphics& g) { lone.fader.paint (g); });

    using K = DrawLog::Kind;
    std::vector<K> kinds;
    for (const auto& e : log)
        kinds.push_back (e.kind);
    ASSERT_EQ (kinds, (std::vector<K> { K::path, K::rect, K::rect, K::rect, K::rect, K::rect, K::rect, K::rect, K::rect,
                                        K::rect, K::rect, K::rect, K::path, K::image, K::mask }));

    // Groove, shaded from left to right across its width, with corners of 3.
    expectBounds (log[0].bounds, { 31.9f, 14.5f, 19.0f, 231.0f });
    expectRoundedCorner (log[0].path, { 31.9f, 14.5f }, 3.0f);
    expectGradient (log[0].fill, juce::Colour (0xff100b08), { 32.4f, 0.0f }, juce::Colour (0xff39271a), { 50.4f, 0.0f }, false);

    // The lit line from the cap down to the groove's bottom, fading out downwards; its top is as
    // opaque as the limiter is on (0.6 of 255 is 153).
    expectBounds (log[1].bounds, { 40.6f, 189.0f, 1.6f, 56.0f });
    expectGradient (log[1].fill, juce::Colour (0x99ffce72), { 41.4f, 189.0f }, juce::Colour (0x00ff8c23), { 41.4f, 245.0f }, false);

    // Ten ticks right of the groove, from 0.19 to 0.31 of the width past its centre line.
    const float rows[] { 15, 41, 66, 92, 117, 143, 168, 194, 219, 245 };
    for (size_t k = 0; k < 10; ++k)
    {
        expectBounds (log[2 + k].bounds, { 58.5f, rows[k], 10.8f, 1.0f });
        expectColourFill (log[2 + k].fill, juce::Colour (0xff89684b));
    }

    // The cap's shadow: the cap widened by 3.6 and moved down by 5.4.
    expectBounds (log[12].bounds, { 15.3f, 173.25f, 52.2f, 42.3f });
    expectRoundedCorner (log[12].path, { 15.3f, 173.25f }, 2.0f);
    expectGradient (log[12].fill, juce::Colour (0x98000000), { 41.4f, 194.4f }, juce::Colours::transparentBlack, { 41.4f, 215.55f }, true);

    // The cap, then its tint at (1 - 0.6) x 0.54 = 0.216 (55 of 255).
    expectBounds (log[13].bounds, { 18.9f, 171.45f, 45.0f, 35.1f });
    expectBounds (log[14].bounds, { 18.9f, 171.45f, 45.0f, 35.1f });
    EXPECT_EQ (log[13].quality, juce::Graphics::highResamplingQuality);
    EXPECT_EQ (log[14].quality, juce::Graphics::highResamplingQuality);
    expectColourFill (log[14].fill, juce::Colour (0x37302c29));

    // Fully on, the cap is drawn untinted.
    lone.look.limiterOn = 1.0f;
    EXPECT_TRUE (ofKind (logOf (90, 260, [&] (juce::Graphics& g) { lone.fader.paint (g); }), K::mask).empty());
}

// A marked value box draws its text three times: a dark shadow one pixel lower, a faint highlight
// one pixel higher, and the face in place, shaded from y = 2 to 2 above the bottom.
TEST (MetalLook, MarkedValueTextIsEmbossed)
{
    OrvixEditor::MetalLook look;
    juce::Label label;
    label.setSize (100, 30);
    label.setFont (juce::Font (16.0f));
    label.setText ("37 %", juce::dontSendNotification);
    label.getProperties().set ("orvix-percent", true);

    const auto glyphs = ofKind (logOf (100, 30, [&] (juce::Graphics& g) { look.drawLabel (g, label); }), DrawLog::Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    ASSERT_EQ (glyphs.size() % 3, 0u);
    const auto n = glyphs.size() / 3;

    for (size_t i = 0; i < n; ++i)
    {
        SCOPED_TRACE (i);
        const auto& shadow = glyphs[i];
        const auto& highlight = glyphs[n + i];
        const auto& face = glyphs[2 * n + i];

        expectColourFill (shadow.fill, juce::Colour (0xd9180f09)); // 0.85 of 255 is 217
        ASSERT_TRUE (highlight.fill.isColour());
        EXPECT_EQ (highlight.fill.colour.withAlpha ((juce::uint8) 255), juce::Colour (0xffbc9565));
        EXPECT_NEAR (highlight.fill.colour.getAlpha(), 76.5, 0.5); // 0.3 of 255
        expectGradient (face.fill, juce::Colour (0xffffe7bb), { 0.0f, 2.0f }, juce::Colour (0xffc49e6d), { 0.0f, 28.0f }, false);

        EXPECT_FLOAT_EQ (shadow.bounds.getX(), face.bounds.getX());
        EXPECT_FLOAT_EQ (highlight.bounds.getX(), face.bounds.getX());
        EXPECT_NEAR (shadow.bounds.getY() - face.bounds.getY(), 1.0f, 1e-4f);
        EXPECT_NEAR (highlight.bounds.getY() - face.bounds.getY(), -1.0f, 1e-4f);
        EXPECT_FLOAT_EQ (face.fontHeight, 16.0f);
    }

    // Centred in the box: the text's middle is at x = 50 give or take the glyphs' side bearings.
    // Centred in the box on both axes: the line's middle at x = 50, its baseline at
    // (30 - 16) / 2 plus the font's ascent.
    const juce::Font font (16.0f);
    EXPECT_NEAR (glyphs[2 * n].bounds.getX(), 50.0f - 0.5f * font.getStringWidthFloat ("37 %"), 0.5f);
    EXPECT_NEAR (glyphs[2 * n].bounds.getY(), 7.0f + font.getAscent(), 0.01f);
}

// A value too long for its box is shortened with an ellipsis to the text rectangle, the box less a
// pixel on each side, alike in all three passes. The box is as wide as the text (rounded down): the
// framework's shortening lets a line overrun its width by a pixel, so the text would fit the whole
// box but not the box less two pixels.
TEST (MetalLook, LongValueTextIsShortenedAlikeInEveryPass)
{
    OrvixEditor::MetalLook look;
    const juce::Font font (16.0f);
    const juce::String text ("12345 %");
    const int width = (int) std::floor (font.getStringWidthFloat (text));

    juce::Label label;
    label.setSize (width, 30);
    label.setFont (font);
    label.setText (text, juce::dontSendNotification);
    label.getProperties().set ("orvix-percent", true);

    juce::GlyphArrangement shortened;
    shortened.addCurtailedLineOfText (font, text, 0.0f, 0.0f, (float) width - 2.0f, true);
    juce::String shown;
    for (int i = 0; i < shortened.getNumGlyphs(); ++i)
        if (! shortened.getGlyph (i).isWhitespace())
            shown << juce::String::charToString (shortened.getGlyph (i).getCharacter());
    ASSERT_TRUE (shown.endsWith ("...")) << shown;
    juce::Array<int> expected;
    juce::Array<float> advances;
    font.getGlyphPositions (shown, expected, advances);

    Canvas canvas (width, 30);
    look.drawLabel (canvas.g, label);
    const auto& glyphs = canvas.recorder.glyphs;
    const auto n = (size_t) expected.size();
    ASSERT_EQ (glyphs.size(), 3 * n) << shown;
    for (size_t pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ (glyphs[pass * n + i].glyph, expected[(int) i]) << "pass " << pass << ", glyph " << i;
}

// Unmarked boxes, and a marked one while it is being edited, are drawn as the framework draws them.
TEST (MetalLook, OtherLabelsAreDrawnAsTheFrameworkDoes)
{
    OrvixEditor::MetalLook metal;
    juce::LookAndFeel_V2 framework;

    for (const bool marked : { false, true })
    {
        SCOPED_TRACE (marked);
        juce::Label label;
        label.setSize (100, 30);
        label.setText ("-3.5 dB", juce::dontSendNotification);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::darkgreen);
        label.setColour (juce::Label::outlineColourId, juce::Colours::orange);
        label.setEditable (true);
        if (marked)
        {
            label.getProperties().set ("orvix-percent", true);
            label.showEditor();
            ASSERT_TRUE (label.isBeingEdited());
        }

        const auto draw = [&label] (juce::LookAndFeel& lf)
        {
            juce::Image image (juce::Image::ARGB, 100, 30, true);
            juce::Graphics g (image);
            lf.drawLabel (g, label);
            return image;
        };
        const auto ours = draw (metal);
        const auto theirs = draw (framework);

        ASSERT_TRUE (boundsOf (theirs, [] (juce::Colour c) { return c.getAlpha() > 0; }).has_value());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ (ours.getPixelAt (x, y).getARGB(), theirs.getPixelAt (x, y).getARGB()) << x << ", " << y;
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

// The switch's parts in the order drawn, 120 x 60: the body is the bounds less 0.7 on every side,
// (0.7, 0.7, 118.6, 58.6); the face is the body less 1.5 + 0.5 press and 1.2 press lower; the rim is
// the face less 0.35, stroked 0.9 wide under the mouse and 0.55 otherwise; the lamp sits at 0.17 of
// the face's width and half its height, its glow reaching 4.8 and its dot 1.6 around it.
TEST (LimiterSwitch, PartsFollowThePressAndTheOnAmount)
{
    struct Case
    {
        const char* what;
        float on, flash;
        bool highlighted, down;
        juce::Rectangle<float> face;
        float rimWidth;
        juce::Colour faceTop, rim, dot, text;
        int glowAlpha;
    };

    const Case cases[] {
        { "on, at rest, under the mouse", 1.0f, 0.0f, true, false, { 2.2f, 2.2f, 115.6f, 55.6f }, 0.9f,
          juce::Colour (0xff98704a), juce::Colour (0xffffc270), juce::Colour (0xffffd484), juce::Colour (0xffffe0a4), 140 },
        { "off, just clicked", 0.0f, 1.0f, false, false, { 2.7f, 3.9f, 114.6f, 54.6f }, 0.55f,
          juce::Colour (0xff544a3f), juce::Colour (0xff817266), juce::Colour (0xff645342), juce::Colour (0xffc8beb1), 0 },
        { "off, held down", 0.0f, 0.0f, true, true, { 2.425f, 2.965f, 115.15f, 55.15f }, 0.9f,
          juce::Colour (0xff544a3f), juce::Colour (0xff817266), juce::Colour (0xff645342), juce::Colour (0xffc8beb1), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OrvixEditor::LimiterSwitch s;
        s.setBounds (0, 0, 120, 60);
        s.onAmount = c.on;
        s.pressFlash = c.flash;
        const auto log = logOf (120, 60, [&] (juce::Graphics& g) { s.paintButton (g, c.highlighted, c.down); });

        const auto paths = ofKind (log, DrawLog::Kind::path);
        ASSERT_EQ (paths.size(), 5u); // body, face, rim, glow, dot

        expectBounds (paths[0].bounds, { 0.7f, 0.7f, 118.6f, 58.6f });
        expectColourFill (paths[0].fill, juce::Colour (0xff20140c));

        // Corners: the body's 0.21 of its height (12.306), the face's 0.75 of that, the rim's 0.7.
        const float corner = 0.21f * 58.6f;
        expectRoundedCorner (paths[0].path, { 0.7f, 0.7f }, corner);
        expectRoundedCorner (paths[1].path, c.face.getTopLeft(), 0.75f * corner);
        expectStrokedCorner (paths[2].path, c.face.reduced (0.35f).getTopLeft(), 0.7f * corner, c.rimWidth);

        expectBounds (paths[1].bounds, c.face);
        expectGradient (paths[1].fill, c.faceTop, { 0.0f, c.face.getY() }, juce::Colour (0xff25211e), { 0.0f, c.face.getBottom() }, false);

        expectBounds (paths[2].bounds, c.face.reduced (0.35f).expanded (0.5f * c.rimWidth));
        expectColourFill (paths[2].fill, c.rim);

        const juce::Point<float> lamp (c.face.getX() + 0.17f * c.face.getWidth(), c.face.getCentreY());
        expectBounds (paths[3].bounds, juce::Rectangle<float> (9.6f, 9.6f).withCentre (lamp));
        expectGradient (paths[3].fill, juce::Colour (0xffffbb55).withAlpha ((juce::uint8) c.glowAlpha), lamp,
                        juce::Colour (0x00ff9f35), lamp + juce::Point<float> (4.8f, 0.0f), true);

        expectBounds (paths[4].bounds, juce::Rectangle<float> (3.2f, 3.2f).withCentre (lamp));
        expectColourFill (paths[4].fill, c.dot);

        // The text at 0.66 of the face's height.
        const auto glyphs = ofKind (log, DrawLog::Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        expectColourFill (glyphs[0].fill, c.text);
        EXPECT_NEAR (glyphs[0].fontHeight, 0.66f * c.face.getHeight(), 1e-4f);
    }
}

// The switch's word in the panel face at 0.66 of the face's height, centred in the face from 0.18 of
// its width (right of the lamp) to its right edge: "ON" or "OFF" by the toggle state, in a colour that
// follows the on-amount. The face is the body (the bounds less 0.7) less 1.5 + 0.5 press, 1.2 press lower.
TEST (LimiterSwitch, WordInThePanelFaceRightOfTheLamp)
{
    struct Case
    {
        const char* what;
        int width, height;
        bool toggle;
        float on, flash;
        bool down;
        ExpectedLine line;
    };
    const Case cases[] {
        // Face (2.2, 2.2, 115.6, 55.6).
        { "120 x 60, on, at rest", 120, 60, true, 1.0f, 0.0f, false,
          { "ON", { 23.008f, 2.2f, 94.792f, 55.6f }, panelFace, "Bold", 36.696f, juce::Colour (0xffffe0a4) } },
        // Press 1: face (2.7, 3.9, 29.6, 12.6).
        { "35 x 18, off, just clicked", 35, 18, false, 0.0f, 1.0f, false,
          { "OFF", { 8.028f, 3.9f, 24.272f, 12.6f }, panelFace, "Bold", 8.316f, juce::Colour (0xffc8beb1) } },
        // Press 0.45: face (2.425, 2.965, 30.15, 13.15); 0xffc8beb1 half way to 0xffffe0a4.
        { "35 x 18, on, half faded in, held down", 35, 18, true, 0.5f, 0.0f, true,
          { "ON", { 7.852f, 2.965f, 24.723f, 13.15f }, panelFace, "Bold", 8.679f, juce::Colour (227, 207, 170) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OrvixEditor::LimiterSwitch s;
        s.setBounds (0, 0, c.width, c.height);
        s.setToggleState (c.toggle, juce::dontSendNotification);
        s.onAmount = c.on;
        s.pressFlash = c.flash;

        Canvas canvas (c.width, c.height);
        s.paintButton (canvas.g, c.down, c.down);
        expectCentredLine (canvas.recorder, c.line);
        EXPECT_EQ (canvas.recorder.glyphs.size(), (size_t) c.line.text.length()) << "no other text";
    }
}

// The section dials' value texts are drawn embossed (each glyph three times) in the panel face at
// 0.037 of the window's height, or 0.039 in a single section's window; the Input and Output values
// are drawn once, in the framework's face.
TEST (DialValueText, SectionValuesInThePanelFace)
{
    struct Case { int section; float height; };
    for (const auto& c : { Case { -1, 0.037f * 400.0f }, Case { 3, 0.039f * 440.0f } })
    {
        SCOPED_TRACE (c.section);
        EditorUnderTest t (c.section);
        for (size_t d = 0; d < 7; ++d)
        {
            auto& dial = Access::dials (*t.editor)[d];
            if (! dial.isVisible())
                continue;
            SCOPED_TRACE (d);
            auto* box = dynamic_cast<juce::Label*> (dial.textBox.getComponent());
            ASSERT_NE (box, nullptr);
            const auto text = box->getText();
            ASSERT_TRUE (text.isNotEmpty());

            Canvas canvas (box->getWidth(), box->getHeight());
            box->paintEntireComponent (canvas.g, false);
            const auto& glyphs = canvas.recorder.glyphs;
            const bool embossed = d >= 2;
            EXPECT_EQ (glyphs.size(), (size_t) text.removeCharacters (" ").length() * (embossed ? 3u : 1u)) << text;
            for (const auto& glyph : glyphs)
            {
                EXPECT_EQ (glyph.font.getTypefaceName(), embossed ? panelFace : frameworkFace);
                if (embossed)
                {
                    EXPECT_EQ (glyph.font.getTypefaceStyle(), "Bold");
                    EXPECT_NEAR (glyph.font.getHeight(), c.height, 1.0e-3f);
                    EXPECT_FLOAT_EQ (glyph.font.getHorizontalScale(), 1.0f);
                }
            }
        }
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
