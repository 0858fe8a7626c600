/*
 * Tests how the processor saves and restores its parameters: scrambled values must round-trip, the
 * state must sit in the framework's binary wrapper, damaged or foreign states must change nothing,
 * and missing or non-finite values must fall back to their defaults. Most tests follow one order:
 * scramble, save with stateOf, scramble again, restore, then compare with valuesOf. Restored
 * states are built by editing the saved XML or by wrapping hand-written text with wrappedState.
 * NotificationCounter records which parameter indexes a listener hears during a program change.
 */
#include "support/GravelockTestAccess.h"
#include "support/WrappedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
using orvix::test::wrappedState;

// Normalised values in parameter order, compared as a whole vector, so a single changed parameter
// makes two results differ.
std::vector<float> valuesOf (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Moves every parameter to a legal value that differs per parameter and per seed.
void scramble (juce::AudioProcessor& processor, float seed)
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // For seed 0.31 and i = 3, the value is 0.31 + 0.411 = 0.721; a two-step switch rounds
        // this to 1, while any other parameter takes 0.721 as it is.
        const auto value = std::fmod (seed + 0.137f * (float) i, 1.0f);
        const bool isSwitch = parameters[i]->getNumSteps() == 2;
        parameters[i]->setValueNotifyingHost (isSwitch ? std::round (value) : value);
    }
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A saved state around an XML text, as the framework's wrapper lays it out: "VC2!", the text's
// length, the text and a zero byte.
struct NotificationCounter : juce::AudioProcessorListener
{
    // Records the index of every parameter-change notification in the order they arrive; other
    // change notices are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::Array<int> changed;
};
} // namespace

TEST (SavedState, RoundTripsEveryValueOfEveryForm)
{
    // An index of -1 builds the full form, called full in the later tests, and each section index
    // builds that section's single-section form.
    for (int sectionIndex = -1; sectionIndex < (int) orvixSections.size(); ++sectionIndex)
    {
        SCOPED_TRACE (sectionIndex);
        Gravelock processor (sectionIndex);
        scramble (processor, 0.31f);
        const auto saved = valuesOf (processor);
        const auto state = stateOf (processor);

        scramble (processor, 0.77f);
        // Without this check, a restore that did nothing could still pass the comparison below.
        ASSERT_NE (valuesOf (processor), saved);

        processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (valuesOf (processor), saved);

        // A fresh processor restored from the state saves the same bytes again.
        Gravelock restored (sectionIndex);
        // The fresh processor must save byte for byte what it read, so nothing is lost or
        // reordered on the way through.
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (stateOf (restored), state);
    }
}

