/*
 * Ring-buffer delay of `length` samples per channel. prepare sizes and zeroes the lines. write and
 * process both go through run, with write storing input only and process swapping each sample for
 * the one stored `length` samples earlier. One position serves every line, so channels stay
 * aligned.
 */
#include "processor/LatencyDelay.h"

#include <algorithm>

void LatencyDelay::prepare (int numChannels, int lengthInSamples)
{
    channels = std::max (0, numChannels);
    length = std::max (0, lengthInSamples);
    position = 0;
    lines.assign ((size_t) channels * (size_t) length, 0.0f);
}

void LatencyDelay::write (const juce::AudioBuffer<float>& buffer) noexcept
{
    run (buffer.getArrayOfReadPointers(), nullptr, buffer.getNumChannels(), buffer.getNumSamples());
}

void LatencyDelay::process (juce::AudioBuffer<float>& buffer) noexcept
{
    auto* const* audio = buffer.getArrayOfWritePointers();
    run (audio, audio, buffer.getNumChannels(), buffer.getNumSamples());
}

void LatencyDelay::run (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept
{
    // A zero length (zero reported latency) leaves the buffer as it came in, which is a delay of
    // nothing.
    if (length == 0 || numSamples <= 0)
        return;

    // All lines share one position; a line that the buffer lacks keeps its samples.
    for (int c = 0; c < std::min (numChannels, channels); ++c)
    {
        float* line = lines.data() + (size_t) c * (size_t) length;
        const float* in = input[c];
        float* out = output != nullptr ? output[c] : nullptr;
        int p = position;
        for (int i = 0; i < numSamples; ++i)
        {
            const float incoming = in[i];
            if (out != nullptr)
                out[i] = line[p];
            line[p] = incoming;
            p = p + 1 == length ? 0 : p + 1;
        }
    }

    // Advanced modulo the length even when a piece is longer than a line, in a wider type so that
    // the sum cannot overflow: length 3, position 2, five samples gives 7 % 3 = 1, where the inner
    // loop also ended.
    position = (int) (((long long) position + numSamples) % length);
}
