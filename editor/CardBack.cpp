#include "editor/OrvixEditor.h"

juce::Image OrvixEditor::makeCardBack() { return {}; }
void OrvixEditor::drawMakerMark (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
