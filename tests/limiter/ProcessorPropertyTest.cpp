#include "TestSupport.h"

#include <algorithm>

namespace halcyte::test {
namespace {

// Largest output the ceiling allows; the dither, added after it, may reach
// ceiling x (1 - 2^-16) + 2^-16 (half a 16-bit step beyond a ceiling below 0 dB).
float outputBound(float ceiling, bool dithered)
{
    if (!dithered) {
        return ceiling;
    }
    return static_cast<float>(static_cast<long double>(ceiling) * 0.9999847412109375L + 0x1p-16L);
}

TEST(ProcessorProperty, RandomSettingsAndAudioStayBoundedAndFinite)
{
    std::mt19937 engine(20240611);
    const auto pick = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    for (double rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
        for (int trial = 0; trial < 16; ++trial) {
            const unsigned channels = static_cast<unsigned>(pick(1, 2));
            const bool twiceRate = trial % 2 == 1; // both paths at every rate
            const bool dithered = pick(0, 1) == 0;
            const std::size_t maxFrames = static_cast<std::size_t>(pick(1, 700));
            const int release = static_cast<int>(std::pow(10.0, 5.0 * unit(engine)));
            Processor p = preparedProcessor(rate, channels, maxFrames,
                                            {{Parameter::Threshold, pick(-3000, 0)}, {Parameter::Release, release},
                                             {Parameter::InputGain0, pick(-3000, 0)}, {Parameter::InputGain1, pick(-3000, 0)},
                                             {Parameter::Ceiling, pick(-3000, 0)}, {Parameter::Oversample, twiceRate ? 1 : 0},
                                             {Parameter::DitherBypass, dithered ? 0 : 1}});
            const float ceiling =
                static_cast<float>(std::pow(10.0, 0.0005 * p.raw(Parameter::Ceiling)));
            const float bound = outputBound(ceiling, dithered);
            SCOPED_TRACE(::testing::Message() << "rate " << rate << " trial " << trial << " channels " << channels
                                              << " twice " << twiceRate << " release " << release);

            for (int block = 0; block < 12; ++block) {
                const std::size_t frames = static_cast<std::size_t>(pick(1, static_cast<int>(maxFrames)));
                // Levels from -60 dB to +60 dB, with an occasional spike.
                const float amplitude = static_cast<float>(std::pow(10.0, 6.0 * unit(engine) - 3.0));
                auto audio = noise(frames * channels, amplitude, static_cast<unsigned>(engine()));
                if (pick(0, 3) == 0) {
                    audio[static_cast<std::size_t>(pick(0, static_cast<int>(audio.size()) - 1))] = 1000.0f;
                }
                if (block == 6) {
                    p.setRaw(Parameter::Threshold, pick(-3000, 0)); // mid-stream change
                }
                p.process(audio.data(), frames);
                for (float v : audio) {
                    ASSERT_TRUE(std::isfinite(v));
                    ASSERT_LE(std::fabs(v), bound);
                }
                ASSERT_GT(p.minGain, 0.0f);
                ASSERT_LE(p.minGain, 1.0f);
            }
        }
    }
}

} // namespace
} // namespace halcyte::test
