// The playing card's poses and drawing, and the single-section window.
#include "PaintingSupport.h"
#include "editor/CardPose.h"
#include "editor/SingleWindowGeometry.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
using namespace orvix::test;

// ---------------------------------------------------------------------------------------------
// The card.

TEST (CardPose, RestsAndFlipsOnItsClock)
{
    struct Layer
    {
        bool back;
        float dx, dy, tilt, angle, alpha, settle;
    };
    struct Case
    {
        float clock;
        std::vector<Layer> layers;
    };
    const Layer faceAtRest { false, 0, 0, 0, 0, 1, 0 };
    const Layer backAtRest { true, 0, 0, 0, 0, 1, 0 };
    // Computed apart from the production code, in double precision.
    const Case cases[] {
        { 0.0f, { faceAtRest } },
        { 10.0f, { faceAtRest } },
        { 20.0f, { faceAtRest } },
        { 22.0f, { backAtRest } },
        { 24.14f, { backAtRest } },
        // p = 0.984: the face has landed and its squeeze is nearly over.
        { 24.77f, { { false, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.005719f } } },
        // p = 0.15625: the face lifts away; the back has not come in.
        { 20.1f, { { false, -0.046174f, -0.034631f, 0.193933f, -0.021933f, 1.0f, 0.0f } } },
        // p = 0.3125: both cards, the face fading out under the back fading in.
        { 20.2f, { { false, -0.165899f, -0.124424f, 0.696774f, -0.078802f, 0.553967f, 0.0f },
                   { true, 0.176464f, -0.102163f, 0.999866f, 0.078944f, 0.615973f, 0.0f } } },
        // p = 0.5: the face is gone; k = 1 - S(0.3 / 0.52), tilt 1 - S(0.2 / 0.52).
        { 20.32f, { { true, 0.068025f, -0.039383f, 0.708788f, 0.030432f, 1.0f, 0.0f } } },
        // p = 0.8: flat again and squeezed.
        { 20.512f, { { true, 0.0f, 0.0f, 0.000537f, 0.0f, 1.0f, 0.94208f } } },
        // The flip back: p = 0.5625, the face arriving.
        { 24.5f, { { false, 0.031714f, -0.018361f, 0.490986f, 0.014188f, 1.0f, 0.0f } } },
        // Just after the second flip starts (c = 4.17 is past 4.14): p = 0.046875, the back lifting.
        { 24.17f, { { true, -0.001922f, -0.001442f, 0.008073f, -0.000913f, 1.0f, 0.0f } } },
        // p = 0.2125: the back has just come in, nearly transparent, over the leaving face.
        { 20.136f, { { false, -0.089605f, -0.067204f, 0.376340f, -0.042562f, 0.994331f, 0.0f },
                     { true, 0.189975f, -0.109985f, 1.0f, 0.084989f, 0.002218f, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clock);
        const auto pose = orvix::cardPose (c.clock);
        ASSERT_EQ (pose.count, (int) c.layers.size());
        for (std::size_t i = 0; i < c.layers.size(); ++i)
        {
            const auto& actual = pose.layers[i];
            const auto& expected = c.layers[i];
            EXPECT_EQ (actual.back, expected.back) << "layer " << i;
            EXPECT_NEAR (actual.dx, expected.dx, 2.0e-5f) << "layer " << i;
            EXPECT_NEAR (actual.dy, expected.dy, 2.0e-5f) << "layer " << i;
            EXPECT_NEAR (actual.tilt, expected.tilt, 2.0e-5f) << "layer " << i;
            EXPECT_NEAR (actual.angle, expected.angle, 2.0e-5f) << "layer " << i;
            EXPECT_NEAR (actual.alpha, expected.alpha, 2.0e-5f) << "layer " << i;
            EXPECT_NEAR (actual.settle, expected.settle, 2.0e-5f) << "layer " << i;
        }
    }
}

struct CardCanvas
{
    explicit CardCanvas (OrvixEditor& editor, float clock) : canvas (editor.getWidth(), editor.getHeight())
    {
        Access::cardClock (editor) = clock;
        Access::paintCard (editor, canvas.g);
    }

    Canvas canvas;
};

TEST (CardPainting, DrawsTheCardAtRestWithItsShadowInTheCardRectangle)
{
    EditorUnderTest t; // 1200 x 400: the card rectangle is (86, 111, 73, 102)
    auto& editor = *t.editor;
    ASSERT_EQ (editor.at ({ 146, 190, 125, 175 }), juce::Rectangle<int> (86, 111, 73, 102));

    for (const auto& [clock, back] : { std::pair (10.0f, false), std::pair (22.0f, true) })
    {
        SCOPED_TRACE (clock);
        CardCanvas card (editor, clock);
        const auto& recorder = card.canvas.recorder;

        const auto shown = recorder.drawsOf (back ? Access::cardBack (editor) : Access::cardFace (editor));
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (drawnArea (shown[0]), juce::Rectangle<float> (86.0f, 111.0f, 73.0f, 102.0f));
        EXPECT_NEAR (shown[0].opacity, 1.0f, 1.0e-6f);
        EXPECT_TRUE (recorder.drawsOf (back ? Access::cardFace (editor) : Access::cardBack (editor)).empty());

        // Drawn clipped to the card's window, (115, 163, 185, 216) in design units, with
        // high-quality resampling.
        ASSERT_EQ (recorder.imageStates.size(), 1u);
        EXPECT_EQ (recorder.imageStates[0].clip, juce::Rectangle<int> (67, 95, 108, 127));
        EXPECT_EQ (recorder.imageStates[0].quality, juce::Graphics::highResamplingQuality);

        // Four shadow layers about B = (87.898, 113.698, 69.204, 98.204), the rest spread 0.28.
        ASSERT_EQ (recorder.shapes.size(), 4u);
        const float grow[] { 0.84f, 0.56f, 0.28f, 0.0f };
        const float alpha[] { 0.055f, 0.065f, 0.075f, 0.085f };
        for (std::size_t i = 0; i < 4; ++i)
        {
            const auto& shadow = recorder.shapes[i];
            EXPECT_NEAR (shadow.bounds.getX(), 87.898f - grow[i], 1.0e-3f);
            EXPECT_NEAR (shadow.bounds.getY(), 113.698f - grow[i], 1.0e-3f);
            EXPECT_NEAR (shadow.bounds.getWidth(), 69.204f + 2.0f * grow[i], 1.0e-3f);
            EXPECT_NEAR (shadow.bounds.getHeight(), 98.204f + 2.0f * grow[i], 1.0e-3f);
            EXPECT_TRUE (coloursNear (shadow.colour, juce::Colour (0xff402611).withAlpha (alpha[i]), 0));
        }
    }
}

TEST (CardPainting, DrawsATiltedCardInSevenStripsOntoItsTrapezoid)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    CardCanvas card (editor, 20.32f); // the back alone, tilt 0.7088, turned 0.0304 about its centre
    const auto strips = card.canvas.recorder.drawsOf (Access::cardBack (editor));
    ASSERT_EQ (strips.size(), 7u);
    EXPECT_TRUE (card.canvas.recorder.drawsOf (Access::cardFace (editor)).empty());

    const auto size = Access::cardBack (editor).getBounds().toFloat();
    auto expectAt = [] (juce::Point<float> actual, juce::Point<float> expected)
    {
        EXPECT_NEAR (actual.x, expected.x, 5.0e-3f);
        EXPECT_NEAR (actual.y, expected.y, 5.0e-3f);
    };
    // The leaning top edge and the flat bottom edge, each turned about the card's centre.
    expectAt (size.getTopLeft().transformedBy (strips[0].transform), { 93.34570f, 111.55993f });
    expectAt (size.getTopRight().transformedBy (strips[0].transform), { 160.62297f, 113.60797f });
    expectAt (size.getBottomLeft().transformedBy (strips[6].transform), { 89.43095f, 207.84869f });
    for (const auto& strip : strips)
        EXPECT_NEAR (strip.opacity, 1.0f, 1.0e-6f);

    // Each strip is clipped to its own trapezoid: the lower strips, whose pictures reach far above
    // them, leave the window above the leaning top edge (at y 111.6 and more) as it was.
    int drawnAbove = 0;
    for (int y = 95; y < 110; ++y)
        for (int x = 67; x < 175; ++x)
            drawnAbove += card.canvas.at (x, y) != juce::Colour (juce::Colours::black) ? 1 : 0;
    EXPECT_EQ (drawnAbove, 0);

    for (const auto& state : card.canvas.recorder.imageStates)
        EXPECT_EQ (state.quality, juce::Graphics::highResamplingQuality);

    // A tilt of a thousandth already leans the card: at 24.17 s the leaving back has tilt 0.008.
    CardCanvas lifting (editor, 24.17f);
    EXPECT_EQ (lifting.canvas.recorder.drawsOf (Access::cardBack (editor)).size(), 7u);

    // Mid-flip both cards are drawn in strips, the face first, each at its own opacity.
    CardCanvas both (editor, 20.2f);
    const auto& images = both.canvas.recorder.images;
    ASSERT_EQ (images.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i)
    {
        EXPECT_TRUE (images[i].image == (i < 7 ? Access::cardFace (editor) : Access::cardBack (editor)));
        EXPECT_NEAR (images[i].opacity, i < 7 ? 0.553967f : 0.615973f, 0.51f / 255.0f);
    }

    // Flat again (tilt below 0.001) but squeezed: one piece, 0.8 % x 1 % smaller about the centre.
    CardCanvas settling (editor, 20.512f);
    const auto squeezed = settling.canvas.recorder.drawsOf (Access::cardBack (editor));
    ASSERT_EQ (squeezed.size(), 1u);
    const auto area = drawnArea (squeezed[0]);
    EXPECT_NEAR (area.getWidth(), 72.449825f, 1.0e-3f);
    EXPECT_NEAR (area.getHeight(), 101.039078f, 1.0e-3f);
    EXPECT_NEAR (area.getCentreX(), 122.5f, 1.0e-3f);
    EXPECT_NEAR (area.getCentreY(), 162.0f, 1.0e-3f);
}

TEST (CardPainting, CastsAShadowThatGrowsWithTheTiltAndFadesWithItsCard)
{
    struct Shadow
    {
        juce::Rectangle<float> base; // B, the innermost layer
        float spread;                // s = 0.28 + 0.66 tilt
        float alpha;                 // the card layer's alpha
    };
    struct Case
    {
        float clock;
        std::vector<Shadow> shadows; // by card layer, in drawing order
    };
    // The card rectangle (86, 111, 73, 102); B = R moved by (r0 + 0.07 kw tilt, r0 + 0.065 kh tilt
    // + 0.8) with r0 = 0.026 kw, and its size R's less 2 r0. Layer values as in the pose table,
    // computed apart from the painter in double precision.
    const Case cases[] {
        // p = 0.15625: the face lifting away at tilt 0.193933, still opaque.
        { 20.1f, { { { 85.5183f, 111.4514f, 69.2040f, 98.2040f }, 0.40800f, 1.0f } } },
        // p = 0.3125: the face at tilt 0.696774 fading (alpha 0.553967), the back at tilt 0.999866
        // coming in (alpha 0.615973).
        { 20.2f, { { { 79.3479f, 105.6264f, 69.2040f, 98.2040f }, 0.73987f, 0.553967f },
                   { { 105.8892f, 109.9065f, 69.2040f, 98.2040f }, 0.93991f, 0.615973f } } },
        // p = 0.8: nearly flat (tilt 0.000537) and squeezed (settle 0.94208): R is 72.4498 x 100.9609.
        { 20.512f, { { { 88.1758f, 114.1820f, 68.6538f, 97.2431f }, 0.28035f, 1.0f } } },
        // The flip back, p = 0.25: the back leaving (tilt 0.506783, alpha 0.915719), the face
        // arriving fully tilted (alpha 0.103516).
        { 24.3f, { { { 81.6793f, 107.8273f, 69.2040f, 98.2040f }, 0.61448f, 0.915719f },
                   { { 106.7718f, 109.1939f, 69.2040f, 98.2040f }, 0.94000f, 0.103516f } } },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clock);
        CardCanvas card (editor, c.clock);
        const auto& shapes = card.canvas.recorder.shapes;
        ASSERT_EQ (shapes.size(), 4 * c.shadows.size());

        for (std::size_t l = 0; l < c.shadows.size(); ++l)
        {
            const auto& shadow = c.shadows[l];
            const float grow[] { 3.0f * shadow.spread, 2.0f * shadow.spread, shadow.spread, 0.0f };
            const float alpha[] { 0.055f, 0.065f, 0.075f, 0.085f };
            for (std::size_t i = 0; i < 4; ++i)
            {
                const auto& fill = shapes[4 * l + i];
                EXPECT_NEAR (fill.bounds.getX(), shadow.base.getX() - grow[i], 2.0e-3f) << "layer " << l << ", shadow " << i;
                EXPECT_NEAR (fill.bounds.getY(), shadow.base.getY() - grow[i], 2.0e-3f) << "layer " << l << ", shadow " << i;
                EXPECT_NEAR (fill.bounds.getWidth(), shadow.base.getWidth() + 2.0f * grow[i], 2.0e-3f) << "layer " << l << ", shadow " << i;
                EXPECT_NEAR (fill.bounds.getHeight(), shadow.base.getHeight() + 2.0f * grow[i], 2.0e-3f) << "layer " << l << ", shadow " << i;
                EXPECT_EQ (fill.colour.withAlpha ((juce::uint8) 255), juce::Colour (0xff402611));
                EXPECT_NEAR (fill.colour.getFloatAlpha(), alpha[i] * shadow.alpha, 0.51f / 255.0f) << "layer " << l << ", shadow " << i;

                // Rounded by grow + 4: the corner's arc crosses the diagonal 0.2929 of its radius
                // in from the bounds' corner.
                const auto& outline = card.canvas.recorder.shapeOutlines[4 * l + i];
                const float cross = (1.0f - std::sqrt (0.5f)) * (grow[i] + 4.0f);
                const auto corner = fill.bounds.getTopLeft();
                EXPECT_FALSE (outline.contains (corner + juce::Point<float> (cross - 0.25f, cross - 0.25f), 0.01f)) << "layer " << l << ", shadow " << i;
                EXPECT_TRUE (outline.contains (corner + juce::Point<float> (cross + 0.25f, cross + 0.25f), 0.01f)) << "layer " << l << ", shadow " << i;
            }
        }
    }
}

