// The editor's animation step, driven with chosen clock readings. Expected numbers were worked
// out by hand (single precision) from the time constants: with dt = 0.05 s the fast, medium and
// slow rates are 0.760348976, 0.670807004 and 0.486582875; with dt = 0.016 s they are 0.3669101,
// 0.299215972 and 0.192113221; at dt = 1/60 s the meter's rising and falling fractions are
// 0.584051132 and 0.146773458.

#include "TimerHarness.h"
#include "processor/OrvixSections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace orvix::test;
using Access = OrvixEditorTestAccess;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// ----------------------------------------------------------------------------------------------
// The smoothing step

TEST (Approach, StepsThenSnapsWithinTwoThousandths)
{
    struct Case { float x, target, rate, expected; bool moved; };
    const Case cases[] {
        { 0.0f, 1.0f, 0.5f, 0.5f, true },         // a plain step
        { 1.0f, 0.0f, 0.25f, 0.75f, true },       // falling
        { 0.5f, 0.5f, 0.9f, 0.5f, false },        // at its target nothing moves
        { 0.99f, 1.0f, 0.85f, 1.0f, true },       // lands at 0.9985, within 0.002: snaps
        { 0.0f, 0.003f, 0.5f, 0.003f, true },     // the snap follows the step: 0.0015 left
        { 0.0f, 0.003f, 0.2f, 0.0006f, true },    // 0.0024 left: no snap
        { 0.0f, 0.0019f, 0.0f, 0.0019f, true },   // no step, but already within 0.002
        { nan, 0.4f, 0.1f, 0.4f, true },          // a value gone astray restarts at its target
        { inf, 0.4f, 0.1f, 0.4f, true },
        { -inf, 0.4f, 0.1f, 0.4f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " target " << c.target << " rate " << c.rate);
        float x = c.x;
        EXPECT_EQ (Access::approach (x, c.target, c.rate), c.moved);
        EXPECT_NEAR (x, c.expected, 1e-7f);
    }
}

// ----------------------------------------------------------------------------------------------
// Time

TEST (TimerClock, FirstTickMeasuresFromConstruction)
{
    const double before = juce::Time::getMillisecondCounterHiRes();
    orvix::test::TimerHarness h;
    const double after = juce::Time::getMillisecondCounterHiRes();

    EXPECT_GE (h.constructedAtMs, before);
    EXPECT_LE (h.constructedAtMs, after);

    // Without tempo the beat runs at 0.9 per second, so the pulse shows the time step.
    Access::lastTickMs (h.e()) = h.constructedAtMs;
    h.tickAt (h.constructedAtMs + 30.0);
    EXPECT_NEAR (Access::pulsePhase (h.e()), 0.027f, 1e-6f);
}

TEST (TimerClock, TimerCallbackTicksAtTheCounterReading)
{
    orvix::test::TimerHarness h;
    const double before = juce::Time::getMillisecondCounterHiRes();
    h.e().timerCallback();
    const double after = juce::Time::getMillisecondCounterHiRes();

    EXPECT_GE (Access::lastTickMs (h.e()), before);
    EXPECT_LE (Access::lastTickMs (h.e()), after);
    EXPECT_TRUE (h.feed().visible.load());
}

TEST (TimerClock, TimeStepIsClampedToFiftyMilliseconds)
{
    struct Case { double elapsedMs; float pulse; };
    const Case cases[] { { 20.0, 0.018f }, { 50.0, 0.045f }, { 200.0, 0.045f }, { 5000.0, 0.045f }, { -5.0, 0.0f } };

    orvix::test::TimerHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.elapsedMs);
        Access::pulsePhase (h.e()) = 0.0f;
        h.tickAfter (c.elapsedMs);
        EXPECT_NEAR (Access::pulsePhase (h.e()), c.pulse, 1e-6f);
        EXPECT_EQ (Access::lastTickMs (h.e()), h.now);
    }
}

TEST (TimerClock, HiddenEditorOnlyKeepsTheTime)
{
    orvix::test::TimerHarness h;
    h.window.setVisible (false);
    h.feed().clipped = true;
    h.gainReduction() = 0.5f;
    h.publish ({ 0.3f, 0.1f, 120.0f, -1.0f, 0.1f, 0.1f });
    Access::pulsePhase (h.e()) = 0.3f;

    EXPECT_TRUE (h.tickAfter (30.0).empty());
    EXPECT_EQ (Access::lastTickMs (h.e()), h.now);
    EXPECT_FALSE (h.feed().visible.load());
    EXPECT_TRUE (h.feed().clipped.load()); // the latch waits for a visible tick
    EXPECT_EQ (Access::lastSequence (h.e()), 0u);
    EXPECT_EQ (Access::pulsePhase (h.e()), 0.3f);
    EXPECT_EQ (Access::levelSmooth (h.e()), 0.0f);
    EXPECT_EQ (Access::meterValue (h.e()), 0.0f);
    EXPECT_EQ (Access::nextBlinkMs (h.e()), 0.0);
    EXPECT_EQ (Access::cardStartMs (h.e()), 0.0);

    // Shown again a second later: one step of 50 ms.
    h.window.setVisible (true);
    h.tickAfter (1000.0);
    EXPECT_TRUE (h.feed().visible.load());
    EXPECT_FALSE (h.feed().clipped.load());
    EXPECT_EQ (Access::lastSequence (h.e()), 1u);
    EXPECT_NEAR (Access::clipAmount (h.e()), 0.760348976f, 1e-6f);
    EXPECT_NEAR (Access::pulsePhase (h.e()), 0.3f + 0.05f * 2.0f, 1e-6f); // 120 bpm
    EXPECT_EQ (Access::cardStartMs (h.e()), h.now);
}

// ----------------------------------------------------------------------------------------------
// Reading the feed

