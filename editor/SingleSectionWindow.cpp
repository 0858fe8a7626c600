#include "editor/OrvixEditor.h"

void OrvixEditor::paintSingle (juce::Graphics&, std::size_t) {}