TEST (CardPainting, StaysInsideTheCardWindow)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    const auto window = editor.at ({ 115, 163, 185, 216 });
    for (const float clock : { 10.0f, 20.1f, 20.2f, 24.3f })
    {
        const juce::Colour marker (0xff123456);
        Canvas canvas (editor.getWidth(), editor.getHeight(), marker);
        Access::cardClock (editor) = clock;
        Access::paintCard (editor, canvas.g);
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            for (int x = 0; x < canvas.image.getWidth(); ++x)
                if (! window.contains (x, y) && canvas.at (x, y) != marker)
                    FAIL() << "clock " << clock << ": pixel " << x << ", " << y << " outside the card window";
    }
}

// ---------------------------------------------------------------------------------------------
// The single-section window.

TEST (SingleSectionWindow, WorkedExampleAt330x440)
{
    EditorUnderTest t (0); // Body, at its first size
    auto& editor = *t.editor;
    ASSERT_EQ (editor.getWidth(), 330);
    ASSERT_EQ (editor.getHeight(), 440);

    const auto panel = editor.at ({ 365, 195, 229, 364 });
    EXPECT_EQ (panel, juce::Rectangle<int> (70, 62, 191, 304));
    const auto geometry = orvix::singleWindowGeometry (330, 440, panel, editor.at ({ 385, 198, 188, 39 }));

    auto expectRect = [] (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
        EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
    };
    expectRect (geometry.card, { 7.92f, 7.92f, 314.16f, 424.16f });
    EXPECT_NEAR (geometry.cardCorner, 18.15f, 1.0e-4f);
    expectRect (geometry.outline, { 12.21f, 12.21f, 305.58f, 415.58f });
    EXPECT_NEAR (geometry.outlineThickness, 0.99f, 1.0e-4f);
    EXPECT_EQ (geometry.nameRow, juce::Rectangle<int> (0, 28, 330, 20));
    EXPECT_NEAR (geometry.nameFontHeight, 14.85f, 1.0e-4f);
    EXPECT_EQ (geometry.panel, juce::Rectangle<int> (70, 62, 191, 304));
    expectRect (geometry.outerFrame, { 65.38f, 57.38f, 200.24f, 313.24f });
    EXPECT_NEAR (geometry.outerFrameCorner, 15.51f, 1.0e-4f);
    EXPECT_NEAR (geometry.panelCorner, 13.2f, 1.0e-4f);
    EXPECT_EQ (geometry.titleRow, juce::Rectangle<int> (87, 72, 157, 33));
    EXPECT_NEAR (geometry.titleFontHeight, 23.76f, 1.0e-4f);
    EXPECT_EQ (geometry.makerRow, juce::Rectangle<int> (0, 386, 330, 14));
    EXPECT_NEAR (geometry.makerFontHeight, 14.52f, 1.0e-4f);
    EXPECT_EQ (geometry.hintRow, juce::Rectangle<int> (0, 403, 330, 13));
    EXPECT_NEAR (geometry.hintFontHeight, 10.56f, 1.0e-4f);
}

