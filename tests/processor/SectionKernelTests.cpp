// The block kernel against the sample-by-sample reference: the chain's per-sample frame (one step
// of every smoother, coefficients from makeSectionCoefficients, processSections per channel)
// written out here. Outputs, states and smoothers must agree bit for bit on every SIMD target.
#include "processor/SectionKernel.h"
#include "processor/SectionPipeline.h"
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"
#include "support/SimdTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace orvix;

namespace
{
// The oversampled rate used by default, four times 48 kHz, which is the rate the chain test builds
// its reference World at with 4.0 * rate.
constexpr double oversampledRate = 192000.0;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Compares the stored bits, not the values, so 0.0f and -0.0f count as different even though they
// compare equal, while any two NaNs count as the same whatever their payload.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}

// Everything the sections read and write, for two channels, as preparation leaves it.
struct World
{
    // Two Worlds built with the same arguments start in identical states, which is what lets the
    // reference and kernel copies in runCase be compared bit for bit.
    explicit World (int rampLength, double rate = oversampledRate)
    {
        using C = juce::dsp::IIR::Coefficients<float>;
        for (size_t c = 0; c < 2; ++c)
        {
            bodyBandPass[c].setCoefficients (*C::makeBandPass (rate, 410.0f, 1.35f));
            sheenHighPass[c].setCoefficients (*C::makeHighPass (rate, 5200.0f));
            sheenBandPass[c].setCoefficients (*C::makeBandPass (rate, 3300.0f, 0.85f));
        }
        const double twoPi = juce::MathConstants<double>::twoPi;
        // Two coefficients come from a frequency (2π·f/rate) and three from a time constant
        // (1/(seconds·rate)); for example 0.0012 s at 192000 Hz is 230.4 samples, giving an
        // argument of about 0.00434.
        onePole = { onePoleCoefficient (twoPi * 135.0 / rate), onePoleCoefficient (1.0 / (0.0012 * rate)),
                    onePoleCoefficient (1.0 / (0.035 * rate)), onePoleCoefficient (1.0 / (0.015 * rate)),
                    onePoleCoefficient (twoPi * 4100.0 / rate) };
        // The ramp length is given in samples, so every smoother takes rampLength steps to reach a
        // new target.
        for (auto& s : smoothers)
            s.reset (rampLength);
    }

    // Jumps every smoother to its value with no ramp, so the first sample already sees these
    // values.
    void setCurrent (const SmoothedValues& values)
    {
        for (size_t slot = 0; slot < 7; ++slot)
            smoothers[slot].setCurrentAndTargetValue (values[slot]);
    }

    // Starts a ramp from each smoother's current value toward the new target.
    void setTargets (const SmoothedValues& values)
    {
        for (size_t slot = 0; slot < 7; ++slot)
            smoothers[slot].setTargetValue (values[slot]);
    }

    // Pairs each channel's state with its three filters, in channel order, for the kernel.
    std::array<SectionKernel::Channel, 2> channels()
    {
        return { { { state[0], bodyBandPass[0], sheenHighPass[0], sheenBandPass[0] },
                   { state[1], bodyBandPass[1], sheenHighPass[1], sheenBandPass[1] } } };
    }

    // The reference: samples outer, channels inner.
    void runReference (std::vector<float>* audio, size_t numChannels, size_t start, size_t n)
    {
        // Each sample advances all seven smoothers exactly once and rebuilds the coefficients
        // once, whatever the channel count, so every channel at sample i sees the same
        // coefficients.
        for (size_t i = start; i < start + n; ++i)
        {
            SmoothedValues smoothed {};
            for (size_t slot = 0; slot < 7; ++slot)
                smoothed[slot] = smoothers[slot].getNextValue();
            const auto k = makeSectionCoefficients (smoothed);

            for (size_t c = 0; c < numChannels; ++c)
            {
                // The input gain is applied before the sections and the output gain after them;
                // the result overwrites the sample in place.
                const float y = processSections (audio[c][i] * k.inGain, k, state[c],
                                                 { bodyBandPass[c], sheenHighPass[c], sheenBandPass[c] }, onePole);
                audio[c][i] = y * k.outGain;
            }
        }
    }

