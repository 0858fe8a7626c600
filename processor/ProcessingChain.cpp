#include "processor/Gravelock.h"
#include "processor/SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// The engine's output ceiling (0 dBFS: the processor leaves its ceiling parameter at 0), held by a
// plain clip while the engine refuses the rate or block size.
constexpr float limiterUnavailableCeiling = 1.0f;

bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load (relaxed) >= 0.5f;
}

// A new target that is approximately the current one starts no ramp; for values that are not
// finite only exact equality counts.
void retarget (juce::SmoothedValue<float>& smoother, float target) noexcept
{
    const float current = smoother.getTargetValue();
    const bool finite = std::isfinite (current) && std::isfinite (target);
    const float difference = std::abs (current - target);
    const bool same = finite ? (difference <= std::numeric_limits<float>::min()
                                || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (current), std::abs (target)))
                             : current == target;
    if (! same)
        smoother.setTargetValue (target);
}
} // namespace

void Gravelock::processChain (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    if (oversampler == nullptr)
        return;

    if (motion.visible.load (relaxed))
        publishMotion (buffer);

    for (size_t slot = 0; slot < smoothers.size(); ++slot)
        retarget (smoothers[slot], smootherTarget (slot));

    const bool limiterOn = handOverToLimiter();

    const int numSamples = buffer.getNumSamples();
    const auto numChannels = std::min ((size_t) buffer.getNumChannels(), oversampler->numChannels);

    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const int n = std::min (maxBlock, numSamples - start);
        juce::dsp::AudioBlock<float> window (buffer.getArrayOfWritePointers(), numChannels, (size_t) start, (size_t) n);

        // Non-finite input goes in as silence, so it never reaches a filter's state.
        orvix::silenceNonFinite (window);

        auto up = oversampler->processSamplesUp (window);
        runSections (up);
        oversampler->processSamplesDown (window);

        // A state that overflowed all the same is cleared, and this window comes out silent.
        if (! orvix::allFinite (window) || ! sectionStateIsFinite())
        {
            clearChainState();
            window.clear();
        }

        if (limiterOn && limiterPrepared)
            runLimiter (buffer, start, n);
        else if (limiterOn)
            orvix::clipToCeiling (window, limiterUnavailableCeiling);
    }

    const bool limited = limiterOn && limiterPrepared && numSamples > 0 && ! bypassing;
    gainReduction.store (limited ? 1.0f - limiterEngine.minGain : 0.0f, relaxed);
}

bool Gravelock::handOverToLimiter()
{
    if (sectionIndex >= 0)
    {
        limiterWasOn = false;
        return false;
    }

    const bool on = isOn (parameterTree.getRawParameterValue ("limiter_enabled"));

    if (on)
    {
        if (! limiterWasOn)
            limiterEngine.reset();

        // The engine takes the threshold in hundredths of a dB.
        const auto threshold = juce::roundToInt (parameterTree.getRawParameterValue ("limiter_threshold")->load (relaxed) * 100.0f);
        if (limiterEngine.raw (halcyte::Parameter::Threshold) != threshold)
            limiterEngine.setRaw (halcyte::Parameter::Threshold, threshold);

        const auto release = juce::roundToInt (parameterTree.getRawParameterValue ("limiter_release")->load (relaxed));
        if (limiterEngine.raw (halcyte::Parameter::Release) != release)
            limiterEngine.setRaw (halcyte::Parameter::Release, release);
    }

    limiterWasOn = on;
    limiterEngine.resetMeters();
    return on;
}

void Gravelock::runSections (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = std::min (block.getNumChannels(), sectionState.size());
    const auto numSamples = block.getNumSamples();
    if (numChannels == 0)
        return;

    orvix::SmoothedValues smoothed {};
    for (size_t slot = 0; slot < smoothers.size(); ++slot)
        smoothed[slot] = smoothers[slot].getCurrentValue();

    // Nothing ramping and every section at rest: the whole piece is the two gains.
    const bool ramping = std::any_of (smoothers.begin(), smoothers.end(), [] (const auto& s) { return s.isSmoothing(); });
    if (! ramping)
    {
        const auto k = orvix::makeSectionCoefficients (smoothed);
        if (! orvix::anySectionRuns (k))
        {
            for (size_t c = 0; c < numChannels; ++c)
            {
                float* samples = block.getChannelPointer (c);
                for (size_t i = 0; i < numSamples; ++i)
                    samples[i] = (samples[i] * k.inGain) * k.outGain;
            }
            return;
        }
    }

    float* channels[] { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    sectionKernel.process (channels, numChannels, numSamples, smoothers,
                           { { { sectionState[0], bodyBandPass[0], sheenHighPass[0], sheenBandPass[0] },
                               { sectionState[1], bodyBandPass[1], sheenHighPass[1], sheenBandPass[1] } } },
                           onePoleCoeffs);
}

void Gravelock::runLimiter (juce::AudioBuffer<float>& buffer, int start, int n)
{
    const auto channels = std::min ((size_t) limiterChannels, (size_t) buffer.getNumChannels());

    // The engine refuses non-finite audio: such samples go in as silence, as does a channel
    // that the buffer lacks.
    for (size_t ch = 0; ch < limiterChannels; ++ch)
    {
        const float* source = ch < channels ? buffer.getReadPointer ((int) ch, start) : nullptr;
        for (int j = 0; j < n; ++j)
            interleaved[(size_t) j * limiterChannels + ch] = source != nullptr && std::isfinite (source[j]) ? source[j] : 0.0f;
    }

    limiterEngine.process (interleaved.data(), (size_t) n);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        float* destination = buffer.getWritePointer ((int) ch, start);
        for (int j = 0; j < n; ++j)
            destination[j] = interleaved[(size_t) j * limiterChannels + ch];
    }
}
