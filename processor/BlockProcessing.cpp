#include "processor/Gravelock.h"

void Gravelock::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (oversampler == nullptr)
        return;

    // Pieces of at most maxBlock samples, each a view onto the host's channels.
    const int numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const int n = std::min (numSamples - start, maxBlock);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processChain (piece);
    }
}