    // Slots in the order of Case::start: input dB, five section amounts, output dB.
    std::array<juce::SmoothedValue<float>, 7> smoothers;
    // Five values per channel, each of which runCase compares after every block.
    std::array<SectionState, 2> state {};
    std::array<Biquad, 2> bodyBandPass, sheenHighPass, sheenBandPass;
    // Shared by both channels; only the per-channel states and filters differ.
    OnePoleCoefficients onePole {};
};

enum class Signal { music, special };

struct Case
{
    const char* name;
    // With allSections, slots 1 to 5 all hold the same amount.
    SmoothedValues start;            // input dB, W, D, H, A, P, output dB
    SmoothedValues target;           // the first targets; equal to start for a steady case
    bool automated;                  // the targets swap between start and target before every block
    size_t channels;
    std::vector<size_t> blocks;      // block lengths in oversampled samples
    int rampLength = 300;
    Signal signal = Signal::music;
};

// Bass, a partial near Sheen's band and bursts that swing between near silence and loud, so that
// every Attack gate opens and closes; the channels differ.
std::vector<float> musicLike (size_t channel, size_t n)
{
    // Bursts repeat every 4 ms and are loud (0.75) for the first 1.5 ms and quiet (0.03) for the
    // rest; at t = 0.005 s, fmod gives 0.001, which is below 0.0015, so the sample is loud.
    std::vector<float> v (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = (double) i / oversampledRate;
        const double burst = std::fmod (t, 0.004) < 0.0015 ? 0.75 : 0.03;
        // Channel 1's bass sits at 117 Hz instead of 110 Hz, and its 3300 Hz partial is shifted by
        // one radian, so the two channels never carry equal samples.
        v[i] = (float) (burst * (0.7 * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + 7.0 * (double) channel) * t)
                                + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 3300.0 * t + (double) channel)));
    }
    return v;
}

// Subnormals, infinities, NaN, zeros of both signs and values far beyond full scale among music.
std::vector<float> special (size_t channel, size_t n)
{
    auto v = musicLike (channel, n);
    const float values[] { std::numeric_limits<float>::denorm_min(), -1.0e-40f, 3.0e-39f, infinity, -infinity, notANumber, -0.0f, 0.0f,
                           1.0e30f, -7.5e5f, std::numeric_limits<float>::max() };
    // Every 97th sample is replaced, and the channel offsets the index into the eleven values. For
    // example, i = 194 on channel 1 takes index (2 + 1) % 11 = 3, which is infinity.
    for (size_t i = 0; i < n; i += 97)
        v[i] = values[(i / 97 + channel) % std::size (values)];
    return v;
}

SmoothedValues allSections (float amount, float inDb = 0.0f, float outDb = 0.0f)
{
    // The two gains go in slots 0 and 6, and the one amount goes in all five section slots.
    return { inDb, amount, amount, amount, amount, amount, outDb };
}

SmoothedValues only (size_t slot, float amount)
{
    // Every other slot stays zero, including both gains, so they sit at 0 dB.
    SmoothedValues v {};
    v[slot] = amount;
    return v;
}

