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
        {
            EXPECT_NEAR (glyph.font.getHeight(), 0.038f * (float) editor.getHeight(), 1.0e-3f);
            EXPECT_TRUE (glyph.font.isBold());
            EXPECT_EQ (glyph.font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
            EXPECT_TRUE (sameColour (glyph.colour, juce::Colour (0xffa9a9a9).withAlpha (1.0f - c.e)));
        }
    }
}

TEST (SectionScene, DrawsItsSceneAboveAThousandthOfItsEnableAmount)
{
    // Body at amount 1 draws its picture at opacity e.
    const std::pair<float, bool> cases[] { { 0.0005f, false }, { 0.001f, false }, { 0.0015f, true }, { 0.002f, true }, { 0.6f, true } };

    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::dials (editor)[2].valueSmooth = 1.0f;
    Access::bodyGlow (editor) = 0.0f;

    for (const auto& [e, drawn] : cases)
    {
        SCOPED_TRACE (e);
        Access::dials (editor)[2].enableAmount = e;
        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, 0);
        const auto draws = canvas.recorder.drawsOf (Access::bodyImage (editor));
        ASSERT_EQ (draws.size(), drawn ? 1u : 0u);
        if (drawn)
            EXPECT_NEAR (draws[0].opacity, e, 0.51f / 255.0f);
    }
}