TEST (SavedState, WritesTheTreeInTheFrameworkWrapper)
{
    Gravelock processor (-1);
    const auto state = stateOf (processor);
    // More than the 4 magic bytes, the 4 length bytes and a final zero byte, so some text must be
    // present.
    ASSERT_GT (state.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (state.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");

    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Gravelock"));
    // Expects fifteen children, each named PARAM, and no attributes on the root.
    EXPECT_EQ (xml->getNumChildElements(), 15);
    EXPECT_EQ (xml->getNumAttributes(), 0);
    for (auto* child : xml->getChildIterator())
        EXPECT_TRUE (child->hasTagName ("PARAM"));
}

TEST (SavedState, ForeignOrDamagedStatesChangeNothing)
{
    // A full form and two single-section forms, each scrambled differently so that any wrongly
    // accepted state would show up.
    Gravelock full (-1), body (0), density (4);
    scramble (full, 0.2f);
    scramble (body, 0.4f);
    scramble (density, 0.6f);

    const auto fullState = stateOf (full);
    const auto bodyState = stateOf (body);

    // Takes the block by value, so fullState itself stays intact for the other cases.
    auto withMagic = [] (juce::MemoryBlock block, char first) { static_cast<char*> (block.getData())[0] = first; return block; };
    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        // The length is written little-endian, whatever the host's byte order.
        const auto le = juce::ByteOrder::swapIfBigEndian (length); // bytes 4..7: the XML's length
        std::memcpy (static_cast<char*> (block.getData()) + 4, &le, 4);
        return block;
    };
    // A proper magic and a length of 16, which matches the 16 bytes of text that follow, for 24
    // bytes in all; only the content is wrong.
    const juce::MemoryBlock garbage ("VC2!\x10\x00\x00\x00not xml at all!!", 24);
    juce::MemoryBlock otherRoot;
    // A well-formed wrapper around a valid XML element whose root has a different name.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), otherRoot);

    // A lead byte at the very end of the text, announcing three more bytes that are not there.
    const auto cutCharacter = [] (const char* text) { return wrappedState (std::string (text) + "\xf0"); };

    // Holds a reference, so each case restores into the same processor that before was read from.
    struct Case { const char* what; Gravelock& target; juce::MemoryBlock state; };
    // The cross-form cases show that a state is accepted only by the form that wrote it, whether
    // full or a specific section.
    const Case cases[] {
        { "empty", full, {} },
        { "eight bytes", full, juce::MemoryBlock (fullState.getData(), 8) },
        { "other magic", full, withMagic (fullState, 'X') },
        { "stored length 0", full, withLength (fullState, 0) },
        { "not XML", full, garbage },
        { "another root", full, otherRoot },
        { "single-section state to the full product", full, bodyState },
        { "full state to a single-section form", body, fullState },
        { "one section's state to another's", density, bodyState },
        { "a multi-byte character cut off at the end", full,
          cutCharacter ("<?xml version=\"1.0\"?> <Gravelock><PARAM id=\"in\" value=\"5\"/></Gravelock>") },
    };

    for (const auto& c : cases)
    {
        const auto before = valuesOf (c.target);
        c.target.setStateInformation (c.state.getData(), (int) c.state.getSize());
        // Values must be unchanged, not merely valid.
        EXPECT_EQ (valuesOf (c.target), before) << c.what;
    }
}

TEST (SavedState, MissingChildTakesItsDefault)
{
    Gravelock processor (-1);
    scramble (processor, 0.45f);
    const auto saved = stateOf (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);

    // The loop stops right after removing the child, since the iteration must not go on past an
    // element that was just deleted.
    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "limiter_release")
        {
            xml->removeChildElement (child, true);
            break;
        }

    const auto expected = valuesOf (processor);
    // Moves every parameter, so the restore has to set each of them back rather than leave them
    // where they were.
    scramble (processor, 0.9f);

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    auto& tree = GravelockTestAccess::tree (processor);
    // The removed child's parameter takes its default value of 100.
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("limiter_release")->load(), 100.0f);
    const auto restored = valuesOf (processor);
    // Each value but the last must come back as it was saved; the last is left out of this
    // comparison.
    for (size_t i = 0; i + 1 < restored.size(); ++i)
        EXPECT_EQ (restored[i], expected[i]) << "parameter " << i;
}

TEST (Programs, OneDefaultProgramThatResetsOnlyWhatMoved)
{
    Gravelock processor (-1);
    // The processor has exactly one program, and renaming it has no effect.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // An out-of-range index gives an empty name.
    EXPECT_EQ (processor.getProgramName (1), "");

    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");

    auto& tree = GravelockTestAccess::tree (processor);
    auto* threshold = tree.getParameter ("limiter_threshold");
    threshold->setValueNotifyingHost (threshold->convertTo0to1 (-10.0f));

    NotificationCounter counter;
    processor.addListener (&counter);

    // Selecting a program that does not exist must send no notifications and leave the threshold
    // where it was.
    processor.setCurrentProgram (1);
    EXPECT_TRUE (counter.changed.isEmpty());
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("limiter_threshold")->load(), -10.0f);

    // Selecting program 0 puts the threshold back to -2 and notifies exactly one index, 13;
    // parameters already at their defaults are not notified.
    processor.setCurrentProgram (0);
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("limiter_threshold")->load(), -2.0f);
    EXPECT_EQ (counter.changed, juce::Array<int> { 13 });

    processor.removeListener (&counter);
}

