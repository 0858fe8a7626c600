/*
 * Tests how the processor publishes its motion feed: a ring of waveform points, a level, three
 * band levels, a clip latch, tempo and beat phase, and counters. Most tests call publishMotion
 * directly on a prepared processor and read the fields back through the test access. Others go
 * through processBlock to check that the chain fills the feed piece by piece, and only while the
 * visible flag is set. Helpers build buffers, snapshot every written field, and pre-mark fields so
 * a test can tell which ones a fill wrote. Preparation sets the point step from the rate, so each
 * test prepares before filling.
 */
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using Access = GravelockTestAccess;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A prepared processor whose motion feed the test fills.
struct Feed
{
    // Prepares in the constructor so the step and the filters exist before any fill. A
    // sectionIndex of -1 builds the full product; 0 and up build a single-section form.
    explicit Feed (double rate = 44100.0, int block = 512, int sectionIndex = -1) : processor (sectionIndex)
    {
        processor.prepareToPlay (rate, block);
    }

    OrvixMotion& motion() { return Access::motion (processor); }
    // The ring holds 256 points, so point k sits at k mod 256. Callers pass the running point
    // count, which may have wrapped past 2^32; because 2^32 is a multiple of 256, the slots stay
    // continuous across the wrap.
    float point (std::uint32_t k) { return motion().wave[k % 256].load(); }

    Gravelock processor;
};

// Builds a two-channel buffer as long as left; right must hold at least that many samples.
juce::AudioBuffer<float> stereo (const std::vector<float>& left, const std::vector<float>& right)
{
    juce::AudioBuffer<float> buffer (2, (int) left.size());
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, left[(size_t) i]);
        buffer.setSample (1, i, right[(size_t) i]);
    }
    return buffer;
}

// Builds a buffer of the given shape with each sample taken from value (channel, index). Zero
// channels or zero samples give an empty buffer.
juce::AudioBuffer<float> filled (int channels, int samples, const std::function<float (int channel, int index)>& value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, value (c, i));
    return buffer;
}

// Every field the audio thread writes, for comparisons before and after a call.
struct Snapshot
{
    float level, highBand, bpm, beatPhase, lowBand, midBand;
    bool clipped;
    std::uint32_t sequence, writeIndex;
    std::array<float, 256> wave;

    // The defaulted equality compares every field and all 256 wave entries, so one differing point
    // fails the comparison.
    bool operator== (const Snapshot&) const = default;
};

Snapshot snapshot (const OrvixMotion& m)
{
    // Reads each field of m once into a plain copy, so the snapshot no longer follows the
    // processor.
    Snapshot s { m.level, m.highBand, m.bpm, m.beatPhase, m.lowBand, m.midBand, m.clipped, m.sequence, m.writeIndex, {} };
    for (size_t k = 0; k < s.wave.size(); ++k)
        s.wave[k] = m.wave[k];
    return s;
}

// Values no fill produces, to see which fields a fill writes.
void markFields (OrvixMotion& m, std::uint32_t writeIndexMark)
{
    // Six float fields get -5. A field still at -5 after a fill was left alone by it, as the level
    // is when a piece holds no point.
    for (auto* field : { &m.level, &m.highBand, &m.lowBand, &m.midBand, &m.bpm, &m.beatPhase })
        field->store (-5.0f);
    // writeIndex takes a caller-chosen mark: 999999 where the test expects the fill to overwrite
    // it with the point count, and 0 where only tempo and beat phase matter.
    m.writeIndex = writeIndexMark;
}

} // namespace

