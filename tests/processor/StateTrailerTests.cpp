// The VST3 client's trailer of a saved state, read by our own reader.
#include "processor/StateTrailer.h"
#include "support/ClientState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace
{
using namespace orvix::test;
using std::nullopt;

// A value that is not one of the boolean forms; the cases below use it both as a property the
// reader has to skip and as a bypass value it has to refuse.
const Bytes intOne { 0x01, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00 };

// Every other case that starts from clientPrivateData depends on this match: if the fixture
// drifted, they would test a different layout while still passing.
TEST (StateTrailer, ClientPrivateDataIsTheFormWrittenOutByHand)
{
    // Pins the fixture that the other tests build with the framework's writer.
    EXPECT_EQ (clientPrivateData (true), privateProperties (one, bypassProperty (boolTrue)) + none);
    EXPECT_EQ (clientPrivateData (false), privateProperties (one, bypassProperty (boolFalse)) + none);
}

// readPrivateBypass answers with an optional: a value when a boolean bypass is found, nullopt when
// the data gives none.
TEST (StateTrailer, PrivateDataReadsTheLastBooleanBypass)
{
    // A thousand nested children: never read.
    Bytes deep;
    // Each round adds a name, an empty value and a one. In the "deep children" case this block
    // sits after the counted properties and the case still expects true, so nothing past the count
    // changes the answer.
    for (int i = 0; i < 1000; ++i)
        deep = deep + text ("c") + none + one;
    // The string's contents spell out a whole bypass property. In the mixed case the result still
    // comes from the real bypass at the end, so a string value has to be passed over whole and not
    // searched for names.
    const auto string = Bytes { 0x01, 0x0b, 0x05 } + text ("Bypass\x01\x01\x02"); // a string of a property's bytes
    const auto array = Bytes { 0x01, 0x06, 0x07 } + one + boolFalse;            // [false]
    // A type the reader does not know does not stop it. The mixed case still reaches the final
    // bypass.
    const auto unknownType = Bytes { 0x01, 0x04, 0x63 } + text ("ab");

    struct Case { const char* what; Bytes data; std::optional<bool> bypass; };
    // The rules these cases pin down: the type name is not checked, but an empty one gives
    // nullopt. An empty property name takes no value. Within the count the last bypass wins, even
    // when it is unreadable. Properties past the count are ignored. The name must match in case.
    // Counts that are negative, beyond int or five bytes long are refused. Huge counts and a value
    // size larger than the data still give the bypass found before the data ends.
    const Case cases[] {
        { "client's form, on", clientPrivateData (true), true },
        { "client's form, off", clientPrivateData (false), false },
        { "empty", {}, nullopt },
        { "no type name", Bytes { 0 } + one + bypassProperty (boolTrue), nullopt },
        { "another type name", text ("Other") + one + bypassProperty (boolTrue), true },
        { "no properties", privateProperties (none, none), nullopt },
        { "negative count", privateProperties ({ 0x81, 0x01 }, bypassProperty (boolTrue)), nullopt },
        { "count beyond int", privateProperties ({ 0x04, 0xff, 0xff, 0xff, 0xff }, bypassProperty (boolTrue)), nullopt },
        { "count of five bytes", privateProperties ({ 0x05, 1, 0, 0, 0, 0 }, bypassProperty (boolTrue)), nullopt },
        { "count cut off", privateProperties ({ 0x02, 0x01 }, {}), nullopt },
        { "huge count", privateProperties (hugeCount, bypassProperty (boolTrue)) + none, true },
        { "huge child count", privateProperties (one, bypassProperty (boolTrue)) + hugeCount, true },
        { "deep children", privateProperties (one, bypassProperty (boolTrue)) + one + deep, true },
        { "after an int, a string, an array and an unknown type",
          privateProperties ({ 0x01, 0x05 }, text ("a") + intOne + text ("b") + string + text ("c") + array
                                          + text ("d") + unknownType + bypassProperty (boolTrue)), true },
        { "an empty name takes no value", privateProperties ({ 0x01, 0x02 }, Bytes { 0 } + bypassProperty (boolTrue)), true },
        { "the last counts", privateProperties ({ 0x01, 0x02 }, bypassProperty (boolTrue) + bypassProperty (boolFalse)), false },
        { "beyond the count", privateProperties (one, bypassProperty (boolFalse) + bypassProperty (boolTrue)), false },
        { "not a boolean", privateProperties (one, bypassProperty (intOne)), nullopt },
        { "an unreadable last", privateProperties ({ 0x01, 0x02 }, bypassProperty (boolTrue) + bypassProperty (intOne)), nullopt },
        { "value of size 0", privateProperties (one, bypassProperty (none)), nullopt },
        { "value cut off", privateProperties (one, text ("Bypass")), nullopt },
        { "name cut off", privateProperties (one, bytesOf ("Bypass")), nullopt },
        { "value larger than the data", privateProperties (one, text ("Bypass") + Bytes { 0x04, 0xff, 0xff, 0, 0, 0x02 }), true },
        { "name in other case", privateProperties (one, text ("bypass") + boolTrue), nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orvix::readPrivateBypass (c.data.data(), c.data.size()), c.bypass) << c.what;
}

// readStateTrailer splits a saved state into the plug-in's own bytes, given as pluginStateSize,
// and the bypass read from the private data.
TEST (StateTrailer, SplitsTheStateAndChecksEveryLength)
{
    // 4 + 36 = 40 bytes of plug-in state.
    const auto plugin = bytesOf ("VC2!") + Bytes (36, 'p');
    const auto on = clientPrivateData (true), off = clientPrivateData (false);
    const auto stored = clientState (plugin, true);
    // 23 is the 8-byte length field plus the 15-character mark. Every case whose length is refused
    // expects this split with bypass false, so the private data then counts as plug-in state.
    const auto beforeLength = stored.size() - 23;   // everything in front of the length field and mark
    // A length of exactly this value is accepted and cuts the plug-in state to 0. One more ("no
    // room for the zero word") is refused.
    const auto upToStart = (std::uint64_t) (plugin.size() + on.size()); // the zero word at the start

    // Changing only the final byte of the mark is enough to make the whole state count as plug-in
    // state, with no bypass.
    Bytes wrongMark = stored;
    wrongMark.back() = 'A';

    struct Case { const char* what; Bytes state; size_t pluginStateSize; std::optional<bool> bypass; };
    // Note the difference between the last cases. Empty private data ("no private data") gives
    // nullopt, but private data that cannot be read gives false. A length off by one moves the
    // split by that byte and is still accepted.
    const Case cases[] {
        { "no trailer", plugin, plugin.size(), nullopt },
        { "empty", {}, 0, nullopt },
        { "mark alone", bytesOf ("JUCEPrivateData"), 15, nullopt },
        { "mark damaged", wrongMark, wrongMark.size(), nullopt },
        { "bypass on", stored, plugin.size(), true },
        { "bypass off", clientState (plugin, false), plugin.size(), false },
        { "no private data", withClientTrailer (plugin, {}), plugin.size(), nullopt },
        { "no plug-in state", clientState ({}, false), 0, false },
        { "length and mark only, length 0", Bytes (8, 0) + bytesOf ("JUCEPrivateData"), 0, nullopt },
        { "length 2^40", withClientTrailer (plugin, on, 1ull << 40), beforeLength, false },
        { "length 2^64 - 1", withClientTrailer (plugin, on, ~0ull), beforeLength, false },
        { "length 4 KB too large", withClientTrailer (plugin, on, on.size() + 4096), beforeLength, false },
        { "length reaching the start", withClientTrailer (plugin, on, upToStart), 0, false },
        { "no room for the zero word", withClientTrailer (plugin, on, upToStart + 1), beforeLength, false },
        { "length one byte too small", withClientTrailer (plugin, on, on.size() - 1), plugin.size() + 1, true },
        { "length one byte too large", withClientTrailer (plugin, on, on.size() + 1), plugin.size() - 1, false },
        { "private data with a huge property count",
          withClientTrailer (plugin, privateProperties (hugeCount, bypassProperty (boolTrue))), plugin.size(), true },
        { "private data unreadable", withClientTrailer (plugin, Bytes (20, 0xff)), plugin.size(), false },
    };

    for (const auto& c : cases)
    {
        const auto trailer = orvix::readStateTrailer (c.state.data(), c.state.size());
        EXPECT_EQ (trailer.pluginStateSize, c.pluginStateSize) << c.what;
        EXPECT_EQ (trailer.bypass, c.bypass) << c.what;
    }

    // A null pointer gives an empty result even with a nonzero size, so the size is not trusted on
    // its own.
    const auto none = orvix::readStateTrailer (nullptr, 100);
    EXPECT_EQ (none.pluginStateSize, 0u);
    EXPECT_EQ (none.bypass, nullopt);
}
} // namespace
