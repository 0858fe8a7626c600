/*
 * Gives the plugin under test an IBStream over a byte vector, with one cursor, `position`, shared
 * by read, write, seek and tell. A test can write a state through one stream and read it back
 * through another built from contents(). Reads stop at the end of the data and, with a nonzero
 * piece size, return short counts, so a reader has to loop. Writes past the end grow the vector.
 * The ISizeableStream calls report or resize the vector and leave the cursor where it is.
 */
#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cstring>
#include <vector>

// A host's stream over bytes in memory, as hosts hand a saved state to setState and take one from
// getState. `piece` bounds how many bytes each read delivers (0: as many as asked); a stream that
// is not `sizeable` answers no ISizeableStream, as some hosts' streams do. Lives on the stack: the
// reference count is kept but never deletes.
class HostStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    explicit HostStream (std::vector<unsigned char> contents = {}, size_t piece = 0, bool sizeable = true)
        : bytes (std::move (contents)), pieceSize (piece), isSizeable (sizeable) {}

    const std::vector<unsigned char>& contents() const { return bytes; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        using namespace Steinberg;
        // FUnknown and IBStream both resolve to the IBStream base. The static_cast picks the right
        // subobject pointer, which matters because the two bases sit at different addresses in
        // this object.
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IBStream::iid))
            return found (static_cast<IBStream*> (this), object);
        // With isSizeable false this query falls through to kNoInterface, even though the class
        // still implements ISizeableStream.
        if (isSizeable && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            return found (static_cast<ISizeableStream*> (this), object);
        *object = nullptr;
        return kNoInterface;
    }
    // The count starts at 1 and release only decrements, so reaching zero frees nothing; the
    // object's scope alone decides its lifetime.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        // A negative numBytes reads nothing, and a cursor seeked past the end leaves zero bytes
        // available rather than an underflowed size. Example: with 10 bytes at position 8, a
        // request for 5 gives 2.
        auto count = std::min ((size_t) std::max (numBytes, 0), bytes.size() - std::min (position, bytes.size()));
        // With pieceSize 4, a request for 10 bytes at position 0 of 10 gives only 4.
        if (pieceSize > 0)
            count = std::min (count, pieceSize);
        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) count;
        // Reaching the end of the data is not an error: the call returns kResultOk with
        // *numBytesRead set to 0.
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        const auto count = (size_t) std::max (numBytes, 0);
        // The vector only grows here. Writing 3 bytes at position 8 of a 4-byte vector resizes it
        // to 11 and zero-fills bytes 4 to 7.
        bytes.resize (std::max (bytes.size(), position + count));
        if (count > 0)
            std::memcpy (bytes.data() + position, buffer, count);
        position += count;
        if (numBytesWritten != nullptr)
            *numBytesWritten = (Steinberg::int32) count;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        // Any mode other than kIBSeekSet or kIBSeekCur counts from the end of the data.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (Steinberg::int64) position : (Steinberg::int64) bytes.size();
        // Only a negative target is refused, and the cursor then stays put. A target past the end
        // is accepted, and later reads return nothing.
        if (base + offset < 0)
            return Steinberg::kResultFalse;
        position = (size_t) (base + offset);
        if (result != nullptr)
            *result = (Steinberg::int64) position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = (Steinberg::int64) position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = (Steinberg::int64) bytes.size();
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override
    {
        // A negative size becomes 0. The cursor is not moved, even if it now lies past the end.
        bytes.resize ((size_t) std::max<Steinberg::int64> (size, 0));
        return Steinberg::kResultOk;
    }

private:
    // Adds one reference for each successful query before handing out the base pointer.
    template <typename Interface>
    Steinberg::tresult found (Interface* interface, void** object)
    {
        addRef();
        *object = interface;
        return Steinberg::kResultOk;
    }

    std::vector<unsigned char> bytes;
    // pieceSize 0 means no cap on a single read.
    size_t position = 0, pieceSize;
    bool isSizeable;
    Steinberg::uint32 references = 1;
};