TEST (FeedReading, DataCountsFor125Milliseconds)
{
    orvix::test::TimerHarness h;
    h.publish ({ 0.25f });

    // Loudness target 1.75 sqrt(0.25 - 0.0006) = 0.873949349, reached at the medium rate.
    h.tickAfter (50.0);
    const double dataMs = h.now;
    EXPECT_EQ (Access::lastDataMs (h.e()), dataMs);
    EXPECT_NEAR (Access::levelSmooth (h.e()), 0.586251318f, 1e-6f);
    EXPECT_NEAR (Access::transient (h.e()), 0.873949349f, 1e-6f);

    // 124 ms later the same data still counts (the step is clamped to 50 ms).
    h.tickAt (dataMs + 124.0);
    EXPECT_NEAR (Access::levelSmooth (h.e()), 0.779241204f, 1e-6f);
    EXPECT_NEAR (Access::transient (h.e()), 0.554727495f, 1e-6f);

    // At 125 ms it no longer does: the target is 0, approached at the slow rate (dt 1 ms).
    h.tickAt (dataMs + 125.0);
    EXPECT_NEAR (Access::levelSmooth (h.e()), 0.768920243f, 1e-6f);
    EXPECT_NEAR (Access::transient (h.e()), 0.549707353f, 1e-6f);
    EXPECT_EQ (Access::lastDataMs (h.e()), dataMs);
}

TEST (FeedReading, SequenceIsComparedForChangeOnly)
{
    orvix::test::TimerHarness h;
    h.feed().sequence = 0xffffffffu;
    h.tickAfter (16.0);
    EXPECT_EQ (Access::lastSequence (h.e()), 0xffffffffu);

    h.tickAfter (16.0);
    EXPECT_EQ (Access::lastDataMs (h.e()), h.now - 16.0); // no new data

    h.publish ({}); // wraps to 0
    h.tickAfter (16.0);
    EXPECT_EQ (Access::lastSequence (h.e()), 0u);
    EXPECT_EQ (Access::lastDataMs (h.e()), h.now);
}

TEST (FeedReading, WaveHistoryIsTheRingOldestFirst)
{
    struct Case { int form; std::uint32_t writeIndex; bool copies; };
    const Case cases[] {
        { -1, 64, true }, { -1, 0, true }, { -1, 300, true }, { -1, 0xfffffff0u, true },
        { 3, 64, true },   // the Attack window shows the wave
        { 0, 64, false },  // the Body window has no use for it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "form " << c.form << " writeIndex " << c.writeIndex);
        orvix::test::TimerHarness h (c.form);

        // Every slot holds a distinct value, also those that a real feed would not have written yet.
        for (std::size_t k = 0; k < 256; ++k)
            h.feed().wave[k] = 0.001f * (float) (k + 1);

        h.feed().writeIndex = c.writeIndex;
        h.publish ({});
        h.tickAfter (16.0);

        const auto history = Access::waveHistory (h.e()); // a copy

        if (! c.copies)
        {
            for (auto v : history)
                ASSERT_EQ (v, 0.0f);
            continue;
        }

        // The 256 newest points, oldest first; points not yet written read as 0.
        const auto n = (std::uint64_t) c.writeIndex;
        for (std::uint64_t j = 0; j < 256; ++j)
        {
            const bool written = n + j >= 256;
            const float expected = written ? 0.001f * (float) ((n + j) % 256 + 1) : 0.0f;
            ASSERT_EQ (history[j], expected) << "entry " << j;
        }

        if (c.writeIndex == 64)
        {
            EXPECT_EQ (history[191], 0.0f);
            EXPECT_EQ (history[192], 0.001f); // point 0
            EXPECT_EQ (history[255], 0.064f); // point 63
        }

        // Without new data the copy stays as it was.
        h.feed().wave[0] = 1.5f;
        h.tickAfter (16.0);
        EXPECT_EQ (Access::waveHistory (h.e()), history);
    }
}

// ----------------------------------------------------------------------------------------------
// The beat

TEST (Beat, RateFollowsTheHostTempo)
{
    struct Case { float bpm; float beatsPerSecond; };
    const Case cases[] {
        { 0.0f, 0.9f }, { 120.0f, 2.0f }, { 600.0f, 5.0f }, { 6.0f, 0.25f },
        { -60.0f, 0.9f }, { nan, 0.9f }, { inf, 0.9f },
    };

    orvix::test::TimerHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bpm);
        h.feed().bpm = c.bpm; // read every tick, new data or not
        Access::pulsePhase (h.e()) = 0.0f;
        h.tickAfter (50.0);
        EXPECT_NEAR (Access::pulsePhase (h.e()), 0.05f * c.beatsPerSecond, 1e-6f);
    }
}

TEST (Beat, NewDataTakesTheHostPhase)
{
    struct Case { float beatPhase; float pulse; };
    const Case cases[] {
        { 0.25f, 0.25f },                     // taken, not advanced
        { 0.0f, 0.0f },
        { -1.0f, 0.6f + 0.05f * 0.9f },       // no host phase: advanced by dt x 0.9
        { nan, 0.6f + 0.05f * 0.9f },
        { inf, 0.6f + 0.05f * 0.9f },
        { 1.0f, 0.0f },                       // a whole beat is phase 0
        { 7.25f, 0.25f },
    };

    orvix::test::TimerHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.beatPhase);
        Access::pulsePhase (h.e()) = 0.6f;
        h.publish ({ 0.0f, 0.0f, 0.0f, c.beatPhase });
        h.tickAfter (50.0);
        EXPECT_NEAR (Access::pulsePhase (h.e()), c.pulse, 1e-6f);
    }
}

// ----------------------------------------------------------------------------------------------
// The scenes' values

