/*
 * Checks what construction alone sets up. The plugin entry builds the full product (form -1). Each
 * single-section form index binds only its own amount and switch. Only equal mono or stereo buses
 * are accepted. The fixed answers and initial member values are checked before any prepareToPlay.
 */
#include "support/GravelockTestAccess.h"

#include <gtest/gtest.h>

using Access = GravelockTestAccess;

TEST (Gravelock, EntryBuildsTheFullProduct)
{
    // The entry returns a raw pointer, which the unique_ptr then owns.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto* processor = dynamic_cast<Gravelock*> (created.get());
    ASSERT_NE (processor, nullptr);

    EXPECT_EQ (processor->getName(), "Ulbric Vantorel Orvix");
    // Three more parameters than the twelve bound ids listed below.
    EXPECT_EQ (processor->getParameters().size(), 15);
    EXPECT_EQ (Access::tree (*processor).state.getType().toString(), "Gravelock");

    // Every gain, amount and switch is bound, each to its own parameter's value.
    const char* boundIds[] { "in", "weight", "ignite", "heat", "air", "punch", "out",
                             "body_enabled", "density_enabled", "tape_enabled", "sheen_enabled", "attack_enabled" };
    auto& raw = Access::rawParams (*processor);
    // Indices 0 to 6 are the seven targets in slot order, and 7 to 11 are the switches for Body,
    // Density, Tape, Sheen and Attack.
    for (size_t i = 0; i < raw.size(); ++i)
        EXPECT_EQ (raw[i], Access::tree (*processor).getRawParameterValue (boundIds[i])) << boundIds[i];
}

TEST (Gravelock, SingleSectionFormBindsOnlyItsOwnRow)
{
    struct Case { int index; const char* stateType; size_t valueIndex; };
    // valueIndex is the section's slot, and its switch sits six places later. For example, Tape at
    // slot 3 has its switch at index 9, tape_enabled.
    const Case cases[] { { 0, "WQBody", 1 }, { 1, "WQTape", 3 }, { 2, "WQSheen", 4 }, { 3, "WQAttack", 5 }, { 4, "WQDensity", 2 } };

    for (const auto& c : cases)
    {
        Gravelock processor (c.index);
        // orvixSections is indexed by form: Body, Tape, Sheen, Attack, Density.
        const auto& row = orvixSections[(size_t) c.index];
        SCOPED_TRACE (row.name);

        EXPECT_EQ (processor.getName(), juce::String ("Ulbric Vantorel ") + row.name);
        EXPECT_EQ (Access::tree (processor).state.getType().toString(), c.stateType);

        auto& raw = Access::rawParams (processor);
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (i == c.valueIndex)
                EXPECT_EQ (raw[i], Access::tree (processor).getRawParameterValue (row.valueId));
            else if (i == c.valueIndex + 6)
                EXPECT_EQ (raw[i], Access::tree (processor).getRawParameterValue (row.enableId));
            else
                EXPECT_EQ (raw[i], nullptr) << "index " << i;
        }
    }
}

TEST (Gravelock, AcceptsOnlyEqualMonoOrStereoBuses)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* what; std::vector<Set> ins, outs; bool supported; };
    const Case cases[] {
        { "mono/mono", { Set::mono() }, { Set::mono() }, true },
        { "stereo/stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono/stereo", { Set::mono() }, { Set::stereo() }, false },
        { "stereo/mono", { Set::stereo() }, { Set::mono() }, false },
        { "5.1/5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "disabled/disabled", { Set::disabled() }, { Set::disabled() }, false },
        { "no buses", {}, {}, false },
    };

    // A single processor serves every case, since the layout check is only a query.
    Gravelock processor (-1);
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.addArray (c.ins.data(), (int) c.ins.size());
        layout.outputBuses.addArray (c.outs.data(), (int) c.outs.size());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported) << c.what;
    }
}

TEST (Gravelock, FixedAnswersAndConstructionValues)
{
    Gravelock processor (-1);

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
    EXPECT_EQ (Access::motion (processor).beatPhase.load(), -1.0f);
    EXPECT_FALSE (Access::motion (processor).visible.load());
    // Before preparation the largest block is 1, and there is no oversampler and no interleaved
    // buffer.
    EXPECT_EQ (Access::maxBlock (processor), 1);
    EXPECT_EQ (Access::waveStep (processor), 1);
    EXPECT_EQ (Access::oversampler (processor), nullptr);
    EXPECT_TRUE (Access::interleaved (processor).empty());
}
