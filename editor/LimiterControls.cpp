#include "editor/OrvixEditor.h"

OrvixEditor::LimiterSwitch::~LimiterSwitch() = default;
void OrvixEditor::LimiterSwitch::clicked() {}
void OrvixEditor::LimiterSwitch::paintButton (juce::Graphics&, bool, bool) {}

OrvixEditor::Fader::~Fader() = default;

juce::Font OrvixEditor::panelFont (float height) { return juce::Font (height, juce::Font::bold); }