// One 50 ms tick from a known state, with Sheen, Density and Tape at an amount of 0.5. The
// expected values follow the time constants and weights step by step, each step taking the values
// that the steps before it left.
TEST (Scenes, OneTickFromAKnownState)
{
    // levelSmooth, transient, highSmooth, midSmooth, brandGlow, pulsePhase, beatGlow, bodyGlow,
    // beatDecay, sunPhase, sunAngle, spotAngle, densityPhase, tapeSpeed, tapeAngle
    using State = std::array<float, 15>;

    struct Case { const char* what; Fill fill; State before, after; };
    const Case cases[] {
        { "rising, with a host beat at 120 bpm",
          { 0.09f, 0.04f, 120.0f, 0.125f, 0.05f, 0.06f },
          { 0.4f, 0.0f, 0.2f, 0.01f, 0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 3.0f, 1.0f, -0.45f, 2.0f, 1.0f, 0.5f },
          { 0.482674986f, 0.123247065f, 0.282117695f, 0.0259643793f, 0.338355303f, 0.125f, 0.281116128f,
            0.175401002f, 0.158977389f, 3.20321178f, 1.00067496f, -0.438999981f, 2.0441258f, 1.62900877f, 0.581450462f } },
        { "falling, no tempo",
          { 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.01f },
          { 0.4f, 0.3f, 0.2f, 0.01f, 0.5f, 0.9f, 0.1f, 0.1f, 0.1f, 3.0f, 1.0f, -0.45f, 2.0f, 1.0f, 0.5f },
          { 0.20536685f, 0.190420941f, 0.102683425f, 0.01f, 0.256708562f, 0.944999993f, 0.163780183f,
            0.0329193026f, 0.0240464415f, 3.1852684f, 1.00067496f, -0.438999981f, 2.02446985f, 0.823193908f, 0.541159689f } },
    };

    orvix::test::TimerHarness h;
    auto& e = h.e();
    for (const char* id : { "air", "ignite", "heat" })
        h.setParameter (id, 0.5f);
    h.holdBlinks();

    const auto members = [&]
    {
        return std::array<float*, 15> {
            &Access::levelSmooth (e), &Access::transient (e), &Access::highSmooth (e), &Access::midSmooth (e),
            &Access::brandGlow (e), &Access::pulsePhase (e), &Access::beatGlow (e), &Access::bodyGlow (e),
            &Access::beatDecay (e), &Access::sunPhase (e), &Access::sunAngle (e), &Access::spotAngle (e),
            &Access::densityPhase (e), &Access::tapeSpeed (e), &Access::tapeAngle (e)
        };
    };
    const char* names[] { "levelSmooth", "transient", "highSmooth", "midSmooth", "brandGlow", "pulsePhase", "beatGlow",
                          "bodyGlow", "beatDecay", "sunPhase", "sunAngle", "spotAngle", "densityPhase", "tapeSpeed", "tapeAngle" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        h.settle (20);

        const auto m = members();

        for (std::size_t i = 0; i < m.size(); ++i)
            *m[i] = c.before[i];

        h.publish (c.fill);
        const auto areas = h.tickAfter (50.0);

        for (std::size_t i = 0; i < m.size(); ++i)
            EXPECT_NEAR (*m[i], c.after[i], 2e-6f) << names[i];

        EXPECT_EQ (areas.count (full::plate), 1u);
        for (std::size_t k : { 0u, 1u, 2u, 3u, 4u }) // the Body scene glows even with the section at 0
            EXPECT_EQ (areas.count (full::scene[k]), 1u) << "scene " << k;
    }
}

// The Attack scene shows the waveform: it follows every new fill while there is sound to show.
TEST (Scenes, AttackFollowsEachFillWhileThereIsSound)
{
    struct Case { float level; bool repaints; };
    const Case cases[] {
        { 0.1f, true },
        { 0.000602f, false }, // a loudness of 0.0025: nothing to show
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        orvix::test::TimerHarness h;
        h.holdBlinks();

        for (int i = 0; i < 40; ++i)
        {
            h.publish ({ c.level });
            h.tickAfter (50.0);
        }

        h.publish ({ c.level });
        EXPECT_EQ (h.tickAfter (16.0).count (full::scene[3]) == 1, c.repaints);
        EXPECT_EQ (h.tickAfter (16.0).count (full::scene[3]), 0u); // no new fill
    }
}

// The plate glows on a middle band above 0.025, above 0.85 times the low band and above 1.15
// times the high band.
TEST (Scenes, BrandGlowNeedsAMiddleBandThatStandsOut)
{
    struct Case { float mid, low, high; bool glows; };
    const Case cases[] {
        { 0.06f, 0.0705f, 0.0f, true }, { 0.06f, 0.0712f, 0.0f, false },
        { 0.06f, 0.0f, 0.0517f, true }, { 0.06f, 0.0f, 0.0525f, false },
        { 0.0251f, 0.0f, 0.0f, true }, { 0.0249f, 0.0f, 0.0f, false },
        { 2.0f, 2.4f, 0.0f, false }, // band levels above full scale compare as they are
    };

    orvix::test::TimerHarness h;
    h.holdBlinks();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mid " << c.mid << " low " << c.low << " high " << c.high);
        Access::midSmooth (h.e()) = 0.0f;
        Access::brandGlow (h.e()) = 0.0f;
        h.publish ({ 0.0f, c.high, 0.0f, -1.0f, c.low, c.mid });
        h.tickAfter (50.0);

        // From a middle band at rest the target is 10 x the middle band, reached at the fast rate.
        EXPECT_NEAR (Access::brandGlow (h.e()), c.glows ? std::min (1.0f, 10.0f * c.mid) * 0.760348976f : 0.0f, 1e-6f);
    }
}

// A section's scene moves and repaints only while its section is on: its dial's enableAmount above
// 0.001 (Sheen and Density also need its valueSmooth above 0.001). One section at a time is put in
// the row's state, the others stay on at 0.5; loudness and the Body glow are set off their
// targets, so that every scene that may move does. Switched on from rest, the fade takes one slow
// step: 0.000666440 after 0.05 ms, 0.00133246 after 0.1 ms.
TEST (Scenes, SwitchedOffSectionsStandStill)
{
    struct Row { const char* what; bool wasOn, on; float amount; double elapsedMs; std::array<bool, 5> repaints; };
    const Row rows[] {
        { "on", true, true, 0.5f, 16.0, { true, true, true, true, true } },
        { "off", false, false, 0.5f, 16.0, { false, false, false, false, false } },
        { "fading out (0.808)", true, false, 0.5f, 16.0, { true, true, true, true, true } },
        { "0.05 ms into fading in", false, true, 0.5f, 0.05, { false, false, false, false, false } },
        { "0.1 ms into fading in", false, true, 0.5f, 0.1, { true, true, true, true, true } },
        { "on at 0.001", true, true, 0.001f, 16.0, { true, true, false, true, false } },
        { "on at 0.002", true, true, 0.002f, 16.0, { true, true, true, true, true } },
    };

    for (const auto& row : rows)
    {
        for (std::size_t k = 0; k < 5; ++k)
        {
            SCOPED_TRACE (testing::Message() << row.what << ", " << orvixSections[k].name);
            orvix::test::TimerHarness h;
            auto& e = h.e();
            h.holdBlinks();

            for (std::size_t j = 0; j < 5; ++j)
            {
                h.setParameter (orvixSections[j].valueId, j == k ? row.amount : 0.5f);
                h.setParameter (orvixSections[j].enableId, j == k && ! row.wasOn ? 0.0f : 1.0f);
            }

            h.settle (20);
            h.setParameter (orvixSections[k].enableId, row.on ? 1.0f : 0.0f);
            Access::levelSmooth (e) = 0.5f;
            Access::bodyGlow (e) = 0.5f;

            const float tapeAngle = Access::tapeAngle (e), sunPhase = Access::sunPhase (e), densityPhase = Access::densityPhase (e);
            const auto areas = h.tickAfter (row.elapsedMs);

            for (std::size_t j = 0; j < 5; ++j)
                EXPECT_EQ (areas.count (full::scene[j]) == 1, j == k ? row.repaints[k] : true) << "scene " << j;

            // The phases of a scene that stands still stay where they were.
            const bool moves = row.repaints[k];
            if (k == 1)
                EXPECT_EQ (Access::tapeAngle (e) != tapeAngle, moves);
            if (k == 2)
                EXPECT_EQ (Access::sunPhase (e) != sunPhase, moves);
            if (k == 4)
                EXPECT_EQ (Access::densityPhase (e) != densityPhase, moves);
        }
    }
}

