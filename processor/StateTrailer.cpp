#include "processor/StateTrailer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvix
{
namespace
{
constexpr std::string_view mark = "JUCEPrivateData";
constexpr std::size_t lengthFieldSize = 8, zeroWordSize = 8;

// The framework's binary forms (its input stream's readers) over a span of bytes. Past the end it
// reads zeros, as the framework's memory stream does, and never moves beyond it.
class ByteReader
{
public:
    ByteReader (const void* data, std::size_t size) : next (static_cast<const unsigned char*> (data)), left (size) {}

    bool atEnd() const { return left == 0; }

    unsigned char byte()
    {
        if (left == 0)
            return 0;
        --left;
        return *next++;
    }

    void skip (std::size_t count)
    {
        count = std::min (count, left);
        next += count;
        left -= count;
    }

    // Text up to its zero byte, or up to the end.
    std::string_view text()
    {
        if (left == 0)
            return {};
        const auto* zero = static_cast<const unsigned char*> (std::memchr (next, 0, left));
        const auto length = zero != nullptr ? (std::size_t) (zero - next) : left;
        const std::string_view result (reinterpret_cast<const char*> (next), length);
        skip (zero != nullptr ? length + 1 : length);
        return result;
    }

    // A size byte (the count of little-endian bytes that follow, at most 4, and the sign in its top
    // bit), then the bytes of a 32-bit int; 0 when the count is larger or the bytes run out.
    std::int64_t compressedInt()
    {
        const auto sizeByte = byte();
        const std::size_t count = sizeByte & 0x7f;
        if (count > 4)
            return 0;
        if (count > left)
        {
            skip (left);
            return 0;
        }

        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < count; ++i)
            bits |= (std::uint32_t) byte() << (8 * i);
        const auto magnitude = (std::int64_t) (std::int32_t) bits; // the framework's int
        return (sizeByte & 0x80) != 0 ? -magnitude : magnitude;
    }

private:
    const unsigned char* next;
    std::size_t left;
};

// A value: its stored size (the type byte and the data), then the type byte. Only the two boolean
// types read; any value is left by its stored size.
std::optional<bool> readBoolean (ByteReader& reader)
{
    const auto size = reader.compressedInt();
    if (size <= 0)
        return {};

    constexpr unsigned char booleanTrue = 2, booleanFalse = 3;
    const auto type = reader.byte();
    reader.skip ((std::size_t) size - 1);

    if (type == booleanTrue || type == booleanFalse)
        return type == booleanTrue;
    return {};
}
} // namespace

std::optional<bool> readPrivateBypass (const void* data, std::size_t size)
{
    ByteReader reader (data, size);
    if (reader.text().empty())
        return {}; // no tree

    std::optional<bool> bypass;
    // The loop ends with the data whatever the count says: each property takes at least a byte.
    const auto properties = reader.compressedInt();
    for (std::int64_t i = 0; i < properties && ! reader.atEnd(); ++i)
    {
        const auto name = reader.text();
        if (name.empty())
            continue; // the framework reads no value after an empty name

        const auto value = readBoolean (reader);
        if (name == "Bypass")
            bypass = value;
    }
    return bypass;
}

StateTrailer readStateTrailer (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr || size < mark.size() + lengthFieldSize
        || std::memcmp (bytes + size - mark.size(), mark.data(), mark.size()) != 0)
        return { bytes != nullptr ? size : 0, {} };

    const auto lengthField = size - mark.size() - lengthFieldSize;
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < lengthFieldSize; ++i)
        length |= (std::uint64_t) bytes[lengthField + i] << (8 * i);

    // The private data and the zero word in front of it must lie inside the state.
    const bool fits = lengthField >= zeroWordSize && length <= lengthField - zeroWordSize;
    if (! fits)
        return { lengthField, length > 0 ? std::optional (false) : std::nullopt };

    const auto privateData = lengthField - (std::size_t) length;
    if (length == 0)
        return { privateData - zeroWordSize, {} };

    return { privateData - zeroWordSize,
             readPrivateBypass (bytes + privateData, (std::size_t) length).value_or (false) };
}
} // namespace orvix
