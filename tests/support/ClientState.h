#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvix::test
{
using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf (std::string_view text) { return { text.begin(), text.end() }; }
inline Bytes bytesOf (const juce::MemoryBlock& block) { return { block.begin(), block.end() }; }

inline Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// The framework's binary forms, written out by hand: a text ends in a zero byte; a compressed int
// is a byte giving the count of little-endian bytes that follow; a value is its size (type byte
// and data) as a compressed int, then a type byte, then the data.
inline Bytes text (std::string_view s) { return bytesOf (s) + Bytes { 0 }; }
inline const Bytes one { 0x01, 0x01 };
inline const Bytes none { 0x00 };
inline const Bytes hugeCount { 0x04, 0xff, 0xff, 0xff, 0x7f }; // 2^31 - 1
inline const Bytes boolTrue { 0x01, 0x01, 0x02 }, boolFalse { 0x01, 0x01, 0x03 };

// A value tree's type "JUCEPrivateData", a property count and the properties (without the count of
// children that follows them).
inline Bytes privateProperties (const Bytes& count, const Bytes& properties) { return text ("JUCEPrivateData") + count + properties; }
inline Bytes bypassProperty (const Bytes& value) { return text ("Bypass") + value; }

// The private data of the framework's VST3 client, written by the framework as the client writes
// it: the value tree "JUCEPrivateData" with the boolean property "Bypass".
inline Bytes clientPrivateData (bool bypass)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypass, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return bytesOf (out.getMemoryBlock());
}

// The trailer the client appends to the plug-in's state: a zero word, the private data, then the
// length that it stores (the private data's own unless given) as 8 little-endian bytes and the
// mark "JUCEPrivateData".
inline Bytes withClientTrailer (const Bytes& pluginState, const Bytes& privateData,
                                std::optional<std::uint64_t> storedLength = {})
{
    const auto length = storedLength.value_or (privateData.size());
    Bytes lengthField;
    for (int i = 0; i < 8; ++i)
        lengthField.push_back ((unsigned char) (length >> (8 * i)));
    return pluginState + Bytes (8, 0) + privateData + lengthField + bytesOf ("JUCEPrivateData");
}

// A state as the client saves it, with the bypass on or off.
inline Bytes clientState (const Bytes& pluginState, bool bypass)
{
    return withClientTrailer (pluginState, clientPrivateData (bypass));
}
} // namespace orvix::test
