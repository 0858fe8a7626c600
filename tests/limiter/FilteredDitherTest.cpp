/*
 * Checks the dither stage: LegacyRandom's fixed sequence, the notch filter coefficients that shape
 * the noise, the output's level and bounds, the order in which process and prepare refuse bad
 * calls, and that the output depends only on the sample stream, not on how it is cut into blocks.
 * Buffers are compared bit for bit through sameBits, and after refused calls a copied twin is the
 * reference for untouched state.
 */
#include "TestSupport.h"

#include <limits>

namespace halcyte::test {
namespace {

// The silence test expects dither peaks above a quarter of this value but not above it.
constexpr float step = 0x1p-16f;

FilteredDither preparedDither(double rate, std::size_t maxFrames)
{
    FilteredDither d;
    d.prepare(rate, maxFrames);
    return d;
}

TEST(LegacyRandom, FirstValuesAndReset)
{
    LegacyRandom g;
    // The expected values are integers scaled by 2^-31 and are also checked against their decimal
    // float forms.
    const float first = static_cast<float>(-1208251934 * 0x1p-31);
    const float second = static_cast<float>(-2101412700 * 0x1p-31);
    EXPECT_EQ(first, g.next());
    EXPECT_EQ(second, g.next());
    EXPECT_EQ(-0.562636137008667f, first);
    EXPECT_EQ(-0.9785465598106384f, second);
    for (int i = 0; i < 1000; ++i) {
        const float v = g.next();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    // reset restarts the sequence at its first value.
    g.reset();
    EXPECT_EQ(first, g.next());
}

TEST(FilteredDither, NotchCoefficientsAt44100)
{
    const FilteredDither d = preparedDither(44100, 16);
    EXPECT_EQ(0.10913259536027908f, d.b0);
    EXPECT_EQ(-0.1921481043100357f, d.b1);
    EXPECT_EQ(-0.1921481043100357f, d.a1);
    EXPECT_EQ(0.10201102495193481f, d.b2);
    EXPECT_EQ(-0.7888563871383667f, d.a2);
    // Unity at DC: (b0 + b1 + b2) / (1 + a1 + a2).
    EXPECT_NEAR(1.0, (d.b0 + d.b1 + d.b2) / (1.0 + d.a1 + d.a2), 1e-5);
}

TEST(FilteredDither, SilenceBecomesSmallSharedNoise)
{
    FilteredDither d = preparedDither(48000, 512);
    std::vector<float> audio(512 * 2, 0.0f);
    d.process(audio.data(), 512, 2);
    float largest = 0.0f;
    for (std::size_t f = 0; f < 512; ++f) {
        // Each frame's two channels must match exactly: one noise value per frame, not one per
        // sample.
        ASSERT_EQ(audio[2 * f], audio[2 * f + 1]);
        largest = std::max(largest, std::fabs(audio[2 * f]));
    }
    EXPECT_LE(largest, step);
    EXPECT_GT(largest, step / 4.0f);
}

TEST(FilteredDither, FullScaleStaysWithinFullScale)
{
    FilteredDither d = preparedDither(44100, 4096);
    std::vector<float> audio(4096, 1.0f);
    // One negative sample makes the bound hold in both directions.
    audio[1] = -1.0f;
    d.process(audio.data(), 4096, 1);
    for (float v : audio) {
        ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST(FilteredDither, RefusalsComeInOrderAndChangeNothing)
{
    FilteredDither d = preparedDither(44100, 64);
    FilteredDither twin = d;
    float sample = 0.5f;
    // The channel count is checked first, even with no frames and null audio; 0 and 3 are refused
    // while 2 passes.
    expectRefusal<std::invalid_argument>([&] { d.process(nullptr, 0, 3); }, "channels");
    expectRefusal<std::invalid_argument>([&] { d.process(nullptr, 0, 0); }, "channels");
    EXPECT_NO_THROW(d.process(nullptr, 0, 2));
    // Null audio is refused only when frames are asked for, and the capacity check comes after it:
    // 65 frames exceed the prepared 64.
    expectRefusal<std::invalid_argument>([&] { d.process(nullptr, 1, 2); }, "null audio");
    expectRefusal<std::length_error>([&] { d.process(&sample, 65, 1); }, "dither block exceeds prepared capacity");
    // The refused call left the sample untouched.
    EXPECT_EQ(0.5f, sample);
    expectRefusal<std::invalid_argument>([&] { d.prepare(7999.0, 64); },
                                         "supported reconstruction rates: 8000..384000 Hz");

    // After all these refusals, including the failed prepare, d still matches the twin bit for
    // bit, so none of them advanced the random stream or the filter state.
    auto a = noise(64 * 2, 0.5f, 1);
    auto b = a;
    d.process(a.data(), 64, 2);
    twin.process(b.data(), 64, 2);
    EXPECT_TRUE(sameBits(a, b));

    // An unprepared dither has no capacity, so even one frame is too long.
    FilteredDither unprepared;
    expectRefusal<std::length_error>([&] { unprepared.process(&sample, 1, 1); },
                                     "dither block exceeds prepared capacity");
}

TEST(FilteredDither, BlockLengthDoesNotChangeTheStream)
{
    const auto input = noise(512 * 2, 0.5f, 2);
    FilteredDither whole = preparedDither(44100, 512);
    auto expected = input;
    whole.process(expected.data(), 512, 2);

    FilteredDither halves = preparedDither(44100, 512);
    auto split = input;
    halves.process(split.data(), 256, 2);
    // The second half starts at index 512 because 256 interleaved stereo frames take 512 floats.
    halves.process(split.data() + 512, 256, 2);
    EXPECT_TRUE(sameBits(expected, split));

    // Single-frame calls draw a fresh value each, exactly like longer calls.
    FilteredDither single = preparedDither(44100, 512);
    auto frames = input;
    for (std::size_t f = 0; f < 512; ++f) {
        single.process(frames.data() + 2 * f, 1, 2);
    }
    EXPECT_TRUE(sameBits(expected, frames));
}

TEST(FilteredDither, PrepareRestartsTheStream)
{
    const auto input = noise(300, 0.5f, 3);
    FilteredDither d = preparedDither(96000, 300);
    auto first = input;
    d.process(first.data(), 300, 1);
    auto second = input;
    d.process(second.data(), 300, 1);
    // The second pass differs because the generator and filter state carried on; prepare resets
    // both.
    EXPECT_FALSE(sameBits(first, second));
    d.prepare(96000, 300);
    auto again = input;
    d.process(again.data(), 300, 1);
    EXPECT_TRUE(sameBits(first, again));
}

} // namespace
} // namespace halcyte::test
