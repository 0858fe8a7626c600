// The section scenes: their frame and "OFF" overlay, Body and Tape, the sun, the Attack trace and
// the Density sphere.
#include "PaintingSupport.h"
#include "editor/AttackTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
using namespace orvix::test;

// The bounding box of the pixels that differ from black, and the brightest channel among them.
struct Ink
{
    juce::Rectangle<int> bounds;
    int brightest = 0;
};

Ink inkOf (const juce::Image& image)
{
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int level = std::max ({ c.getRed(), c.getGreen(), c.getBlue() });
            if (level == 0)
                continue;
            ink.bounds = ink.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.bounds.getUnion ({ x, y, 1, 1 });
            ink.brightest = std::max (ink.brightest, level);
        }
    return ink;
}

// ---------------------------------------------------------------------------------------------
// The frame of every scene: "OFF" over a switched-off section, and nothing without the gate.

TEST (SectionScene, FadesInOffOverASwitchedOffSection)
{
    struct Case
    {
        float e;
        int brightest; // of the grey "OFF", 0xa9 at alpha 1 - e; 0 where nothing is drawn
    };
    // The Sheen scene at amount 0 draws nothing of its own, so only "OFF" can show.
    const Case cases[] { { 0.0f, 0xa9 }, { 0.0005f, 0xa9 }, { 0.5f, 0x55 }, { 0.9985f, 0 }, { 0.9995f, 0 }, { 1.0f, 0 } };
    const juce::Rectangle<int> scene (100, 50, 200, 150);

    EditorUnderTest t;
    auto& editor = *t.editor;
    ASSERT_TRUE (Access::backdropScaled (editor).isValid());
    Access::sceneBounds (editor)[2] = scene;
    Access::dials (editor)[4].valueSmooth = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.e);
        Access::dials (editor)[4].enableAmount = c.e;
        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, 2);
        const auto ink = inkOf (canvas.image);

        EXPECT_NEAR (ink.brightest, c.brightest, c.brightest == 0 ? 0 : 2);
        EXPECT_EQ (canvas.recorder.glyphs.size(), c.e < 0.999f ? 3u : 0u) << "OFF, drawn even where too faint to see";
        if (c.brightest == 0)
            continue;

        EXPECT_TRUE (scene.contains (ink.bounds));
        EXPECT_NEAR (ink.bounds.getCentreX(), scene.getCentreX(), 3);
        EXPECT_NEAR (ink.bounds.getCentreY(), scene.getCentreY(), 3);
        for (const auto& glyph : canvas.recorder.glyphs)
            EXPECT_NEAR (glyph.fontHeight, 0.038f * (float) editor.getHeight(), 1.0e-3f);
    }
}

TEST (SectionScene, DrawsNothingWithoutItsGateImageOrArea)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    for (auto& dial : Access::dials (editor))
        dial.enableAmount = 0.0f; // would show "OFF"

    const auto backdrop = Access::backdropScaled (editor);
    Access::backdropScaled (editor) = {};
    for (std::size_t k = 0; k < 5; ++k)
    {
        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, k);
        EXPECT_EQ (inkOf (canvas.image).brightest, 0) << "no backdrop, scene " << k;
    }

    Access::backdropScaled (editor) = backdrop;
    Access::sceneBounds (editor)[1] = { 10, 10, 0, 80 };
    Access::sceneBounds (editor)[2] = { 10, 10, 80, 0 };
    for (std::size_t k : { 1u, 2u })
    {
        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, k);
        EXPECT_EQ (inkOf (canvas.image).brightest, 0) << "empty area, scene " << k;
    }
}

// ---------------------------------------------------------------------------------------------
// Body and Tape.

