// The full window's painting: the gain-reduction meter, the limiter panel, the section veils, the
// branding plate and the clip lamp, and what a partial repaint touches.
#include "PaintingSupport.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace orvix::test;

const juce::Colour housing (0xff382519);
const juce::Colour unlitBlue (0xff0000ff);
const juce::Colour litGreen (0xff00ff00);
const juce::Colour topRed (0xffff0000);

// ---------------------------------------------------------------------------------------------
// The meter, painted alone from the members it reads, with 4 x 4 step pictures of pure colours so
// that each step's pixels show its unlit opacity and its lit amount.

struct MeterCase
{
    const char* name;
    float meterValue;
    float on;
    std::array<float, 14> litAmount; // by step, bottom first
    float unlitOpacity;
};

const MeterCase meterCases[] {
    { "quarter reduction, limiter on: 7.35 steps", 0.25f, 1.0f, { 1, 1, 1, 1, 1, 1, 1, 0.35f, 0, 0, 0, 0, 0, 0 }, 1.0f },
    { "half reduction, limiter on: every step and the red top", 0.5f, 1.0f, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 1.0f },
    { "more than half is the same", 0.9f, 1.0f, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 1.0f },
    { "limiter off: all unlit at 0.45", 0.25f, 0.0f, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0.45f },
    { "limiter half faded: 3.675 steps, unlit at 0.725", 0.25f, 0.5f, { 1, 1, 1, 0.675f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0.725f },
    { "negative reduction lights nothing", -0.2f, 1.0f, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 1.0f },
    { "a twentieth of a step shows: 7.056 steps", 0.24f, 1.0f, { 1, 1, 1, 1, 1, 1, 1, 0.056f, 0, 0, 0, 0, 0, 0 }, 1.0f },
};

TEST (MainPaintingMeter, LightsItsStepsFromTheShownReductionAndTheLimiterFade)
{
    // The meter box of the 1200 x 400 window: the 4 x 4 steps sit centred on x = 1127, ten pixels
    // apart; these are the rows of their second pixel row, bottom step first.
    const juce::Rectangle<int> meter (1109, 148, 36, 165);
    const std::array<int, 14> stepRows { 295, 285, 275, 265, 255, 245, 235, 224, 214, 204, 194, 184, 174, 164 };

    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::meterBounds (editor) = meter;
    Access::meterLedUnlitScaled (editor) = solidImage (4, 4, unlitBlue);
    Access::meterLedLitScaled (editor) = solidImage (4, 4, litGreen);
    Access::meterLedRedScaled (editor) = solidImage (4, 4, topRed);

    for (const auto& c : meterCases)
    {
        SCOPED_TRACE (c.name);
        Access::meterValue (editor) = c.meterValue;
        Access::limiterSwitch (editor).onAmount = c.on;

        Canvas canvas (editor.getWidth(), editor.getHeight());
        canvas.g.reduceClipRegion (meter);
        editor.paint (canvas.g);

        EXPECT_TRUE (coloursNear (canvas.at (1111, 230), housing, 1)) << "housing beside the column";
        for (int j = 0; j < 14; ++j)
        {
            const auto unlit = blend (housing, unlitBlue, c.unlitOpacity);
            const auto expected = blend (unlit, j == 13 ? topRed : litGreen, c.litAmount[(size_t) j]);
            EXPECT_TRUE (coloursNear (canvas.at (1126, stepRows[(size_t) j]), expected, 3)) << "step " << j;
        }
    }

    // Where each step goes, to the pixel, with 6 x 6 pictures: the inner column is (1116.56, 159.55,
    // 20.88, 141.9), its centre line x = 1127, its bottom 301.45 and a step 10.1357 high; step j's
    // picture is centred at (1127, 301.45 - (j + 0.5) x 10.1357), its corner rounded to the pixel.
    Access::meterLedUnlitScaled (editor) = solidImage (6, 6, unlitBlue);
    Access::meterLedLitScaled (editor) = solidImage (6, 6, litGreen);
    Access::meterLedRedScaled (editor) = solidImage (6, 6, topRed);
    Access::meterValue (editor) = 0.5f;
    Access::limiterSwitch (editor).onAmount = 1.0f;
    Canvas canvas (editor.getWidth(), editor.getHeight());
    canvas.g.reduceClipRegion (meter);
    editor.paint (canvas.g);

    const int cornerRows[] { 293, 283, 273, 263, 253, 243, 233, 222, 212, 202, 192, 182, 172, 162 };
    const auto unlit = canvas.recorder.drawsOf (Access::meterLedUnlitScaled (editor));
    const auto lit = canvas.recorder.drawsOf (Access::meterLedLitScaled (editor));
    const auto red = canvas.recorder.drawsOf (Access::meterLedRedScaled (editor));
    ASSERT_EQ (unlit.size(), 14u);
    ASSERT_EQ (lit.size(), 13u);
    ASSERT_EQ (red.size(), 1u);
    for (std::size_t j = 0; j < 14; ++j)
    {
        const juce::Rectangle<float> expected (1124.0f, (float) cornerRows[j], 6.0f, 6.0f);
        EXPECT_EQ (drawnArea (unlit[j]), expected) << "step " << j;
        EXPECT_EQ (drawnArea (j < 13 ? lit[j] : red[0]), expected) << "step " << j;
    }
}

// ---------------------------------------------------------------------------------------------
// The whole window as it opens, with the limiter and the Attack section on or off.

struct OpenEditor
{
    OpenEditor (bool limiterOn, bool attackOn) : processor (-1)
    {
        trySetParameter (processor, "limiter_enabled", limiterOn ? 1.0f : 0.0f);
        trySetParameter (processor, "attack_enabled", attackOn ? 1.0f : 0.0f);
        editor.reset (static_cast<OrvixEditor*> (processor.createEditor()));
    }

    ~OpenEditor() { editor.reset(); }

    juce::Point<int> windowPoint (int designX, int designY) const { return editor->at ({ designX, designY, 1, 1 }).getPosition(); }

    Gravelock processor;
    std::unique_ptr<OrvixEditor> editor;
};

int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += coloursNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

TEST (MainPaintingWindow, VeilsTheLimiterPanelAndASwitchedOffSectionAndShowsOff)
{
    const OpenEditor on (true, true);
    const OpenEditor off (false, false);
    ASSERT_EQ (Access::limiterSwitch (*off.editor).onAmount, 0.0f);
    ASSERT_EQ (Access::dials (*off.editor)[5].enableAmount, 0.0f);

    const auto onSnapshot = snapshot (*on.editor);
    const auto offSnapshot = snapshot (*off.editor);

    // Limiter panel, between the two faders: the off veil is 0xff272622 at alpha 0.39.
    const auto panelPoint = on.windowPoint (1774, 400);
    EXPECT_TRUE (Access::limiterPanelBounds (*on.editor).contains (panelPoint));
    EXPECT_TRUE (coloursNear (offSnapshot.getPixelAt (panelPoint.x, panelPoint.y),
                              blend (onSnapshot.getPixelAt (panelPoint.x, panelPoint.y), juce::Colour (0xff272622), 0.39f), 2));

    // Attack panel, left of its dial and below its scene: the section veil is 0xff454545 at 0.65.
    const auto sectionPoint = on.windowPoint (1150, 520);
    EXPECT_TRUE (coloursNear (offSnapshot.getPixelAt (sectionPoint.x, sectionPoint.y),
                              blend (onSnapshot.getPixelAt (sectionPoint.x, sectionPoint.y), juce::Colour (0xff454545), 0.65f), 2));

    // The veils' rounded corners, at the top left of each box: the limiter panel (974, 115, 177, 212)
    // with a corner of 0.059 x 177 = 10.44 (its arc crosses the diagonal 3.06 pixels in), the Attack
    // panel (665, 114, 144, 213) with a corner of 5 (1.46 pixels in). Pixels outside the arc stay as
    // they are; pixels wholly inside it are veiled.
    struct Corner { juce::Point<int> pixel; juce::Colour veil; float alpha; };
    const Corner corners[] {
        { { 976, 117 }, juce::Colour (0xff272622), 0.0f },
        { { 978, 119 }, juce::Colour (0xff272622), 0.39f },
        { { 665, 114 }, juce::Colour (0xff454545), 0.0f },
        { { 667, 116 }, juce::Colour (0xff454545), 0.65f },
    };
    for (const auto& corner : corners)
    {
        const auto [px, py] = corner.pixel;
        EXPECT_TRUE (coloursNear (offSnapshot.getPixelAt (px, py), blend (onSnapshot.getPixelAt (px, py), corner.veil, corner.alpha), 2))
            << px << ", " << py;
    }

    // The meter housing shows beside the step column, in either state.
    const auto meter = Access::meterBounds (*off.editor);
    ASSERT_FALSE (meter.isEmpty());
    for (const auto* image : { &onSnapshot, &offSnapshot })
        EXPECT_TRUE (coloursNear (image->getPixelAt (meter.getX() + 2, meter.getCentreY()), housing, 1));

    // "OFF" in grey over the switched-off Attack scene.
    const auto scene = Access::sceneBounds (*off.editor)[3];
    const juce::Colour offGrey (0xffa9a9a9);
    EXPECT_GE (countNear (offSnapshot, scene, offGrey, 4), countNear (onSnapshot, scene, offGrey, 4) + 10);

    // The titles: the limiter's darker while it is off, the switched-off section's grey.
    const float H = (float) off.editor->getHeight();
    for (const auto* open : { &on, &off })
    {
        Canvas canvas (open->editor->getWidth(), open->editor->getHeight());
        open->editor->paint (canvas.g);
        const bool isOn = open == &on;
        std::map<juce::uint32, int> limiterGlyphs, sectionGlyphs; // by colour
        for (const auto& glyph : canvas.recorder.glyphs)
        {
            if (std::abs (glyph.font.getHeight() - 0.025f * H) < 1.0e-3f)
                ++limiterGlyphs[glyph.colour.getARGB()];
            if (std::abs (glyph.font.getHeight() - 0.045f * H) < 1.0e-3f)
                ++sectionGlyphs[glyph.colour.getARGB()];
        }
        using Counts = std::map<juce::uint32, int>;
        EXPECT_EQ (limiterGlyphs, (Counts { { isOn ? 0xff302011u : 0xff34302bu, 9 + 7 } })) << "THRESHOLD, RELEASE";
        const auto expectedSections = isOn ? Counts { { 0xfff9e6c6u, 4 + 4 + 5 + 6 + 7 } }
                                           : Counts { { 0xfff9e6c6u, 4 + 4 + 5 + 7 }, { 0xffa7a29au, 6 } };
        EXPECT_EQ (sectionGlyphs, expectedSections) << "BODY TAPE SHEEN ATTACK DENSITY";
    }
}

// ---------------------------------------------------------------------------------------------
// The veils by their fades, at 1200 x 400: the limiter panel's 0xff272622 at (1 - on) x 0.39 over
// (974, 115, 177, 212), and a section's 0xff454545 at (1 - en) x 0.65 over its panel, at(panelX, 195,
// panelW, 364) mapped by hand. A section that is fully on has no veil.

TEST (MainPaintingVeils, FollowTheLimiterAndEachSectionsFade)
{
    const juce::Rectangle<float> limiterPanel (974, 115, 177, 212);
    const juce::Rectangle<float> panels[] { { 214, 114, 134, 213 }, { 354, 114, 162, 213 }, { 523, 114, 135, 213 },
                                            { 665, 114, 144, 213 }, { 814, 114, 144, 213 } };
    struct Case
    {
        const char* name;
        float on;
        std::array<float, 5> en;
        float limiterAlpha;          // -1: no veil
        std::array<float, 5> alpha;  // -1: no veil
    };
    const Case cases[] {
        { "limiter half on, sections at 0.6, 1, 0, 1, 0.3", 0.5f, { 0.6f, 1.0f, 0.0f, 1.0f, 0.3f },
          0.195f, { 0.26f, -1.0f, 0.65f, -1.0f, 0.455f } },
        { "limiter off, sections at 0.9 and on", 0.0f, { 1.0f, 1.0f, 1.0f, 0.9f, 1.0f },
          0.39f, { -1.0f, -1.0f, -1.0f, 0.065f, -1.0f } },
        { "all on", 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, -1.0f, { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f } },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;
    ASSERT_EQ (editor.getHeight(), 400);

    auto expectVeil = [] (const PaintRecorder& recorder, juce::Rectangle<float> box, juce::Colour colour, float alpha)
    {
        std::vector<PaintRecorder::ShapeFill> veils;
        for (const auto& shape : recorder.shapes)
            if (shape.isColour && shape.colour.withAlpha ((juce::uint8) 255) == colour && shape.bounds == box)
                veils.push_back (shape);
        ASSERT_EQ (veils.size(), alpha < 0.0f ? 0u : 1u) << box.toString();
        if (alpha >= 0.0f)
            EXPECT_NEAR (veils[0].colour.getFloatAlpha(), alpha, 0.51f / 255.0f) << box.toString();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Access::limiterSwitch (editor).onAmount = c.on;
        for (std::size_t k = 0; k < 5; ++k)
            Access::dials (editor)[k + 2].enableAmount = c.en[k];

        Canvas canvas (editor.getWidth(), editor.getHeight());
        editor.paint (canvas.g);
        expectVeil (canvas.recorder, limiterPanel, juce::Colour (0xff272622), c.limiterAlpha);
        for (std::size_t k = 0; k < 5; ++k)
            expectVeil (canvas.recorder, panels[k], juce::Colour (0xff454545), c.alpha[k]);
    }
}

// ---------------------------------------------------------------------------------------------
// Every text of the full window: which string, in which face, where and in which colour. The boxes
// are the design-space rectangles mapped by hand to the window (x W / 2048, y H / 683, each rounded).

struct TextCase
{
    const char* name;
    int width, height;
    float limiterOn, bodyOn, attackOn, brandGlow, blinkAmount;
    std::vector<ExpectedLine> lines;
};

const juce::Colour titleOn (0xfff9e6c6), titleOff (0xffa7a29a), titleHalf (0xffd0c4b0);

const TextCase textCases[] {
    { "1200 x 400, limiter off, Attack off, plate at rest", 1200, 400, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
      {
          // The limiter titles in the framework's bold face at 0.025 H = 10.
          { "THRESHOLD", { 976, 146, 64, 18 }, frameworkFace, "Bold", 10.0f, juce::Colour (0xff34302b) },
          { "RELEASE", { 1047, 146, 54, 18 }, frameworkFace, "Bold", 10.0f, juce::Colour (0xff34302b) },
          // The section titles in the panel face at 0.045 H = 18.
          { "BODY", { 226, 116, 110, 23 }, panelFace, "Bold", 18.0f, titleOn },
          { "TAPE", { 370, 116, 131, 23 }, panelFace, "Bold", 18.0f, titleOn },
          { "SHEEN", { 535, 116, 112, 23 }, panelFace, "Bold", 18.0f, titleOn },
          { "ATTACK", { 677, 116, 120, 23 }, panelFace, "Bold", 18.0f, titleOff },
          { "DENSITY", { 826, 116, 120, 23 }, panelFace, "Bold", 18.0f, titleOn },
          // The brand name at 0.62 of the plate's height (18).
          { "Brontak", { 873, 341, 42, 14 }, panelFace, "Bold", 11.16f, juce::Colour (0xfff0ddab) },
      } },
    { "1920 x 640, limiter on, Body half off, plate glowing and blinking", 1920, 640, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f,
      {
          { "THRESHOLD", { 1562, 234, 102, 29 }, frameworkFace, "Bold", 16.0f, juce::Colour (0xff302011) },
          { "RELEASE", { 1675, 234, 86, 29 }, frameworkFace, "Bold", 16.0f, juce::Colour (0xff302011) },
          { "BODY", { 361, 186, 176, 37 }, panelFace, "Bold", 28.8f, titleHalf },
          { "TAPE", { 592, 186, 210, 37 }, panelFace, "Bold", 28.8f, titleOn },
          { "SHEEN", { 856, 186, 179, 37 }, panelFace, "Bold", 28.8f, titleOn },
          { "ATTACK", { 1083, 186, 192, 37 }, panelFace, "Bold", 28.8f, titleOn },
          { "DENSITY", { 1322, 186, 192, 37 }, panelFace, "Bold", 28.8f, titleOn },
          // 0xffffcc69 moved 32 % of the way to 0xffffa18a; the plate is 28 high.
          { "Brontak", { 1397, 546, 68, 22 }, panelFace, "Bold", 17.36f, juce::Colour (255, 190, 116) },
      } },
    { "820 x 273, limiter half faded, Body off", 820, 273, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f,
      {
          // 0xff34302b moved half way to 0xff302011.
          { "THRESHOLD", { 667, 100, 44, 12 }, frameworkFace, "Bold", 6.825f, juce::Colour (0xff32281e) },
          { "RELEASE", { 715, 100, 37, 12 }, frameworkFace, "Bold", 6.825f, juce::Colour (0xff32281e) },
          { "BODY", { 154, 79, 75, 16 }, panelFace, "Bold", 12.285f, titleOff },
          { "DENSITY", { 565, 79, 82, 16 }, panelFace, "Bold", 12.285f, titleOn },
          { "Brontak", { 597, 233, 29, 10 }, panelFace, "Bold", 7.44f, juce::Colour (0xfff0ddab) },
      } },
};

TEST (MainPaintingText, EachTextInItsFaceColourAndBox)
{
    EditorUnderTest t;
    auto& editor = *t.editor;

    for (const auto& c : textCases)
    {
        SCOPED_TRACE (c.name);
        editor.setSize (c.width, c.height);
        ASSERT_EQ (editor.getWidth(), c.width);
        Access::limiterSwitch (editor).onAmount = c.limiterOn;
        for (std::size_t d = 2; d < 7; ++d)
            Access::dials (editor)[d].enableAmount = 1.0f;
        Access::dials (editor)[2].enableAmount = c.bodyOn;
        Access::dials (editor)[5].enableAmount = c.attackOn;
        Access::brandGlow (editor) = c.brandGlow;
        Access::blinkAmount (editor) = c.blinkAmount;

        Canvas canvas (c.width, c.height);
        editor.paint (canvas.g);
        for (const auto& line : c.lines)
            expectCentredLine (canvas.recorder, line);
    }
}

// ---------------------------------------------------------------------------------------------
// Partial repaints: nothing outside the clip changes, and pieces outside it are not drawn at all.

using ImageOf = const juce::Image& (*) (OrvixEditor&);
const juce::Image& cardFaceOf (OrvixEditor& e) { return Access::cardFace (e); }
const juce::Image& meterStepOf (OrvixEditor& e) { return Access::meterLedUnlitScaled (e); }
const juce::Image& clipLampOf (OrvixEditor& e) { return Access::ledLit (e); }
const juce::Image& blinkLampOf (OrvixEditor& e) { return Access::ledUnlit (e); }
const juce::Image& bodyOf (OrvixEditor& e) { return Access::bodyImage (e); }
const juce::Image& reelOf (OrvixEditor& e) { return Access::reelLeft (e); }
const juce::Image& sunFrameOf (OrvixEditor& e) { return Access::sunFootageFrames (e)[4]; }

struct ClipCase
{
    const char* name;
    juce::Rectangle<int> (*region) (OrvixEditor&);
    std::vector<ImageOf> drawn;
    std::vector<ImageOf> skipped;
};

const ClipCase clipCases[] {
    { "meter box", [] (OrvixEditor& e) { return Access::meterBounds (e); },
      { meterStepOf }, { cardFaceOf, clipLampOf, blinkLampOf, bodyOf, reelOf, sunFrameOf } },
    { "card window", [] (OrvixEditor& e) { return e.at ({ 115, 163, 185, 216 }); },
      { cardFaceOf }, { meterStepOf, clipLampOf, blinkLampOf, bodyOf, reelOf } },
    { "clip lamp", [] (OrvixEditor& e) { return e.at ({ 187, 543, 39, 38 }); },
      { clipLampOf }, { meterStepOf, cardFaceOf, blinkLampOf, bodyOf } },
    { "branding plate", [] (OrvixEditor& e) { return e.at ({ 1447, 580, 136, 30 }); },
      { blinkLampOf }, { meterStepOf, cardFaceOf, clipLampOf, bodyOf, sunFrameOf } },
    { "Body scene", [] (OrvixEditor& e) { return Access::sceneBounds (e)[0]; },
      { bodyOf }, { meterStepOf, cardFaceOf, clipLampOf, blinkLampOf, reelOf } },
};

TEST (MainPaintingRepaint, TouchesNothingOutsideTheClipAndSkipsPiecesOutsideIt)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    const juce::Colour marker (0xff123456);

    for (const auto& c : clipCases)
    {
        SCOPED_TRACE (c.name);
        const auto region = c.region (editor);
        ASSERT_FALSE (region.isEmpty());

        Canvas canvas (editor.getWidth(), editor.getHeight(), marker);
        canvas.g.reduceClipRegion (region);
        editor.paint (canvas.g);

        int outsideChanged = 0, insideChanged = 0;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            for (int x = 0; x < canvas.image.getWidth(); ++x)
            {
                const bool changed = canvas.at (x, y) != marker;
                (region.contains (x, y) ? insideChanged : outsideChanged) += changed ? 1 : 0;
            }
        EXPECT_EQ (outsideChanged, 0);
        EXPECT_EQ (insideChanged, region.getWidth() * region.getHeight()) << "the white fill covers the clip";

        for (auto image : c.drawn)
        {
            ASSERT_TRUE (image (editor).isValid());
            EXPECT_FALSE (canvas.recorder.drawsOf (image (editor)).empty());
        }
        for (auto image : c.skipped)
            EXPECT_TRUE (canvas.recorder.drawsOf (image (editor)).empty());

        // Nothing is filled or drawn that lies wholly outside the clip: the pieces it misses are skipped.
        const auto clip = region.toFloat();
        for (const auto& shape : canvas.recorder.shapes)
            EXPECT_TRUE (shape.bounds.intersects (clip)) << "a fill of " << shape.bounds.toString();
        for (const auto& draw : canvas.recorder.images)
            EXPECT_TRUE (drawnArea (draw).intersects (clip)) << "an image in " << drawnArea (draw).toString();
    }
}

// The card window at 1200 x 400 is (67, 95, 108, 127), the region the timer repaints while the card
// moves: a repaint of any edge of it paints the card, whose flip may reach there.
TEST (MainPaintingRepaint, PaintsTheCardForAnyEdgeOfItsWindow)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    const juce::Rectangle<int> edges[] { { 67, 95, 1, 127 }, { 174, 95, 1, 127 }, { 67, 95, 108, 1 }, { 67, 221, 108, 1 } };
    for (const auto& edge : edges)
    {
        Canvas canvas (editor.getWidth(), editor.getHeight());
        canvas.g.reduceClipRegion (edge);
        editor.paint (canvas.g);
        EXPECT_FALSE (canvas.recorder.drawsOf (Access::cardFace (editor)).empty()) << edge.toString();
    }
}

