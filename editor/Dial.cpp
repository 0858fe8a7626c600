#include "editor/OrvixEditor.h"

OrvixEditor::Dial::~Dial() = default;
void OrvixEditor::Dial::mouseDown (const juce::MouseEvent& e) { juce::Slider::mouseDown (e); }
void OrvixEditor::Dial::mouseDrag (const juce::MouseEvent& e) { juce::Slider::mouseDrag (e); }
void OrvixEditor::Dial::mouseUp (const juce::MouseEvent& e) { juce::Slider::mouseUp (e); }
bool OrvixEditor::Dial::keyPressed (const juce::KeyPress& key) { return juce::Slider::keyPressed (key); }
void OrvixEditor::Dial::toggleSection() {}

void OrvixEditor::configureDial (juce::AudioProcessorValueTreeState&, const juce::Image&, std::size_t) {}
