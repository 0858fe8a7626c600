#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace orvix
{
// A second-order section in transposed direct form II that does exactly the arithmetic of
// juce::dsp::IIR::Filter<float>::processSample for a second-order coefficient set, operation by
// operation and in the same order, so it gives the same bits. Its coefficients come from JUCE's
// design functions; unlike the framework's filter it holds them by value, so the block kernel can
// read them and its state directly.
struct Biquad
{
    // b0, b1, b2, a1, a2, normalised by a0 as the framework stores them.
    std::array<float, 5> coefficients { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    std::array<float, 2> state {};

    // Takes a second-order set such as makeBandPass or makeHighPass returns.
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& designed) noexcept
    {
        jassert (designed.getFilterOrder() == 2);
        const float* raw = designed.getRawCoefficients();
        for (size_t i = 0; i < coefficients.size(); ++i)
            coefficients[i] = raw[i];
    }

    // Clears the filter memory.
    void reset() noexcept { state = {}; }

    float processSample (float x) noexcept
    {
        const auto& c = coefficients;
        const float output = (c[0] * x) + state[0];
        state[0] = (c[1] * x) - (c[3] * output) + state[1];
        state[1] = (c[2] * x) - (c[4] * output);
        return output;
    }
};
} // namespace orvix