// Runs the same input through the reference and the kernel, block by block, and stops at the first
// bit that differs in output, section state, filter state or smoother value.
void runCase (const Case& c, bool flushDenormals)
{
    size_t total = 0;
    for (auto n : c.blocks)
        total += n;

    // Both channels are always filled, so for a mono case channel 1 must come out of the kernel
    // exactly as the reference leaves it, which is untouched.
    std::vector<float> expected[2], actual[2];
    for (size_t ch = 0; ch < 2; ++ch)
        expected[ch] = actual[ch] = c.signal == Signal::music ? musicLike (ch, total) : special (ch, total);

    World reference (c.rampLength), kernelWorld (c.rampLength);
    SectionKernel kernel;
    kernel.prepare (2048);

    // A null pointer when not flushing; when flushing, the mode holds until runCase returns and so
    // covers every block of both paths.
    const std::unique_ptr<juce::ScopedNoDenormals> noDenormals (flushDenormals ? new juce::ScopedNoDenormals() : nullptr);

    for (auto* w : { &reference, &kernelWorld })
    {
        w->setCurrent (c.start);
        w->setTargets (c.target);
    }

    size_t start = 0;
    for (size_t b = 0; b < c.blocks.size(); ++b)
    {
        const size_t n = c.blocks[b];
        // The first block always ramps toward the first targets; after that, odd blocks ramp back
        // toward start and even blocks toward target, so a ramp can be cut off and reversed
        // mid-way.
        if (c.automated && b > 0)
            for (auto* w : { &reference, &kernelWorld })
                w->setTargets (b % 2 == 0 ? c.target : c.start);

        // The reference runs on expected and the kernel on actual, over the same sample range and
        // with the same targets.
        reference.runReference (expected, c.channels, start, n);
        // Channel 1's pointer is passed even for a mono case; the kernel is told only c.channels.
        float* channels[] { actual[0].data() + start, actual[1].data() + start };
        kernel.process (channels, c.channels, n, kernelWorld.smoothers, kernelWorld.channels(), kernelWorld.onePole);

        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = start; i < start + n; ++i)
                ASSERT_TRUE (sameBits (actual[ch][i], expected[ch][i]))
                    << "block " << b << " channel " << ch << " sample " << i << ": " << actual[ch][i] << " != " << expected[ch][i];

        // States are checked at every block boundary, so a kernel whose outputs match but whose
        // carried state drifts fails at the following block rather than later.
        for (size_t ch = 0; ch < 2; ++ch)
        {
            for (size_t e = 0; e < 5; ++e)
                ASSERT_TRUE (sameBits (kernelWorld.state[ch][e], reference.state[ch][e])) << "block " << b << " state " << ch << "/" << e;
            for (auto filters : { std::pair { &kernelWorld.bodyBandPass, &reference.bodyBandPass },
                                  std::pair { &kernelWorld.sheenHighPass, &reference.sheenHighPass },
                                  std::pair { &kernelWorld.sheenBandPass, &reference.sheenBandPass } })
                for (size_t s = 0; s < 2; ++s)
                    ASSERT_TRUE (sameBits ((*filters.first)[ch].state[s], (*filters.second)[ch].state[s])) << "block " << b << " filter state";
        }
        // The kernel must have advanced each smoother by exactly n steps, one per sample and not
        // one per channel.
        for (size_t slot = 0; slot < 7; ++slot)
            ASSERT_TRUE (sameBits (kernelWorld.smoothers[slot].getCurrentValue(), reference.smoothers[slot].getCurrentValue())) << "smoother " << slot;

        start += n;
    }
}
} // namespace

