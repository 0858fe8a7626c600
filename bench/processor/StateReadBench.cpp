// Time to restore a saved state against its size, for the product's own state grown by three kinds
// of filler that a damaged or hostile project could carry: repeated PARAM children, processing
// instructions each followed by text, and comments. Reading must stay linear in the size: past the
// fixed cost of a restore (a few kilobytes), doubling the size at most doubles the time. The parsed
// tree takes several times the text; once that is more than the C library keeps for reuse, every
// restore faults its memory in afresh, which lowers the bytes per second by a constant factor.
#include "processor/Gravelock.h"
#include "support/WrappedState.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// The product's own state text with the filler repeated inside its root until it holds `size` bytes.
std::string grownState (Gravelock& processor, const std::string& filler, std::size_t size)
{
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    // The wrapper's 8 bytes, then the text up to its terminating zero.
    std::string text (static_cast<const char*> (own.getData()) + 8);
    const auto rootEnd = text.rfind ("</");
    std::string body;
    while (text.size() + body.size() < size)
        body += filler;
    return text.insert (rootEnd, body);
}

void restore (benchmark::State& state, const char* filler)
{
    Gravelock processor (-1);
    const auto data = orvix::test::wrappedState (grownState (processor, filler, (std::size_t) state.range (0)));

    for (auto _ : state)
        processor.setStateInformation (data.getData(), (int) data.getSize());

    state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) data.getSize());
}
} // namespace

BENCHMARK_CAPTURE (restore, params, "<PARAM id=\"weight\" value=\"0.25\"/>")
    ->RangeMultiplier (8)->Range (1 << 10, 1 << 22);
BENCHMARK_CAPTURE (restore, instructions, "<?x?>a")
    ->RangeMultiplier (8)->Range (1 << 10, 1 << 22);
BENCHMARK_CAPTURE (restore, comments, "<!-- a -->")
    ->RangeMultiplier (8)->Range (1 << 10, 1 << 22);
