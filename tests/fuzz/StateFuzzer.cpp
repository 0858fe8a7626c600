// libFuzzer target: arbitrary bytes as a saved state of the full product and of one
// single-section form (chosen by the input's length).
#include "fuzz/StateChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    for (int sectionIndex : { -1, (int) (size % 5) })
    {
        const auto problem = orvix::test::problemsWithState (data, size, sectionIndex);
        if (! problem.empty())
        {
            std::fprintf (stderr, "form %d: %s\n", sectionIndex, problem.c_str());
            std::abort();
        }
    }
    return 0;
}