TEST (SectionKernel, MatchesTheReferenceBitForBitOnEveryTarget)
{
    // The lengths 1, 7 and 333 are odd, so no vector width that is a power of two divides them,
    // and the kernel's tail paths are run as well as its full vectors.
    const std::vector<size_t> mixedLengths { 2048, 1, 7, 333, 64, 1500 };

    // With a ramp length of 250, the "come on" and "go off" cases finish their ramps 150 samples
    // into the second block, partway through it.
    const Case cases[] {
        { "all sections steady, stereo", allSections (0.6f), allSections (0.6f), false, 2, mixedLengths },
        { "all sections steady, mono", allSections (0.6f), allSections (0.6f), false, 1, mixedLengths },
        { "all sections full, hot input", allSections (1.0f, 12.0f, -3.0f), allSections (1.0f, 12.0f, -3.0f), false, 2, { 999, 1030 } },
        { "Body alone", only (1, 0.8f), only (1, 0.8f), false, 2, { 333, 1030 } },
        { "Density alone", only (2, 0.8f), only (2, 0.8f), false, 2, { 333, 1030 } },
        { "Tape alone", only (3, 0.8f), only (3, 0.8f), false, 2, { 333, 1030 } },
        { "Sheen alone", only (4, 0.8f), only (4, 0.8f), false, 2, { 333, 1030 } },
        { "Attack alone", only (5, 0.8f), only (5, 0.8f), false, 2, { 333, 1030 } },
        { "gains only", allSections (0.0f, -7.5f, 4.0f), allSections (0.0f, -7.5f, 4.0f), false, 2, { 77 } },
        { "sections come on within a block", allSections (0.0f), allSections (0.7f), false, 2, { 100, 500, 37, 1100 }, 250 },
        { "sections go off within a block", allSections (0.7f), allSections (0.0f), false, 2, { 100, 500, 37, 1100 }, 250 },
        { "each section on and off in turn", { 0.0f, 0.9f, 0.0f, 0.5f, 0.0f, 0.3f, 0.0f }, { 0.0f, 0.0f, 0.6f, 0.0f, 0.8f, 0.0f, 0.0f },
          true, 2, { 120, 90, 301, 64, 200, 2100 }, 150 },
        { "all seven automated, stereo", { -6.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.35f, 3.0f }, { 5.0f, 0.9f, 0.8f, 0.7f, 0.2f, 0.95f, -8.0f },
          true, 2, { 256, 129, 1500, 3, 640 }, 200 },
        { "all seven automated, mono", { -6.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.35f, 3.0f }, { 5.0f, 0.9f, 0.8f, 0.7f, 0.2f, 0.95f, -8.0f },
          true, 1, { 256, 129, 1500, 3, 640 }, 200 },
        { "a NaN amount counts as 0", { 0.0f, notANumber, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f }, { 0.0f, notANumber, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f },
          false, 2, { 500 } },
    };

    // Each Highway target the test support lists is forced in turn, and the pipeline must report
    // that it dispatches to exactly that target before the cases run.
    for (const auto target : test::simdTargets())
    {
        const test::ForcedSimdTarget forced (target);
        ASSERT_STREQ (pipeline::targetName(), hwy::TargetName (target));

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (hwy::TargetName (target)) + ": " + c.name);
            runCase (c, true);
        }
    }
}

TEST (SectionKernel, SubnormalInfiniteAndNaNInputMatchWithAndWithoutFlushToZero)
{
    // Both cases feed the special signal, one with steady parameters and one with automated ones.
    const Case cases[] {
        { "steady", allSections (0.8f, 6.0f), allSections (0.8f, 6.0f), false, 2, { 1000, 333 }, 300, Signal::special },
        { "automated", allSections (0.1f), allSections (0.9f, 3.0f, -2.0f), true, 2, { 500, 833 }, 300, Signal::special },
    };

    for (const auto target : test::simdTargets())
    {
        const test::ForcedSimdTarget forced (target);
        for (const auto& c : cases)
            for (bool flush : { true, false })
            {
                SCOPED_TRACE (std::string (hwy::TargetName (target)) + ": " + c.name + (flush ? ", flushing" : ", not flushing"));
                runCase (c, flush);
            }
    }
}

TEST (SectionKernel, AMonoBlockLeavesTheSecondChannelsStateAlone)
{
    World world (100);
    world.setCurrent (allSections (0.7f));
    // Channel 1 is seeded with non-zero states so that any write to them would show up.
    world.state[1] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f };
    world.bodyBandPass[1].state = { 0.25f, -0.5f };
    const auto stateBefore = world.state[1];
    const auto filterBefore = world.bodyBandPass[1].state;

    SectionKernel kernel;
    kernel.prepare (512);
    auto audio = musicLike (0, 512);
    // The second pointer is null, so the kernel must not touch channel 1 at all when given one
    // channel.
    float* channels[] { audio.data(), nullptr };
    kernel.process (channels, 1, audio.size(), world.smoothers, world.channels(), world.onePole);

    EXPECT_EQ (world.state[1], stateBefore);
    EXPECT_EQ (world.bodyBandPass[1].state, filterBefore);
    // Channel 0's state must have moved, which shows that the block was actually processed.
    EXPECT_NE (world.state[0][0], 0.0f);
}

