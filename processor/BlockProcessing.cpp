#include "processor/Gravelock.h"

void Gravelock::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (oversampler == nullptr)
        return;

    // The bypass delay always holds the latest input, so switching to bypass keeps the timing.
    bypassDelay.write (buffer);

    // Pieces of at most maxBlock samples, each a view onto the host's channels.
    const int numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const int n = std::min (numSamples - start, maxBlock);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processChain (piece);
    }
}

void Gravelock::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (oversampler == nullptr)
        return;

    // The chain goes on with a copy of the input, whose result is dropped: its state and timing
    // stay those of uninterrupted processing, so switching back is seamless.
    const int channels = std::min (buffer.getNumChannels(), bypassScratch.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    const juce::ScopedValueSetter<bool> bypassed (bypassing, true);
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const int n = std::min (numSamples - start, maxBlock);
        for (int ch = 0; ch < channels; ++ch)
            bypassScratch.copyFrom (ch, 0, buffer, ch, start, n);
        juce::AudioBuffer<float> piece (bypassScratch.getArrayOfWritePointers(), channels, 0, n);
        processChain (piece);
    }

    // What the host hears: the input, delayed by exactly the reported latency.
    bypassDelay.process (buffer);
}
