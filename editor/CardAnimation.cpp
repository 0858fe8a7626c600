#include "editor/OrvixEditor.h"

void OrvixEditor::paintCard (juce::Graphics&) const {}
