/*
 * Drives the processor's block path against independently built equivalents. Neutral settings are
 * compared with a bare oversampler round trip, host blocks with pieces cut to the prepared size,
 * and the limiter with the halcyte engine driven by hand. Further tests cover how the parameter
 * smoothers ramp. Values set before prepareToPlay become the smoothers' starting points, while
 * values changed afterwards ramp in. Each oversampler keeps its filter history between calls, so a
 * single instance must see every block in order.
 */
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

using Access = GravelockTestAccess;
using namespace orvix::test;

namespace
{
// The framework snaps 0 dB to 1.9e-6 dB; the neutral chain is exact only at a true 0 dB.
void setGainsToExactlyZero (Gravelock& processor)
{
    // Stores into the raw atomics directly, bypassing the parameter's own value snapping.
    Access::tree (processor).getRawParameterValue ("in")->store (0.0f);
    Access::tree (processor).getRawParameterValue ("out")->store (0.0f);
}

juce::AudioBuffer<float> sliceOf (const juce::AudioBuffer<float>& source, int start, int n)
{
    juce::AudioBuffer<float> slice (source.getNumChannels(), n);
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
        slice.copyFrom (ch, 0, source, ch, start, n);
    return slice;
}

// The oversampler exactly as the processor configures it, with nothing between up and down.
struct BareOversampler : juce::dsp::Oversampling<float>
{
    BareOversampler (int channels, int maxBlock)
        : Oversampling ((size_t) channels, 2, filterHalfBandPolyphaseIIR, true, true)
    {
        // Freshly reset, so its filter history matches that of a newly prepared processor.
        initProcessing ((size_t) maxBlock);
        reset();
    }
};

void roundTrip (juce::dsp::Oversampling<float>& oversampler, juce::AudioBuffer<float>& buffer)
{
    // Up and down in place, with nothing in between; the oversampler's state carries over to the
    // next call.
    juce::dsp::AudioBlock<float> block (buffer);
    oversampler.processSamplesUp (block);
    oversampler.processSamplesDown (block);
}

juce::MidiBuffer midi;
} // namespace

TEST (Chain, UnpreparedLeavesAudioAndMeterAlone)
{
    Gravelock processor (-1);
    setParameter (processor, "weight", 1.0f);
    // Any write to the meter would overwrite this marker value.
    Access::gainReduction (processor) = 0.25f;

    auto buffer = makeSignal (2, 256, 44100.0, 0.5f);
    const auto original = buffer;
    processor.processBlock (buffer, midi);
    // Neither call may touch the audio before prepareToPlay.
    processor.processChain (buffer);

    expectIdentical (buffer, original);
    EXPECT_EQ (Access::gainReduction (processor).load(), 0.25f);
}

TEST (Chain, NeutralSettingsGiveTheOversamplerRoundTripAlone)
{
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Gravelock processor (-1);
        if (channels == 1)
            ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        setGainsToExactlyZero (processor);
        processor.prepareToPlay (44100.0, 512);

        // Created once per layout and reused across all four blocks, so its history advances in
        // step with the processor's.
        BareOversampler bare (channels, 512);
        for (int block = 0; block < 4; ++block)
        {
            auto buffer = makeSignal (channels, 512, 44100.0, 0.8f);
            auto expected = buffer;
            processor.processBlock (buffer, midi);
            roundTrip (bare, expected);
            expectIdentical (buffer, expected);
        }
    }
}