// ---------------------------------------------------------------------------------------------
// The branding plate and the clip lamp.

TEST (BrandingPlate, GlowsAndBlinksInItsTextAndLamp)
{
    struct Case
    {
        float brandGlow, blinkAmount;
        juce::Colour text;  // the mark and the name
        float redOpacity;   // the red lamp over the unlit one, or -1 when it is not drawn
        float glowAlpha;
    };
    const Case cases[] {
        { 0.0f, 0.0f, juce::Colour (0xfff0ddab), -1.0f, 0.14f },
        // 0xffffcc69 moved 32 % of the way to 0xffffa18a.
        { 1.0f, 1.0f, juce::Colour (255, 190, 116), 1.0f, 0.34f },
        // 0xfff0ddab moved 16 % of the way to 0xffffa18a.
        { 0.0f, 0.5f, juce::Colour (242, 211, 166), 0.5f, 0.14f },
        { 0.5f, 0.0f, juce::Colour (248, 213, 138), -1.0f, 0.24f },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;
    const auto plate = editor.at ({ 1447, 580, 136, 30 });
    const float brandHeight = 0.62f * (float) plate.getHeight();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "glow " << c.brandGlow << ", blink " << c.blinkAmount);
        Access::brandGlow (editor) = c.brandGlow;
        Access::blinkAmount (editor) = c.blinkAmount;

        Canvas canvas (editor.getWidth(), editor.getHeight());
        canvas.g.reduceClipRegion (plate);
        editor.paint (canvas.g);

        int nameGlyphs = 0;
        for (const auto& glyph : canvas.recorder.glyphs)
            if (std::abs (glyph.font.getHeight() - brandHeight) < 1.0e-3f)
            {
                ++nameGlyphs;
                EXPECT_TRUE (coloursNear (glyph.colour, c.text, 2));
            }
        EXPECT_EQ (nameGlyphs, 7) << "Brontak";

        // The plate (848, 340, 80, 18) in 0xff121315, under its rim: the plate less 0.6 on every side,
        // stroked one pixel wide in 0xffad895b.
        const auto shapeIn = [&] (juce::Colour colour)
        {
            return std::find_if (canvas.recorder.shapes.begin(), canvas.recorder.shapes.end(),
                                 [colour] (const auto& s) { return s.isColour && s.colour == colour; });
        };
        const auto plateFill = shapeIn (juce::Colour (0xff121315));
        const auto rim = shapeIn (juce::Colour (0xffad895b));
        ASSERT_NE (plateFill, canvas.recorder.shapes.end());
        ASSERT_NE (rim, canvas.recorder.shapes.end());
        EXPECT_EQ (plateFill->bounds, juce::Rectangle<float> (848.0f, 340.0f, 80.0f, 18.0f));
        EXPECT_LT (plateFill, rim) << "the rim over the plate";
        EXPECT_NEAR (rim->bounds.getX(), 848.1f, 1.0e-3f);
        EXPECT_NEAR (rim->bounds.getY(), 340.1f, 1.0e-3f);
        EXPECT_NEAR (rim->bounds.getWidth(), 79.8f, 1.0e-3f);
        EXPECT_NEAR (rim->bounds.getHeight(), 17.8f, 1.0e-3f);

        // Over the backdrop: the plate's own colour left of the glow, and the backdrop itself just
        // inside the plate's top left corner, outside the arcs of the plate (corner 0.43 x 18 = 7.74)
        // and of the rim (corner 0.41 x 18 = 7.38).
        EXPECT_TRUE (coloursNear (canvas.at (850, 349), juce::Colour (0xff121315), 1));
        const auto& backdrop = Access::backdropScaled (editor);
        ASSERT_EQ (backdrop.getPixelAt (849, 341).getAlpha(), 255);
        EXPECT_TRUE (coloursNear (canvas.at (849, 341), backdrop.getPixelAt (849, 341), 1));

        // The glow: the plate (848, 340, 80, 18) less 4.8 at the sides and 1 at top and bottom.
        std::vector<PaintRecorder::ShapeFill> glows;
        std::copy_if (canvas.recorder.shapes.begin(), canvas.recorder.shapes.end(), std::back_inserter (glows),
                      [] (const auto& s) { return s.gradient.has_value(); });
        ASSERT_EQ (glows.size(), 1u);
        EXPECT_NEAR (glows[0].bounds.getX(), 852.8f, 1.0e-3f);
        EXPECT_NEAR (glows[0].bounds.getY(), 341.0f, 1.0e-3f);
        EXPECT_NEAR (glows[0].bounds.getWidth(), 70.4f, 1.0e-3f);
        EXPECT_NEAR (glows[0].bounds.getHeight(), 16.0f, 1.0e-3f);
        expectRadialGlow (glows[0], juce::Colour (0xffe09840).withAlpha (c.glowAlpha), { 888.0f, 349.0f }, 35.2f);

        const auto markArea = editor.at ({ 1467, 586, 19, 18 }).toFloat();
        const auto mark = std::find_if (canvas.recorder.shapes.begin(), canvas.recorder.shapes.end(),
                                        [&] (const auto& s) { return markArea.contains (s.bounds); });
        ASSERT_NE (mark, canvas.recorder.shapes.end());
        EXPECT_TRUE (coloursNear (mark->colour, c.text, 2));

        const auto lamp = editor.at ({ 1561, 587, 16, 16 }).toFloat();
        const auto unlit = canvas.recorder.drawsOf (Access::ledUnlit (editor));
        ASSERT_EQ (unlit.size(), 1u);
        EXPECT_NEAR (unlit[0].opacity, 0.72f, 1.0f / 255.0f);
        EXPECT_EQ (drawnArea (unlit[0]), lamp);

        const auto red = canvas.recorder.drawsOf (Access::ledRed (editor));
        if (c.redOpacity < 0.0f)
        {
            EXPECT_TRUE (red.empty());
        }
        else
        {
            ASSERT_EQ (red.size(), 1u);
            EXPECT_NEAR (red[0].opacity, c.redOpacity, 1.0f / 255.0f);
            EXPECT_EQ (drawnArea (red[0]), lamp);
        }
    }
}

