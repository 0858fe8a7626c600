#include "TestSupport.h"

#include <algorithm>
#include <limits>

namespace halcyte::test {
namespace {

constexpr std::size_t blockFrames = 256;

// Processes the same block on both processors and tells whether they agree bit for bit.
bool behaveAlike(Processor& a, Processor& b, const std::vector<float>& block, std::size_t frames)
{
    auto x = block;
    auto y = block;
    a.process(x.data(), frames);
    b.process(y.data(), frames);
    return sameBits(x, y) && a.minGain == b.minGain;
}

struct PrepareRefusal {
    double rate;
    unsigned channels;
    std::size_t maxFrames;
    const char* message;
};

const PrepareRefusal prepareRefusals[] = {
    {48000, 3, 512, "channels"},
    {48000, 0, 512, "channels"},
    {500000, 3, 0, "channels"}, // channels are checked first
    {48000, 2, 0, "maximum frames"},
    {48000, 2, 1048577, "maximum frames"},
    {500000, 2, 0, "maximum frames"}, // then the block size
    {7999.9, 2, 512, "supported reconstruction rates: 8000..384000 Hz"},
    {384000.5, 1, 512, "supported reconstruction rates: 8000..384000 Hz"},
    {std::numeric_limits<double>::quiet_NaN(), 1, 512, "supported reconstruction rates: 8000..384000 Hz"},
    {std::numeric_limits<double>::infinity(), 1, 512, "supported reconstruction rates: 8000..384000 Hz"},
};

TEST(ProcessorPrepare, RefusalLeavesPreparedProcessorAsItWas)
{
    const auto block = noise(blockFrames * 2, 4.0f, 7);
    for (const PrepareRefusal& r : prepareRefusals) {
        SCOPED_TRACE(r.message);
        Processor p = preparedProcessor(48000, 2, blockFrames,
                                        {{Parameter::Threshold, -1200}, {Parameter::Release, 1},
                                         {Parameter::Oversample, 1}, {Parameter::DitherBypass, 0}});
        Processor twin = p;
        ASSERT_TRUE(behaveAlike(p, twin, block, blockFrames));
        expectRefusal<std::invalid_argument>([&] { p.prepare(r.rate, r.channels, r.maxFrames); }, r.message);
        EXPECT_TRUE(behaveAlike(p, twin, block, blockFrames));
    }
}

TEST(ProcessorPrepare, RefusalLeavesUnpreparedProcessorUnprepared)
{
    for (const PrepareRefusal& r : prepareRefusals) {
        Processor p;
        expectRefusal<std::invalid_argument>([&] { p.prepare(r.rate, r.channels, r.maxFrames); }, r.message);
        float sample = 0.0f;
        expectRefusal<std::logic_error>([&] { p.process(&sample, 1); }, "prepare must be called");
    }
}

TEST(ProcessorPrepare, AcceptsTheWholeRange)
{
    Processor p;
    EXPECT_NO_THROW(p.prepare(8000, 1, 1));
    EXPECT_NO_THROW(p.prepare(384000, 2, 1048576));
    std::vector<float> block(1048576 * 2, 0.25f);
    EXPECT_NO_THROW(p.process(block.data(), 1048576));
}

TEST(ProcessorBlocks, RefusalsComeInOrder)
{
    Processor unprepared;
    expectRefusal<std::logic_error>([&] { unprepared.process(nullptr, 0); }, "prepare must be called");
    expectRefusal<std::logic_error>([&] { unprepared.processPcm16(nullptr, 0); }, "prepare must be called");

    Processor p = preparedProcessor(44100, 2, blockFrames);
    EXPECT_NO_THROW(p.process(nullptr, 0));
    EXPECT_NO_THROW(p.processPcm16(nullptr, 0));
    expectRefusal<std::invalid_argument>([&] { p.process(nullptr, 1); }, "null audio");
    expectRefusal<std::invalid_argument>([&] { p.process(nullptr, blockFrames + 1); }, "null audio");
    expectRefusal<std::invalid_argument>([&] { p.processPcm16(nullptr, 1); }, "null audio");

    std::vector<float> floats((blockFrames + 1) * 2, std::numeric_limits<float>::quiet_NaN());
    expectRefusal<std::length_error>([&] { p.process(floats.data(), blockFrames + 1); },
                                     "audio block exceeds prepared capacity");
    std::vector<short> shorts((blockFrames + 1) * 2, 0);
    expectRefusal<std::length_error>([&] { p.processPcm16(shorts.data(), blockFrames + 1); },
                                     "PCM block exceeds prepared capacity");
}

TEST(ProcessorBlocks, ZeroFramesChangeNothing)
{
    const auto block = noise(blockFrames * 2, 4.0f, 3);
    Processor p = preparedProcessor(44100, 2, blockFrames, limiting);
    Processor twin = p;
    ASSERT_TRUE(behaveAlike(p, twin, block, blockFrames));
    p.setRaw(Parameter::Threshold, -900);
    twin.setRaw(Parameter::Threshold, -900);
    p.process(nullptr, 0);
    EXPECT_EQ(twin.minGain, p.minGain);
    EXPECT_TRUE(behaveAlike(p, twin, block, blockFrames));
}

TEST(ProcessorBlocks, NonFiniteSampleRefusedBeforeAnythingChanges)
{
    const auto block = noise(blockFrames * 2, 4.0f, 5);
    for (bool twiceRate : {false, true}) {
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
            for (std::size_t at : {std::size_t{0}, blockFrames, blockFrames * 2 - 1}) {
                Processor p = preparedProcessor(48000, 2, blockFrames,
                                                {{Parameter::Threshold, -1200}, {Parameter::Release, 1},
                                                 {Parameter::Oversample, twiceRate ? 1 : 0}, {Parameter::DitherBypass, 0}});
                Processor twin = p;
                ASSERT_TRUE(behaveAlike(p, twin, block, blockFrames));

                auto poisoned = block;
                poisoned[at] = bad;
                const auto before = poisoned;
                expectRefusal<std::invalid_argument>([&] { p.process(poisoned.data(), blockFrames); },
                                                     "finite audio required");
                EXPECT_TRUE(sameBits(before, poisoned));
                EXPECT_EQ(twin.minGain, p.minGain);
                EXPECT_TRUE(behaveAlike(p, twin, block, blockFrames));
            }
        }
    }
}

TEST(ProcessorSound, TransparentSettingsPassAudioBitForBit)
{
    for (unsigned channels : {1u, 2u}) {
        Processor p = preparedProcessor(44100, channels, blockFrames, transparent);
        for (unsigned seed = 0; seed < 8; ++seed) {
            auto block = noise(blockFrames * channels, 1.0f, seed);
            block[0] = 1.0f;
            block[1] = -1.0f;
            block[2] = -0.0f;
            const auto input = block;
            p.process(block.data(), blockFrames);
            ASSERT_TRUE(sameBits(input, block)) << "channels " << channels << " seed " << seed;
            EXPECT_EQ(1.0f, p.minGain);
        }
    }
}

TEST(ProcessorSound, TransparentSettingsPassEveryPcmValue)
{
    Processor p = preparedProcessor(48000, 1, 65536, transparent);
    std::vector<short> all(65536);
    for (int i = 0; i < 65536; ++i) {
        all[i] = static_cast<short>(i - 32768);
    }
    const auto input = all;
    p.processPcm16(all.data(), all.size());
    EXPECT_EQ(input, all);
    EXPECT_EQ(1.0f, p.minGain);
}

TEST(ProcessorSound, DefaultsAddTwoDecibelsOfMakeup)
{
    Processor p = preparedProcessor(44100, 1, blockFrames);
    const long double makeup = std::pow(10.0, 0.05);
    const float once = static_cast<float>(0.5L * 1.0 * makeup);
    const float expected = static_cast<float>(static_cast<long double>(once) * makeup);
    for (int block = 0; block < 4; ++block) {
        std::vector<float> audio(blockFrames, 0.5f);
        p.process(audio.data(), blockFrames);
        for (float v : audio) {
            ASSERT_EQ(expected, v);
        }
    }
    EXPECT_NEAR(0.5 * std::pow(10.0, 0.1), expected, 1e-7);
    EXPECT_EQ(1.0f, p.minGain);
}

TEST(ProcessorSound, CeilingClipsAndReportsItsGain)
{
    Processor p = preparedProcessor(44100, 2, blockFrames, transparent);
    std::vector<float> audio{0.5f, -1.5f, 1.5f, 0.25f};
    p.process(audio.data(), 2);
    EXPECT_EQ((std::vector<float>{0.5f, -1.0f, 1.0f, 0.25f}), audio);
    EXPECT_EQ(static_cast<float>(1.0L / 1.5L), p.minGain);

    // A lower ceiling: the gain entry is the ceiling over the magnitude.
    Processor low = preparedProcessor(44100, 1, blockFrames, {{Parameter::Threshold, 0}, {Parameter::Ceiling, -600}});
    const float ceiling = static_cast<float>(std::pow(10.0, -0.3));
    const long double makeup = std::pow(10.0, -600 / 4000.0);
    std::vector<float> one{1.5f};
    low.process(one.data(), 1);
    const float beforeCeiling =
        static_cast<float>(static_cast<long double>(static_cast<float>(1.5L * makeup)) * makeup);
    EXPECT_EQ(ceiling, one[0]);
    EXPECT_EQ(static_cast<float>(static_cast<long double>(ceiling) / beforeCeiling), low.minGain);
}

TEST(ProcessorSound, MinGainKeepsTheSmallestUntilMetersReset)
{
    Processor p = preparedProcessor(44100, 1, blockFrames, transparent);
    std::vector<float> loud{2.0f};
    std::vector<float> quiet(blockFrames, 0.5f);
    p.process(loud.data(), 1);
    EXPECT_EQ(0.5f, p.minGain);
    p.process(quiet.data(), blockFrames);
    EXPECT_EQ(0.5f, p.minGain);
    loud[0] = -1.25f;
    p.process(loud.data(), 1);
    EXPECT_EQ(0.5f, p.minGain);
    p.resetMeters();
    EXPECT_EQ(1.0f, p.minGain);
    loud[0] = -1.25f;
    p.process(loud.data(), 1);
    EXPECT_EQ(static_cast<float>(1.0L / 1.25L), p.minGain);
    p.reset();
    EXPECT_EQ(1.0f, p.minGain);
}

TEST(ProcessorSound, Pcm16TruncatesTowardZeroAndClamps)
{
    // Threshold 0 and a ceiling of -0.01 dB make a makeup below 1, so results fall between steps.
    const std::initializer_list<Setting> settings{{Parameter::Threshold, 0}, {Parameter::Ceiling, -1}};
    Processor pcm = preparedProcessor(44100, 2, blockFrames, settings);
    Processor reference = preparedProcessor(44100, 2, blockFrames, settings);

    std::vector<short> samples;
    for (int v : {16384, -16384, 1, -1, 3, -3, 12345, -12345, 32767, -32768, 7, 20000}) {
        samples.push_back(static_cast<short>(v));
    }
    std::vector<float> floats;
    for (short s : samples) {
        floats.push_back(static_cast<float>(s) * 0x1p-15f);
    }
    const std::size_t frames = samples.size() / 2;
    pcm.processPcm16(samples.data(), frames);
    reference.process(floats.data(), frames);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double scaled = static_cast<double>(floats[i]) * 32768.0;
        ASSERT_NE(scaled, std::trunc(scaled)) << "case " << i << " should fall between steps";
        EXPECT_EQ(static_cast<short>(std::trunc(scaled)), samples[i]) << i;
    }
    EXPECT_EQ(16365, samples[0]);
    EXPECT_EQ(-16365, samples[1]);
    EXPECT_EQ(reference.minGain, pcm.minGain);