// A stored value that is not a finite number counts as missing: the parameter takes its default.
// Out-of-range values are brought into range by the parameter.
TEST (SavedState, NonFiniteStoredValuesTakeTheDefault)
{
    // Expected plain values: 1e39 is finite as a double and is clamped to 1, while 1e999 overflows
    // to infinity and so takes the default of 0.
    struct Case { const char* id; const char* stored; float expected; };
    const Case cases[] {
        { "limiter_threshold", "nan", -2.0f },
        { "weight", "inf", 0.0f },
        { "in", "-inf", 0.0f },
        { "limiter_release", "NaN", 100.0f },
        { "out", "1e999", 0.0f },
        { "body_enabled", "nan", 1.0f },
        { "heat", "0.25", 0.25f },
        { "air", "7", 1.0f },
        { "punch", "not a number", 0.0f },
        { "ignite", "1e39", 1.0f },
        { "tape_enabled", "0", 0.0f },
    };

    Gravelock processor (-1);
    scramble (processor, 0.45f);
    const auto saved = stateOf (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // Only children that exist are edited; no new child is added for any case.
    for (const auto& c : cases)
        if (auto* child = xml->getChildByAttribute ("id", c.id))
            child->setAttribute ("value", c.stored);

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    auto& tree = GravelockTestAccess::tree (processor);
    for (const auto& c : cases)
        EXPECT_NEAR (tree.getRawParameterValue (c.id)->load(), c.expected, 1e-5f) << c.id << " = " << c.stored;

    // Saved again, every value is a finite number.
    const auto resaved = stateOf (processor);
    auto again = juce::AudioProcessor::getXmlFromBinary (resaved.getData(), (int) resaved.getSize());
    ASSERT_NE (again, nullptr);
    for (auto* child : again->getChildIterator())
        EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value", std::nan (""))))
            << child->getStringAttribute ("id");
}

// Texts a damaged, hand-edited or foreign project may hold. A state that is read sets the listed
// parameters and puts every other one at its default; an ignored one changes nothing. Each call
// must return: the first two cases once hung the host or overflowed inside the framework's parsers.
TEST (SavedState, DamagedAndUnusualTexts)
{
    struct Value { const char* id; float plain; };
    struct Case { const char* what; std::string text; bool ignored; std::vector<Value> values; };
    // Concatenates the text the given number of times; a count of zero or less gives an empty
    // string.
    const auto repeat = [] (const char* text, int times) { std::string r; while (times-- > 0) r += text; return r; };
    // 3000 nested elements, closed in reverse order, placed ahead of a valid PARAM that must still
    // be read.
    const auto deep = repeat ("<a>", 3000) + repeat ("</a>", 3000);

    const Case cases[] {
        { "a processing instruction followed by text inside the root", "<Gravelock><?x?>a</Gravelock>", false, {} },
        { "an exponent past any range",
          R"(<Gravelock><PARAM id="limiter_threshold" value="1e8888888888"/><PARAM id="in" value="3"/></Gravelock>)", false,
          { { "in", 3.0f } } },
        { "comments and processing instructions",
          R"(<!-- saved --><?app x?><Gravelock><!-- a --><PARAM id="out" value="-6"/><!----><?y?></Gravelock><!-- end -->)", false,
          { { "out", -6.0f } } },
        { "CDATA is text, not an element",
          R"(<Gravelock><![CDATA[<PARAM id="in" value="5"/>]]><PARAM id="heat" value="0.5"/></Gravelock>)", false,
          { { "heat", 0.5f } } },
        { "entities and character references",
          R"(<Gravelock><PARAM id="&#105;n" value="&#45;&#x33;.5"/><PARAM id="out" value="&amp;1"/><PARAM id="weight" value="&undefined;"/></Gravelock>)", false,
          { { "in", -3.5f } } },
        { "an entity of the document type is not expanded",
          R"(<!DOCTYPE Gravelock [<!ENTITY v "5">]><Gravelock><PARAM id="in" value="&v;"/><PARAM id="out" value="2"/></Gravelock>)", false,
          { { "out", 2.0f } } },
        { "only the root's own children count",
          R"(<Gravelock><Group><PARAM id="in" value="5"/></Group><PARAM id="heat" value="0.5"><PARAM id="air" value="0.7"/></PARAM></Gravelock>)", false,
          { { "heat", 0.5f } } },
        { "a repeated element: the last counts",
          R"(<Gravelock><PARAM id="in" value="5"/><PARAM id="in" value="7"/><PARAM id="limiter_release" value="300"/><PARAM id="limiter_release"/></Gravelock>)", false,
          { { "in", 7.0f } } },
        { "a repeated attribute: the first counts", R"(<Gravelock><PARAM id="in" value="4" value="9"/></Gravelock>)", false,
          { { "in", 4.0f } } },
        { "children of other names, unknown or missing identifiers",
          R"(<Gravelock><Param id="in" value="5"/><VALUE id="out" value="5"/><PARAM id="nothing" value="1"/><PARAM value="1"/></Gravelock>)", false,
          {} },
        { "number forms",
          R"(<Gravelock><PARAM id="in" value="+2.5"/><PARAM id="out" value=" -1e1 "/><PARAM id="punch" value=".75"/>)"
          R"(<PARAM id="limiter_release" value="0x1p-1"/><PARAM id="limiter_threshold" value="-1e-8888888888"/>)"
          R"(<PARAM id="heat" value=""/><PARAM id="air" value="0.25abc"/><PARAM id="body_enabled" value="Infinity"/></Gravelock>)", false,
          { { "in", 2.5f }, { "out", -10.0f }, { "punch", 0.75f }, { "limiter_threshold", 0.0f } } },
        { "attributes in any order, white space, other attributes",
          "<Gravelock version=\"2\">\n  <PARAM value=\"0\" extra=\"x\" id=\"sheen_enabled\" />\n  <PARAM\tid='ignite'\r\n value='0.4'/>\n</Gravelock>\n", false,
          { { "sheen_enabled", 0.0f }, { "ignite", 0.4f } } },
        { "the root's name in other letter case", R"(<gravelock><PARAM id="in" value="6"/></gravelock>)", false, { { "in", 6.0f } } },
        { "deeply nested elements", "<Gravelock>" + deep + R"(<PARAM id="in" value="5"/></Gravelock>)", false, { { "in", 5.0f } } },
        { "a value on a foreign root", R"(<WQBody><PARAM id="weight" value="0.5"/></WQBody>)", true, {} },
        { "bytes that are not UTF-8", "<Gravelock><PARAM id=\"in\" value=\"5\"/><!-- \xe9t\xe9 --></Gravelock>", true, {} },
        { "an unclosed root", R"(<Gravelock><PARAM id="in" value="5"/>)", true, {} },
        { "mismatched tags", R"(<Gravelock><PARAM id="in" value="5"></Gravelock>)", true, {} },
    };

    // Each case gets a freshly built, scrambled processor, so an ignored state can be told apart
    // from a reset to defaults.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Gravelock processor (-1);
        scramble (processor, 0.45f);
        const auto before = valuesOf (processor);

        // Every text is given the same XML declaration and framework wrapper before it is
        // restored.
        const auto state = wrappedState ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + c.text);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        if (c.ignored)
        {
            EXPECT_EQ (valuesOf (processor), before);
            continue;
        }

        // A text that is read must set its listed parameters and put every other parameter at its
        // default, compared as plain values to within 1e-4.
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto listed = std::find_if (c.values.begin(), c.values.end(),
                                              [&] (const Value& v) { return ranged->paramID == v.id; });
            const float expected = listed != c.values.end() ? listed->plain : ranged->convertFrom0to1 (ranged->getDefaultValue());
            EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getValue()), expected, 1e-4f) << ranged->paramID;
        }
    }
}