TEST (SectionScene, AtAmountZeroSheenAndDensityDrawNothingAndAttackItsCentreLine)
{
    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::levelSmooth (editor) = 0.0f;
    Access::beatDecay (editor) = 0.5f;
    for (auto& dial : Access::dials (editor))
    {
        dial.valueSmooth = 0.0f;
        dial.enableAmount = 1.0f;
    }

    for (const std::size_t k : { 2u, 3u, 4u })
    {
        SCOPED_TRACE (k);
        Canvas canvas (editor.getWidth(), editor.getHeight());
        Access::paintScene (editor, canvas.g, k);
        const auto ink = inkOf (canvas.image);
        if (k == 3)
        {
            EXPECT_GT (ink.brightest, 0);
            EXPECT_EQ (ink.bounds.getHeight(), 1) << "the centre line";
        }
        else
        {
            EXPECT_EQ (ink.brightest, 0);
            EXPECT_TRUE (canvas.recorder.images.empty());
            EXPECT_TRUE (canvas.recorder.shapes.empty());
        }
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
        // gv = 1: 1.065 w x 1.045 h; the glow at its strongest, alpha 0.095 + 0.11.
        { 1.0f, 1.0f, 1.0f, { 93.5f, 46.625f, 213.0f, 156.75f }, 1.0f, juce::Rectangle<float> (67.5f, 20.625f, 265.0f, 208.75f),
          0.205f, 132.5f },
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

        // Clipped to the scene, drawn with high-quality resampling.
        ASSERT_EQ (canvas.recorder.imageStates.size(), 1u);
        EXPECT_EQ (canvas.recorder.imageStates[0].clip, juce::Rectangle<int> (100, 50, 200, 150));
        EXPECT_EQ (canvas.recorder.imageStates[0].quality, juce::Graphics::highResamplingQuality);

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
        EXPECT_TRUE (sameColour (glow.gradient->getColour (0), juce::Colour (0xffff991c).withAlpha (c.glowAlpha)));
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
            EXPECT_TRUE (sameColour (socket.colour, juce::Colour (0xff362719).withAlpha (c.e)));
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
    sun.expectFrames (30.5f, 1.0f, 1.0f, { { "f34", 1.0f }, { "f35", 0.5f }, { "f2", 0.625f } });

    // Amount 0.5: sv = 0.5, op = 0.5^0.82; each layer pale at its alpha, footage over it at half.
    const float op = 0.566442f;
    sun.expectFrames (28.5f, 0.5f, 1.0f, { { "p32", op }, { "f32", 0.5f * op }, { "p33", 0.5f * op }, { "f33", 0.25f * op },
                                           { "p0", 0.125f * op }, { "f0", 0.0625f * op } });

    // Amount 0.96: sv = 0.995328 is still below 0.999, so the pale frames are drawn; op = 0.96708.
    sun.expectFrames (3.25f, 0.96f, 1.0f, { { "p7", 0.967080f }, { "f7", 0.962562f }, { "p8", 0.241770f }, { "f8", 0.240640f } });

    // Amount 0.25: sv = 0.15625 (the smoothstep, not the amount), op = 0.25^0.82 = 0.320856.
    sun.expectFrames (3.25f, 0.25f, 1.0f, { { "p7", 0.320856f }, { "f7", 0.050134f }, { "p8", 0.080214f }, { "f8", 0.012533f } });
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

TEST (SunScene, SizesAndTurnsTheDiscAndPlacesTheSpotsOnItsFront)
{
    struct Case
    {
        const char* name;
        float v, e, sunAngle, spotAngle;
        juce::Rectangle<float> disc;                        // before the turn
        juce::Point<float> topLeft, topRight, bottomRight; // the disc square's corners after it
        float spotOpacity;                                  // 0.9 v^0.82 e
        std::vector<juce::Rectangle<float>> spots;          // in drawing order
    };
    // Scene (0, 0, 200, 100): centre (100, 50). Computed apart from the painter: the disc square
    // turned by sunAngle about the centre (x' = cx + cos a dx - sin a dy, y' = cy + sin a dx + cos a
    // dy); spot j at spotAngle + (0, 1.57, 3.14)[j], shown while its cosine is above 0.
    const Case cases[] {
        // v = 1: D = 0.88 h = 88, r = 0.425 D = 37.4. Spot 0 at full width in the middle, spot 1
        // edge-on (cos 1.57), spot 2 on the back (cos 3.14 < 0).
        { "unturned", 1.0f, 1.0f, 0.0f, 0.0f, { 56.0f, 6.0f, 88.0f, 88.0f },
          { 56.0f, 6.0f }, { 144.0f, 6.0f }, { 144.0f, 94.0f }, 0.9f,
          { { 91.585f, 52.992f, 16.83f, 11.22f }, { 132.160505f, 42.9688f, 0.006969f, 5.8344f } } },
        // Turned 0.5 clockwise; spot 0 at 0.4 (cos 0.92106), spots 1 and 2 behind.
        { "turned clockwise", 1.0f, 1.0f, 0.5f, 0.4f, { 56.0f, 6.0f, 88.0f, 88.0f },
          { 82.481091f, -9.708356f }, { 159.708356f, 32.481091f }, { 117.518909f, 109.708356f }, 0.9f,
          { { 104.774523f, 52.992f, 15.501457f, 11.22f } } },
        // v = 0.5: sv = 0.5, D = 55, r = 23.375, op = 0.5^0.82 x 0.8 = 0.453154. Turned 1.2
        // anticlockwise; spot 0 behind (cos -2), spots 1 (at -0.43) and 2 (at 1.14) in front.
        { "half amount, turned anticlockwise", 0.5f, 0.8f, -1.2f, -2.0f, { 72.5f, 22.5f, 55.0f, 55.0f },
          { 64.404087f, 65.666237f }, { 84.333763f, 14.404087f }, { 135.595913f, 34.333763f }, 0.407838f,
          { { 89.133947f, 45.6055f, 4.971815f, 3.6465f }, { 116.991959f, 37.447625f, 2.547692f, 4.06725f } } },
        // v = 0.25: sv = 0.15625, D = 32.3125, op = 0.320856. Turned 0.3; spot 0 at 0.2.
        { "a quarter amount", 0.25f, 1.0f, 0.3f, 0.2f, { 83.84375f, 33.84375f, 32.3125f, 32.3125f },
          { 89.339843f, 29.790847f }, { 120.209153f, 39.339843f }, { 110.660157f, 70.209153f }, 0.288771f,
          { { 99.318037f, 51.098625f, 6.056582f, 4.119844f } } },
    };

    SunFixture sun;
    auto& editor = sun.editor;
    Access::sunPhase (editor) = 10.0f; // frames 14 and 15

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Access::sunAngle (editor) = c.sunAngle;
        Access::spotAngle (editor) = c.spotAngle;

        Canvas canvas (200, 100);
        Access::paintSun (editor, canvas.g, sun.area, c.v, c.e);

        const auto frames = canvas.recorder.drawsOf (Access::sunFootageFrames (editor)[14]);
        ASSERT_EQ (frames.size(), 1u);
        if (c.sunAngle == 0.0f)
            EXPECT_EQ (drawnArea (frames[0]), c.disc);

        // Every frame, pale or footage, is the disc square turned about the scene's centre.
        int frameDraws = 0;
        for (const auto& draw : canvas.recorder.images)
        {
            if (draw.image == Access::sunspotMask (editor))
                continue;
            ++frameDraws;
            const auto size = draw.image.getBounds().toFloat();
            const std::pair<juce::Point<float>, juce::Point<float>> corners[] {
                { size.getTopLeft(), c.topLeft }, { size.getTopRight(), c.topRight }, { size.getBottomRight(), c.bottomRight } };
            for (const auto& [corner, expected] : corners)
            {
                const auto actual = corner.transformedBy (draw.transform);
                EXPECT_NEAR (actual.x, expected.x, 2.0e-3f) << "frame draw " << frameDraws;
                EXPECT_NEAR (actual.y, expected.y, 2.0e-3f) << "frame draw " << frameDraws;
            }
        }
        EXPECT_EQ (frameDraws, c.v < 1.0f ? 4 : 2) << "pale under footage below amount 1";

        // The spots do not turn with the frames.
        const auto spots = canvas.recorder.drawsOf (Access::sunspotMask (editor));
        ASSERT_EQ (spots.size(), c.spots.size());
        for (std::size_t i = 0; i < spots.size(); ++i)
        {
            const auto area = drawnArea (spots[i]);
            EXPECT_NEAR (area.getX(), c.spots[i].getX(), 2.0e-3f) << "spot " << i;
            EXPECT_NEAR (area.getY(), c.spots[i].getY(), 2.0e-3f) << "spot " << i;
            EXPECT_NEAR (area.getWidth(), c.spots[i].getWidth(), 1.0e-4f) << "spot " << i;
            EXPECT_NEAR (area.getHeight(), c.spots[i].getHeight(), 2.0e-3f) << "spot " << i;
            EXPECT_EQ (spots[i].transform.mat01, 0.0f) << "spot " << i;
            EXPECT_EQ (spots[i].transform.mat10, 0.0f) << "spot " << i;
            EXPECT_NEAR (spots[i].opacity, c.spotOpacity, 0.51f / 255.0f) << "spot " << i;
        }
    }
}

TEST (SunScene, KeepsItsSpotsInsideTheDisc)
{
    // A large scene (2000 x 1000: D = 880, r = 0.425 D = 374 about (1000, 500)) with opaque white
    // spots and no frames; a spot's pixels are those that differ from the same scene without spots.
    SunFixture sun;
    auto& editor = sun.editor;
    for (std::size_t i = 0; i < 36; ++i)
        Access::sunPaleFrames (editor)[i] = Access::sunFootageFrames (editor)[i] = {};
    const juce::Rectangle<float> area (0.0f, 0.0f, 2000.0f, 1000.0f);

    struct Case
    {
        float spotAngle;
        juce::Rectangle<int> covered; // pixels wholly inside a spot and the circle
        bool reachesTheEdge;
    };
    const Case cases[] {
        // Spot 0 at angle 1: (1225.2, 529.9, 90.9, 112.2), all inside the circle.
        { 1.0f, juce::Rectangle<int>::leftTopRightBottom (1226, 531, 1315, 641), false },
        // Spot 2 at angle 1.27: (1292.7, 299.2, 28.9, 65.1), its top-right corner 379 from the centre.
        { -1.87f, juce::Rectangle<int>::leftTopRightBottom (1294, 310, 1320, 363), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spotAngle);
        Access::spotAngle (editor) = c.spotAngle;
        Canvas with (2000, 1000), without (2000, 1000);
        Access::sunspotMask (editor) = solidImage (4, 4, juce::Colours::white);
        Access::paintSun (editor, with.g, area, 1.0f, 1.0f);
        Access::sunspotMask (editor) = {};
        Access::paintSun (editor, without.g, area, 1.0f, 1.0f);

        float farthest = 0.0f;
        int uncovered = 0;
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 2000; ++x)
            {
                const bool spot = with.at (x, y) != without.at (x, y);
                if (spot)
                    farthest = std::max (farthest, juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ 1000.0f, 500.0f }));
                uncovered += c.covered.contains (x, y) && ! spot ? 1 : 0;
            }
        EXPECT_EQ (uncovered, 0);
        EXPECT_LT (farthest, 374.0f + 0.75f) << "the circle cuts the spots";
        if (c.reachesTheEdge)
            EXPECT_GT (farthest, 374.0f - 1.0f);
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
        // sv = 0.15625, D = 32.3125, gA = 0.25, gm = 0.115 D, op = 0.25^0.82: mostly pale gold.
        { 0.25f, 1.0f, 1.0f, juce::Colour (255, 197, 127).withAlpha (0.138770f), 19.872188f },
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

        // The colour moves from pale gold to red-orange by the smoothstep of the amount, in the
        // framework's colour interpolation.
        const float sv = c.v * c.v * (3.0f - 2.0f * c.v);
        EXPECT_TRUE (sameColour (glow.gradient->getColour (0), juce::Colour (0xffffdf93).interpolatedWith (juce::Colour (0xffff3614), sv)
                                                                   .withAlpha (c.colour.getFloatAlpha())));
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
        EXPECT_EQ (canvas.recorder.shapes.size(), c.levelSmooth < 0.003f ? 0u : 2u) << "the trace's two strokes";
    }
}

