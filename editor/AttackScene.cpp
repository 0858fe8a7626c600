#include "editor/OrvixEditor.h"

void OrvixEditor::paintAttack (juce::Graphics&, juce::Rectangle<float>, float, float) const {}