// The Tape scene repaints while its glow follows the beat, while the loudness moves, or while the
// reels still turn: after the sound has settled they run down at the slow rate (0.5 -> 0.256708562
// in 50 ms, turning the reels by 0.0128354281).
TEST (Scenes, TapeTurnsWhileItsGlowOrItsSpeedMoves)
{
    struct Case { const char* what; float amount, level, speedBefore, speedAfter, angleAfter; bool repaints; };
    const Case cases[] {
        { "the reels run down after the sound has settled", 0.5f, 0.0f, 0.5f, 0.256708562f, 0.312835455f, true },
        { "the glow follows the beat at a steady level, amount 0", 0.0f, 1.0f, 0.0f, 0.0f, 0.3f, true },
        { "at rest", 0.5f, 0.0f, 0.0f, 0.0f, 0.3f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        orvix::test::TimerHarness h;
        auto& e = h.e();
        h.holdBlinks();
        h.setParameter ("heat", c.amount);

        // A steady level: the loudness settles on its target (1 for a level of 1) and stays there.
        for (int i = 0; i <= 20; ++i)
        {
            if (c.level > 0.0f)
                h.publish ({ c.level });
            if (i < 20)
                h.tickAfter (50.0);
        }

        Access::tapeSpeed (e) = c.speedBefore;
        Access::tapeAngle (e) = 0.3f;
        Access::beatGlow (e) = 0.0f;
        const float levelBefore = Access::levelSmooth (e);

        const auto areas = h.tickAfter (50.0);
        EXPECT_EQ (Access::levelSmooth (e), levelBefore); // the loudness does not move
        EXPECT_NEAR (Access::tapeSpeed (e), c.speedAfter, 1e-6f);
        EXPECT_NEAR (Access::tapeAngle (e), c.angleAfter, 1e-6f);
        EXPECT_EQ (areas.count (full::scene[1]) == 1, c.repaints);
    }
}

// ----------------------------------------------------------------------------------------------
// Branding plate, card and clip lamp

TEST (ClipLamp, RisesFor180MillisecondsFromTheLatch)
{
    orvix::test::TimerHarness h;
    h.feed().clipped = true;

    const auto first = h.tickAfter (16.0);
    const double latchMs = h.now;
    EXPECT_FALSE (h.feed().clipped.load());
    EXPECT_EQ (Access::clipHoldUntilMs (h.e()), latchMs + 180.0);
    EXPECT_NEAR (Access::clipAmount (h.e()), 0.3669101f, 1e-6f);
    EXPECT_TRUE (first.count (full::clipLamp));

    float previous = Access::clipAmount (h.e());
    for (double t = latchMs + 16.0; t < latchMs + 180.0; t += 16.0)
    {
        EXPECT_TRUE (h.tickAt (t).count (full::clipLamp));
        EXPECT_GT (Access::clipAmount (h.e()), previous) << "at +" << t - latchMs;
        previous = Access::clipAmount (h.e());
    }

    // The hold ends at 180 ms exactly; from then on the lamp falls at the slow rate (dt 4 ms).
    EXPECT_TRUE (h.tickAt (latchMs + 180.0).count (full::clipLamp));
    EXPECT_NEAR (Access::clipAmount (h.e()), previous * (1.0f - 0.05193609f), 1e-6f);

    // A latch set while hidden stays set until the next visible tick takes it.
    h.window.setVisible (false);
    h.feed().clipped = true;
    h.tickAfter (16.0);
    EXPECT_TRUE (h.feed().clipped.load());
    h.window.setVisible (true);
    h.tickAfter (16.0);
    EXPECT_FALSE (h.feed().clipped.load());
    EXPECT_EQ (Access::clipHoldUntilMs (h.e()), h.now + 180.0);
}

TEST (Blink, ScheduleFromSeededDraws)
{
    orvix::test::TimerHarness h;
    Access::random (h.e()).setSeed (4711);
    juce::Random draws (4711);

    h.tickAfter (16.0);
    const double firstVisibleMs = h.now;
    const double firstBlink = firstVisibleMs + 3300.0 + 2300.0 * draws.nextDouble();
    EXPECT_EQ (Access::nextBlinkMs (h.e()), firstBlink);
    EXPECT_GE (firstBlink - firstVisibleMs, 3300.0);
    EXPECT_LT (firstBlink - firstVisibleMs, 5600.0);

    // Nothing until then, and the schedule is drawn once.
    const auto before = h.tickAt (firstBlink - 1.0);
    EXPECT_EQ (Access::nextBlinkMs (h.e()), firstBlink);
    EXPECT_EQ (Access::blinkAmount (h.e()), 0.0f);
    EXPECT_FALSE (before.count (full::plate));

    // The blink: 110 ms towards 1 at the fast rate, then back at the slow rate.
    Access::lastTickMs (h.e()) = firstBlink - 16.0;
    EXPECT_TRUE (h.tickAt (firstBlink).count (full::plate));
    EXPECT_EQ (Access::blinkEndMs (h.e()), firstBlink + 110.0);
    const double secondBlink = firstBlink + 6500.0 + 9000.0 * draws.nextDouble();
    EXPECT_EQ (Access::nextBlinkMs (h.e()), secondBlink);
    EXPECT_GE (secondBlink - firstBlink, 6500.0);
    EXPECT_LT (secondBlink - firstBlink, 15500.0);
    EXPECT_NEAR (Access::blinkAmount (h.e()), 0.3669101f, 1e-6f);

    h.tickAt (firstBlink + 109.0);
    const float top = Access::blinkAmount (h.e());
    EXPECT_NEAR (top, 0.3669101f + (1.0f - 0.3669101f) * 0.760348976f, 1e-6f);

    // From 110 ms on it falls at the slow rate (dt 1 ms: 0.0132448673).
    EXPECT_TRUE (h.tickAt (firstBlink + 110.0).count (full::plate));
    EXPECT_NEAR (Access::blinkAmount (h.e()), top * (1.0f - 0.0132448673f), 1e-6f);
}

TEST (CardClock, RepaintsAroundItsFlips)
{
    struct Case { float from, to; bool repaints; };
    const Case cases[] {
        { 19.99f, 20.005f, true },  // into the first flip
        { 15.0f, 15.02f, false },   // resting on its face
        { 5.0f, 22.0f, true },      // across a flip while hidden
        { 20.62f, 20.66f, true },   // out of the first flip
        { 20.7f, 20.8f, false },    // resting on its back
        { 24.0f, 24.2f, true },     // into the second flip
        { 20.61f, 20.63f, true },   // within the first flip
        { 24.12f, 24.13f, false },  // just before the second
        { 24.15f, 24.17f, true },   // within the second flip
        { 24.7f, 0.01f, true },     // through the end of the period
        { 0.5f, 0.6f, false },
    };

    orvix::test::TimerHarness h;
    h.holdBlinks();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to);
        const double start = h.now;
        const double periodMs = (double) 24.78f * 1000.0;
        Access::cardStartMs (h.e()) = start;
        Access::cardClock (h.e()) = c.from;

        const double toMs = c.to >= c.from ? (double) c.to * 1000.0 : periodMs + (double) c.to * 1000.0;
        EXPECT_EQ (h.tickAt (start + toMs).count (full::card) == 1, c.repaints);
        EXPECT_NEAR (Access::cardClock (h.e()), c.to, 1e-4f);
    }
}

