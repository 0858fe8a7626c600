#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

const std::array<juce::Rectangle<int>, 7> OrvixEditor::knobRects {};
const std::array<juce::Rectangle<int>, 5> OrvixEditor::sceneRects {};
const std::array<juce::Rectangle<int>, 2> OrvixEditor::limiterTitles {};

juce::Rectangle<int> OrvixEditor::at (juce::Rectangle<int>) const { return {}; }
void OrvixEditor::resized() {}
