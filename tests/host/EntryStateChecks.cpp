/*
 * Drives instances of the built bundle's processor through IComponent::setState and getState over
 * HostStream, and compares what they save. Every restore goes to a new instance from
 * FreshInstances, so nothing carries over from one restore to the next. problemsWith first takes a
 * reference save from a whole, sizeable stream. It then demands the same bytes after a pieced
 * stream, an unsized stream and a restore of the reference itself.
 */
#include "host/EntryStateChecks.h"

#include "host/HostStream.h"

#include <algorithm>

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

// An empty result covers both a missing instance and an instance that saved nothing; problemsWith
// treats the two alike.
Bytes FreshInstances::savedAfterRestoring (const Bytes& state, size_t piece, bool sizeable)
{
    BuiltComponent instance (module);
    if (! instance)
        return {};
    restore (instance, state, piece, sizeable);
    return savedBy (instance);
}

namespace
{
// Where two saved states part, with a few bytes of each from there on.
std::string whereTheyDiffer (const Bytes& a, const Bytes& b)
{
    // at is the first differing index, or the shorter length when one state is a prefix of the
    // other; excerpt clamps it again for each side.
    const auto at = (size_t) (std::mismatch (a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const auto excerpt = [at] (const Bytes& x)
    {
        std::string text (x.begin() + (std::ptrdiff_t) std::min (at, x.size()), x.begin() + (std::ptrdiff_t) std::min (at + 40, x.size()));
        // Null bytes are shown as @ so that each excerpt prints as one readable string.
        std::replace (text.begin(), text.end(), '\0', '@');
        return "\"" + text + "\"";
    };
    return " (from byte " + std::to_string (at) + ": " + excerpt (a) + " against " + excerpt (b) + ")";
}
} // namespace

std::string FreshInstances::problemsWith (const Bytes& state, size_t piece)
{
    // The reference is read whole from a sizeable stream; every later restore must reproduce it
    // exactly.
    const auto saved = savedAfterRestoring (state);
    if (saved.empty())
        return "no instance, or it saved nothing";

    struct Restore { const char* problem; Bytes state; size_t piece; bool sizeable; };
    const Restore restores[] {
        { "a stream in pieces restores other settings", state, piece, true },
        { "a stream of unknown size restores other settings", state, piece, false },
        { "the saved state restores other settings", saved, 0, true },
    };
    for (const auto& r : restores)
        if (const auto again = savedAfterRestoring (r.state, r.piece, r.sizeable); again != saved)
            return r.problem + whereTheyDiffer (saved, again);
    return {};
}
} // namespace orvix::test
