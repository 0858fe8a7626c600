#include "editor/OrvixEditor.h"

OrvixEditor::MetalLook::MetalLook() = default;
OrvixEditor::MetalLook::~MetalLook() = default;

void OrvixEditor::MetalLook::drawLabel (juce::Graphics& g, juce::Label& label) { LookAndFeel_V4::drawLabel (g, label); }
void OrvixEditor::MetalLook::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
void OrvixEditor::MetalLook::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}
juce::Label* OrvixEditor::MetalLook::createSliderTextBox (juce::Slider& slider) { return LookAndFeel_V4::createSliderTextBox (slider); }
