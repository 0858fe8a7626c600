#pragma once

#include "editor/OrvixEditor.h"
#include "processor/Gravelock.h"
#include "support/OrvixEditorTestAccess.h"

#include <memory>

namespace orvix::test
{
// A processor with its editor, built as the host builds them. The editor goes first.
struct EditorUnderTest
{
    explicit EditorUnderTest (int sectionIndex = -1)
        : processor (sectionIndex),
          editor (static_cast<OrvixEditor*> (processor.createEditor()))
    {
    }

    ~EditorUnderTest() { editor.reset(); }

    Gravelock processor;
    std::unique_ptr<OrvixEditor> editor;
};

// The editor rendered by the software renderer, as a snapshot of its whole window.
inline juce::Image snapshot (OrvixEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}
} // namespace orvix::test
