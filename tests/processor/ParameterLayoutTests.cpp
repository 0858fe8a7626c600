/*
 * Pins the parameter layout the processor presents to a host: ids, names, kinds, ranges, defaults
 * and order, both for the full product (section index -1) and for each single-section form.
 * expectParameter checks one parameter against an ExpectedParameter row: switches only for kind
 * and default, ranged parameters for every range field. Other tests go through the processor's
 * tree to check normalised defaults, snapping to the step, and how text becomes a value. One test
 * also checks that orvixSections and Gravelock::ids name the same amounts.
 */
#include "support/GravelockTestAccess.h"

#include <gtest/gtest.h>

namespace
{
// For switches only id, name and defaultValue are checked; their range fields are filled with 0,
// 1, 1, 1.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    bool isSwitch;
    float start, end, interval, skew, defaultValue;
};

// The full product's parameters in the order the host sees them.
const ExpectedParameter fullProduct[] {
    { "in", "Input (dB)", false, -24.0f, 24.0f, 0.001f, 1.0f, 0.0f },
    { "weight", "Body", false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "ignite", "Density", false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "heat", "Tape", false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "air", "Sheen", false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "punch", "Attack", false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "out", "Output (dB)", false, -24.0f, 24.0f, 0.001f, 1.0f, 0.0f },
    { "body_enabled", "Body Enabled", true, 0, 1, 1, 1, 1.0f },
    { "density_enabled", "Density Enabled", true, 0, 1, 1, 1, 1.0f },
    { "tape_enabled", "Tape Enabled", true, 0, 1, 1, 1, 1.0f },
    { "sheen_enabled", "Sheen Enabled", true, 0, 1, 1, 1, 1.0f },
    { "attack_enabled", "Attack Enabled", true, 0, 1, 1, 1, 1.0f },
    { "limiter_enabled", "Limiter Enabled", true, 0, 1, 1, 1, 0.0f },
    { "limiter_threshold", "Limiter Threshold", false, -30.0f, 0.0f, 0.01f, 1.0f, -2.0f },
    { "limiter_release", "Limiter Release", false, 1.0f, 1000.0f, 1.0f, 0.35f, 100.0f },
};

void expectParameter (juce::AudioProcessorParameter* parameter, const ExpectedParameter& expected)
{
    // Every parameter must carry an id; if the cast fails, the check stops before the trace is
    // set.
    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
    ASSERT_NE (withId, nullptr);
    SCOPED_TRACE (expected.id);
    EXPECT_EQ (withId->paramID, expected.id);
    EXPECT_EQ (withId->getVersionHint(), 1);
    // getName (100) allows up to 100 characters, so the full name is compared.
    EXPECT_EQ (withId->getName (100), expected.name);
    EXPECT_TRUE (withId->isAutomatable());
    EXPECT_EQ (withId->getLabel(), "");

    if (expected.isSwitch)
    {
        ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
        EXPECT_EQ (parameter->getDefaultValue(), expected.defaultValue);
        return;
    }

    auto* ranged = dynamic_cast<juce::AudioParameterFloat*> (parameter);
    ASSERT_NE (ranged, nullptr);
    const auto& range = ranged->getNormalisableRange();
    EXPECT_EQ (range.start, expected.start);
    EXPECT_EQ (range.end, expected.end);
    EXPECT_EQ (range.interval, expected.interval);
    EXPECT_EQ (range.skew, expected.skew);
    EXPECT_FALSE (range.symmetricSkew);
    // The framework snaps the default onto the interval grid in float: 0 dB reads as 1.9e-6.
    EXPECT_NEAR (ranged->get(), expected.defaultValue, 1e-5f);
    // The normalised default must agree with the range's own mapping, skew included.
    EXPECT_FLOAT_EQ (parameter->getDefaultValue(), range.convertTo0to1 (expected.defaultValue));
}
} // namespace

TEST (ParameterLayout, FullProductHasFifteenParametersInHostOrder)
{
    Gravelock processor (-1);
    const auto& parameters = processor.getParameters();
    // Fifteen parameters: seven continuous controls, six enable switches, and the limiter's
    // threshold and release.
    ASSERT_EQ (parameters.size(), 15);

    for (int i = 0; i < parameters.size(); ++i)
        expectParameter (parameters[i], fullProduct[i]);
}

TEST (ParameterLayout, SingleSectionFormsCarryOnlyTheirRow)
{
    for (size_t row = 0; row < orvixSections.size(); ++row)
    {
        const auto& section = orvixSections[row];
        // A row index selects the single-section form, which holds that row's amount and its
        // enable switch.
        Gravelock processor ((int) row);
        const auto& parameters = processor.getParameters();
        ASSERT_EQ (parameters.size(), 2);

        const auto enabledName = juce::String (section.name) + " Enabled";
        expectParameter (parameters[0], { section.valueId, section.name, false, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f });
        // The enable name is the section name plus " Enabled". toRawUTF8 points into enabledName,
        // which lives until the end of the iteration.
        expectParameter (parameters[1], { section.enableId, enabledName.toRawUTF8(), true, 0, 1, 1, 1, 1.0f });
    }
}

