/*
 * Fills the editor's OrvixMotion snapshot from the audio at the host rate. designMotionFilters,
 * run in preparation, sets the waveform step and the band filters. publishMotion, run on each
 * piece, writes thinned waveform points into the ring, a level, three band levels, the clip latch
 * in the full product, and tempo and beat phase. It then increments `sequence` with release, so a
 * reader that acquires it sees the whole fill.
 */
#include "processor/Gravelock.h"

#include <cmath>

namespace
{
// The two stages of a fourth-order Butterworth response.
constexpr float butterworthQ1 = 0.5411961f;
constexpr float butterworthQ2 = 1.306563f;

constexpr auto relaxed = std::memory_order_relaxed;

float finiteOrZero (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

// Of a stereo frame, the sample with the larger magnitude: ties go to the first channel,
// a NaN on either side to the second.
float loudestOf (float first, float second) noexcept
{
    return std::abs (second) <= std::abs (first) ? first : second;
}
} // namespace

void Gravelock::designMotionFilters (double sampleRate)
{
    // About 10000 points a second: 44100 Hz gives a step of 4. The floor of 1 keeps the point loop
    // from stalling at low rates.
    waveStep = std::max (1, juce::roundToInt (sampleRate / 10000.0));
    wavePhase = 0;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // Capped at 0.4 of the rate so the corner stays below Nyquist: 8000 Hz gives 3200 Hz.
    const auto highCorner = (float) std::min (0.4 * sampleRate, 4000.0);

    for (auto& row : motionFilters)
    {
        // Stages 0 and 1, and 2 and 3, run in series as one fourth-order filter each. Every filter
        // is reset so that a new rate starts from silence.
        row[0].coefficients = Coefficients::makeHighPass (sampleRate, highCorner, butterworthQ1);
        row[0].reset();
        row[1].coefficients = Coefficients::makeHighPass (sampleRate, highCorner, butterworthQ2);
        row[1].reset();
        row[2].coefficients = Coefficients::makeLowPass (sampleRate, 180.0f, butterworthQ1);
        row[2].reset();
        row[3].coefficients = Coefficients::makeLowPass (sampleRate, 180.0f, butterworthQ2);
        row[3].reset();
        row[4].coefficients = Coefficients::makeBandPass (sampleRate, 1700.0f, 1.1f);
        row[4].reset();
    }
}

void Gravelock::publishMotion (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (n <= 0 || numChannels <= 0)
        return;

    // Waveform points, one every waveStep samples, continuing across pieces.
    const float* first = buffer.getReadPointer (0);
    const float* second = buffer.getReadPointer (numChannels >= 2 ? 1 : 0);
    // The offset of the next point into this piece. With step 5 and 512 samples, points fall at 0,
    // 5, …, 510; the loop ends at 515, so the next piece starts at 3.
    int i = wavePhase;

    if (i < n)
    {
        float peak = 0.0f, sum = 0.0f;
        int count = 0;

        for (; i < n; i += waveStep)
        {
            const float v = juce::jlimit (-2.0f, 2.0f, finiteOrZero (loudestOf (first[i], second[i])));
            // A 32-bit counter wraps at a multiple of 256, so the ring index carries on unbroken
            // across the wrap.
            motion.wave[waveCounter % motion.wave.size()].store (v, relaxed);
            ++waveCounter;
            peak = std::max (peak, std::abs (v));
            sum += v * v;
            ++count;
        }

        // The count is at least 1 here, because the first point always lies inside the piece.
        motion.level.store (0.7f * std::sqrt (sum / (float) count) + 0.3f * peak, relaxed);
    }

    wavePhase = i - n;

    // Band levels over every sample of the first two channels.
    const int bandChannels = std::min (numChannels, 2);
    float highSum = 0.0f, lowSum = 0.0f, midSum = 0.0f;

    for (int c = 0; c < bandChannels; ++c)
    {
        auto& filters = motionFilters[(size_t) c];
        const float* samples = buffer.getReadPointer (c);

        for (int j = 0; j < n; ++j)
        {
            const float v = finiteOrZero (samples[j]);
            // Filter state carries from piece to piece, per channel.
            const float high = filters[1].processSample (filters[0].processSample (v));
            const float low = filters[3].processSample (filters[2].processSample (v));
            const float mid = filters[4].processSample (v);
            highSum += high * high;
            lowSum += low * low;
            midSum += mid * mid;
        }
    }

    // At least 1, since the piece and its channel count were checked at the top.
    const auto m = (float) (bandChannels * n);
    motion.highBand.store (std::sqrt (highSum / m), relaxed);
    motion.lowBand.store (std::sqrt (lowSum / m), relaxed);
    motion.midBand.store (std::sqrt (midSum / m), relaxed);

    // Clip latch: the raw input peak times the input gain reached full scale.
    if (sectionIndex < 0)
    {
        // Only the full product has this parameter; in a single-section form the entry is null.
        const float inputDb = rawParams[0]->load (relaxed);
        const float gain = inputDb > -100.0f ? std::pow (10.0f, 0.05f * inputDb) : 0.0f;
        float peak = 0.0f;

        for (int c = 0; c < numChannels; ++c)
        {
            // The peak covers every channel, not only the first two.
            const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (c), n);
            peak = std::max ({ peak, -range.getStart(), range.getEnd() });
        }

        // Only set here; the editor takes it back.
        if (gain * peak >= 1.0f)
            motion.clipped.store (true, relaxed);
    }

    // Tempo and beat phase from the host's transport.
    float bpm = 0.0f, beatPhase = -1.0f;

    // Without a play head or position, the tempo reads 0 and the beat phase -1.
    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto tempo = position->getBpm(); tempo && std::isfinite (*tempo) && *tempo > 0.0)
                bpm = (float) *tempo;

            // The fractional beat stays in [0, 1) even before zero: 3.25 gives 0.25, and -0.25
            // gives 0.75.
            if (const auto ppq = position->getPpqPosition(); position->getIsPlaying() && ppq && std::isfinite (*ppq))
                beatPhase = (float) (*ppq - std::floor (*ppq));
        }
    }

    motion.bpm.store (bpm, relaxed);
    motion.beatPhase.store (beatPhase, relaxed);
    motion.writeIndex.store (waveCounter, relaxed);

    // Last: tells the editor that a complete fill is there.
    motion.sequence.fetch_add (1, std::memory_order_release);
}