TEST (BodyScene, GrowsAndGlowsWithTheAmount)
{
    struct Case
    {
        float v, e, bodyGlow;
        juce::Rectangle<float> picture;
        float opacity;
        std::optional<juce::Rectangle<float>> glow;
        float glowAlpha, glowRadius;
    };
    // Scene (100, 50, 200, 150): centre (200, 125).
    const Case cases[] {
        // Amount 0: 0.64 w x 0.84 h at 0.22 e, no glow whatever the beat.
        { 0.0f, 1.0f, 0.8f, { 136.0f, 62.0f, 128.0f, 126.0f }, 0.22f, std::nullopt, 0.0f, 0.0f },
        // gv = 0.5: 1.0325 w x 1.0225 h at e; the glow reaches 0.13 w beyond the picture, at
        // alpha (0.095 + 0.055) x 0.5.
        { 1.0f, 0.5f, 0.5f, { 96.75f, 48.3125f, 206.5f, 153.375f }, 0.5f, juce::Rectangle<float> (70.75f, 22.3125f, 258.5f, 205.375f),
          0.075f, 129.25f },
        // gv = 0.2: 0.833 w x 0.929 h at 0.61; glow alpha (0.095 + 0.022) x 0.25.
        { 0.5f, 1.0f, 0.4f, { 116.7f, 55.325f, 166.6f, 139.35f }, 0.61f, juce::Rectangle<float> (103.7f, 42.325f, 192.6f, 165.35f),
          0.02925f, 96.3f },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::sceneBounds (editor)[0] = { 100, 50, 200, 150 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "v " << c.v << ", e " << c.e);
        Access::dials (editor)[2].valueSmooth = c.v;
        Access::dials (editor)[2].enableAmount = c.e;
        Access::bodyGlow (editor) = c.bodyGlow;

        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, 0);

        const auto draws = canvas.recorder.drawsOf (Access::bodyImage (editor));
        ASSERT_EQ (draws.size(), 1u);
        const auto area = drawnArea (draws[0]);
        EXPECT_NEAR (area.getX(), c.picture.getX(), 1.0e-3f);
        EXPECT_NEAR (area.getY(), c.picture.getY(), 1.0e-3f);
        EXPECT_NEAR (area.getWidth(), c.picture.getWidth(), 1.0e-3f);
        EXPECT_NEAR (area.getHeight(), c.picture.getHeight(), 1.0e-3f);
        EXPECT_NEAR (draws[0].opacity, c.opacity, 0.51f / 255.0f);

        if (! c.glow.has_value())
        {
            EXPECT_TRUE (canvas.recorder.shapes.empty());
            continue;
        }
        ASSERT_EQ (canvas.recorder.shapes.size(), 1u);
        const auto& glow = canvas.recorder.shapes[0];
        EXPECT_FALSE (glow.isColour) << "a radial gradient";
        EXPECT_NEAR (glow.bounds.getX(), c.glow->getX(), 1.0e-3f);
        EXPECT_NEAR (glow.bounds.getY(), c.glow->getY(), 1.0e-3f);
        EXPECT_NEAR (glow.bounds.getWidth(), c.glow->getWidth(), 1.0e-3f);
        EXPECT_NEAR (glow.bounds.getHeight(), c.glow->getHeight(), 1.0e-3f);
        expectRadialGlow (glow, juce::Colour (0xffff991c).withAlpha (c.glowAlpha), { 200.0f, 125.0f }, c.glowRadius);
    }
}

