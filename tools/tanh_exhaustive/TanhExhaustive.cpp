// Compares the sections' vector tanh with the system's tanhf on all 2^32 float bit patterns, on
// every SIMD target this machine offers, with and without flush-to-zero. Prints the mismatches
// per target and mode and exits with 1 if there is any. The dense sweep in the unit tests checks
// every 64th pattern; this is the full check, too slow for every test run.
//
// Usage: tanh_exhaustive [threads]   (default: half the hardware threads)
#include "processor/VectorTanh.h"

#include <hwy/highway.h>
#include <hwy/targets.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint64_t patterns = std::uint64_t { 1 } << 32;
constexpr std::size_t chunk = std::size_t { 1 } << 16;

struct Tally
{
    std::atomic<std::uint64_t> mismatches { 0 };
};
} // namespace

int main (int argc, char** argv)
{
    const unsigned threads = argc > 1 ? (unsigned) std::max (1, std::atoi (argv[1]))
                                      : std::max (1u, std::thread::hardware_concurrency() / 2);
    const auto targets = hwy::SupportedAndGeneratedTargets();
    std::vector<Tally> tallies (targets.size() * 2); // [target][flushing]
    std::mutex printing;

    // The dispatch target is global: the barrier's completion step switches it while every
    // thread waits, then all threads run their chunk on it.
    std::size_t nextTarget = 0;
    std::barrier sync ((std::ptrdiff_t) threads, [&]() noexcept
    {
        hwy::SetSupportedTargetsForTest (targets[nextTarget]);
        nextTarget = (nextTarget + 1) % targets.size();
    });

    const std::uint64_t chunks = patterns / chunk;
    const std::uint64_t rounds = (chunks + threads - 1) / threads;
    auto work = [&] (unsigned thread)
    {
        std::vector<float> input (chunk), plain (chunk), flushed (chunk), actual (chunk);
        for (std::uint64_t round = 0; round < rounds; ++round)
        {
            const std::uint64_t index = round * threads + thread;
            const bool has = index < chunks;
            if (has)
            {
                for (std::size_t i = 0; i < chunk; ++i)
                {
                    input[i] = std::bit_cast<float> ((std::uint32_t) (index * chunk + i));
                    plain[i] = std::tanh (input[i]);
                }
                const juce::ScopedNoDenormals noDenormals;
                for (std::size_t i = 0; i < chunk; ++i)
                    flushed[i] = std::tanh (input[i]);
            }

            for (std::size_t t = 0; t < targets.size(); ++t)
            {
                sync.arrive_and_wait();
                if (! has)
                    continue;

                for (const bool flush : { false, true })
                {
                    {
                        const std::unique_ptr<juce::ScopedNoDenormals> noDenormals (flush ? new juce::ScopedNoDenormals() : nullptr);
                        orvix::vectorTanh (input.data(), actual.data(), chunk);
                    }
                    const auto& expected = flush ? flushed : plain;
                    for (std::size_t i = 0; i < chunk; ++i)
                        if (std::bit_cast<std::uint32_t> (actual[i]) != std::bit_cast<std::uint32_t> (expected[i])
                            && tallies[t * 2 + (flush ? 1 : 0)].mismatches++ < 5)
                        {
                            const std::lock_guard<std::mutex> lock (printing);
                            std::printf ("%s%s: tanh of 0x%08x gave 0x%08x, tanhf 0x%08x\n", hwy::TargetName (targets[t]),
                                         flush ? ", flushing" : "", std::bit_cast<std::uint32_t> (input[i]), std::bit_cast<std::uint32_t> (actual[i]), std::bit_cast<std::uint32_t> (expected[i]));
                        }
                }
            }
        }
    };

    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back (work, t);
    for (auto& t : pool)
        t.join();
    hwy::SetSupportedTargetsForTest (0);

    bool clean = true;
    for (std::size_t t = 0; t < targets.size(); ++t)
        for (const bool flush : { false, true })
        {
            const auto count = tallies[t * 2 + (flush ? 1 : 0)].mismatches.load();
            clean = clean && count == 0;
            std::printf ("%-8s %-22s %llu of %llu patterns differ\n", hwy::TargetName (targets[t]),
                         flush ? "flush-to-zero" : "no flush-to-zero", (unsigned long long) count, (unsigned long long) patterns);
        }
    return clean ? 0 : 1;
}