// ----------------------------------------------------------------------------------------------
// The controls

// One tick from a known state: each control's animated value takes one step of its own rate
// towards its target, and the tick repaints what that value draws. From rest (20 ticks of
// 50 ms), the case sets the target and the value before the step.
TEST (Controls, OneStepOfTheirOwnRateTowardsTheirTargets)
{
    using Arrange = std::function<void (TimerHarness&)>;
    using Read = std::function<float (OrvixEditor&)>;
    struct Case { const char* what; Arrange arrange; double elapsedMs; Read value; float expected; Areas repainted; };

    const auto enableAmount = [] (std::size_t d) { return [d] (OrvixEditor& e) { return Access::dials (e)[d].enableAmount; }; };
    const auto valueSmooth = [] (std::size_t d) { return [d] (OrvixEditor& e) { return Access::dials (e)[d].valueSmooth; }; };
    const auto proportionSmooth = [] (std::size_t d) { return [d] (OrvixEditor& e) { return Access::dials (e)[d].proportionSmooth; }; };
    const auto pressGlow = [] (std::size_t d) { return [d] (OrvixEditor& e) { return Access::dials (e)[d].pressGlow; }; };
    const Read onAmount = [] (OrvixEditor& e) { return Access::limiterSwitch (e).onAmount; };
    const Read limiterOn = [] (OrvixEditor& e) { return Access::metalLook (e).limiterOn; };
    const Read pressFlash = [] (OrvixEditor& e) { return Access::limiterSwitch (e).pressFlash; };
    const Read threshold = [] (OrvixEditor& e) { return Access::thresholdFader (e).displayValue; };
    const Read release = [] (OrvixEditor& e) { return Access::releaseFader (e).displayValue; };

    // The switch's parameter changes with a notification, which flashes the switch; the cases of
    // the fade start without a flash.
    const auto limiter = [] (bool wasOn, bool on)
    {
        return [wasOn, on] (TimerHarness& h)
        {
            h.setParameter ("limiter_enabled", wasOn ? 1.0f : 0.0f);
            h.settle (20);
            h.setParameter ("limiter_enabled", on ? 1.0f : 0.0f);
            Access::limiterSwitch (h.e()).pressFlash = 0.0f;
        };
    };
    const auto button = [] (juce::Button::ButtonState state, float flash)
    {
        return [state, flash] (TimerHarness& h)
        {
            auto& s = Access::limiterSwitch (h.e());
            s.setState (state);
            s.pressFlash = flash;
        };
    };

    const Case cases[] {
        // The section switch fades at the slow rate.
        { "Body switched off", [] (TimerHarness& h) { h.setParameter ("body_enabled", 0.0f); }, 50.0,
          enableAmount (2), 0.513417125f, { full::panel[0] } },
        { "Tape switched on, 16 ms", [] (TimerHarness& h) { h.setParameter ("tape_enabled", 0.0f); h.settle (20); h.setParameter ("tape_enabled", 1.0f); },
          16.0, enableAmount (3), 0.192113221f, { full::panel[1] } },

        // The amount at the medium rate, the pointer at the fast one.
        { "Body amount 0.2 -> 0.8", [] (TimerHarness& h) { h.setParameter ("weight", 0.8f); h.settle (20); Access::dials (h.e())[2].valueSmooth = 0.2f; },
          50.0, valueSmooth (2), 0.602484226f, { full::scene[0] } },
        { "Attack amount 0.2 -> 0.8, 16 ms", [] (TimerHarness& h) { h.setParameter ("punch", 0.8f); h.settle (20); Access::dials (h.e())[5].valueSmooth = 0.2f; },
          16.0, valueSmooth (5), 0.379529595f, { full::scene[3] } },
        { "Body pointer 0.2 -> 0.8", [] (TimerHarness& h) { h.setParameter ("weight", 0.8f); h.settle (20); Access::dials (h.e())[2].proportionSmooth = 0.2f; },
          50.0, proportionSmooth (2), 0.656209409f, { full::dial[2] } },
        { "Input pointer 0.5 -> 0.75 (+12 dB)", [] (TimerHarness& h) { h.setParameter ("in", 12.0f); h.settle (20); Access::dials (h.e())[0].proportionSmooth = 0.5f; },
          50.0, proportionSmooth (0), 0.690087259f, { full::dial[0] } },

        // The press glow at the fast rate, towards 1 while the dial is held.
        { "Sheen held", [] (TimerHarness& h) { Access::dials (h.e())[4].pressed = true; }, 50.0, pressGlow (4), 0.760348976f, { full::dial[4] } },
        { "Output let go at 0.76", [] (TimerHarness& h) { Access::dials (h.e())[1].pressGlow = 0.76f; }, 50.0, pressGlow (1), 0.182134747f, { full::dial[1] } },

        // The limiter switch fades at the slow rate; the faders' look follows it.
        { "limiter switched on", limiter (false, true), 50.0, onAmount, 0.486582875f, { full::limiterPanel } },
        { "limiter switched on: the faders' look", limiter (false, true), 50.0, limiterOn, 0.486582875f, { full::limiterPanel } },
        { "limiter switched off, 16 ms", limiter (true, false), 16.0, onAmount, 0.807886779f, { full::limiterPanel } },

        // The press flash at the fast rate, towards 1 while the switch is held down.
        { "switch held", button (juce::Button::buttonDown, 0.0f), 50.0, pressFlash, 0.760348976f, { full::limiterSwitch } },
        { "switch held at full flash", button (juce::Button::buttonDown, 1.0f), 50.0, pressFlash, 1.0f, {} },
        { "switch let go at full flash", button (juce::Button::buttonNormal, 1.0f), 50.0, pressFlash, 0.239651024f, { full::limiterSwitch } },
        { "pointer over the switch, not held", button (juce::Button::buttonOver, 1.0f), 50.0, pressFlash, 0.239651024f, { full::limiterSwitch } },
        { "switch held from half, 16 ms", button (juce::Button::buttonDown, 0.5f), 16.0, pressFlash, 0.68345505f, { full::limiterSwitch } },

        // The faders' caps glide at the fast rate.
        { "threshold -2 -> -12", [] (TimerHarness& h) { h.setParameter ("limiter_threshold", -12.0f); }, 50.0, threshold, -9.60348988f, { full::thresholdFader } },
        { "release 100 -> 500", [] (TimerHarness& h) { h.setParameter ("limiter_release", 500.0f); }, 50.0, release, 404.139587f, { full::releaseFader } },
        { "release 100 -> 500, 16 ms", [] (TimerHarness& h) { h.setParameter ("limiter_release", 500.0f); }, 16.0, release, 246.764038f, { full::releaseFader } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        orvix::test::TimerHarness h;
        h.holdBlinks();
        h.settle (20);
        c.arrange (h);

        const auto areas = h.tickAfter (c.elapsedMs);
        EXPECT_NEAR (c.value (h.e()), c.expected, 2e-6f * std::max (1.0f, std::abs (c.expected)));
        EXPECT_EQ (areas, c.repainted);
    }
}

// ----------------------------------------------------------------------------------------------
// What a tick repaints

TEST (Repaints, IdleWindowRepaintsOnlyTheContinuousScenes)
{
    orvix::test::TimerHarness h;

    // A window that opens with every section at its default amount of 0 is at rest at once.
    EXPECT_EQ (h.tickAfter (16.0), Areas {});

    // Audio plays for a while, then stops: everything driven by it comes to rest.
    h.setParameter ("air", 0.5f);
    h.setParameter ("ignite", 0.5f);
    h.setParameter ("heat", 0.5f);
    h.setParameter ("weight", 0.5f);
    h.setParameter ("punch", 0.5f);
    for (int i = 0; i < 10; ++i)
    {
        h.publish ({ 0.2f + 0.02f * (float) i, 0.05f, 128.0f, 0.1f * (float) i, 0.08f, 0.06f });
        h.feed().clipped = true;
        h.gainReduction() = 0.3f;
        h.tickAfter (16.0);
    }
    h.gainReduction() = 0.0f;
    h.holdBlinks();
    h.settle();

    // Sheen and Density turn as long as their section is on with an amount above 0.001.
    EXPECT_EQ (h.tickAfter (16.0), (Areas { full::scene[2], full::scene[4] }));

    h.setParameter ("sheen_enabled", 0.0f);
    h.settle();
    EXPECT_EQ (h.tickAfter (16.0), (Areas { full::scene[4] }));

    h.setParameter ("ignite", 0.0f);
    h.settle();
    EXPECT_EQ (h.tickAfter (16.0), Areas {});
    EXPECT_EQ (h.tickAfter (16.0), Areas {});
}

TEST (Repaints, EachControlRepaintsItsOwnRegion)
{
    struct Case
    {
        const char* what;
        std::function<void (TimerHarness&)> change;
        Areas expected;
    };

    const Case cases[] {
        { "limiter on", [] (TimerHarness& h) { h.setParameter ("limiter_enabled", 1.0f); },
          { full::limiterPanel, full::limiterSwitch } },
        { "threshold", [] (TimerHarness& h) { h.setParameter ("limiter_threshold", -12.0f); }, { full::thresholdFader } },
        { "release", [] (TimerHarness& h) { h.setParameter ("limiter_release", 500.0f); }, { full::releaseFader } },
        { "input gain", [] (TimerHarness& h) { h.setParameter ("in", 6.0f); }, { full::dial[0] } },
        { "output held", [] (TimerHarness& h) { Access::dials (h.e())[1].pressed = true; }, { full::dial[1] } },
        { "body amount", [] (TimerHarness& h) { h.setParameter ("weight", 0.7f); }, { full::scene[0], full::dial[2] } },
        { "body off", [] (TimerHarness& h) { h.setParameter ("body_enabled", 0.0f); }, { full::panel[0] } },
        { "tape held", [] (TimerHarness& h) { Access::dials (h.e())[3].pressed = true; }, { full::dial[3] } },
        { "density off", [] (TimerHarness& h) { h.setParameter ("density_enabled", 0.0f); }, { full::panel[4] } },
        { "body on, new amount", [] (TimerHarness& h) { h.setParameter ("body_enabled", 1.0f); h.setParameter ("weight", 0.2f); },
          { full::panel[0], full::dial[2] } }, // the panel holds the scene
    };

    orvix::test::TimerHarness h;
    h.holdBlinks();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        h.settle (20);
        ASSERT_EQ (h.tickAfter (16.0), Areas {});
        c.change (h);
        EXPECT_EQ (h.tickAfter (16.0), c.expected);
    }

    // The faders' look follows the switch.
    auto& limiterSwitch = Access::limiterSwitch (h.e());
    EXPECT_EQ (Access::metalLook (h.e()).limiterOn, limiterSwitch.onAmount);
    EXPECT_EQ (limiterSwitch.onAmount, 1.0f);
}