TEST (MotionFeed, PointIsTheLouderSampleOfTheFrame)
{
    // Each case is one stereo frame and the point expected from it: the sample with the larger
    // magnitude, limited to ±2. The NaN and infinity rows pin which finite value a non-finite
    // frame yields.
    struct Case { float first, second, point; };
    const Case cases[] {
        { 0.5f, -0.7f, -0.7f },
        { 0.5f, -0.5f, 0.5f }, // a tie goes to the first channel
        { 3.0f, 0.0f, 2.0f },
        { -3.0f, 0.5f, -2.0f },
        { notANumber, 0.1f, 0.1f },
        { 0.1f, notANumber, 0.0f },
        { infinity, 0.0f, 0.0f },
        { 0.0f, -infinity, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "frame (" << c.first << ", " << c.second << ")");
        // At 8000 Hz the step is 1, so the single frame becomes point 0 and writeIndex moves to 1.
        Feed feed (8000.0); // one point per sample
        ASSERT_EQ (Access::waveStep (feed.processor), 1);

        feed.processor.publishMotion (stereo ({ c.first }, { c.second }));

        EXPECT_EQ (feed.motion().writeIndex, 1u);
        EXPECT_EQ (feed.point (0), c.point);
        // With one point, the RMS and the peak are both |point|, so the 0.7/0.3 mix reduces to
        // |point|. For the frame (0.5, -0.7) that gives 0.7.
        EXPECT_FLOAT_EQ (feed.motion().level, std::abs (c.point));
    }
}

TEST (MotionFeed, MonoTakesPointsAndBandsFromChannelZeroAlone)
{
    const auto signal = [] (int, int i)
    {
        const auto t = i / 44100.0f;
        return 0.3f * std::sin (juce::MathConstants<float>::twoPi * 100.0f * t)
             + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 1700.0f * t)
             + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 9000.0f * t);
    };

    Feed mono (44100.0, 512);
    // The processor is released before the layout change and prepared after it, so preparation
    // sees the mono layout.
    mono.processor.releaseResources();
    ASSERT_TRUE (mono.processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    mono.processor.prepareToPlay (44100.0, 512);

    // Two equal channels give the points and the band levels that the one channel gives alone.
    Feed twin (44100.0, 512);
    juce::MidiBuffer midi;
    for (auto* feed : { &mono, &twin })
    {
        // processBlock fills the feed only while visible is set, as the chain test shows.
        feed->motion().visible = true;
        // Mono gets one channel and twin gets two; every channel carries the same mixture of 100,
        // 1700 and 9000 Hz.
        auto block = filled (feed->processor.getTotalNumOutputChannels(), 512, signal);
        feed->processor.processBlock (block, midi);
    }

    // 512 samples at a step of 4 give 128 points.
    ASSERT_EQ (mono.motion().writeIndex, 128u);
    ASSERT_EQ (twin.motion().writeIndex, 128u);
    for (std::uint32_t k = 0; k < 128; ++k)
        ASSERT_EQ (mono.point (k), signal (0, (int) k * 4)) << "point " << k;

    EXPECT_EQ (mono.motion().level, twin.motion().level);
    for (auto band : { &OrvixMotion::lowBand, &OrvixMotion::midBand, &OrvixMotion::highBand })
    {
        const float alone = (mono.motion().*band).load();
        EXPECT_GT (alone, 0.01f);
        // Each channel counts for half in the bands, so two equal channels should match one alone.
        // The bands are compared to a relative 1e-5, while the level must match exactly.
        EXPECT_NEAR (alone, (twin.motion().*band).load(), 1e-5f * alone);
    }
}