TEST (TapeScene, PlacesReelsAndLampsAndLightsTheLampsUpToTheEnableAmount)
{
    struct Case
    {
        float v, levelSmooth, beatGlow, e;
        float lit; // opacity of the lit lamp cells
    };
    const Case cases[] {
        { 0.0f, 0.5f, 0.5f, 1.0f, 0.0f },
        { 1.0f, 0.5f, 0.5f, 1.0f, 0.9f },  // 1.8 (0.29 + 0.21)
        { 1.0f, 1.0f, 1.0f, 0.5f, 0.5f },  // 1.8 is held at 1 before the enable amount
        { 0.4f, 0.2f, 0.1f, 0.8f, 0.091008f }, // 0.72 (0.116 + 0.042) x 0.8
    };

    EditorUnderTest t; // 1200 x 400
    auto& editor = *t.editor;
    ASSERT_EQ (editor.getWidth(), 1200);
    Access::tapeAngle (editor) = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "v " << c.v << ", e " << c.e);
        Access::dials (editor)[3].valueSmooth = c.v;
        Access::dials (editor)[3].enableAmount = c.e;
        Access::levelSmooth (editor) = c.levelSmooth;
        Access::beatGlow (editor) = c.beatGlow;

        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, 1);

        const std::pair<const juce::Image*, juce::Rectangle<float>> reels[] {
            { &Access::reelLeft (editor), { 362.0f, 146.0f, 73.0f, 73.0f } },
            { &Access::reelRight (editor), { 438.0f, 146.0f, 73.0f, 73.0f } } };
        for (const auto& [reel, area] : reels)
        {
            const auto draws = canvas.recorder.drawsOf (*reel);
            ASSERT_EQ (draws.size(), 1u);
            EXPECT_EQ (drawnArea (draws[0]), area);
            EXPECT_NEAR (draws[0].opacity, c.e, 0.51f / 255.0f);
        }

        const juce::Rectangle<float> lamps[] { { 371.0f, 221.0f, 21.0f, 21.0f }, { 482.0f, 221.0f, 21.0f, 21.0f } };
        const auto unlit = canvas.recorder.drawsOf (Access::ledUnlit (editor));
        const auto lit = canvas.recorder.drawsOf (Access::ledLit (editor));
        ASSERT_EQ (unlit.size(), 2u);
        ASSERT_EQ (lit.size(), 2u);
        ASSERT_EQ (canvas.recorder.shapes.size(), 2u) << "two sockets";
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (drawnArea (unlit[(size_t) i]), lamps[i]);
            EXPECT_EQ (drawnArea (lit[(size_t) i]), lamps[i]);
            EXPECT_NEAR (unlit[(size_t) i].opacity, c.e, 0.51f / 255.0f);
            EXPECT_NEAR (lit[(size_t) i].opacity, c.lit, 0.51f / 255.0f);

            const auto& socket = canvas.recorder.shapes[(size_t) i];
            const auto inset = lamps[i].reduced (3.99f);
            EXPECT_NEAR (socket.bounds.getX(), inset.getX(), 1.0e-3f);
            EXPECT_NEAR (socket.bounds.getWidth(), inset.getWidth(), 1.0e-3f);
            EXPECT_TRUE (coloursNear (socket.colour, juce::Colour (0xff362719).withAlpha (c.e), 1));
        }
    }
}

TEST (TapeScene, TurnsBothReelsByTheTapeAngleAboutTheirCentres)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::tapeAngle (editor) = 0.6f;
    Canvas canvas (editor.getWidth(), editor.getHeight());
    Access::paintScene (editor, canvas.g, 1);

    for (const auto* reel : { &Access::reelLeft (editor), &Access::reelRight (editor) })
    {
        const auto draws = canvas.recorder.drawsOf (*reel);
        ASSERT_EQ (draws.size(), 1u);
        const auto& m = draws[0].transform;
        EXPECT_NEAR (std::atan2 (m.mat10, m.mat00), 0.6f, 1.0e-5f);
        const auto centre = reel->getBounds().toFloat().getCentre().transformedBy (m);
        const auto expected = reel == &Access::reelLeft (editor) ? juce::Point<float> (398.5f, 182.5f) : juce::Point<float> (474.5f, 182.5f);
        EXPECT_NEAR (centre.x, expected.x, 1.0e-3f);
        EXPECT_NEAR (centre.y, expected.y, 1.0e-3f);
    }
}

// ---------------------------------------------------------------------------------------------
// The sun: which frames are drawn at which alpha, and its sunspots.

struct SunFixture
{
    SunFixture()
    {
        // 36 distinct frames per set, told apart by their pixel data.
        for (std::size_t i = 0; i < 36; ++i)
        {
            Access::sunPaleFrames (editor)[i] = solidImage (2, 2, juce::Colours::white);
            Access::sunFootageFrames (editor)[i] = solidImage (2, 2, juce::Colours::orange);
        }
        Access::sunAngle (editor) = 0.0f;
    }

