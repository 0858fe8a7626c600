// libFuzzer target: arbitrary bytes as a saved state given to the built bundle's processor through
// IComponent::setState, as a host restores a project; the stream's piece size comes from the
// input's length.
#include "host/EntryStateChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
BuiltModule* module = nullptr;
orvix::test::FreshInstances* instances = nullptr;
}

// The bundle is opened once, before fuzzing starts, so that its coverage counters are registered.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    module = new BuiltModule;
    instances = new orvix::test::FreshInstances (*module);
    if (module->factory == nullptr)
    {
        std::fprintf (stderr, "cannot open %s\n", ORVIX_VST3_BINARY);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto problem = instances->problemsWith ({ data, data + size }, 1 + size % 13);
    if (! problem.empty())
    {
        std::fprintf (stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
