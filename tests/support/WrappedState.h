#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace orvix::test
{
// A state text in the framework's binary wrapper: "VC2!", the text's length, the text and a zero.
inline juce::MemoryBlock wrappedState (const std::string& text)
{
    juce::MemoryBlock block ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
    block.append (&length, 4);
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}
} // namespace orvix::test
