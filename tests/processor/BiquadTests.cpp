#include "processor/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}
} // namespace

// Our biquad stands in for the framework's filter in the sections: same outputs, bit for bit, for
// the three designs the sections use, through ordinary, subnormal, huge and non-finite input.
TEST (Biquad, MatchesTheFrameworksFilterBitForBit)
{
    using C = juce::dsp::IIR::Coefficients<float>;
    struct Design { const char* name; C::Ptr coefficients; };
    const Design designs[] {
        { "Body band-pass", C::makeBandPass (176400.0, 410.0f, 1.35f) },
        { "Sheen high-pass", C::makeHighPass (176400.0, 5200.0f) },
        { "Sheen band-pass", C::makeBandPass (384000.0, 3300.0f, 0.85f) },
    };

    std::vector<float> input;
    for (int i = 0; i < 3000; ++i)
        input.push_back (0.8f * std::sin (0.037f * (float) i) + 0.1f * std::sin (1.3f * (float) i));
    const float unusual[] { std::numeric_limits<float>::denorm_min(), -2.0e-39f, 0.0f, -0.0f, 3.0e38f, -3.0e38f,
                            std::numeric_limits<float>::infinity(), 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.25f };
    for (int i = 0; i < 400; ++i)
        input.insert (input.begin() + 1000 + i * 4, unusual[(size_t) i % std::size (unusual)]);

    for (const auto& design : designs)
    {
        juce::dsp::IIR::Filter<float> framework (design.coefficients);
        orvix::Biquad ours;
        ours.setCoefficients (*design.coefficients);

        for (size_t i = 0; i < input.size(); ++i)
        {
            const float expected = framework.processSample (input[i]);
            const float actual = ours.processSample (input[i]);
            ASSERT_TRUE (sameBits (actual, expected)) << design.name << " sample " << i << ": " << actual << " != " << expected;

            // The framework's filter is stuck at NaN after a non-finite input; start both afresh.
            if (! std::isfinite (expected))
            {
                framework.reset();
                ours.reset();
            }
        }
    }
}
