/*
 * Loads the built bundle through JUCE's VST3 hosting and checks the plug-in as a host sees it. The
 * tests cover its parameters and bypass, accepted bus layouts, processing with both buses off,
 * finite output, the state round trip, the reported latency, the limiter's ceiling and the delay
 * of the bypassed path. Each test loads its own instance through loadBuiltPlugin. The latency
 * tests run the message loop after prepareToPlay so that the latency change has arrived before
 * they read it. HostParameter and normalised describe the values expected at the host side.
 */
#include "host/BuiltPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// What the host is expected to show for one parameter: its name, its plain range ends and its
// default as a normalised value.
struct HostParameter
{
    const char* name;
    float start, end;   // plain values at the normalised ends; equal for switches
    float defaultNormalised;
};

float normalised (float start, float end, float skew, float value)
{
    return std::pow ((value - start) / (end - start), skew);
}
} // namespace

TEST (HostInstance, ShowsFifteenParametersAndTheBypass)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Ulbric Vantorel Orvix");

    const HostParameter expected[] {
        { "Input (dB)", -24, 24, 0.5f },
        { "Body", 0, 1, 0 },
        { "Density", 0, 1, 0 },
        { "Tape", 0, 1, 0 },
        { "Sheen", 0, 1, 0 },
        { "Attack", 0, 1, 0 },
        { "Output (dB)", -24, 24, 0.5f },
        { "Body Enabled", 0, 0, 1 },
        { "Density Enabled", 0, 0, 1 },
        { "Tape Enabled", 0, 0, 1 },
        { "Sheen Enabled", 0, 0, 1 },
        { "Attack Enabled", 0, 0, 1 },
        { "Limiter Enabled", 0, 0, 0 },
        { "Limiter Threshold", -30, 0, normalised (-30, 0, 1, -2) },
        { "Limiter Release", 1, 1000, normalised (1, 1000, 0.35f, 100) },
    };

    const auto& parameters = plugin->getParameters();
    // The plug-in's 15 parameters come first, with the host's bypass as the sixteenth; the loop
    // checks the first 15 in exactly this order.
    ASSERT_EQ (parameters.size(), 16);

    for (int i = 0; i < 15; ++i)
    {
        const auto& e = expected[i];
        auto* p = parameters[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_NEAR (p->getDefaultValue(), e.defaultNormalised, 1e-5);
        EXPECT_TRUE (p->isAutomatable());

        // Switches have equal range ends, so they have no printable range to check; only their two
        // steps are tested.
        if (e.start == e.end)
        {
            EXPECT_EQ (p->getNumSteps(), 2);
            continue;
        }

        // The text at the normalised ends must read as the plain range ends, for example -24 and
        // 24 for the gains.
        EXPECT_FLOAT_EQ (p->getText (0.0f, 100).getFloatValue(), e.start);
        EXPECT_FLOAT_EQ (p->getText (1.0f, 100).getFloatValue(), e.end);
    }

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    // The bypass must be the last of the 16 parameters, not merely present.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[15]);
}

TEST (HostInstance, AcceptsEqualMonoOrStereoBusesOnly)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    struct Case { const char* what; Set in, out; bool supported; };
    const Case cases[] {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.supported) << c.what;
    }
}

// JUCE's hosting switches buses off by deactivating them, which a VST3 plug-in must accept; the
// arrangement of no channels is refused (see the factory tests). Processing must then survive.
TEST (HostInstance, SurvivesBothBusesSwitchedOff)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::disabled());
    ASSERT_TRUE (plugin->setBusesLayout (layout));

    plugin->prepareToPlay (44100.0, 256);
    // A buffer with no channels, as the host hands over when both buses are off; the test passes
    // if processing returns.
    juce::AudioBuffer<float> buffer (0, 256);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
}

TEST (HostInstance, ProcessesABlock)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    // The input is a 0.25-peak sine, so any non-finite output comes from the plug-in itself.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) i));

    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    plugin->releaseResources();
}