TEST (SingleSection, BodyWindowMovesOnlyItsOwnValues)
{
    orvix::test::TimerHarness h (0);
    h.setParameter ("weight", 0.6f);
    h.gainReduction() = 0.4f;
    h.feed().clipped = true;

    for (std::size_t k = 0; k < 256; ++k)
        h.feed().wave[k] = 0.5f;
    h.feed().writeIndex = 256;

    Areas repainted;
    for (int i = 0; i < 20; ++i)
    {
        h.publish ({ 0.3f, 0.05f, 120.0f, -1.0f, 0.2f, 0.1f });
        const auto areas = h.tickAfter (16.0);
        repainted.insert (areas.begin(), areas.end());
    }

    auto& e = h.e();
    const auto& body = Access::dials (e)[2];
    EXPECT_GT (Access::bodyGlow (e), 0.0f);
    EXPECT_GT (Access::levelSmooth (e), 0.0f);
    EXPECT_GT (body.valueSmooth, 0.0f);
    EXPECT_GT (body.proportionSmooth, 0.0f);
    EXPECT_EQ (repainted, (Areas { bodyAlone::scene, bodyAlone::dial }));

    EXPECT_EQ (Access::sunPhase (e), 0.0f);
    EXPECT_EQ (Access::densityPhase (e), 0.0f);
    EXPECT_EQ (Access::tapeAngle (e), 0.0f);
    EXPECT_EQ (Access::tapeSpeed (e), 0.0f);
    EXPECT_EQ (Access::cardClock (e), 0.0f);
    EXPECT_EQ (Access::cardStartMs (e), 0.0);
    EXPECT_EQ (Access::nextBlinkMs (e), 0.0);
    EXPECT_EQ (Access::blinkAmount (e), 0.0f);
    EXPECT_EQ (Access::clipAmount (e), 0.0f);
    EXPECT_EQ (Access::brandGlow (e), 0.0f);
    EXPECT_EQ (Access::midSmooth (e), 0.0f);
    EXPECT_EQ (Access::meterValue (e), 0.0f);
    EXPECT_TRUE (h.feed().clipped.load());
    EXPECT_EQ (Access::waveHistory (e)[255], 0.0f);

    for (std::size_t d : { 0u, 1u, 3u, 4u, 5u, 6u })
    {
        EXPECT_EQ (Access::dials (e)[d].enableAmount, 1.0f) << d;
        EXPECT_EQ (Access::dials (e)[d].valueSmooth, 0.0f) << d;
    }
}