TEST (BrandingPlate, ClipLampTurnsRedAboveAThousandth)
{
    const std::pair<float, float> cases[] { { 0.0f, -1.0f }, { 0.001f, -1.0f }, { 0.01f, 0.01f }, { 0.6f, 0.6f }, { 1.0f, 1.0f } };

    EditorUnderTest t;
    auto& editor = *t.editor;
    const auto lampArea = editor.at ({ 187, 543, 39, 38 });

    for (const auto& [clipAmount, redOpacity] : cases)
    {
        SCOPED_TRACE (clipAmount);
        Access::clipAmount (editor) = clipAmount;
        Canvas canvas (editor.getWidth(), editor.getHeight());
        canvas.g.reduceClipRegion (lampArea);
        editor.paint (canvas.g);

        const auto lit = canvas.recorder.drawsOf (Access::ledLit (editor));
        ASSERT_EQ (lit.size(), 1u);
        EXPECT_EQ (drawnArea (lit[0]), lampArea.toFloat());
        EXPECT_NEAR (lit[0].opacity, 1.0f, 1.0e-6f);

        const auto red = canvas.recorder.drawsOf (Access::ledRed (editor));
        if (redOpacity < 0.0f)
        {
            EXPECT_TRUE (red.empty());
        }
        else
        {
            ASSERT_EQ (red.size(), 1u);
            EXPECT_NEAR (red[0].opacity, redOpacity, 0.6f / 255.0f);
        }
        EXPECT_TRUE (canvas.recorder.drawsOf (Access::ledUnlit (editor)).empty()) << "the plate is not repainted";
    }

    // Painted together with the plate, whose blink lamp is drawn at 0.72 and 0.5, the clip lamp is
    // still drawn at full opacity.
    Access::clipAmount (editor) = 0.0f;
    Access::blinkAmount (editor) = 0.5f;
    Canvas canvas (editor.getWidth(), editor.getHeight());
    editor.paint (canvas.g);
    const auto lit = canvas.recorder.drawsOf (Access::ledLit (editor)); // the Tape scene's lamps too
    const auto clipLamp = std::find_if (lit.begin(), lit.end(), [&] (const auto& d) { return drawnArea (d) == lampArea.toFloat(); });
    ASSERT_NE (clipLamp, lit.end());
    EXPECT_NEAR (clipLamp->opacity, 1.0f, 1.0e-6f);
}

