#include "editor/OrvixEditor.h"

void OrvixEditor::paintDensity (juce::Graphics&, juce::Rectangle<float>, float, float) const {}