    // Full scale is clamped into the 16-bit range after the makeup pushes it to the ceiling.
    Processor hot = preparedProcessor(44100, 1, blockFrames);
    std::vector<short> extremes{32767, -32768, 32000, -32000};
    hot.processPcm16(extremes.data(), extremes.size());
    EXPECT_EQ((std::vector<short>{32767, -32768, 32767, -32768}), extremes);
}

// Both paths, step by step, for a stereo stream of blocks with trimmed inputs.
class StepByStepLimiter {
public:
    StepByStepLimiter(double rate, const Coefficients& k, bool twiceRate) : k(k), twiceRate(twiceRate)
    {
        for (int c = 0; c < 2; ++c) {
            up[c].prepare(rate, true);
            down[c].prepare(rate, false);
        }
    }

    std::vector<float> process(const std::vector<float>& in)
    {
        const std::size_t frames = in.size() / 2;
        const double trim[2] = {k.gain0, k.gain1};
        std::vector<float> work[2];
        for (int c = 0; c < 2; ++c) {
            for (std::size_t f = 0; f < frames; ++f) {
                work[c].push_back(in[2 * f + c]);
            }
            if (twiceRate) {
                work[c] = up[c].process(work[c]);
            }
        }
        const std::size_t n = work[0].size();
        std::vector<std::array<float, 2>> gains(n, {1.0f, 1.0f});

        if (twiceRate) {
            for (std::size_t i = 0; i < n; ++i) {
                const double s[2] = {work[0][i] * trim[0], work[1][i] * trim[1]};
                kneeEnvelope = advanceEnvelope(std::max(std::fabs(s[0]), std::fabs(s[1])), kneeEnvelope, k.kneeRise);
                const double g1 = softKneeGain(kneeEnvelope, k);
                for (int c = 0; c < 2; ++c) {
                    work[c][i] = static_cast<float>(static_cast<long double>(s[c]) * g1 * k.makeup);
                    gains[i][c] = static_cast<float>(g1);
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            double s[2] = {work[0][i], work[1][i]};
            if (!twiceRate) {
                s[0] *= trim[0];
                s[1] *= trim[1];
            }
            mainEnvelope = advanceEnvelope(std::max(std::fabs(s[0]), std::fabs(s[1])), mainEnvelope, k.mainRise);
            const double g2 = mainGain(mainEnvelope, k);
            for (int c = 0; c < 2; ++c) {
                work[c][i] = static_cast<float>(static_cast<long double>(s[c]) * g2 * k.makeup);
                gains[i][c] = static_cast<float>(static_cast<long double>(gains[i][c]) * g2);
            }
        }

        std::vector<float> out(in.size());
        for (int c = 0; c < 2; ++c) {
            if (twiceRate) {
                work[c] = down[c].process(work[c]);
            }
            for (std::size_t f = 0; f < frames; ++f) {
                float v = twiceRate ? work[c][f] : static_cast<float>(static_cast<long double>(work[c][f]) * k.makeup);
                float gain = gains[twiceRate ? 2 * f : f][c]; // the even twice-rate sample
                if (std::fabs(v) > k.ceiling) {
                    gain = static_cast<float>(static_cast<long double>(k.ceiling) * gain / std::fabs(v));
                    v = std::copysign(k.ceiling, v);
                }
                minGain = std::min(minGain, gain);
                out[2 * f + c] = v;
            }
        }
        return out;
    }

    float minGain = 1.0f;

private:
    Coefficients k;
    bool twiceRate;
    LegacyResampler up[2], down[2];
    double kneeEnvelope = 0.0;
    double mainEnvelope = 0.0;
};

TEST(ProcessorSound, BothPathsMatchStepByStepReference)
{
    for (bool twiceRate : {false, true}) {
        SCOPED_TRACE(twiceRate);
        Processor p = preparedProcessor(96000, 2, 1024,
                                        {{Parameter::Threshold, -900}, {Parameter::Release, 3},
                                         {Parameter::InputGain0, -300}, {Parameter::InputGain1, -50},
                                         {Parameter::Ceiling, -120}, {Parameter::Oversample, twiceRate ? 1 : 0}});
        RawValues raw{};
        for (std::size_t i = 0; i < parameterCount; ++i) {
            raw[i] = p.raw(Parameter(i));
        }
        StepByStepLimiter reference(96000, recoverCoefficients(96000, raw), twiceRate);

        for (int block = 0; block < 4; ++block) {
            // Left a loud sine, right noise that is sometimes the louder channel.
            auto audio = sine(1024, 2, 220.0 + 50.0 * block, 96000, 1.4f);
            const auto right = noise(1024, 2.5f, 11 + block);
            for (std::size_t f = 0; f < 1024; ++f) {
                audio[2 * f + 1] = right[f];
            }
            const auto expected = reference.process(audio);
            p.process(audio.data(), 1024);
            ASSERT_TRUE(sameBits(expected, audio)) << "block " << block;
            EXPECT_EQ(reference.minGain, p.minGain);
        }
        EXPECT_LT(p.minGain, 0.5f);
    }
}

TEST(ProcessorSound, TwiceRatePathIsTransparentBelowTheKnee)
{
    // Quiet enough for unity knee and main gains: only the two resamplers act,
    // a delay of 29 + 29 frames at 44100 Hz.
    Processor p = preparedProcessor(44100, 2, 4096, {{Parameter::Threshold, 0}, {Parameter::Oversample, 1}});
    const auto input = sine(4096, 2, 1000.0, 44100, 0.3f);
    auto audio = input;
    p.process(audio.data(), 4096);
    EXPECT_EQ(1.0f, p.minGain);
    double worst = 0.0;
    for (std::size_t f = 200; f < 4096; ++f) {
        for (std::size_t c = 0; c < 2; ++c) {
            worst = std::max(worst, std::fabs(static_cast<double>(audio[2 * f + c]) - input[2 * (f - 58) + c]));
        }
    }
    EXPECT_LT(worst, 0.3 * 0.01);
}

TEST(ProcessorState, EveryParameterStoreRestartsTheEnvelopes)
{
    const auto loud = sine(blockFrames, 2, 440.0, 48000, 1.0f);
    Processor p = preparedProcessor(48000, 2, blockFrames, limiting);
    Processor untouched = p;
    Processor fresh = p;
    auto first = loud;
    p.process(first.data(), blockFrames);
    first = loud;
    untouched.process(first.data(), blockFrames);

    p.setRaw(Parameter::Threshold, p.raw(Parameter::Threshold)); // same value, still stale
    auto restarted = loud;
    auto continued = loud;
    auto fromScratch = loud;
    p.process(restarted.data(), blockFrames);
    untouched.process(continued.data(), blockFrames);
    fresh.process(fromScratch.data(), blockFrames);
    EXPECT_TRUE(sameBits(fromScratch, restarted));
    EXPECT_FALSE(sameBits(continued, restarted));
}

TEST(ProcessorState, ResetRestartsEnvelopesAndMeters)
{
    const auto loud = sine(blockFrames, 2, 440.0, 48000, 1.0f);
    Processor p = preparedProcessor(48000, 2, blockFrames, limiting);
    Processor continued = p;
    Processor fresh = p;
    auto first = loud;
    p.process(first.data(), blockFrames);
    first = loud;
    continued.process(first.data(), blockFrames);
    ASSERT_LT(p.minGain, 1.0f);

    p.reset();
    EXPECT_EQ(1.0f, p.minGain);
    auto restarted = loud;
    auto carriedOn = loud;
    auto fromScratch = loud;
    p.process(restarted.data(), blockFrames);
    continued.process(carriedOn.data(), blockFrames);
    fresh.process(fromScratch.data(), blockFrames);
    EXPECT_TRUE(sameBits(fromScratch, restarted));
    EXPECT_EQ(fresh.minGain, p.minGain);
    EXPECT_FALSE(sameBits(carriedOn, restarted));
}

TEST(ProcessorState, BlockSplitDoesNotChangeTheStream)
{
    for (bool twiceRate : {false, true}) {
        SCOPED_TRACE(twiceRate);
        const std::initializer_list<Setting> settings{{Parameter::Oversample, twiceRate ? 1 : 0},
                                                      {Parameter::DitherBypass, 0},
                                                      {Parameter::Release, 2}};
        Processor whole = preparedProcessor(44100, 2, 512, settings);
        Processor split = whole;
        const auto input = sine(512, 2, 300.0, 44100, 2.5f);
        auto one = input;
        auto two = input;
        whole.process(one.data(), 512);
        split.process(two.data(), 200);
        split.process(two.data() + 400, 312);
        EXPECT_TRUE(sameBits(one, two));
        EXPECT_EQ(whole.minGain, split.minGain);
    }
}

TEST(ProcessorState, PrepareAgainReproducesTheOutput)
{
    for (bool twiceRate : {false, true}) {
        SCOPED_TRACE(twiceRate);
        Processor p = preparedProcessor(48000, 2, 512, {{Parameter::Oversample, twiceRate ? 1 : 0},
                                                        {Parameter::DitherBypass, 0}});
        const auto input = sine(512, 2, 300.0, 48000, 2.5f);
        auto first = input;
        p.process(first.data(), 512);
        const float firstMin = p.minGain;
        auto second = input;
        p.process(second.data(), 512);

        p.prepare(48000, 2, 512);
        auto again = input;
        p.process(again.data(), 512);
        EXPECT_TRUE(sameBits(first, again));
        EXPECT_EQ(firstMin, p.minGain);
    }
}

} // namespace
} // namespace halcyte::test
