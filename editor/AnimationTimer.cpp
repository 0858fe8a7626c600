#include "editor/OrvixEditor.h"

void OrvixEditor::timerCallback() { tick (juce::Time::getMillisecondCounterHiRes()); }
void OrvixEditor::tick (double) {}
bool OrvixEditor::approach (float&, float, float) noexcept { return false; }