TEST (MotionFeed, PointsFollowTheStepAcrossShortPieces)
{
    Feed feed (44100.0, 3);
    // The block size of 3 is smaller than the step of 4, so a piece holds at most one point.
    ASSERT_EQ (Access::waveStep (feed.processor), 4);
    auto& motion = feed.motion();

    // Sample g of the stream is (g + 1) / 100 on the louder channel.
    const auto value = [] (int g) { return (float) (g + 1) / 100.0f; };
    // Piece p covers stream samples 3p to 3p+2, and points fall on multiples of 4. Piece 0 has
    // sample 0 at index 0, piece 1 has sample 4 at index 1, piece 2 has sample 8 at index 2, and
    // piece 3 (samples 9 to 11) has none. The pattern then repeats every four pieces.
    const int pointIndexInPiece[] { 0, 1, 2, -1 };
    std::uint32_t points = 0;

    for (int piece = 0; piece < 12; ++piece)
    {
        SCOPED_TRACE (testing::Message() << "piece " << piece);
        // Channel 0 carries the value and channel 1 minus half of it, so channel 0 is always the
        // louder and the point equals the value.
        const auto block = filled (2, 3, [&] (int c, int i) { return (c == 0 ? 1.0f : -0.5f) * value (piece * 3 + i); });
        markFields (motion, 999999);
        feed.processor.publishMotion (block);

        const int index = pointIndexInPiece[piece % 4];
        if (index >= 0)
        {
            EXPECT_EQ (feed.point (points), value (piece * 3 + index));
            EXPECT_FLOAT_EQ (motion.level, value (piece * 3 + index));
            ++points;
        }
        else
        {
            EXPECT_EQ (motion.level, -5.0f); // no point: the previous level stays
        }

        // writeIndex follows the point count even through pieces without a point, while sequence
        // counts every fill.
        EXPECT_EQ (motion.writeIndex, points);
        EXPECT_EQ (motion.sequence, (std::uint32_t) piece + 1);
        // The bands were marked -5, so a non-negative reading shows that each fill rewrote them,
        // even when the piece held no point.
        for (auto* band : { &motion.lowBand, &motion.midBand, &motion.highBand })
            EXPECT_GE (band->load(), 0.0f);
        // No play head is set, so the tempo reads 0 and the beat phase -1.
        EXPECT_EQ (motion.bpm, 0.0f);
        EXPECT_EQ (motion.beatPhase, -1.0f);
    }
}

TEST (MotionFeed, LevelMixesRmsAndPeakOfThePointsOnly)
{
    Feed feed (44100.0);

    // Points fall on samples 0, 4 and 8; the loud samples between them are not points.
    const std::vector<float> left { 0.2f, 0.9f, 0.9f, 0.9f, -0.6f, 0.9f, 0.9f, 0.9f, 0.1f };
    feed.processor.publishMotion (stereo (left, std::vector<float> (left.size(), 0.0f)));

    // The points are 0.2, -0.6 and 0.1. Their RMS is sqrt(0.41/3) ≈ 0.3697 and their peak 0.6,
    // giving 0.7*0.3697 + 0.3*0.6 ≈ 0.4388. Counting the 0.9 samples would raise both.
    const double rms = std::sqrt ((0.04 + 0.36 + 0.01) / 3.0);
    EXPECT_NEAR (feed.motion().level, 0.7 * rms + 0.3 * 0.6, 1e-6);
}

TEST (MotionFeed, PieceWithoutSamplesOrChannelsChangesNothing)
{
    Feed feed;
    // The first fill leaves non-default state, so an unchanged snapshot afterwards means the empty
    // pieces wrote nothing.
    feed.processor.publishMotion (filled (2, 7, [] (int c, int i) { return 0.1f * (float) (i + c); }));

    const auto before = snapshot (feed.motion());
    // The private point counter and step phase must also stay put, or the next real fill would
    // place its points differently.
    const auto counter = Access::waveCounter (feed.processor);
    const auto phase = Access::wavePhase (feed.processor);

    for (const auto& [channels, samples] : { std::pair { 2, 0 }, std::pair { 0, 16 } })
    {
        SCOPED_TRACE (testing::Message() << channels << " channels, " << samples << " samples");
        feed.processor.publishMotion (juce::AudioBuffer<float> (channels, samples));

        EXPECT_TRUE (snapshot (feed.motion()) == before);
        EXPECT_EQ (Access::waveCounter (feed.processor), counter);
        EXPECT_EQ (Access::wavePhase (feed.processor), phase);
    }
}