// ---------------------------------------------------------------------------------------------
// Pictures that failed to decode draw as nothing.

TEST (MainPainting, NullPicturesDrawNothingAndNothingFails)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    const auto backdrop = Access::backdropScaled (editor);

    for (auto* image : { &Access::ledLit (editor), &Access::ledUnlit (editor), &Access::ledRed (editor),
                         &Access::sunspotMask (editor), &Access::cardFace (editor), &Access::cardBack (editor),
                         &Access::meterLedUnlitScaled (editor), &Access::meterLedLitScaled (editor),
                         &Access::meterLedRedScaled (editor), &Access::bodyImage (editor), &Access::reelLeft (editor),
                         &Access::reelRight (editor) })
        *image = {};
    for (auto& frame : Access::sunFootageFrames (editor))
        frame = {};
    for (auto& frame : Access::sunPaleFrames (editor))
        frame = {};

    // Every scene animated and the card mid-flip, so that each painter reaches its pictures.
    for (auto& dial : Access::dials (editor))
        dial.valueSmooth = 0.7f;
    Access::levelSmooth (editor) = 0.5f;
    Access::cardClock (editor) = 20.32f;
    Access::sunPhase (editor) = 29.5f;
    Access::meterValue (editor) = 0.3f;
    Access::limiterSwitch (editor).onAmount = 1.0f;
    Access::clipAmount (editor) = 1.0f;
    Access::blinkAmount (editor) = 1.0f;

    for (const bool withBackdrop : { true, false })
    {
        Access::backdropScaled (editor) = withBackdrop ? backdrop : juce::Image();
        Canvas canvas (editor.getWidth(), editor.getHeight());
        editor.paint (canvas.g);
        EXPECT_TRUE (canvas.recorder.images.size() == (withBackdrop && backdrop.isValid() ? 1u : 0u))
            << "only the backdrop is a picture";
        if (withBackdrop && ! canvas.recorder.images.empty())
            EXPECT_EQ (drawnArea (canvas.recorder.images[0]), editor.getLocalBounds().toFloat()) << "the backdrop, unscaled";
        const auto meter = Access::meterBounds (editor);
        EXPECT_TRUE (coloursNear (canvas.at (meter.getCentreX(), meter.getCentreY()), housing, 1));

        if (! withBackdrop)
        {
            // White where nothing else is drawn; the housing's corner of 7 pixels leaves its corner
            // pixel white and covers the pixel three in from it.
            EXPECT_TRUE (coloursNear (canvas.at (5, 395), juce::Colours::white, 0));
            EXPECT_TRUE (coloursNear (canvas.at (meter.getX(), meter.getY()), juce::Colours::white, 1));
            EXPECT_TRUE (coloursNear (canvas.at (meter.getX() + 3, meter.getY() + 3), housing, 1));
        }
    }
}
} // namespace
