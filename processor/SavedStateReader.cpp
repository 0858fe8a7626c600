#include "processor/SavedStateReader.h"

#include "processor/NumberText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
constexpr juce::uint32 magicNumber = 0x21324356; // "VC2!"

// The XML text inside the wrapper, as the framework reads it: after the 8-byte header, at most the
// stored length, up to the first zero byte. Empty when the header does not hold.
std::string_view wrappedText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength <= 0)
        return {};

    const auto length = (size_t) std::min (sizeInBytes - 8, storedLength);
    const auto* end = static_cast<const char*> (std::memchr (bytes + 8, 0, length));
    return { bytes + 8, end != nullptr ? (size_t) (end - (bytes + 8)) : length };
}

// Whether every multi-byte sequence in the text is whole: a lead byte followed by as many
// continuation bytes as it announces, all inside the text. Text that is not UTF-8 is not XML.
bool isWellFormedUtf8 (std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = (unsigned char) text[i++];
        size_t following = 0;
        if (lead >= 0xf8 || (lead >= 0x80 && lead < 0xc0))
            return false; // no lead byte at all
        if (lead >= 0xc0)
            following = lead < 0xe0 ? 1 : (lead < 0xf0 ? 2 : 3);

        if (following > text.size() - i)
            return false;
        for (const size_t end = i + following; i < end; ++i)
            if (((unsigned char) text[i] & 0xc0) != 0x80)
                return false;
    }
    return true;
}

// Tag names compare as the framework compares them: ignoring the case of ASCII letters.
bool sameName (std::string_view a, std::string_view b)
{
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
    return std::equal (a.begin(), a.end(), b.begin(), b.end(),
                       [&] (char x, char y) { return lower (x) == lower (y); });
}
} // namespace

juce::ValueTree readSavedState (const void* data, int sizeInBytes, const juce::Identifier& rootType,
                                const juce::StringArray& parameterIds)
{
    const auto text = wrappedText (data, sizeInBytes);
    if (text.empty() || ! isWellFormedUtf8 (text))
        return {};

    pugi::xml_document document;
    if (! document.load_buffer (text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return {};

    const auto root = document.document_element();
    if (! sameName (root.name(), rootType.toString().toRawUTF8()))
        return {};

    // By parameter, in the order of first appearance: the stored value of its last child.
    struct Stored { int parameter; std::optional<double> value; };
    std::vector<Stored> stored;
    for (const auto child : root.children ("PARAM"))
    {
        const std::string_view id = child.attribute ("id").value();
        const auto parameter = (int) (std::find_if (parameterIds.begin(), parameterIds.end(),
                                                    [&] (const juce::String& p) { return id == p.toRawUTF8(); })
                                      - parameterIds.begin());
        if (parameter == parameterIds.size())
            continue;

        const auto value = child.attribute ("value");
        const auto number = value ? orvix::readFiniteNumber (value.value()) : std::nullopt;
        const auto known = std::find_if (stored.begin(), stored.end(), [&] (const Stored& s) { return s.parameter == parameter; });
        if (known != stored.end())
            known->value = number;
        else
            stored.push_back ({ parameter, number });
    }

    static const juce::Identifier param ("PARAM"), idKey ("id"), valueKey ("value");
    juce::ValueTree tree (rootType);
    for (const auto& s : stored)
    {
        juce::ValueTree child (param);
        child.setProperty (idKey, parameterIds[s.parameter], nullptr);
        if (s.value)
            child.setProperty (valueKey, *s.value, nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}