TEST (MotionFeed, ChainFillsEachPieceFromTheUnprocessedInputOnlyWhileVisible)
{
    Feed feed (44100.0, 256);
    juce::MidiBuffer midi;
    const auto hostBlock = [] { return filled (2, 1000, [] (int, int) { return 0.5f; }); };

    auto hidden = hostBlock();
    feed.processor.processBlock (hidden, midi);
    // While not visible, processBlock fills nothing, so neither the sequence nor the counter
    // moves.
    EXPECT_EQ (feed.motion().sequence, 0u);
    EXPECT_EQ (Access::waveCounter (feed.processor), 0u);

    // Pieces of 256, 256, 256 and 232 samples: four fills, a point every fourth sample.
    feed.motion().visible = true;
    auto shown = hostBlock();
    feed.processor.processBlock (shown, midi);
    EXPECT_EQ (feed.motion().sequence, 4u);
    // 1000 samples at a step of 4 give points on samples 0, 4, ..., 996: 250 of them, with the
    // phase carried across the piece boundaries.
    EXPECT_EQ (feed.motion().writeIndex, 250u);
    for (std::uint32_t k = 0; k < 250; ++k)
        ASSERT_EQ (feed.point (k), 0.5f) << "point " << k;
    // Every point is 0.5, so the RMS and the peak are both 0.5, and so is the level.
    EXPECT_FLOAT_EQ (feed.motion().level, 0.5f);

    feed.motion().visible = false;
    auto hiddenAgain = hostBlock();
    feed.processor.processBlock (hiddenAgain, midi);
    EXPECT_EQ (feed.motion().sequence, 4u);
    // The counter keeps its 250 while hidden again, so a later visible run continues the count.
    EXPECT_EQ (Access::waveCounter (feed.processor), 250u);
}

TEST (MotionFeed, ClipLatchComparesTheRawInputPeakTimesTheInputGain)
{
    // Each case sets the input gain in dB, places one peak, and states whether the latch sets once
    // |peak| times the gain reaches 1. For example, 0.5012 at +6 dB is 0.5012 * 1.9953 ≈ 1.00002,
    // which clips, while 0.5 gives 0.9976, which does not.
    struct Case { const char* what; int sectionIndex; float inputDb, peak; bool clips; };
    const Case cases[] {
        { "full scale at 0 dB", -1, 0.0f, 1.0f, true },
        { "negative full scale at 0 dB", -1, 0.0f, -1.0f, true },
        { "just below full scale at 0 dB", -1, 0.0f, 0.999f, false },
        { "0.5012 at +6 dB", -1, 6.0f, 0.5012f, true },
        { "0.5 at +6 dB", -1, 6.0f, 0.5f, false },
        { "single-section form", 0, 0.0f, 1.5f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Feed feed (44100.0, 512, c.sectionIndex);
        if (c.sectionIndex < 0)
            Access::rawParams (feed.processor)[0]->store (c.inputDb);

        // The peak sits on the second channel between two waveform points.
        feed.processor.publishMotion (filled (2, 8, [&] (int ch, int i) { return ch == 1 && i == 5 ? c.peak : 0.1f; }));
        EXPECT_EQ (feed.motion().clipped, c.clips);

        // Only the editor takes the latch back.
        feed.processor.publishMotion (filled (2, 8, [] (int, int) { return 0.0f; }));
        // The silent fill must not clear the latch. exchange both reads the latch and resets it,
        // as a reader would.
        EXPECT_EQ (feed.motion().clipped.exchange (false), c.clips);
    }
}

TEST (MotionFeed, TempoAndBeatPhaseFromThePlayHead)
{
    using Position = juce::AudioPlayHead::PositionInfo;
    // Builds a position with an optional tempo and quarter-note position; an empty Optional leaves
    // that field unset.
    const auto position = [] (bool playing, juce::Optional<double> bpm, juce::Optional<double> ppq)
    {
        Position p;
        p.setIsPlaying (playing);
        p.setBpm (bpm);
        p.setPpqPosition (ppq);
        return juce::Optional<Position> (p);
    };
    const juce::Optional<double> none;

    struct Case { const char* what; bool hasPlayHead; juce::Optional<Position> position; float bpm, beatPhase; };
    // Beat phase is the fraction of the position in [0, 1), taken downward for negative positions:
    // 7.25 gives 0.25 and -0.25 gives 0.75. It is -1 when stopped or when the position is missing
    // or not finite. The tempo falls to 0 when missing, 0 or NaN, and is kept while stopped.
    const Case cases[] {
        { "playing at 7.25", true, position (true, 120.0, 7.25), 120.0f, 0.25f },
        { "pre-roll at -0.25", true, position (true, 120.0, -0.25), 120.0f, 0.75f },
        { "stopped", true, position (false, 96.0, 7.25), 96.0f, -1.0f },
        { "playing without a position in quarter notes", true, position (true, 96.0, none), 96.0f, -1.0f },
        { "playing at an infinite position", true, position (true, 96.0, (double) infinity), 96.0f, -1.0f },
        { "without a tempo", true, position (true, none, 7.25), 0.0f, 0.25f },
        { "tempo 0", true, position (true, 0.0, 7.25), 0.0f, 0.25f },
        { "tempo NaN", true, position (true, (double) notANumber, 7.25), 0.0f, 0.25f },
        { "play head without a position", true, {}, 0.0f, -1.0f },
        { "no play head", false, {}, 0.0f, -1.0f },
    };

    orvix::test::FakePlayHead playHead;
    Feed feed;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        playHead.position = c.position;
        feed.processor.setPlayHead (c.hasPlayHead ? &playHead : nullptr);
        // Marking the fields before each case shows the fill wrote bpm and beatPhase afresh rather
        // than keeping the last case's values.
        markFields (feed.motion(), 0);

        feed.processor.publishMotion (filled (2, 16, [] (int, int) { return 0.0f; }));

        EXPECT_EQ (feed.motion().bpm, c.bpm);
        EXPECT_EQ (feed.motion().beatPhase, c.beatPhase);
    }
    // Clears the processor's pointer to the local play head before both go out of scope.
    feed.processor.setPlayHead (nullptr);
}

