#include "editor/OrvixEditor.h"

OrvixEditor::OrvixEditor (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState&,
                          const std::atomic<float>& gainReductionValue, OrvixMotion& motionFeed, int index)
    : AudioProcessorEditor (processor),
      sectionIndex (index),
      gainReduction (&gainReductionValue),
      motion (&motionFeed)
{
    setSize (index < 0 ? 1200 : 330, index < 0 ? 400 : 440);
}

OrvixEditor::~OrvixEditor()
{
    motion->visible.store (false, std::memory_order_relaxed);
    stopTimer();
}
