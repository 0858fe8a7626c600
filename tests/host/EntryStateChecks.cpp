#include "host/EntryStateChecks.h"

#include "host/HostStream.h"

namespace orvix::test
{
void restore (BuiltComponent& instance, const Bytes& state, size_t piece, bool sizeable)
{
    HostStream in (state, piece, sizeable);
    instance->setState (&in);
}

Bytes savedBy (BuiltComponent& instance)
{
    HostStream out;
    instance->getState (&out);
    return out.contents();
}

Bytes FreshInstances::savedAfterRestoring (const Bytes& state, size_t piece, bool sizeable)
{
    BuiltComponent instance (module);
    if (! instance)
        return {};
    restore (instance, state, piece, sizeable);
    return savedBy (instance);
}

std::string FreshInstances::problemsWith (const Bytes& state, size_t piece)
{
    const auto saved = savedAfterRestoring (state);
    if (saved.empty())
        return "no instance, or it saved nothing";
    if (savedAfterRestoring (state, piece) != saved)
        return "a stream in pieces restores other settings";
    if (savedAfterRestoring (state, piece, false) != saved)
        return "a stream of unknown size restores other settings";
    if (savedAfterRestoring (saved) != saved)
        return "the saved state restores other settings";
    return {};
}
} // namespace orvix::test
