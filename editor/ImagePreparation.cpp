#include "editor/OrvixEditor.h"

void OrvixEditor::removeBakedTitles() {}
juce::Image OrvixEditor::prepareSunspots (const juce::Image&) { return {}; }
juce::Image OrvixEditor::trimTransparentBorder (const juce::Image& source) { return source; }
juce::Image OrvixEditor::warmCardPaper (const juce::Image&) { return {}; }
juce::Image OrvixEditor::makeRedLed (const juce::Image&) { return {}; }
