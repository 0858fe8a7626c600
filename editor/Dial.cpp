#include "editor/OrvixEditor.h"
#include "processor/NumberText.h"
#include "processor/OrvixSections.h"

OrvixEditor::Dial::~Dial() = default;

// A section dial holds back the press until the pointer has travelled 4 pixels: a shorter
// press-and-release is a click that switches the section. Gain dials pass everything on.
void OrvixEditor::Dial::mouseDown (const juce::MouseEvent& e)
{
    pressed = e.mods.isLeftButtonDown();
    if (pressed)
    {
        pressGlow = std::max (pressGlow, 0.28f);
        repaint();
    }

    if (enableParam == nullptr)
        juce::Slider::mouseDown (e);
}

void OrvixEditor::Dial::mouseDrag (const juce::MouseEvent& e)
{
    if (enableParam == nullptr || dragging)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    if (! pressed || e.getDistanceFromDragStart() < 4)
        return;

    // The slider starts its drag (and its gesture on the amount) from the press point, so this
    // first step already moves the value by the whole distance travelled.
    juce::Slider::mouseDown (e.withNewPosition (e.getMouseDownPosition()));
    dragging = true;
    juce::Slider::mouseDrag (e);
}

void OrvixEditor::Dial::mouseUp (const juce::MouseEvent& e)
{
    if (enableParam == nullptr || dragging)
    {
        juce::Slider::mouseUp (e);
    }
    else if (pressed)
    {
        pressGlow = std::max (pressGlow, 0.76f);
        toggleSection();
        repaint();
    }

    pressed = false;
    dragging = false;
}

bool OrvixEditor::Dial::keyPressed (const juce::KeyPress& key)
{
    if (enableParam != nullptr && key == juce::KeyPress::spaceKey)
    {
        toggleSection(); // the switch's attachment repaints
        return true;
    }

    return juce::Slider::keyPressed (key);
}

void OrvixEditor::Dial::toggleSection()
{
    enableParam->beginChangeGesture();
    enableParam->setValueNotifyingHost (enableParam->getValue() < 0.5f ? 1.0f : 0.0f);
    enableParam->endChangeGesture();
}

void OrvixEditor::configureDial (juce::AudioProcessorValueTreeState& parameters, const juce::Image& knob, std::size_t index)
{
    auto& d = dials[index];
    const bool isSection = index >= 2;
    const OrvixSection* section = isSection ? &orvixSections[index - 2] : nullptr;

    d.knobImage = knob;
    d.setLookAndFeel (&metalLook);
    d.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    d.setTextBoxStyle (isSection ? juce::Slider::TextBoxBelow : juce::Slider::TextBoxAbove, false, 62, 19);
    d.setColour (juce::Slider::textBoxTextColourId, juce::Colour (isSection ? 0xfff9e6c6 : 0xff33271b));
    d.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    d.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    d.setTitle (labels[index]);

    if (isSection)
    {
        d.enableParam = parameters.getParameter (section->enableId);
        d.setTooltip ("Drag to adjust. Click or press Space to switch this section on or off.");
    }

    // Tab brings the keyboard to a dial, for Space and the arrow keys; a click leaves it where it
    // was, as everywhere in the window.
    d.setWantsKeyboardFocus (true);
    d.setMouseClickGrabsKeyboardFocus (false);

    addAndMakeVisible (d);

    const char* valueId = index == 0 ? "in" : index == 1 ? "out" : section->valueId;
    dialAttachments[index] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, valueId, d);
    d.proportionSmooth = (float) d.valueToProportionOfLength (d.getValue());

    if (isSection)
    {
        const auto k = index - 2;
        d.textFromValueFunction = [] (double value) { return juce::String (juce::roundToInt (value * 100.0)) + " %"; };
        d.valueFromTextFunction = [] (const juce::String& text) { return orvix::readTypedNumber (text) / 100.0; };
        d.valueSmooth = (float) d.getValue();
        d.enableAmount = d.enableParam->getValue();
        d.onValueChange = [this, k] { repaint (sceneBounds[k]); };

        enableAttachments[k] = std::make_unique<juce::ParameterAttachment> (
            *d.enableParam,
            [this, index, k] (float)
            {
                repaint (dials[index].getBounds());
                repaint (sceneBounds[k]);
            },
            nullptr);
    }
    else
    {
        d.textFromValueFunction = [] (double value) { return juce::String (value, 1) + " dB"; };
    }

    d.updateText();
}