TEST (ParameterLayout, TablesAgreeOnSlotsAndChainOrder)
{
    // Display order Body, Tape, Sheen, Attack, Density; each row's slot names its amount in `ids`.
    const char* displayOrder[] { "Body", "Tape", "Sheen", "Attack", "Density" };
    for (size_t row = 0; row < orvixSections.size(); ++row)
    {
        // The rows of orvixSections must come in display order, and each row's slot must index
        // Gravelock::ids at that row's valueId, so both tables name the same amount.
        EXPECT_STREQ (orvixSections[row].name, displayOrder[row]);
        EXPECT_STREQ (Gravelock::ids[orvixSections[row].slot], orvixSections[row].valueId);
    }
}

TEST (ParameterLayout, NormalisedDefaultsFollowRangeAndSkew)
{
    Gravelock processor (-1);
    auto& tree = GravelockTestAccess::tree (processor);

    // Release spans 1 to 1000 with skew 0.35, so the default of 100 maps to ((100 - 1) / 999)^0.35
    // ≈ 0.4453.
    EXPECT_NEAR (tree.getParameter ("limiter_release")->getDefaultValue(), std::pow (99.0 / 999.0, 0.35), 1e-6);
    EXPECT_NEAR (tree.getParameter ("limiter_release")->getDefaultValue(), 0.4453, 1e-4);
    // A range symmetric about its default sits at its middle, and the threshold's -2 lies 28 of 30
    // up from -30.
    EXPECT_FLOAT_EQ (tree.getParameter ("in")->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (tree.getParameter ("out")->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (tree.getParameter ("limiter_threshold")->getDefaultValue(), 28.0f / 30.0f);
}

TEST (ParameterLayout, HostValuesSnapToTheirSteps)
{
    Gravelock processor (-1);
    auto& tree = GravelockTestAccess::tree (processor);

    auto* threshold = tree.getParameter ("limiter_threshold");
    // -2.3456 snaps to the 0.01 grid. -2.35 is 0.0044 away and -2.34 is 0.0056 away, so it lands
    // on -2.35.
    threshold->setValueNotifyingHost (threshold->convertTo0to1 (-2.3456f));
    EXPECT_NEAR (tree.getRawParameterValue ("limiter_threshold")->load(), -2.35f, 1e-5f);

    auto* body = tree.getParameter ("weight");
    // Weight spans 0 to 1, so 0.12345 is the value itself and snaps to 0.123 on the 0.001 grid.
    body->setValueNotifyingHost (0.12345f);
    EXPECT_NEAR (tree.getRawParameterValue ("weight")->load(), 0.123f, 1e-6f);
}

// Text from a value box or the host reads as the number it starts with; an exponent past any
// range reaches the end of the parameter's range, and text with no number reads as 0.
TEST (ParameterLayout, TextReadsAsTheNumberItStartsWith)
{
    Gravelock processor (-1);
    auto& tree = GravelockTestAccess::tree (processor);

    struct Case { const char* id; const char* text; float normalised; };
    // -6 in the range -24 to 24 lies 18 of 48 up. "loud" reads as 0, the middle of out, and "nan"
    // reads as 0, the bottom of weight. The infinite exponents clamp to the ends of the range.
    const Case cases[] {
        { "in", "-6 dB", 18.0f / 48.0f },
        { "out", " +12", 36.0f / 48.0f },
        { "limiter_threshold", "-7.5", 22.5f / 30.0f },
        { "limiter_release", "1e8888888888", 1.0f },
        { "in", "-1e8888888888", 0.0f },
        { "out", "loud", 0.5f },
        { "weight", "nan", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tree.getParameter (c.id)->getValueForText (c.text), c.normalised, 1e-6f) << c.id << " " << c.text;
}

// A switch's text: a word for on or off in any case, else whether it starts with a whole number
// other than 0, however many digits it has (2^32 and beyond overflow the framework's reader).
TEST (ParameterLayout, SwitchTextReadsAsAWordOrAWholeNumber)
{
    Gravelock processor (-1);
    auto& tree = GravelockTestAccess::tree (processor);

    struct Case { const char* text; float normalised; };
    const Case cases[] {
        { "On", 1.0f }, { "YES", 1.0f }, { "true", 1.0f }, { "off", 0.0f }, { "No", 0.0f }, { "FALSE", 0.0f },
        { "1", 1.0f }, { " 7 %", 1.0f }, { "-3", 1.0f }, { "007", 1.0f }, { "00", 0.0f }, { "0.5", 0.0f },
        { "+1", 1.0f }, { "on ", 0.0f }, { "maybe", 0.0f }, { "", 0.0f },
        { "-2147483648", 1.0f }, { "4294967296", 1.0f }, { "-4294967296", 1.0f }, { "99999999999999999999", 1.0f },
    };
    // A default-off and a default-on switch must read text the same way.
    for (const char* id : { "limiter_enabled", "body_enabled" })
        for (const auto& c : cases)
            EXPECT_EQ (tree.getParameter (id)->getValueForText (c.text), c.normalised) << id << " \"" << c.text << "\"";
}
