#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A plain delay of a fixed number of samples per channel, sized before processing. The bypassed
// path uses it to delay the audio by exactly the latency that the processor reports.
class LatencyDelay
{
public:
    // Clears the lines; allocates.
    void prepare (int numChannels, int lengthInSamples);

    // Takes the buffer's samples into the lines without changing the buffer.
    void write (const juce::AudioBuffer<float>& buffer) noexcept;

    // Replaces the buffer's samples with those the lines held, and takes the buffer's in.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    int getLength() const noexcept { return length; }

private:
    // Reads each channel's input before it writes the output, so the two may be the same samples.
    void run (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept;

    std::vector<float> lines; // channel after channel, `length` samples each
    int channels = 0;
    int length = 0;
    int position = 0; // the oldest sample of every line, the next to be read
};
