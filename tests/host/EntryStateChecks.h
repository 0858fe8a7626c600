#pragma once

#include "host/BuiltModule.h"
#include "support/ClientState.h"

#include <string>

namespace orvix::test
{
// Gives a state to an instance of the bundle's processor as a host restores a project
// (IComponent::setState), through a stream that delivers at most `piece` bytes a read (0: all at
// once), sizeable or not.
void restore (BuiltComponent& instance, const Bytes& state, size_t piece = 0, bool sizeable = true);

// What the instance saves, as a host saves a project (IComponent::getState).
Bytes savedBy (BuiltComponent& instance);

// New instances of the bundle's processor, one for each restore. One more instance lives as long as
// this, so that the framework's message thread keeps running in between, which makes each new
// instance several times cheaper.
class FreshInstances
{
public:
    explicit FreshInstances (BuiltModule& builtModule) : module (builtModule), keepAlive (builtModule) {}

    // What a new instance saves after it is given the state.
    Bytes savedAfterRestoring (const Bytes& state, size_t piece = 0, bool sizeable = true);

    // Gives arbitrary bytes to new instances as a host restores a project, through streams of each
    // kind, and checks what a host relies on: every stream gives the same settings, and they
    // survive a save and restore byte for byte. Returns the first problem found, or an empty
    // string.
    std::string problemsWith (const Bytes& state, size_t piece);

private:
    BuiltModule& module;
    BuiltComponent keepAlive;
};
} // namespace orvix::test
