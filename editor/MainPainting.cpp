#include "editor/OrvixEditor.h"

void OrvixEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white); }
