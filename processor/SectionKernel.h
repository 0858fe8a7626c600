#pragma once

#include "processor/Biquad.h"
#include "processor/SectionPipeline.h"
#include "processor/ToneSections.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>
#include <vector>

namespace orvix
{
// The tone sections over a whole oversampled block. It computes the same numbers, bit for bit, as
// advancing the seven smoothers once per sample, forming the coefficients with
// makeSectionCoefficients and running processSections on each channel, but runs section by
// section over the block in SIMD lanes (SectionPipeline.cpp), with the best instruction set that
// the processor offers. A piece whose parameters stand still takes its coefficients once; while
// parameters move, the coefficients are formed per sample into arrays, and the powers of ten
// only for the gains whose inputs move.
class SectionKernel
{
public:
    // Oversampled samples per pass; a longer block runs in several passes.
    static constexpr std::size_t passLength = 1024;

    using Smoothers = std::array<juce::SmoothedValue<float>, 7>;

    // One channel's section state and filters.
    struct Channel
    {
        SectionState& state;
        Biquad& bodyBandPass;
        Biquad& sheenHighPass;
        Biquad& sheenBandPass;
    };

    // Sizes the scratch for blocks of up to maxSamples oversampled samples (at most one pass).
    // Allocates; if that throws, the kernel keeps its previous scratch.
    void prepare (std::size_t maxSamples);

    // Runs the input gain, the sections and the output gain in place on 1 or 2 channels of
    // numSamples samples, advancing every smoother once per sample. Channel 1's state is touched
    // only for stereo. Does nothing before the first prepare.
    void process (float* const* channels, std::size_t numChannels, std::size_t numSamples, Smoothers& smoothers,
                  const std::array<Channel, 2>& state, const OnePoleCoefficients& onePole) noexcept;

private:
    void processSteady (const pipeline::Job& job, const Smoothers& smoothers) noexcept;
    void processMoving (pipeline::Job job, Smoothers& smoothers) noexcept;

    std::size_t capacity = 0; // samples per pass
    std::vector<float> storage;

    pipeline::Signals signals {};
    pipeline::WritableCoefficientArrays arrays {};
    std::array<float*, 7> values {};
    float* outputDb = nullptr;
    float* densityTrimDb = nullptr;
};
} // namespace orvix
