#include "processor/Gravelock.h"

#include <cmath>
#include <stdexcept>

void Gravelock::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Until the last step has succeeded the processor is unprepared, so an allocation that throws
    // part-way leaves it passing audio through rather than half made for another block size.
    oversampler.reset();
    limiterPrepared = false;

    // The sections' scratch. The kernel takes longer blocks in several passes, so a failure later
    // in this preparation leaves nothing out of step with it.
    sectionKernel.prepare (4 * (size_t) std::max (1, maximumExpectedSamplesPerBlock));

    maxBlock = std::max (1, maximumExpectedSamplesPerBlock);
    designMotionFilters (sampleRate);

    const auto numChannels = (size_t) getTotalNumOutputChannels();
    auto newOversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        numChannels, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    newOversampler->initProcessing ((size_t) maxBlock);
    newOversampler->reset();
    const int latency = juce::roundToInt (newOversampler->getLatencyInSamples());
    setLatencySamples (latency);

    for (auto& row : sectionState)
        row.fill (0.0f);

    if (sectionIndex < 0)
        prepareLimiter (sampleRate, (std::uint32_t) numChannels);

    const double osr = 4.0 * sampleRate;
    onePoleCoeffs[0] = orvix::onePoleCoefficient (juce::MathConstants<double>::twoPi * 135.0 / osr);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    for (auto& filter : bodyBandPass)
    {
        filter.setCoefficients (*Coefficients::makeBandPass (osr, 410.0f, 1.35f));
        filter.reset();
    }
    for (auto& filter : sheenHighPass)
    {
        filter.setCoefficients (*Coefficients::makeHighPass (osr, 5200.0f));
        filter.reset();
    }
    for (auto& filter : sheenBandPass)
    {
        filter.setCoefficients (*Coefficients::makeBandPass (osr, 3300.0f, 0.85f));
        filter.reset();
    }

    onePoleCoeffs[1] = orvix::onePoleCoefficient (1.0 / (0.0012 * osr));
    onePoleCoeffs[2] = orvix::onePoleCoefficient (1.0 / (0.035 * osr));
    onePoleCoeffs[3] = orvix::onePoleCoefficient (1.0 / (0.015 * osr));
    onePoleCoeffs[4] = orvix::onePoleCoefficient (juce::MathConstants<double>::twoPi * 4100.0 / osr);

    // 25 ms of oversampled samples; a piece after preparation starts at the current values, unramped.
    const auto rampLength = (int) std::floor (0.025 * osr);
    for (size_t slot = 0; slot < smoothers.size(); ++slot)
    {
        smoothers[slot].reset (rampLength);
        smoothers[slot].setCurrentAndTargetValue (smootherTarget (slot));
    }

    bypassDelay.prepare ((int) numChannels, latency);
    bypassScratch.setSize ((int) numChannels, maxBlock);

    oversampler = std::move (newOversampler);
}

void Gravelock::prepareLimiter (double sampleRate, std::uint32_t numChannels)
{
    limiterPrepared = false; // before anything here can throw
    limiterChannels = numChannels;
    interleaved.resize ((size_t) maxBlock * limiterChannels);

    // The engine refuses rates outside 8000..384000 Hz and blocks above 1048576 frames. Everything
    // else still runs; the limiter stage is skipped until a preparation that the engine accepts.
    try
    {
        limiterEngine.prepare (sampleRate, limiterChannels, (size_t) maxBlock);
        limiterPrepared = true;
    }
    catch (const std::invalid_argument&)
    {
        limiterPrepared = false;
    }

    limiterEngine.setRaw (halcyte::Parameter::Oversample, 0);
    limiterEngine.setRaw (halcyte::Parameter::DitherBypass, 1);
}

void Gravelock::releaseResources()
{
    oversampler.reset();
}

float Gravelock::smootherTarget (size_t slot) const noexcept
{
    const auto* value = rawParams[slot];
    if (value == nullptr)
        return 0.0f;

    // A section's amount counts only while its switch is on.
    const bool isSection = slot >= 1 && slot <= 5;
    if (isSection && ! (rawParams[slot + 6]->load (std::memory_order_relaxed) >= 0.5f))
        return 0.0f;

    return value->load (std::memory_order_relaxed);
}
