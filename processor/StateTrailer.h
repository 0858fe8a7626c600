#pragma once

#include <cstddef>
#include <optional>

// The trailer that the framework's VST3 client appends to every state it saves, read without the
// framework's value-tree reader: the bytes come from a project file that may be damaged. The
// client writes the plug-in's own state, a zero 64-bit word, its private data (the value tree
// "JUCEPrivateData" with the boolean property "Bypass", in the framework's binary form), the
// private data's length as a little-endian 64-bit integer, then the 15 characters
// "JUCEPrivateData". The client's copy in this build calls readStateTrailer in place of its own
// reading.
namespace orvix
{
struct StateTrailer
{
    // How many bytes at the start of the state are the plug-in's own.
    std::size_t pluginStateSize = 0;

    // What the host's bypass becomes; nothing when the state leaves it as it is.
    std::optional<bool> bypass;
};

// Splits a saved state as the client always has, with every length checked:
// - no trailer (the state does not end in the mark): the whole state is the plug-in's;
// - a length that fits in front of the length field, with the zero word before the private data:
//   the plug-in's state ends before the zero word; private data of length 0 leaves the bypass as
//   it is, any other sets it to its "Bypass" value, or to off when none can be read;
// - a length that does not fit: the plug-in gets every byte in front of the length field (its own
//   wrapper carries its own length), and the bypass goes off, as for unreadable private data
//   (a length of 0 leaves it).
StateTrailer readStateTrailer (const void* data, std::size_t size);

// The "Bypass" property of the client's private data, read from the framework's binary form of a
// value tree (a type name, a property count and the properties, each a name and a value) within
// these bytes only, in one pass: the last property of that name counts, and only a boolean value
// reads. Anything else in the data is skipped by its stored size; children are never read.
std::optional<bool> readPrivateBypass (const void* data, std::size_t size);
} // namespace orvix