TEST (MotionFeed, BandsSeparateLowMiddleAndHigh)
{
    enum Band { low, mid, high };
    struct Case { float frequency; Band loudest; int silentChannel; };
    // The frequencies sit in the low, middle and high bands. A silentChannel of -1 drives both
    // channels; otherwise that channel stays silent.
    const Case cases[] {
        { 100.0f, low, -1 }, { 1700.0f, mid, -1 }, { 8000.0f, high, -1 },
        // Both channels count, each for half: a sine on one channel alone shows at 1/sqrt(2).
        { 100.0f, low, 0 }, { 8000.0f, high, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, silent channel " << c.silentChannel);
        // At 44100 Hz, 4410 samples are 100 ms: 10 periods of 100 Hz, 170 of 1700 Hz and 800 of
        // 8000 Hz.
        Feed feed (44100.0, 4410);

        // Pieces of 100 ms hold whole periods; the last one is read after the filters settled.
        for (int piece = 0; piece < 5; ++piece)
            feed.processor.publishMotion (filled (2, 4410, [&] (int channel, int i)
            {
                if (channel == c.silentChannel)
                    return 0.0f;
                // The phase runs on the stream index piece*4410 + i, so the sine continues across
                // pieces.
                return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * c.frequency * (piece * 4410 + i) / 44100.0);
            }));

        const float bands[] { feed.motion().lowBand, feed.motion().midBand, feed.motion().highBand };
        // Each band passes its own sine whole: the RMS of a sine of amplitude 0.5.
        const float sineRms = 0.5f / std::sqrt (2.0f);
        // The expected band is 0.5/sqrt(2) ≈ 0.354 with both channels driven, and 0.25 with one
        // channel silent.
        EXPECT_NEAR (bands[c.loudest], c.silentChannel < 0 ? sineRms : sineRms / std::sqrt (2.0f), 0.01f);
        for (int other = low; other <= high; ++other)
        {
            if (other == c.loudest)
                continue;
            // Leakage into each other band stays under a quarter of the loudest band.
            EXPECT_LT (bands[other], 0.25f * bands[c.loudest]) << "band " << other;
        }
        if (c.loudest != mid)
        {
            // high - loudest maps low to high and high to low; these far bands must stay under 1
            // %. The middle band has no opposite, so it is skipped.
            EXPECT_LT (bands[high - c.loudest], 0.01f * bands[c.loudest]) << "the opposite band";
        }
    }
}