TEST (HostInstance, StateSavedByTheHostRestoresEveryValue)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();

    for (int i = 0; i < 15; ++i)
    {
        // Spreads values over 0..1: 0.29, 0.403, 0.516 and so on, wrapping past 1 through fmod, so
        // i = 7 gives 0.081. Switches are rounded to 0 or 1.
        const auto value = std::fmod (0.29f + 0.113f * (float) i, 1.0f);
        parameters[i]->setValueNotifyingHost (parameters[i]->getNumSteps() == 2 ? std::round (value) : value);
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // What the plug-in made of those values (it snaps each to its steps), as the host sees it.
    auto hostValues = [&]
    {
        std::vector<float> values;
        for (int i = 0; i < 15; ++i)
            values.push_back (parameters[i]->getValue());
        return values;
    };
    // Restoring once and reading back yields the values as the plug-in stores them, so its
    // snapping to steps cannot fail the final comparison.
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    const auto saved = hostValues();

    for (int i = 0; i < 15; ++i)
        parameters[i]->setValueNotifyingHost (parameters[i]->getDefaultValue());
    ASSERT_NE (hostValues(), saved);

    plugin->setStateInformation (state.getData(), (int) state.getSize());
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR (parameters[i]->getValue(), saved[(size_t) i], 1e-6f) << parameters[i]->getName (100);
}

TEST (HostInstance, ReportsTheOversamplerLatency)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    // The reference oversampler has 2 channels, order 2 (four times), half-band polyphase IIR
    // filters, maximum quality and integer latency. Its latency, rounded, is what the plug-in must
    // report.
    juce::dsp::Oversampling<float> reference (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    reference.initProcessing (512);

    plugin->prepareToPlay (48000.0, 512);
    // The plug-in announces its latency through the host's restart callback on the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (plugin->getLatencySamples(), juce::roundToInt (reference.getLatencyInSamples()));
    EXPECT_GT (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    plugin->releaseResources();
}

TEST (HostInstance, LimiterKeepsLoudInputBelowFullScale)
{
    // The test runs once in stereo and once in mono, each with a new instance and its own layout.
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        auto plugin = loadBuiltPlugin();
        ASSERT_NE (plugin, nullptr);

        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        ASSERT_TRUE (plugin->setBusesLayout ({ { set }, { set } }));

        auto* limiter = parameterNamed (*plugin, "Limiter Enabled");
        auto* input = parameterNamed (*plugin, "Input (dB)");
        ASSERT_NE (limiter, nullptr);
        ASSERT_NE (input, nullptr);
        limiter->setValueNotifyingHost (1.0f);
        input->setValueNotifyingHost (1.0f); // +24 dB

        plugin->prepareToPlay (44100.0, 512);
        juce::MidiBuffer midi;
        float loudest = 0.0f;

        // Forty blocks of 512 samples, about 0.46 s at 44.1 kHz. The 0.9-peak sine is raised by 24
        // dB to roughly 14, so only the limiter can keep the peak at or below 1.0.
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> buffer (channels, 512);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, 0.9f * std::sin (0.031f * (float) (block * 512 + i)));

            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                loudest = std::max (loudest, buffer.getMagnitude (ch, 0, 512));
        }

        // A peak above 0.5 shows that the signal came through rather than being silenced.
        EXPECT_GT (loudest, 0.5f);
        EXPECT_LE (loudest, 1.0f);
        plugin->releaseResources();
    }
}

// The host's bypass reaches the plug-in's own bypassed path: there the input comes out delayed by
// exactly the reported latency, also in the first bypassed block, whose start the plug-in
// received while processing.
TEST (HostInstance, BypassedAudioIsDelayedByTheReportedLatency)
{
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        auto plugin = loadBuiltPlugin();
        ASSERT_NE (plugin, nullptr);
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        ASSERT_TRUE (plugin->setBusesLayout ({ { set }, { set } }));

        plugin->prepareToPlay (44100.0, 256);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        const int latency = plugin->getLatencySamples();
        ASSERT_GT (latency, 0);

        constexpr int blockSize = 256, blocks = 4;
        // Each channel's sine is offset in phase by the channel index, so swapped channels would
        // not match.
        const auto input = [] (int ch, int t) { return 0.5f * std::sin (0.013f * (float) t + (float) ch); };
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (channels, blockSize);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, input (ch, b * blockSize + i));

            // The first two blocks go through normal processing. From block 2 on, sample i must
            // equal the input from latency samples earlier; with latency L, the first bypassed
            // sample must equal the input at time 512 - L, which the plug-in received while
            // processing.
            if (b < 2)
            {
                plugin->processBlock (buffer, midi);
                continue;
            }

            plugin->processBlockBypassed (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input (ch, b * blockSize + i - latency)) << "block " << b << ", sample " << i;
        }
        plugin->releaseResources();
    }
}