TEST (Chain, HostBlocksAreCutIntoPiecesOfTheLargestBlock)
{
    Gravelock whole (-1), pieces (-1);
    for (auto* p : { &whole, &pieces })
    {
        setParameter (*p, "heat", 0.8f);
        setParameter (*p, "punch", 0.6f);
        setParameter (*p, "limiter_enabled", 1.0f);
        p->prepareToPlay (44100.0, 256);
    }

    Access::motion (whole).visible = true;
    auto buffer = makeSignal (2, 1000, 44100.0, 0.9f);
    auto expected = buffer;

    whole.processBlock (buffer, midi);
    // 1000 samples with a maximum block of 256 split into 256 × 3 + 232.
    EXPECT_EQ (Access::motion (whole).sequence.load(), 4u); // 256, 256, 256 and 232 samples

    for (int start = 0; start < 1000; start += 256)
    {
        const int n = std::min (256, 1000 - start);
        auto piece = sliceOf (expected, start, n);
        // Feeds each piece straight to processChain, in order, on a separately prepared processor.
        pieces.processChain (piece);
        for (int ch = 0; ch < 2; ++ch)
            expected.copyFrom (ch, start, piece, ch, 0, n);
    }
    expectIdentical (buffer, expected);

    // A block of no samples calls nothing.
    const auto reduction = Access::gainReduction (whole).load();
    juce::AudioBuffer<float> empty (2, 0);
    // Neither the piece counter nor the meter may change.
    whole.processBlock (empty, midi);
    EXPECT_EQ (Access::motion (whole).sequence.load(), 4u);
    EXPECT_EQ (Access::gainReduction (whole).load(), reduction);
}

// The chain's limiter hand-over against the engine driven by hand: reset when switched on,
// threshold and release whenever they change while it is on (never while off), meters every piece.
TEST (Chain, LimiterPassMatchesTheEngineDrivenDirectly)
{
    constexpr double rate = 48000.0;
    // 480 samples are 10 ms at 48 kHz.
    constexpr int blockSize = 480;

    Gravelock processor (-1);
    setGainsToExactlyZero (processor);
    processor.prepareToPlay (rate, blockSize);

    BareOversampler bare (2, blockSize);
    halcyte::Processor engine;
    engine.prepare (rate, 2, blockSize);
    // The engine runs at host rate on the round-tripped signal, with its own Oversample parameter
    // at 0 and DitherBypass at 1.
    engine.setRaw (halcyte::Parameter::Oversample, 0);
    engine.setRaw (halcyte::Parameter::DitherBypass, 1);

    struct Block { bool on; float threshold, release; };
    const Block blocks[] {
        { true, -6.0f, 50.0f },
        { true, -6.0f, 50.0f },
        { false, -9.0f, 400.0f }, // moved while off: not passed on
        { true, -9.0f, 400.0f },
        { true, -12.5f, 400.0f }, // the threshold moves while on
        { true, -12.5f, 20.0f },  // the release moves while on
        { true, -12.5f, 20.0f },
    };
    // Lets the engine be reset only when the limiter goes from off to on.
    bool wasOn = false;
    std::vector<float> interleaved ((size_t) blockSize * 2);

    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        SCOPED_TRACE (b);
        const auto& block = blocks[b];
        setParameter (processor, "limiter_enabled", block.on ? 1.0f : 0.0f);
        setParameter (processor, "limiter_threshold", block.threshold);
        setParameter (processor, "limiter_release", block.release);

        // A peak of 1.4 is well above every threshold used here.
        auto buffer = makeSignal (2, blockSize, rate, 1.4f);
        auto expected = buffer;
        processor.processBlock (buffer, midi);

        roundTrip (bare, expected);
        if (block.on)
        {
            if (! wasOn)
                engine.reset();
            // dB × 100 rounded, so -12.5 dB becomes -1250. Release is in whole milliseconds.
            const int threshold = juce::roundToInt (block.threshold * 100.0f);
            const int release = juce::roundToInt (block.release);
            // Set only when changed; this is the hand-over the processor must reproduce.
            if (engine.raw (halcyte::Parameter::Threshold) != threshold)
                engine.setRaw (halcyte::Parameter::Threshold, threshold);
            if (engine.raw (halcyte::Parameter::Release) != release)
                engine.setRaw (halcyte::Parameter::Release, release);
            // Meters are reset each piece, so minGain reflects this piece only.
            engine.resetMeters();
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    interleaved[(size_t) (i * 2 + ch)] = expected.getSample (ch, i);
            engine.process (interleaved.data(), (size_t) blockSize);
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    expected.setSample (ch, i, interleaved[(size_t) (i * 2 + ch)]);
        }
        wasOn = block.on;

        expectIdentical (buffer, expected);
        EXPECT_EQ (Access::gainReduction (processor).load(), block.on ? 1.0f - engine.minGain : 0.0f);
    }

    EXPECT_GT (Access::gainReduction (processor).load(), 0.1f);
    EXPECT_EQ (Access::limiterEngine (processor).raw (halcyte::Parameter::Threshold), -1250);
    EXPECT_EQ (Access::limiterEngine (processor).raw (halcyte::Parameter::Release), 20);
}

