#pragma once

#include "support/EditorFixtures.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <vector>

// Helpers for the tests of the editor window and its controls.
namespace orvix::test
{
using Access = OrvixEditorTestAccess;
using Rect = juce::Rectangle<int>;

inline juce::RangedAudioParameter* parameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
            return ranged;
    return nullptr;
}

// The parameter's plain value.
inline float plainValue (juce::AudioProcessor& processor, const juce::String& id)
{
    auto* p = parameter (processor, id);
    return p == nullptr ? -1000.0f : p->convertFrom0to1 (p->getValue());
}

// Resizes the way a user's drag of the right edge does: through the editor's constrainer.
inline void resizeThroughConstrainer (OrvixEditor& editor, int width, int height)
{
    editor.getConstrainer()->setBoundsForComponent (&editor, editor.getBounds().withSize (width, height),
                                                    false, false, false, true);
}

// The editor's own children that are visible (the framework's resize corner left out).
inline std::vector<juce::Component*> visibleControls (OrvixEditor& editor)
{
    std::vector<juce::Component*> result;
    for (auto* child : editor.getChildren())
        if (child->isVisible() && dynamic_cast<juce::ResizableCornerComponent*> (child) == nullptr)
            result.push_back (child);
    return result;
}

// Counts the change gestures that the host would see on one parameter.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : watched (p) { watched.addListener (this); }
    ~GestureCounter() override { watched.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& watched;
    int begins = 0;
    int ends = 0;
};
} // namespace orvix::test