TEST (SingleSectionWindow, PaintsTheCardFramesVeilAndTexts)
{
    EditorUnderTest t (0);
    auto& editor = *t.editor;
    auto& dial = Access::dials (editor)[2];
    const auto panelPicture = Access::panelImage (editor);
    const juce::Colour blue (0xff336699);

    struct Case
    {
        const char* name;
        float e;
        bool picture;
        juce::Colour panelPixel; // inside P, below the scene and the title
        juce::uint32 title;
    };
    const Case cases[] {
        { "on", 1.0f, true, blue, 0xfff9e6c6 },
        { "off: the veil at 0.8", 0.0f, true, blend (blue, juce::Colour (0xff454545), 0.8f), 0xffa7a29a },
        { "half off", 0.5f, true, blend (blue, juce::Colour (0xff454545), 0.4f), 0xffd0c4b0 },
        { "no picture: the inner frame shows", 1.0f, false, juce::Colour (0xff39291d), 0xfff9e6c6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dial.enableAmount = c.e;
        Access::panelImage (editor) = c.picture ? solidImage (panelPicture.getWidth(), panelPicture.getHeight(), blue) : juce::Image();

        Canvas canvas (330, 440);
        editor.paint (canvas.g);

        EXPECT_TRUE (coloursNear (canvas.at (1, 1), juce::Colour (0xff22190f), 0));
        EXPECT_TRUE (coloursNear (canvas.at (328, 438), juce::Colour (0xff22190f), 0));
        EXPECT_TRUE (coloursNear (canvas.at (67, 200), juce::Colour (0xff8e623b), 0)) << "outer frame";
        EXPECT_TRUE (coloursNear (canvas.at (100, 300), c.panelPixel, 2));

        // Glyphs by font height: name, title, maker and hint; "OFF" at 0.038 H while off.
        std::map<int, int> glyphsByHeight; // hundredths of a pixel
        for (const auto& glyph : canvas.recorder.glyphs)
        {
            ++glyphsByHeight[juce::roundToInt (glyph.font.getHeight() * 100.0f)];
            if (std::abs (glyph.font.getHeight() - 23.76f) < 1.0e-3f)
                EXPECT_TRUE (coloursNear (glyph.colour, juce::Colour (c.title), 1));
        }
        std::map<int, int> expected { { 1485, 14 }, { 2376, 4 }, { 1452, 7 }, { 1056, 26 } };
        if (c.e < 0.999f && c.picture)
            expected[1672] = 3;
        EXPECT_EQ (glyphsByHeight, expected);

        // The paper: a diagonal gradient over the card, (7.92, 7.92, 314.16, 424.16).
        const auto& shapes = canvas.recorder.shapes;
        const auto paper = std::find_if (shapes.begin(), shapes.end(), [] (const auto& s) { return s.gradient.has_value(); });
        ASSERT_NE (paper, shapes.end());
        EXPECT_NEAR (paper->bounds.getX(), 7.92f, 1.0e-3f);
        EXPECT_NEAR (paper->bounds.getBottom(), 432.08f, 1.0e-3f);
        const auto& gradient = *paper->gradient;
        EXPECT_FALSE (gradient.isRadial);
        EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 0.0f));
        EXPECT_EQ (gradient.point2, juce::Point<float> (330.0f, 440.0f));
        const std::pair<double, juce::uint32> stops[] { { 0.0, 0xfffff1db }, { 0.42, 0xfff1d6ae }, { 0.87, 0xfff7e3c4 }, { 1.0, 0xffb78c62 } };
        ASSERT_EQ (gradient.getNumColours(), 4);
        for (int s = 0; s < 4; ++s)
        {
            EXPECT_NEAR (gradient.getColourPosition (s), stops[s].first, 1.0e-6) << "stop " << s;
            EXPECT_EQ (gradient.getColour (s).getARGB(), stops[s].second) << "stop " << s;
        }

        // The scene is drawn only with the panel's picture.
        EXPECT_EQ (canvas.recorder.drawsOf (Access::bodyImage (editor)).size(), c.picture && c.e > 0.001f ? 1u : 0u);

        // The background.
        const auto& rects = canvas.recorder.rects;
        ASSERT_FALSE (rects.empty());
        EXPECT_EQ (rects[0].area, juce::Rectangle<float> (0.0f, 0.0f, 330.0f, 440.0f));
        EXPECT_TRUE (sameColour (rects[0].colour, juce::Colour (0xff22190f)));

        const auto shapeAt = [&shapes] (juce::Rectangle<float> bounds) -> std::ptrdiff_t
        {
            const auto found = std::find_if (shapes.begin(), shapes.end(), [bounds] (const auto& s)
            {
                return std::abs (s.bounds.getX() - bounds.getX()) < 2.0e-3f && std::abs (s.bounds.getY() - bounds.getY()) < 2.0e-3f
                       && std::abs (s.bounds.getRight() - bounds.getRight()) < 2.0e-3f && std::abs (s.bounds.getBottom() - bounds.getBottom()) < 2.0e-3f;
            });
            return found == shapes.end() ? -1 : found - shapes.begin();
        };
        const auto arcCrossing = [] (float corner) { return (1.0f - std::sqrt (0.5f)) * corner; };

        // The card's outline, 0.99 wide about (12.21, 12.21, 305.58, 415.58) and rounded like the
        // card by 18.15: a rounded corner's arc crosses the diagonal 0.2929 of its radius in.
        const auto outline = shapeAt ({ 11.715f, 11.715f, 306.57f, 416.57f });
        ASSERT_GE (outline, 0) << "the card's outline";
        EXPECT_TRUE (sameColour (shapes[(size_t) outline].colour, juce::Colour (0xff966a40)));
        const auto onArc = 12.21f + arcCrossing (18.15f);
        EXPECT_TRUE (canvas.recorder.shapeOutlines[(size_t) outline].contains ({ onArc, onArc }, 0.01f));
        EXPECT_FALSE (canvas.recorder.shapeOutlines[(size_t) outline].contains ({ onArc - 1.0f, onArc - 1.0f }, 0.01f));

        // The panel P = (70, 62, 191, 304) in its frames: outer 0xff8e623b, P expanded by 4.62 and
        // rounded by 15.51; inner 0xff39291d, P itself rounded by 13.2.
        const juce::Rectangle<float> P (70.0f, 62.0f, 191.0f, 304.0f);
        const std::tuple<juce::Rectangle<float>, juce::uint32, float> frames[] { { P.expanded (4.62f), 0xff8e623b, 15.51f },
                                                                                 { P, 0xff39291d, 13.2f } };
        for (const auto& [bounds, colour, corner] : frames)
        {
            const auto frame = shapeAt (bounds);
            ASSERT_GE (frame, 0) << bounds.toString();
            EXPECT_TRUE (sameColour (shapes[(size_t) frame].colour, juce::Colour (colour)));
            const auto crossing = bounds.getTopLeft() + juce::Point<float> (1.0f, 1.0f) * arcCrossing (corner);
            EXPECT_FALSE (canvas.recorder.shapeOutlines[(size_t) frame].contains (crossing - juce::Point<float> (0.25f, 0.25f), 0.01f));
            EXPECT_TRUE (canvas.recorder.shapeOutlines[(size_t) frame].contains (crossing + juce::Point<float> (0.25f, 0.25f), 0.01f));
        }

        // The picture fills P, clipped to its rounded corners (the outer frame shows at (72, 62)),
        // with high-quality resampling, before the title is drawn over the scene.
        const auto pictures = canvas.recorder.drawsOf (Access::panelImage (editor));
        ASSERT_EQ (pictures.size(), c.picture ? 1u : 0u);
        if (c.picture)
            EXPECT_EQ (drawnArea (pictures[0]), P);
        EXPECT_TRUE (coloursNear (canvas.at (72, 62), juce::Colour (0xff8e623b), 0));
        for (std::size_t i = 0; i < canvas.recorder.images.size(); ++i)
        {
            EXPECT_EQ (canvas.recorder.imageStates[i].quality, juce::Graphics::highResamplingQuality);
            EXPECT_EQ (canvas.recorder.imageStates[i].glyphsBefore, 14u) << "after the name row, before the title";
        }

        // The veil: the plain rectangle P, 0xff454545 at 0.8 (1 - e), while the section is not fully on.
        const auto veil = std::find_if (rects.begin(), rects.end(), [P] (const auto& r) { return r.area == P; });
        ASSERT_EQ (veil != rects.end(), c.e < 1.0f);
        if (veil != rects.end())
            EXPECT_TRUE (sameColour (veil->colour, juce::Colour (0xff454545).withAlpha (0.8f * (1.0f - c.e))));
    }
}