    // "p12" for pale frame 12, "f3" for footage frame 3, with its opacity.
    std::vector<std::pair<std::string, float>> frameDraws (const PaintRecorder& recorder)
    {
        std::vector<std::pair<std::string, float>> result;
        for (const auto& draw : recorder.images)
            for (std::size_t i = 0; i < 36; ++i)
            {
                if (draw.image == Access::sunPaleFrames (editor)[i])
                    result.emplace_back ("p" + std::to_string (i), draw.opacity);
                if (draw.image == Access::sunFootageFrames (editor)[i])
                    result.emplace_back ("f" + std::to_string (i), draw.opacity);
            }
        return result;
    }

    void expectFrames (float phase, float v, float e, const std::vector<std::pair<std::string, float>>& expected)
    {
        SCOPED_TRACE (testing::Message() << "phase " << phase << ", v " << v << ", e " << e);
        Access::sunPhase (editor) = phase;
        Canvas canvas (200, 100);
        Access::paintSun (editor, canvas.g, area, v, e);
        const auto drawn = frameDraws (canvas.recorder);
        ASSERT_EQ (drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ (drawn[i].first, expected[i].first) << "draw " << i;
            EXPECT_NEAR (drawn[i].second, expected[i].second, 0.51f / 255.0f) << "draw " << i;
        }
    }

    EditorUnderTest t;
    OrvixEditor& editor = *t.editor;
    const juce::Rectangle<float> area { 0.0f, 0.0f, 200.0f, 100.0f };
};

TEST (SunScene, BlendsTheNextFrameAndFadesTheLoopsStartInOverItsEnd)
{
    SunFixture sun;
    // Amount 1: footage frames only, at the layers' alphas.
    sun.expectFrames (3.25f, 1.0f, 1.0f, { { "f7", 1.0f }, { "f8", 0.25f } });
    sun.expectFrames (28.0f, 1.0f, 1.0f, { { "f32", 1.0f }, { "f33", 0.0f } });
    sun.expectFrames (28.5f, 1.0f, 1.0f, { { "f32", 1.0f }, { "f33", 0.5f }, { "f0", 0.125f } });
    sun.expectFrames (31.5f, 1.0f, 1.0f, { { "f35", 1.0f }, { "f3", 0.875f } });
    sun.expectFrames (31.5f, 1.0f, 0.5f, { { "f35", 0.5f }, { "f3", 0.4375f } });

    // Amount 0.5: sv = 0.5, op = 0.5^0.82; each layer pale at its alpha, footage over it at half.
    const float op = 0.566442f;
    sun.expectFrames (28.5f, 0.5f, 1.0f, { { "p32", op }, { "f32", 0.5f * op }, { "p33", 0.5f * op }, { "f33", 0.25f * op },
                                           { "p0", 0.125f * op }, { "f0", 0.0625f * op } });
}

TEST (SunScene, KeepsTheFrameIndexInsideTheFramesWhateverThePhaseHolds)
{
    SunFixture sun;
    const float inf = std::numeric_limits<float>::infinity();
    // Anything below 0 or not a number plays as phase 0; 32 and above as the last phase before 32.
    for (const float phase : { std::numeric_limits<float>::quiet_NaN(), -3.0f, -inf, -1.0e9f })
        sun.expectFrames (phase, 1.0f, 1.0f, { { "f4", 1.0f }, { "f5", 0.0f } });
    for (const float phase : { 32.0f, 40.0f, 1.0e9f, inf })
        sun.expectFrames (phase, 1.0f, 1.0f, { { "f35", 1.0f }, { "f3", 1.0f } });
}

