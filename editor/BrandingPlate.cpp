#include "editor/OrvixEditor.h"

void OrvixEditor::paintBranding (juce::Graphics&) const {}
