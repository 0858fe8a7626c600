// Saved states given to the built bundle's processor as a host restores a project: through
// IComponent::setState, whose client reads its own trailer (the host's bypass) before the plug-in
// sees its state.
#include "host/EntryStateChecks.h"
#include "support/WrappedState.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace orvix::test;

// The plug-in's own state, byte for byte as it saves it (the gains' 0 dB is a hair above 0 after
// the round trip through the normalised value).
Bytes pluginState (const char* values[15])
{
    const char* ids[] { "air", "attack_enabled", "body_enabled", "density_enabled", "heat", "ignite", "in",
                        "limiter_enabled", "limiter_release", "limiter_threshold", "out", "punch",
                        "sheen_enabled", "tape_enabled", "weight" };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Gravelock>";
    for (int i = 0; i < 15; ++i)
        text += std::string ("<PARAM id=\"") + ids[i] + "\" value=\"" + values[i] + "\"/>";
    return bytesOf (wrappedState (text + "</Gravelock>"));
}

const char* moved[15] { "0.5", "1.0", "0.0", "1.0", "0.25", "0.7500000596046448", "3.500001907348633", "1.0",
                        "250.0", "-7.5", "-4.25", "0.125", "0.0", "1.0", "0.3750000298023224" };
const char* defaults[15] { "0.0", "1.0", "1.0", "1.0", "0.0", "0.0", "1.9073486328125e-6", "0.0", "100.0", "-2.0",
                           "1.9073486328125e-6", "0.0", "1.0", "1.0", "0.0" };
const Bytes settings = pluginState (moved);        // every parameter away from its default
const Bytes otherSettings = pluginState (defaults); // every parameter at its default
} // namespace

TEST (HostState, SavedStatesReadAsSavedThroughEveryKindOfStream)
{
    BuiltModule module;
    FreshInstances instances (module);

    // What an instance saves before it is given any state: the defaults, the bypass off.
    EXPECT_EQ (instances.savedAfterRestoring ({}), clientState (otherSettings, false));

    struct Stream { const char* what; size_t piece; bool sizeable; };
    const Stream streams[] { { "whole", 0, true }, { "3 bytes a read", 3, true },
                             { "1 byte a read", 1, true }, { "unknown size, 5 bytes a read", 5, false } };

    for (bool bypass : { true, false })
        for (const auto& stream : streams)
        {
            SCOPED_TRACE (std::string (stream.what) + (bypass ? ", bypassed" : ""));
            const auto state = clientState (settings, bypass);
            EXPECT_EQ (instances.savedAfterRestoring (state, stream.piece, stream.sizeable), state);
        }
}

// Each returns at once, the settings restored, the bypass as given (or left as it was).
TEST (HostState, DamagedTrailersKeepTheSettingsAndNeverCrashOrHang)
{
    BuiltModule module;
    BuiltComponent instance (module);
    ASSERT_TRUE (instance);

    const auto on = clientPrivateData (true);
    const auto withPropertyCount = privateProperties (hugeCount, bypassProperty (boolTrue)) + none;
    const auto withChildCount = privateProperties (one, bypassProperty (boolTrue)) + hugeCount;

    // A million nested children, each a type, no properties and one child.
    Bytes nested = privateProperties (one, bypassProperty (boolTrue)) + one;
    const auto level = text ("c") + none + one;
    for (int i = 0; i < 1000000; ++i)
        nested.insert (nested.end(), level.begin(), level.end());
    nested = nested + text ("c") + none + none;

    struct Case { const char* what; Bytes state; std::optional<bool> bypass; };
    const Case cases[] {
        { "length 2^40", withClientTrailer (settings, on, 1ull << 40), false },
        { "length 2^64 - 1", withClientTrailer (settings, on, ~0ull), false },
        { "length 4 KB too large", withClientTrailer (settings, on, on.size() + 4096), false },
        { "length one byte too large", withClientTrailer (settings, on, on.size() + 1), false },
        { "length one byte too small", withClientTrailer (settings, on, on.size() - 1), true },
        { "property count 2^31 - 1", withClientTrailer (settings, withPropertyCount), true },
        { "child count 2^31 - 1", withClientTrailer (settings, withChildCount), true },
        { "a million nested children", withClientTrailer (settings, nested), true },
        { "unreadable private data", withClientTrailer (settings, Bytes (64, 0xff)), false },
        { "no private data", withClientTrailer (settings, {}), std::nullopt },
        { "no trailer", settings, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Before, the bypass is the other way round, or on where the state must leave it.
        const bool before = c.bypass.has_value() ? ! *c.bypass : true;
        restore (instance, clientState (otherSettings, before));
        restore (instance, c.state);
        EXPECT_EQ (savedBy (instance), clientState (settings, c.bypass.value_or (before)));
    }
}

TEST (HostState, EveryEntryCorpusInputPassesTheEntryChecks)
{
    BuiltModule module;
    FreshInstances instances (module);

    const auto files = juce::File (ORVIX_ENTRY_CORPUS).findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 4);

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        for (size_t piece : { 1, 7 })
            EXPECT_EQ (instances.problemsWith (bytesOf (bytes), piece), "") << file.getFileName() << ", pieces of " << piece;
    }
}