TEST (SunScene, SizesTheDiscAndPlacesTheSpotsOnItsFront)
{
    SunFixture sun;
    auto& editor = sun.editor;
    Access::spotAngle (editor) = 0.0f;
    Access::sunPhase (editor) = 10.0f;

    Canvas canvas (200, 100);
    Access::paintSun (editor, canvas.g, sun.area, 1.0f, 1.0f);

    // v = 1: the disc is 0.88 h = 88 wide about the centre (100, 50).
    const auto frames = canvas.recorder.drawsOf (Access::sunFootageFrames (editor)[14]);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (drawnArea (frames[0]), juce::Rectangle<float> (56.0f, 6.0f, 88.0f, 88.0f));

    // r = 0.425 x 88 = 37.4. Spot 0 at full width in the middle, spot 1 edge-on (cos 1.57), spot 2
    // on the back (cos 3.14 < 0): not drawn.
    const auto spots = canvas.recorder.drawsOf (Access::sunspotMask (editor));
    ASSERT_EQ (spots.size(), 2u);
    const juce::Rectangle<float> expected[] { { 91.585f, 52.992f, 16.83f, 11.22f }, { 132.160505f, 42.9688f, 0.006969f, 5.8344f } };
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto area = drawnArea (spots[i]);
        EXPECT_NEAR (area.getX(), expected[i].getX(), 2.0e-3f) << "spot " << i;
        EXPECT_NEAR (area.getY(), expected[i].getY(), 2.0e-3f) << "spot " << i;
        EXPECT_NEAR (area.getWidth(), expected[i].getWidth(), 1.0e-4f) << "spot " << i;
        EXPECT_NEAR (area.getHeight(), expected[i].getHeight(), 2.0e-3f) << "spot " << i;
        EXPECT_NEAR (spots[i].opacity, 0.9f, 0.51f / 255.0f);
    }
}

TEST (SunScene, GlowsBehindTheDiscInItsColour)
{
    struct Case
    {
        float v, e, highSmooth;
        juce::Colour colour; // with the glow's inner alpha
        float radius;        // D / 2 + gm
    };
    // Scene (0, 0, 200, 100): centre (100, 50).
    const Case cases[] {
        // sv = 1, D = 88, gA = 0.725, gm = 0.1815 D: red-orange at 0.32 + 0.45 gA.
        { 1.0f, 1.0f, 0.5f, juce::Colour (0xffff3614).withAlpha (0.64625f), 59.972f },
        // sv = 0.5, D = 55, gA = 0.225, gm = 0.1115 D, op = 0.5^0.82 x 0.8: half-way to red-orange.
        { 0.5f, 0.8f, 0.0f, juce::Colour (255, 139, 84).withAlpha (0.190891f), 33.6325f },
    };

    SunFixture sun;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "v " << c.v << ", e " << c.e << ", highs " << c.highSmooth);
        Access::highSmooth (sun.editor) = c.highSmooth;
        Canvas canvas (200, 100);
        Access::paintSun (sun.editor, canvas.g, sun.area, c.v, c.e);

        ASSERT_FALSE (canvas.recorder.shapes.empty());
        const auto& glow = canvas.recorder.shapes[0];
        EXPECT_NEAR (glow.bounds.getWidth(), 2.0f * c.radius, 1.0e-3f);
        EXPECT_NEAR (glow.bounds.getCentreX(), 100.0f, 1.0e-3f);
        expectRadialGlow (glow, c.colour, { 100.0f, 50.0f }, c.radius);
    }
}

// ---------------------------------------------------------------------------------------------
// Attack: the trace's points and the silent scene.