// ----------------------------------------------------------------------------------------------
// The gain-reduction meter

TEST (Meter, OneStepAtSixtyHertz)
{
    struct Case { float shown, reduction, expected; bool repaints; };
    const Case cases[] {
        { 0.0f, 0.5f, 0.292025566f, true },    // rising, time constant 19 ms
        { 0.5f, 0.0f, 0.426613271f, true },    // falling, time constant 105 ms
        { 0.0f, 0.006f, 0.00350430678f, true },// a step just above 0.003 is the exponential one
        { 0.0f, 0.005f, 0.003f, true },        // a smaller one moves by 0.003 ...
        { 0.015f, 0.0f, 0.012f, true },
        { 0.0025f, 0.0f, 0.0f, true },         // ... or lands on the target
        { 0.3f, 0.3f, 0.3f, false },
        { nan, 0.2f, 0.2f, true },             // a shown value gone astray restarts at the target
        { 0.2f, nan, 0.170645311f, true },     // an unreadable reduction counts as 0
        { 0.2f, inf, 0.170645311f, true },
        { 0.2f, -0.5f, 0.170645311f, true },
        { 0.2f, 7.0f, 0.667240906f, true },    // at most 1
    };

    orvix::test::TimerHarness h;
    h.holdBlinks();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.shown << " towards " << c.reduction);
        Access::meterValue (h.e()) = c.shown;
        h.gainReduction() = c.reduction;
        const auto areas = h.tickAfter (1000.0 / 60.0);
        EXPECT_NEAR (Access::meterValue (h.e()), c.expected, 1e-6f);
        EXPECT_EQ (areas.count (full::meter) == 1, c.repaints);
    }
}

TEST (Meter, SettlesExactlyOnItsTarget)
{
    orvix::test::TimerHarness h;
    h.holdBlinks();
    auto& shown = Access::meterValue (h.e());

    const auto ticksToSettle = [&] (float reduction)
    {
        h.gainReduction() = reduction;
        for (int tick = 1; tick <= 100; ++tick)
        {
            const float before = shown;
            const bool repainted = h.tickAfter (1000.0 / 60.0).count (full::meter) == 1;
            EXPECT_EQ (repainted, shown != before);
            if (shown == reduction)
                return tick;
        }
        return -1;
    };

    const int rise = ticksToSettle (0.5f);
    EXPECT_GT (rise, 3);
    EXPECT_LT (rise, 20);

    // Once the limiter lets go the meter goes all the way out, not stopping 0.02 short.
    const int fall = ticksToSettle (0.0f);
    EXPECT_GT (fall, 20);
    EXPECT_LT (fall, 40);
    EXPECT_EQ (shown, 0.0f);
    EXPECT_FALSE (h.tickAfter (1000.0 / 60.0).count (full::meter));

    const int steady = ticksToSettle (0.2f);
    EXPECT_GT (steady, 0);
    EXPECT_FALSE (h.tickAfter (1000.0 / 60.0).count (full::meter));
    EXPECT_EQ (shown, 0.2f);
}

// ----------------------------------------------------------------------------------------------
// A feed that holds garbage

