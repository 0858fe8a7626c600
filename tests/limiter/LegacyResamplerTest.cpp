/*
 * Tests the polyphase resampler that doubles or halves the rate: tap counts at each rate, the
 * filter's centre and DC gain, how an impulse walks through the phases, output counts and capacity
 * refusals, and that history carries across calls so split blocks join exactly. It is driven
 * through two forms of process: one takes pointers with a capacity and returns a count, the other
 * takes a vector and returns the output. prepare designs the filter and clearHistory resets the
 * delay line, and after either the same input reproduces the first output.
 */
#include "TestSupport.h"

#include <limits>
#include <numeric>

namespace halcyte::test {
namespace {

LegacyResampler designed(double rate, bool up)
{
    LegacyResampler r;
    r.prepare(rate, up);
    return r;
}

TEST(LegacyResampler, TapCountsFollowTheRate)
{
    struct Case {
        double rate;
        std::size_t up, down;
    };
    // Up taps grow roughly with the rate, from 59 at 44100 Hz to 508 at 384000 Hz.
    for (const Case& c : {Case{8000, 11, 22}, Case{44100, 59, 117}, Case{48000, 64, 127}, Case{384000, 508, 1015}}) {
        SCOPED_TRACE(c.rate);
        const LegacyResampler up = designed(c.rate, true);
        const LegacyResampler down = designed(c.rate, false);
        EXPECT_EQ(c.up, up.taps);
        EXPECT_EQ(c.down, down.taps);
        EXPECT_EQ(2u, up.upFactor);
        EXPECT_EQ(1u, up.downFactor);
        EXPECT_EQ(1u, down.upFactor);
        EXPECT_EQ(2u, down.downFactor);
        // Upsampling keeps two phases of the up tap count each, downsampling one phase; history
        // matches the tap count either way.
        ASSERT_EQ(2u, up.phases.size());
        ASSERT_EQ(1u, down.phases.size());
        for (const auto& phase : up.phases) {
            EXPECT_EQ(c.up, phase.size());
        }
        EXPECT_EQ(c.up, up.history.size());
        EXPECT_EQ(c.down, down.history.size());
    }
}

TEST(LegacyResampler, CentreCoefficientIsTwiceCutoffOverRate)
{
    const LegacyResampler up = designed(44100, true);
    const LegacyResampler down = designed(44100, false);
    // The 59-tap upsampler centres at index 29. The 117-tap downsampler centres at 58 with half
    // that value, and every branch still sums to about 1.
    EXPECT_EQ(0.9559637308120728f, up.phases[0][29]);
    EXPECT_EQ(0.9559637308120728f / 2.0f, down.phases[0][58]);
    // The half-sample phase is symmetric about 29.5.
    EXPECT_EQ(up.phases[1][29], up.phases[1][30]);
    // Each branch passes DC with less than 1 dB of error.
    for (const auto* phase : {&up.phases[0], &up.phases[1], &down.phases[0]}) {
        const double dc = std::accumulate(phase->begin(), phase->end(), 0.0);
        EXPECT_NEAR(1.0, dc, 0.1);
    }
}

TEST(LegacyResampler, ImpulseResponseWalksBackThroughThePhases)
{
    LegacyResampler up = designed(44100, true);
    std::vector<float> impulse(64, 0.0f);
    impulse[0] = 1.0f;
    // 64 inputs doubled give 128 outputs.
    const auto out = up.process(impulse);
    ASSERT_EQ(128u, out.size());
    for (std::size_t m = 0; m < 64; ++m) {
        for (std::size_t p = 0; p < 2; ++p) {
            // Output 2m+p is tap 58-m of phase p: the impulse sits m inputs back in history, which
            // pairs it with that tap. After 59 inputs it has left the delay line and the output is
            // zero.
            const float expected = m < 59 ? up.phases[p][58 - m] : 0.0f;
            ASSERT_EQ(expected, out[2 * m + p]) << "output " << 2 * m + p;
        }
    }
    // Output 58 is m = 29, p = 0, the centre tap, so the peak arrives 29 inputs after the impulse.
    EXPECT_EQ(up.phases[0][29], out[58]);
}

TEST(LegacyResampler, OutputCounts)
{
    LegacyResampler up = designed(48000, true);
    LegacyResampler down = designed(48000, false);
    std::vector<float> out(200);
    const auto in = noise(128, 1.0f, 2);
    // 64 inputs need 128 slots, so 127 is refused.
    expectRefusal<std::length_error>([&] { up.process(in.data(), 64, out.data(), 127); }, "resampler output capacity");
    EXPECT_EQ(128u, up.process(in.data(), 64, out.data(), 128));
    expectRefusal<std::length_error>([&] { down.process(in.data(), 128, out.data(), 63); }, "resampler output capacity");
    EXPECT_EQ(64u, down.process(in.data(), 128, out.data(), 64));
    // Each call yields half its input rounded up, 3 giving 2 and 1 giving 1, even straight after
    // another call.
    EXPECT_EQ(2u, down.process(in.data(), 3, out.data(), 2));
    EXPECT_EQ(1u, down.process(in.data(), 1, out.data(), 1));
    EXPECT_EQ(0u, down.process(nullptr, 0, nullptr, 0));
    EXPECT_EQ(3u, designed(48000, false).process(std::vector<float>(5, 1.0f)).size());
}

TEST(LegacyResampler, RefusalsChangeNothing)
{
    LegacyResampler unprepared;
    float sample = 0.0f;
    expectRefusal<std::logic_error>([&] { unprepared.process(&sample, 1, &sample, 1); }, "resampler not prepared");
    expectRefusal<std::logic_error>([&] { unprepared.process(std::vector<float>{1.0f}); }, "resampler not prepared");
    // Clearing an unprepared resampler does not throw and leaves history empty.
    unprepared.clearHistory();
    EXPECT_TRUE(unprepared.history.empty());

    LegacyResampler r = designed(44100, true);
    LegacyResampler twin = r;
    const auto in = noise(64, 1.0f, 4);
    // Both copies process the block once, so the later compare starts from the same carried
    // history.
    ASSERT_EQ(twin.process(in), r.process(in));
    std::vector<float> out(127);
    EXPECT_THROW(r.process(in.data(), 64, out.data(), 127), std::length_error);
    // Failed prepares leave taps, phases and history as they were, which the final compare
    // confirms.
    for (double bad : {7999.0, 384001.0, std::numeric_limits<double>::quiet_NaN()}) {
        expectRefusal<std::invalid_argument>([&] { r.prepare(bad, false); },
                                             "supported reconstruction rates: 8000..384000 Hz");
    }
    EXPECT_EQ(twin.taps, r.taps);
    EXPECT_EQ(twin.phases, r.phases);
    EXPECT_EQ(twin.process(in), r.process(in));
}

TEST(LegacyResampler, SplitBlocksJoinSeamlessly)
{
    const auto in = noise(64, 1.0f, 8);
    const std::vector<float> first(in.begin(), in.begin() + 32);
    const std::vector<float> second(in.begin() + 32, in.end());
    for (bool upward : {true, false}) {
        SCOPED_TRACE(upward);
        LegacyResampler whole = designed(96000, upward);
        // Copied before any processing, so both start from the same empty history.
        LegacyResampler split = whole;
        auto joined = split.process(first);
        const auto rest = split.process(second);
        joined.insert(joined.end(), rest.begin(), rest.end());
        EXPECT_EQ(whole.process(in), joined);
    }
}

TEST(LegacyResampler, RestartReproducesTheStream)
{
    const auto in = noise(100, 1.0f, 9);
    for (bool upward : {true, false}) {
        LegacyResampler r = designed(22050, upward);
        const auto first = r.process(in);
        ASSERT_NE(first, r.process(in)); // history carries over
        r.clearHistory();
        EXPECT_EQ(first, r.process(in));
        r.prepare(22050, upward);
        EXPECT_EQ(first, r.process(in));
    }
}

} // namespace
} // namespace halcyte::test