TEST (Chain, ThresholdReachesTheEngineInHundredthsOfADecibel)
{
    struct Case { float dB; int raw; };
    // -2.35f × 100 comes out just above -235 in float and rounds to -235.
    for (auto c : { Case { -2.0f, -200 }, Case { -2.35f, -235 }, Case { 0.0f, 0 }, Case { -30.0f, -3000 } })
    {
        Gravelock processor (-1);
        processor.prepareToPlay (44100.0, 64);
        setParameter (processor, "limiter_enabled", 1.0f);
        setParameter (processor, "limiter_threshold", c.dB);
        setParameter (processor, "limiter_release", 1000.0f);

        auto buffer = makeSignal (2, 64, 44100.0, 0.5f);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (Access::limiterEngine (processor).raw (halcyte::Parameter::Threshold), c.raw) << c.dB;
        EXPECT_EQ (Access::limiterEngine (processor).raw (halcyte::Parameter::Release), 1000);
    }
}

TEST (Chain, EmptyPieceWithTheLimiterOnStoresNoReduction)
{
    Gravelock processor (-1);
    setParameter (processor, "limiter_enabled", 1.0f);
    setParameter (processor, "limiter_threshold", -20.0f);
    processor.prepareToPlay (44100.0, 256);

    auto loud = makeSignal (2, 256, 44100.0, 1.0f);
    processor.processBlock (loud, midi);
    ASSERT_GT (Access::gainReduction (processor).load(), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    processor.processChain (empty);
    // An empty piece clears the stored reduction to zero.
    EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
}

TEST (Chain, SingleSectionFormNeverLimits)
{
    Gravelock processor (3);
    processor.prepareToPlay (44100.0, 256);
    // Forced on to show that processing in a single-section form clears it.
    Access::limiterWasOn (processor) = true;

    auto buffer = makeSignal (2, 256, 44100.0, 1.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
    EXPECT_FALSE (Access::limiterWasOn (processor));
    EXPECT_EQ (Access::limiterEngine (processor).minGain, 1.0f);
}

TEST (Chain, SwitchingASectionOffRampsItsAmountToZero)
{
    Gravelock processor (-1);
    setParameter (processor, "weight", 0.8f);
    processor.prepareToPlay (44100.0, 64);
    // Index 1 is Body's amount.
    auto& body = Access::smoothers (processor)[1];
    EXPECT_FLOAT_EQ (body.getCurrentValue(), 0.8f);

    setParameter (processor, "body_enabled", 0.0f);
    auto buffer = makeSignal (2, 1, 44100.0, 0.5f);
    processor.processBlock (buffer, midi);

    // One host sample is four oversampled steps of a 4410-step ramp.
    EXPECT_EQ (body.getTargetValue(), 0.0f);
    // Expected to be about 0.799274.
    EXPECT_NEAR (body.getCurrentValue(), 0.8f * (1.0f - 4.0f / 4410.0f), 1e-6f);
}

TEST (Chain, ATargetWithinRoundingStartsNoRamp)
{
    Gravelock processor (-1);
    setParameter (processor, "weight", 0.5f);
    processor.prepareToPlay (44100.0, 64);
    auto* weight = Access::tree (processor).getRawParameterValue ("weight");
    auto& body = Access::smoothers (processor)[1];
    auto buffer = makeSignal (2, 64, 44100.0, 0.5f);

    // One float step above 0.5 is within the rounding tolerance, so no ramp starts; 0.6 is not.
    weight->store (std::nextafter (weight->load(), 1.0f));
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (body.isSmoothing());

    weight->store (0.6f);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (body.isSmoothing());
}