TEST (AttackScene, TraceNormalisesToThePeakAndTapersIntoTheCentreLine)
{
    struct Case
    {
        const char* name;
        float value, spike; // every point, and point 100
        float v;
        std::vector<std::pair<int, float>> rows; // (j, y) with x = j
    };
    // Plot (0, 0, 255, 100): the centre line at y = 50, full scale 48 pixels.
    const Case cases[] {
        { "full scale, amount 1: 0.92 of full scale", 1.0f, 1.0f, 1.0f,
          { { 0, 50.0f }, { 21, 6.359529f }, { 22, 5.84f }, { 128, 5.84f }, { 233, 5.84f }, { 234, 6.359529f }, { 255, 50.0f } } },
        { "a quiet history is scaled as if its peak were 0.1", 0.05f, 0.05f, 1.0f,
          { { 0, 50.0f }, { 21, 28.179765f }, { 128, 27.92f }, { 255, 50.0f } } },
        { "negative values go down, amount 0 gives half scale", -0.5f, -0.5f, 0.0f, { { 21, 73.717647f }, { 128, 74.0f } } },
        { "the largest magnitude sets the scale", 0.5f, -2.0f, 1.0f, { { 50, 38.96f }, { 100, 94.16f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::array<float, 256> history;
        history.fill (c.value);
        history[100] = c.spike;

        const auto trace = orvix::attackTrace (history, { 0.0f, 0.0f, 255.0f, 100.0f }, c.v);
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (trace); it.next();)
        {
            ASSERT_TRUE (it.elementType == (points.empty() ? juce::Path::Iterator::startNewSubPath : juce::Path::Iterator::lineTo));
            points.emplace_back (it.x1, it.y1);
        }
        ASSERT_EQ (points.size(), 256u);
        for (const auto& [j, y] : c.rows)
        {
            EXPECT_NEAR (points[(size_t) j].x, (float) j, 1.0e-4f) << "j " << j;
            EXPECT_NEAR (points[(size_t) j].y, y, 1.0e-4f) << "j " << j;
        }
    }
}

TEST (AttackScene, SilenceDrawsOnlyTheCentreLine)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::waveHistory (editor).fill (1.0f);
    Access::transient (editor) = 0.0f;
    // Scene (0, 0, 200, 100): plot from x = 7 to 193, centre line at y = 17 + 33 = 50.
    const juce::Rectangle<float> area (0.0f, 0.0f, 200.0f, 100.0f);

    struct Case
    {
        float levelSmooth, history, e;
        int top, bottom; // rows that may change
    };
    const Case cases[] {
        { 0.0029f, 1.0f, 1.0f, 50, 50 },  // too quiet: the centre line alone
        { 0.0f, 1.0f, 0.5f, 50, 50 },
        { 0.5f, 0.0f, 1.0f, 47, 52 },     // silent history: both strokes on the centre line
        { 0.5f, 1.0f, 1.0f, 21, 51 },     // the trace rises 0.48 x 66 x 0.836 = 26.5 above it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << c.levelSmooth << ", history " << c.history << ", e " << c.e);
        Access::levelSmooth (editor) = c.levelSmooth;
        Access::waveHistory (editor).fill (c.history);
        Canvas canvas (200, 100);
        Access::paintAttack (editor, canvas.g, area, 0.8f, c.e);

        const auto ink = inkOf (canvas.image);
        if (c.history == 0.0f || c.top == c.bottom) // horizontal strokes end square at the plot's edges
        {
            EXPECT_EQ (ink.bounds.getX(), 7);
            EXPECT_EQ (ink.bounds.getRight(), 193);
        }
        EXPECT_GE (ink.bounds.getY(), c.top);
        EXPECT_LE (ink.bounds.getY(), c.top + 2);
        EXPECT_LE (ink.bounds.getBottom() - 1, c.bottom);
        EXPECT_GE (ink.bounds.getBottom() - 1, c.history == 0.0f ? c.bottom : 50);
        if (c.top == c.bottom) // 0xffffbd65 at alpha 0.14 e over black
            EXPECT_TRUE (coloursNear (canvas.at (100, 50), blend (juce::Colours::black, juce::Colour (0xffffbd65), 0.14f * c.e), 1));
    }
}

TEST (AttackScene, StrokesAGlowUnderACoreLine)
{
    struct Case
    {
        float levelSmooth, transient, e;
        float glowAlpha, coreAlpha; // (0.12 + 0.16 transient) op and op = min(1, 1.65 level) e
    };
    const Case cases[] {
        { 0.5f, 0.0f, 1.0f, 0.099f, 0.825f },
        { 0.8f, 0.5f, 0.5f, 0.1f, 0.5f },
        { 0.8f, 1.0f, 1.0f, 0.28f, 1.0f },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::waveHistory (editor).fill (0.0f); // both strokes lie on the centre line

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << c.levelSmooth << ", transient " << c.transient << ", e " << c.e);
        Access::levelSmooth (editor) = c.levelSmooth;
        Access::transient (editor) = c.transient;
        Canvas canvas (200, 100);
        Access::paintAttack (editor, canvas.g, { 0.0f, 0.0f, 200.0f, 100.0f }, 0.8f, c.e);

        // Plot from x = 7 to 193 about y = 50; butt ends, so each stroke is exactly as long as the plot.
        const auto& shapes = canvas.recorder.shapes;
        ASSERT_EQ (shapes.size(), 2u);
        const std::pair<juce::Colour, float> strokes[] { { juce::Colour (0xffff8a28).withAlpha (c.glowAlpha), 4.3f },
                                                        { juce::Colour (0xffffce72).withAlpha (c.coreAlpha), 1.15f } };
        for (std::size_t i = 0; i < 2; ++i)
        {
            const auto& [colour, width] = strokes[i];
            EXPECT_TRUE (coloursNear (shapes[i].colour, colour, 1)) << "stroke " << i;
            EXPECT_NEAR (shapes[i].bounds.getX(), 7.0f, 1.0e-3f);
            EXPECT_NEAR (shapes[i].bounds.getRight(), 193.0f, 1.0e-3f);
            EXPECT_NEAR (shapes[i].bounds.getY(), 50.0f - 0.5f * width, 1.0e-3f);
            EXPECT_NEAR (shapes[i].bounds.getHeight(), width, 1.0e-3f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Density: the sphere's points, drawn as a glow and a core each.

TEST (DensityScene, PlacesItsPointsOnTheTurningSphere)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::beatDecay (editor) = 0.5f;
    Access::densityPhase (editor) = 0.7f;

    Canvas canvas (200, 100);
    Access::paintDensity (editor, canvas.g, { 0.0f, 0.0f, 200.0f, 100.0f }, 0.6f, 1.0f);
    const auto& shapes = canvas.recorder.shapes;
    ASSERT_EQ (shapes.size(), 144u);

    // A = 0.37, R = 39.38, dot size 2.656, point opacity 0.7; computed apart from the painter.
    struct Point
    {
        int i;
        float x, y, core, glow; // centre, core and glow diameters
        float alpha, glowAlpha;
        juce::Colour coreColour;
    };
    const Point points[] {
        { 0, 106.1616f, 89.8597f, 2.7290f, 6.2221f, 0.4577f, 0.0939f, juce::Colour (255, 214, 139) }, // near the bottom pole
        { 1, 87.3802f, 85.3122f, 2.6639f, 6.0737f, 0.4371f, 0.0896f, juce::Colour (255, 212, 134) },
        { 71, 100.9351f, 11.1708f, 2.7702f, 6.3161f, 0.4703f, 0.0965f, juce::Colour (255, 216, 142) }, // near the top pole
    };
    for (const auto& p : points)
    {
        SCOPED_TRACE (p.i);
        const auto& glow = shapes[2 * (size_t) p.i];
        const auto& core = shapes[2 * (size_t) p.i + 1];
        EXPECT_NEAR (core.bounds.getCentreX(), p.x, 2.0e-3f);
        EXPECT_NEAR (core.bounds.getCentreY(), p.y, 2.0e-3f);
        EXPECT_NEAR (core.bounds.getWidth(), p.core, 2.0e-3f);
        EXPECT_NEAR (core.bounds.getHeight(), p.core, 2.0e-3f);
        EXPECT_NEAR (glow.bounds.getCentreX(), p.x, 2.0e-3f);
        EXPECT_NEAR (glow.bounds.getWidth(), p.glow, 2.0e-3f);
        EXPECT_TRUE (coloursNear (core.colour, p.coreColour.withAlpha (p.alpha), 1));
        EXPECT_TRUE (coloursNear (glow.colour, juce::Colour (0xffff8326).withAlpha (p.glowAlpha), 1));
    }
}
} // namespace