TEST (AttackScene, RoundsTheTracesSharpCorners)
{
    // One spike at j = 128 in a silent history: gain 0.836 at amount 0.8 puts its tip
    // 0.48 x 66 x 0.836 = 26.485 above the centre line, at y 23.515. Curved joints round the tip
    // at half each stroke's width; mitred ones would reach further.
    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::waveHistory (editor).fill (0.0f);
    Access::waveHistory (editor)[128] = 1.0f;
    Access::levelSmooth (editor) = 0.5f;

    Canvas canvas (200, 100);
    Access::paintAttack (editor, canvas.g, { 0.0f, 0.0f, 200.0f, 100.0f }, 0.8f, 1.0f);
    const auto& shapes = canvas.recorder.shapes;
    ASSERT_EQ (shapes.size(), 2u);
    EXPECT_NEAR (shapes[0].bounds.getY(), 23.515f - 0.5f * 4.3f, 0.1f) << "the glow";
    EXPECT_NEAR (shapes[1].bounds.getY(), 23.515f - 0.5f * 1.15f, 0.1f) << "the core";
}

TEST (AttackScene, DrawsItsCentreLineOnePixelHighAtTheNearestRow)
{
    struct Case
    {
        juce::Rectangle<float> area;
        juce::Rectangle<float> line; // from px = x + 0.035 w, 0.93 w long, at y0 = y + h / 2 rounded
    };
    const Case cases[] {
        { { 0.0f, 0.0f, 200.0f, 100.0f }, { 7.0f, 50.0f, 186.0f, 1.0f } },
        { { 10.0f, 0.4f, 300.0f, 101.0f }, { 20.5f, 51.0f, 279.0f, 1.0f } }, // y0 = 50.9
        { { 0.0f, 20.0f, 400.0f, 60.6f }, { 14.0f, 50.0f, 372.0f, 1.0f } },  // y0 = 50.3
    };

    EditorUnderTest t;
    auto& editor = *t.editor;
    Access::levelSmooth (editor) = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        Canvas canvas (400, 120);
        Access::paintAttack (editor, canvas.g, c.area, 0.8f, 0.5f);
        const auto& rects = canvas.recorder.rects;
        ASSERT_EQ (rects.size(), 1u);
        EXPECT_NEAR (rects[0].area.getX(), c.line.getX(), 1.0e-3f);
        EXPECT_NEAR (rects[0].area.getY(), c.line.getY(), 1.0e-3f);
        EXPECT_NEAR (rects[0].area.getWidth(), c.line.getWidth(), 1.0e-3f);
        EXPECT_NEAR (rects[0].area.getHeight(), 1.0f, 1.0e-3f);
        EXPECT_TRUE (sameColour (rects[0].colour, juce::Colour (0xffffbd65).withAlpha (0.07f)));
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
        { 0.0035f, 0.0f, 1.0f, 0.000693f, 0.005775f }, // just loud enough to draw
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
            EXPECT_TRUE (sameColour (shapes[i].colour, colour)) << "stroke " << i;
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
    struct Point
    {
        int i;
        float x, y, core, glow; // centre, core and glow diameters
        float alpha, glowAlpha;
        juce::Colour coreColour;
        bool coreColourExact = false; // an end of the core colours' range, not a blend
    };
    struct Case
    {
        float v, e, beatDecay, phase;
        std::vector<Point> points;
    };
    // Computed apart from the painter, in double precision.
    const Case cases[] {
        // A = 0.37, R = 39.38, dot size 2.656, point opacity 0.7.
        { 0.6f, 1.0f, 0.5f, 0.7f,
          { { 0, 106.1616f, 89.8597f, 2.7290f, 6.2221f, 0.4577f, 0.0939f, juce::Colour (255, 214, 139) }, // near the bottom pole
            { 1, 87.3802f, 85.3122f, 2.6639f, 6.0737f, 0.4371f, 0.0896f, juce::Colour (255, 212, 134) },
            { 71, 100.9351f, 11.1708f, 2.7702f, 6.3161f, 0.4703f, 0.0965f, juce::Colour (255, 216, 142) } } }, // near the top pole
        // Half enabled: A = 0.384, R = 44.776, dot size 2.2272, point opacity (0.25 + 0.15) x 0.5 = 0.2.
        { 0.2f, 0.5f, 0.8f, 2.5f,
          { { 0, 93.6737f, 89.0704f, 2.2840f, 5.2074f, 0.1306f, 0.0272f, juce::Colour (255, 214, 139) },
            { 1, 102.5631f, 88.4266f, 2.0812f, 4.7451f, 0.1070f, 0.0223f, juce::Colour (255, 206, 120) },
            { 40, 82.8500f, 45.9576f, 1.8225f, 4.1552f, 0.0694f, 0.0145f, juce::Colour (0xffffcc73) }, // at the back
            { 71, 91.7655f, 9.0110f, 2.2171f, 5.0550f, 0.1233f, 0.0257f, juce::Colour (255, 211, 133) } } },
        // Full amount and beat: A = 1, R = 43, dot size 3.6, point opacity 1. Point 32 faces the
        // viewer (Z = 0.98: the near core colour), point 36 faces away (Z = -0.9999: the far one).
        { 1.0f, 1.0f, 1.0f, 6.2783f,
          { { 32, 110.3296f, 54.8271f, 4.7683f, 10.8717f, 0.9938f, 0.3478f, juce::Colour (0xfffff0c7), true },
            { 36, 99.9993f, 49.5890f, 2.8801f, 6.5665f, 0.3800f, 0.1330f, juce::Colour (0xffffcc73), true } } },
    };

    EditorUnderTest t;
    auto& editor = *t.editor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "v " << c.v << ", e " << c.e);
        Access::beatDecay (editor) = c.beatDecay;
        Access::densityPhase (editor) = c.phase;

        Canvas canvas (200, 100);
        Access::paintDensity (editor, canvas.g, { 0.0f, 0.0f, 200.0f, 100.0f }, c.v, c.e);
        const auto& shapes = canvas.recorder.shapes;
        ASSERT_EQ (shapes.size(), 144u);

        for (const auto& p : c.points)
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
            EXPECT_EQ (glow.colour.withAlpha ((juce::uint8) 255), juce::Colour (0xffff8326));
            if (p.coreColourExact)
                EXPECT_TRUE (sameColour (core.colour, p.coreColour.withAlpha (p.alpha)));
        }
    }
}
} // namespace