// The processor's own chain against the reference frame around the same oversampler: the kernel
// gets the processor's smoothers, states and filters, mono and stereo, parameters steady and moving.
TEST (SectionKernel, TheChainRunsTheSectionsAsTheReferenceDoes)
{
    // With two oversampling stages (4×), each 300-sample block becomes 1200 samples at 192000 Hz.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 300;
    // Parameter identifiers listed in smoother slot order.
    const char* const slots[] { "in", "weight", "ignite", "heat", "air", "punch", "out" };
    const float settings[][7] { { 2.0f, 0.6f, 0.7f, 0.5f, 0.6f, 0.65f, -1.5f },
                                { -3.0f, 0.9f, 0.3f, 0.8f, 0.2f, 0.95f, 2.0f },
                                { 0.0f, 0.0f, 0.45f, 0.0f, 0.7f, 0.0f, 0.0f } };

    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Gravelock processor (-1);
        if (channels == 1)
            ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        for (size_t slot = 0; slot < 7; ++slot)
            test::setParameter (processor, slots[slot], settings[0][slot]);
        for (const auto& row : orvixSections)
            test::setParameter (processor, row.enableId, 1.0f);
        processor.prepareToPlay (rate, blockSize);

        // The reference builds its own oversampler, with the same factor, filter type and flags
        // the chain is expected to use, so only the sections can explain any difference.
        juce::dsp::Oversampling<float> oversampler ((size_t) channels, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
        oversampler.initProcessing (blockSize);
        oversampler.reset();
        // floor(0.025 · 192000) = 4800 samples, a 25 ms ramp at the oversampled rate, which spans
        // four 1200-sample blocks.
        World reference ((int) std::floor (0.025 * 4.0 * rate), 4.0 * rate);
        // Reads each slot's plain parameter value, the same value the processor's smoothers are
        // given.
        auto raw = [&] { SmoothedValues v {}; for (size_t slot = 0; slot < 7; ++slot) v[slot] = GravelockTestAccess::tree (processor).getRawParameterValue (slots[slot])->load(); return v; };
        reference.setCurrent (raw());

        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
        {
            SCOPED_TRACE (block);
            // Blocks 2 and 5 move every parameter, so the smoothers ramp across several blocks.
            if (block == 2 || block == 5)
            {
                for (size_t slot = 0; slot < 7; ++slot)
                    test::setParameter (processor, slots[slot], settings[block == 2 ? 1 : 2][slot]);
                reference.setTargets (raw());
            }

            auto buffer = test::makeSignal (channels, blockSize, rate, 0.9f);
            // Copied before processBlock, so the reference starts from the same input.
            auto expected = buffer;
            processor.processBlock (buffer, midi);

            const juce::ScopedNoDenormals noDenormals;
            juce::dsp::AudioBlock<float> window (expected);
            auto up = oversampler.processSamplesUp (window);
            std::vector<float> audio[2];
            for (size_t c = 0; c < (size_t) channels; ++c)
                audio[c].assign (up.getChannelPointer (c), up.getChannelPointer (c) + up.getNumSamples());
            // The reference always starts at sample 0 of the upsampled block; its smoothers and
            // states carry over from one block to the next in the World.
            reference.runReference (audio, (size_t) channels, 0, up.getNumSamples());
            for (size_t c = 0; c < (size_t) channels; ++c)
                std::copy (audio[c].begin(), audio[c].end(), up.getChannelPointer (c));
            oversampler.processSamplesDown (window);

            // The chain's output must match the reference's output exactly.
            test::expectIdentical (buffer, expected);
        }
    }
}
