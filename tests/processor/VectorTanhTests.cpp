#include "processor/VectorTanh.h"
#include "support/SimdTargets.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

// Every 64th bit pattern, both signs, NaN payloads included, against the system's tanhf, on every
// target, with and without flush-to-zero (the chain runs with it). tools/tanh_exhaustive checks all
// 2^32 patterns. The array length is no multiple of any lane count, so the tail path runs too.
TEST (VectorTanh, MatchesTheSystemTanhfOnADenseSweep)
{
    constexpr std::uint64_t step = 64;
    constexpr std::size_t chunk = 65537;
    std::vector<float> input (chunk), expected (chunk), actual (chunk);
    const auto targets = orvix::test::simdTargets();

    for (const bool flush : { false, true })
    {
        const std::unique_ptr<juce::ScopedNoDenormals> noDenormals (flush ? new juce::ScopedNoDenormals() : nullptr);
        std::uint64_t failures = 0;

        for (std::uint64_t first = 0; first < (std::uint64_t { 1 } << 32); first += step * chunk)
        {
            std::size_t n = 0;
            for (std::uint64_t pattern = first; n < chunk && pattern < (std::uint64_t { 1 } << 32); pattern += step, ++n)
            {
                input[n] = std::bit_cast<float> ((std::uint32_t) pattern);
                expected[n] = std::tanh (input[n]);
            }

            for (const auto target : targets)
            {
                const orvix::test::ForcedSimdTarget forced (target);
                orvix::vectorTanh (input.data(), actual.data(), n);
                for (std::size_t i = 0; i < n; ++i)
                    if (std::bit_cast<std::uint32_t> (actual[i]) != std::bit_cast<std::uint32_t> (expected[i]) && failures++ < 10)
                        ADD_FAILURE() << hwy::TargetName (target) << (flush ? ", flushing" : "") << ": tanh of 0x" << std::hex
                                      << std::bit_cast<std::uint32_t> (input[i]) << " gave 0x" << std::bit_cast<std::uint32_t> (actual[i]) << ", tanhf 0x" << std::bit_cast<std::uint32_t> (expected[i]);
            }
        }
        EXPECT_EQ (failures, 0u) << (flush ? "flushing" : "not flushing");
    }
}
