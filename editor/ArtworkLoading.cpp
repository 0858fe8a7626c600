#include "editor/OrvixEditor.h"

juce::Image OrvixEditor::decodeResource (const char*) { return {}; }
juce::Image OrvixEditor::cropDesignSpace (const juce::Image&, juce::Rectangle<int>) { return {}; }
void OrvixEditor::loadSunArtwork() {}
void OrvixEditor::loadSolarFrames (std::array<juce::Image, 36>&, const char*) {}