// Each text of the single-section window in its row: the name line, the section's title (its box
// mapped into the window and moved down by 0.025 W), the maker and the hint. The rows are worked out
// by hand from the window's size; the fonts scale with its width.
TEST (SingleSectionWindow, EachTextInItsFaceColourAndRow)
{
    const juce::String hint ("Drag to adjust  /  Click to bypass");
    const juce::Colour name (0xff392515), maker (0xff553818);
    struct Case
    {
        int section, width, height;
        float e;
        std::vector<ExpectedLine> lines;
    };
    const Case cases[] {
        { 0, 330, 440, 1.0f,
          { { "ULBRIC VANTOREL", { 0, 28, 330, 20 }, panelFace, "Bold", 14.85f, name },
            { "BODY", { 87, 72, 157, 33 }, panelFace, "Bold", 23.76f, juce::Colour (0xfff9e6c6) },
            { "Brontak", { 0, 386, 330, 14 }, panelFace, "Bold", 14.52f, maker },
            { hint, { 0, 403, 330, 13 }, frameworkFace, "Regular", 10.56f, maker } } },
        { 1, 660, 880, 0.0f,
          { { "ULBRIC VANTOREL", { 0, 55, 660, 40 }, panelFace, "Bold", 29.7f, name },
            { "TAPE", { 143, 144, 374, 65 }, panelFace, "Bold", 47.52f, juce::Colour (0xffa7a29a) },
            { "Brontak", { 0, 772, 660, 28 }, panelFace, "Bold", 29.04f, maker },
            { hint, { 0, 807, 660, 26 }, frameworkFace, "Regular", 21.12f, maker } } },
        { 4, 240, 320, 0.5f,
          { { "ULBRIC VANTOREL", { 0, 20, 240, 14 }, panelFace, "Bold", 10.8f, name },
            { "DENSITY", { 58, 53, 124, 24 }, panelFace, "Bold", 17.28f, juce::Colour (0xffd0c4b0) },
            { "Brontak", { 0, 281, 240, 10 }, panelFace, "Bold", 10.56f, maker },
            { hint, { 0, 293, 240, 10 }, frameworkFace, "Regular", 7.68f, maker } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "section " << c.section << " at " << c.width << " x " << c.height);
        EditorUnderTest t (c.section);
        auto& editor = *t.editor;
        editor.setSize (c.width, c.height);
        ASSERT_EQ (editor.getHeight(), c.height);
        Access::dials (editor)[(std::size_t) c.section + 2].enableAmount = c.e;

        Canvas canvas (c.width, c.height);
        editor.paint (canvas.g);
        for (const auto& line : c.lines)
            expectCentredLine (canvas.recorder, line);
    }
}

TEST (SingleSectionWindow, SkipsTheSceneWhenTheClipMissesIt)
{
    EditorUnderTest t (0);
    auto& editor = *t.editor;
    const auto hint = juce::Rectangle<int> (0, 403, 330, 13);
    const auto scene = Access::sceneBounds (editor)[0];
    ASSERT_FALSE (scene.isEmpty());

    for (const auto& [clip, drawn] : { std::pair (hint, false), std::pair (scene, true) })
    {
        Canvas canvas (330, 440);
        canvas.g.reduceClipRegion (clip);
        editor.paint (canvas.g);
        EXPECT_EQ (canvas.recorder.drawsOf (Access::bodyImage (editor)).empty(), ! drawn);
    }
}
} // namespace
