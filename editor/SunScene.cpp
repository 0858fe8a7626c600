#include "editor/OrvixEditor.h"

void OrvixEditor::paintSun (juce::Graphics&, juce::Rectangle<float>, float, float) const {}
