/*
 * A ComponentPeer for components that have no native window. Its bounds are its only state:
 * setBounds stores them, and getBounds, the coordinate conversions and the hit test all read them
 * back. Every other window call either does nothing or gives a fixed answer: not minimised, not
 * full screen, not focused, no frame.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvix::test
{
// A desktop peer without a window system: it keeps its bounds, reports the window as showing and
// does nothing else. What a repaint request does is left to the peer built on it.
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& window, int styleFlags) : ComponentPeer (window, styleFlags) {}

    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    // Shifts by the peer's top-left corner, so the point (5, 5) in a peer at (100, 50) becomes
    // (105, 55); globalToLocal below undoes the shift.
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using ComponentPeer::globalToLocal;
    using ComponentPeer::localToGlobal;
    // Tests in local coordinates against the bounds moved to the origin, so a 200x150 peer
    // contains (199, 149) but not (200, 0).
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }

    void performAnyPendingRepaintsNow() override {}
    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha (float) override {}
    // Only the software renderer is offered, so the choice of rendering engine has exactly one
    // option.
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

protected:
    // Protected, so a peer built on this class can read the bounds when it handles a repaint.
    juce::Rectangle<int> bounds;
};
} // namespace orvix::test
