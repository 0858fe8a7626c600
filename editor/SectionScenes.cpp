#include "editor/OrvixEditor.h"

void OrvixEditor::paintScene (juce::Graphics&, std::size_t) {}