void expectEverythingFinite (OrvixEditor& e)
{
    const float values[] {
        Access::levelSmooth (e), Access::transient (e), Access::pulsePhase (e), Access::beatGlow (e),
        Access::tapeSpeed (e), Access::sunPhase (e), Access::highSmooth (e), Access::beatDecay (e),
        Access::densityPhase (e), Access::clipAmount (e), Access::bodyGlow (e), Access::midSmooth (e),
        Access::brandGlow (e), Access::spotAngle (e), Access::cardClock (e), Access::sunAngle (e),
        Access::tapeAngle (e), Access::meterValue (e), Access::blinkAmount (e),
        Access::limiterSwitch (e).onAmount, Access::limiterSwitch (e).pressFlash, Access::metalLook (e).limiterOn,
        Access::thresholdFader (e).displayValue, Access::releaseFader (e).displayValue,
    };

    for (std::size_t i = 0; i < std::size (values); ++i)
        EXPECT_TRUE (std::isfinite (values[i])) << "value " << i;

    for (const auto& dial : Access::dials (e))
        for (auto v : { dial.enableAmount, dial.pressGlow, dial.valueSmooth, dial.proportionSmooth })
            EXPECT_TRUE (std::isfinite (v));

    for (auto v : Access::waveHistory (e))
        EXPECT_TRUE (std::isfinite (v));

    EXPECT_GE (Access::sunPhase (e), 0.0f);
    EXPECT_LT (Access::sunPhase (e), 32.0f);
    EXPECT_GE (Access::pulsePhase (e), 0.0f);
    EXPECT_LT (Access::pulsePhase (e), 1.0f);
    EXPECT_GE (Access::meterValue (e), 0.0f);
    EXPECT_LE (Access::meterValue (e), 1.0f);
}

TEST (Robustness, NonFiniteFeedCountsAsSilence)
{
    for (const float poison : { nan, inf, -inf })
    {
        SCOPED_TRACE (poison);
        orvix::test::TimerHarness h;
        auto& e = h.e();

        for (const char* id : { "air", "ignite", "heat", "weight", "punch" })
            h.setParameter (id, 0.5f);

        for (auto& point : h.feed().wave)
            point = poison;
        h.feed().writeIndex = 300;

        for (int i = 0; i < 10; ++i)
        {
            h.publish ({ poison, poison, poison, poison, poison, poison });
            h.gainReduction() = poison;
            h.tickAfter (16.0);
        }

        expectEverythingFinite (e);
        EXPECT_EQ (Access::levelSmooth (e), 0.0f);
        EXPECT_EQ (Access::highSmooth (e), 0.0f);
        EXPECT_EQ (Access::midSmooth (e), 0.0f);
        EXPECT_EQ (Access::bodyGlow (e), 0.0f);
        EXPECT_EQ (Access::brandGlow (e), 0.0f);
        EXPECT_EQ (Access::meterValue (e), 0.0f);
        EXPECT_NEAR (Access::pulsePhase (e), 10 * 0.016f * 0.9f, 1e-5f); // no tempo, no host phase
        for (auto v : Access::waveHistory (e))
            ASSERT_EQ (v, 0.0f);

        // Clean data again, with points beyond the processor's own limits of -2..2, then silence:
        // everything settles and only Sheen and Density keep turning.
        h.feed().wave[0] = 5.0f;
        h.feed().wave[1] = -7.0f;
        h.feed().wave[2] = 0.5f;
        h.feed().writeIndex = 3;
        h.publish ({ 0.1f, 0.01f, 100.0f, 0.5f, 0.02f, 0.03f });
        h.gainReduction() = 0.0f;
        h.tickAfter (16.0);
        EXPECT_EQ (Access::waveHistory (e)[253], 2.0f);
        EXPECT_EQ (Access::waveHistory (e)[254], -2.0f);
        EXPECT_EQ (Access::waveHistory (e)[255], 0.5f);

        h.holdBlinks();
        h.settle();
        EXPECT_EQ (h.tickAfter (16.0), (Areas { full::scene[2], full::scene[4] }));
    }
}

TEST (Robustness, StateGoneAstrayStartsAgain)
{
    for (const float poison : { nan, inf, -inf })
    {
        SCOPED_TRACE (poison);
        orvix::test::TimerHarness h;
        auto& e = h.e();

        for (const char* id : { "air", "ignite", "heat", "weight", "punch" })
            h.setParameter (id, 0.5f);
        h.holdBlinks();
        h.settle();

        for (auto* v : { &Access::levelSmooth (e), &Access::transient (e), &Access::pulsePhase (e), &Access::beatGlow (e),
                         &Access::tapeSpeed (e), &Access::sunPhase (e), &Access::highSmooth (e), &Access::beatDecay (e),
                         &Access::densityPhase (e), &Access::clipAmount (e), &Access::bodyGlow (e), &Access::midSmooth (e),
                         &Access::brandGlow (e), &Access::spotAngle (e), &Access::cardClock (e), &Access::sunAngle (e),
                         &Access::tapeAngle (e), &Access::meterValue (e), &Access::blinkAmount (e),
                         &Access::limiterSwitch (e).onAmount, &Access::limiterSwitch (e).pressFlash,
                         &Access::thresholdFader (e).displayValue, &Access::releaseFader (e).displayValue })
            *v = poison;

        // Input and Output animate only their glow and pointer.
        for (auto& dial : Access::dials (e))
            dial.pressGlow = dial.proportionSmooth = poison;
        for (std::size_t d = 2; d < 7; ++d)
            Access::dials (e)[d].enableAmount = Access::dials (e)[d].valueSmooth = poison;

        h.publish ({ 0.2f, 0.01f, 0.0f, -1.0f, 0.05f, 0.02f });
        h.tickAfter (16.0);
        expectEverythingFinite (e);

        // Values with a target are back on it at once.
        EXPECT_EQ (Access::meterValue (e), 0.0f);
        EXPECT_EQ (Access::limiterSwitch (e).onAmount, 0.0f);
        EXPECT_EQ (Access::dials (e)[4].valueSmooth, 0.5f);
        EXPECT_EQ (Access::dials (e)[4].enableAmount, 1.0f);
        EXPECT_EQ (Access::releaseFader (e).displayValue, 100.0f);

        h.settle();
        EXPECT_EQ (h.tickAfter (16.0), (Areas { full::scene[2], full::scene[4] }));
    }
}

TEST (Robustness, SunFrameStaysWithinItsThirtyTwoPositions)
{
    orvix::test::TimerHarness h;
    h.setParameter ("air", 1.0f);
    h.holdBlinks();
    h.settle();

    // At full amount and no highs the sun moves 4.5 frames a second: 0.225 per 50 ms tick.
    Access::sunPhase (h.e()) = 31.9f;
    h.tickAfter (50.0);
    EXPECT_NEAR (Access::sunPhase (h.e()), 0.125f, 1e-5f);

    for (int i = 0; i < 400; ++i)
    {
        h.tickAfter (50.0);
        ASSERT_GE (Access::sunPhase (h.e()), 0.0f);
        ASSERT_LT (Access::sunPhase (h.e()), 32.0f);
    }
}
} // namespace