TEST (MotionFeed, HighBandCornerIsFourTenthsOfTheRateUpTo4000Hz)
{
    struct Case { double rate; float corner; };
    // The corner is 0.4 times the rate, capped at 4000 Hz: 8000 gives 3200, 9000 gives 3600, 10000
    // just reaches 4000, and 44100 and 96000 are capped.
    const Case cases[] { { 44100.0, 4000.0f }, { 8000.0, 3200.0f }, { 10000.0, 4000.0f }, { 9000.0, 3600.0f }, { 96000.0, 4000.0f } };

    const auto coefficients = [] (const juce::dsp::IIR::Coefficients<float>& c)
    {
        // Copies the coefficients into a vector so two designs compare element by element with
        // exact equality.
        return std::vector<float> (c.coefficients.begin(), c.coefficients.end());
    };

    // One processor prepared again at each rate: every preparation redesigns the filters.
    Gravelock processor (-1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz");
        processor.prepareToPlay (c.rate, 512);

        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        // Two cascaded high-pass sections share the corner but have different qualities; the
        // processor's sections must match these exactly.
        const auto first = Coefficients::makeHighPass (c.rate, c.corner, 0.5411961f);
        const auto second = Coefficients::makeHighPass (c.rate, c.corner, 1.306563f);
        // Each row holds one channel's analysis filters, and entries 0 and 1 are its high-pass
        // sections.
        for (auto& row : Access::motionFilters (processor))
        {
            EXPECT_EQ (coefficients (*row[0].coefficients), coefficients (*first));
            EXPECT_EQ (coefficients (*row[1].coefficients), coefficients (*second));
        }
    }
}

TEST (MotionFeed, CountersWrapAndKeepCountingAcrossPreparations)
{
    Feed feed (44100.0, 512);
    auto& motion = feed.motion();
    const auto silence = [] (int samples) { return filled (2, samples, [] (int, int) { return 0.0f; }); };

    // Starting the sequence at 2^32 - 1 makes the first fill wrap it to 0.
    motion.sequence = 4294967295u;
    feed.processor.publishMotion (silence (3));
    EXPECT_EQ (motion.sequence, 0u);

    // Ten pieces of 3 samples: points on samples 0, 4, ..., 28 of the stream.
    for (int piece = 1; piece < 10; ++piece)
        feed.processor.publishMotion (silence (3));
    // Thirty samples at a step of 4 give 8 points.
    EXPECT_EQ (motion.writeIndex, 8u);

    // Preparing again restarts the step at the new rate's spacing, not the count.
    feed.processor.prepareToPlay (48000.0, 512);
    // At 48000 Hz the step is 5 and the phase starts over. Points fall on samples 0 and 5, with
    // values 0.01 and 0.06, and the count goes on from 8 to 10.
    feed.processor.publishMotion (filled (2, 6, [] (int, int i) { return 0.01f * (float) (i + 1); }));
    EXPECT_EQ (motion.writeIndex, 10u);
    EXPECT_EQ (feed.point (8), 0.01f);
    EXPECT_EQ (feed.point (9), 0.01f * 6.0f);

    // The ring keeps the newest 256 points, point k at k mod 256, also where the count wraps.
    feed.processor.prepareToPlay (8000.0, 512);
    // Setting the counter to 2^32 - 100 makes 300 points at a step of 1 wrap it, ending at 300 -
    // 100 = 200.
    Access::waveCounter (feed.processor) = 4294967295u - 99u;
    feed.processor.publishMotion (filled (2, 300, [] (int, int i) { return 0.001f * (float) i; }));
    EXPECT_EQ (motion.writeIndex, 200u);
    // Only the last 256 of the 300 points survive: samples 44 to 299. The index arithmetic wraps
    // in uint32 just as the counter does.
    for (int i = 44; i < 300; ++i)
        ASSERT_EQ (feed.point (4294967295u - 99u + (std::uint32_t) i), 0.001f * (float) i) << "sample " << i;
}
