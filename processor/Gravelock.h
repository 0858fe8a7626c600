#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "halcyte/Processor.h"
#include "processor/LatencyDelay.h"
#include "processor/OrvixMotion.h"
#include "processor/OrvixSections.h"
#include "processor/SectionKernel.h"
#include "processor/ToneSections.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The audio processor. A section index of -1 (any negative value) gives the full product: input
// and output gains, the five sections and the limiter. 0 to 4 give the single-section form of that
// row of orvixSections, with only its amount and switch and no limiter.
class Gravelock : public juce::AudioProcessor
{
public:
    explicit Gravelock (int sectionIndex);
    ~Gravelock() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (int sectionIndex);

    // The seven value parameters by slot: input gain, the sections in chain order, output gain.
    static constexpr std::array<const char*, 7> ids { "in", "weight", "ignite", "heat", "air", "punch", "out" };

    void processChain (juce::AudioBuffer<float>& buffer);
    void publishMotion (const juce::AudioBuffer<float>& buffer);

private:
    friend struct GravelockTestAccess;

    void designMotionFilters (double sampleRate);
    void prepareLimiter (double sampleRate, std::uint32_t numChannels);
    float smootherTarget (size_t slot) const noexcept;
    bool handOverToLimiter();
    void runSections (juce::dsp::AudioBlock<float>& block) noexcept;
    void runLimiter (juce::AudioBuffer<float>& buffer, int start, int n);
    void clearChainState() noexcept;
    bool sectionStateIsFinite() const noexcept;

    int sectionIndex;
    juce::AudioProcessorValueTreeState parameterTree;

    // Raw values by index: slots 0..6 of `ids`, then the switch of the section in slot k at k + 6.
    // Entries a single-section form does not have stay null.
    std::array<std::atomic<float>*, 12> rawParams {};

    // By slot: input dB, the five gated section amounts, output dB.
    std::array<juce::SmoothedValue<float>, 7> smoothers;

    // Per channel: bodyLow, attackFast, attackSlow, attackLevel, densityLow.
    std::array<std::array<float, 5>, 2> sectionState {};

    // Present only while prepared.
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    std::atomic<float> gainReduction { 0.0f };
    OrvixMotion motion;

    // Per channel: high-pass, high-pass, low-pass, low-pass, band-pass at the host rate.
    std::array<std::array<juce::dsp::IIR::Filter<float>, 5>, 2> motionFilters;
    std::uint32_t waveCounter = 0;
    int wavePhase = 0;
    int waveStep = 1;

    halcyte::Processor limiterEngine;
    std::vector<float> interleaved;
    std::uint32_t limiterChannels = 0;
    bool limiterWasOn = false;
    bool limiterPrepared = false; // the engine accepted the last preparation's rate and block size
    int maxBlock = 1;

    // Per channel; reset() clears a filter's memory.
    std::array<orvix::Biquad, 2> bodyBandPass;
    std::array<orvix::Biquad, 2> sheenHighPass;
    std::array<orvix::Biquad, 2> sheenBandPass;

    // Body low-pass, Attack fast, slow and level envelopes, Density low-pass; at four times the rate.
    std::array<float, 5> onePoleCoeffs {};

    // The host's bypass: the input delayed by the reported latency, while the chain runs on a copy
    // so that its timing and state carry on as if it had never stopped.
    LatencyDelay bypassDelay;
    juce::AudioBuffer<float> bypassScratch;
    bool bypassing = false;

    // Runs the sections over each oversampled block; its scratch is sized in preparation.
    orvix::SectionKernel sectionKernel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Gravelock)
};
