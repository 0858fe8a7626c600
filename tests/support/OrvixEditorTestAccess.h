/*
 * Exposes the editor's private members and operations to tests through static functions that take
 * an OrvixEditor. A macro generates one reference-returning accessor per member. A test can
 * therefore set the editor's state directly, call tick with a time it chooses, and then call a
 * paint function with a Graphics of its own to inspect the result, without waiting on a real
 * timer. The helpers that need no editor (decodeResource, cropDesignSpace, approach) forward to
 * OrvixEditor's own static functions.
 */
#pragma once

#include "editor/OrvixEditor.h"

// The tests' window onto the editor's private members and operations.
struct OrvixEditorTestAccess
{
// Expands to a static function named after the member that returns auto& to it. The macro is
// undefined after the list, so the name does not leak into files that include this header.
#define ORVIX_EDITOR_MEMBER(name) static auto& name (OrvixEditor& e) { return e.name; }
    ORVIX_EDITOR_MEMBER (sectionIndex)
    ORVIX_EDITOR_MEMBER (metalLook)
    ORVIX_EDITOR_MEMBER (dials)
    ORVIX_EDITOR_MEMBER (dialAttachments)
    ORVIX_EDITOR_MEMBER (enableAttachments)
    ORVIX_EDITOR_MEMBER (backdrop)
    ORVIX_EDITOR_MEMBER (backdropScaled)
    ORVIX_EDITOR_MEMBER (spriteSheet)
    ORVIX_EDITOR_MEMBER (panelImage)
    ORVIX_EDITOR_MEMBER (ledLit)
    ORVIX_EDITOR_MEMBER (ledUnlit)
    ORVIX_EDITOR_MEMBER (sunspotMask)
    ORVIX_EDITOR_MEMBER (ledRed)
    ORVIX_EDITOR_MEMBER (meterLedRed)
    ORVIX_EDITOR_MEMBER (meterLedRedScaled)
    ORVIX_EDITOR_MEMBER (cardFace)
    ORVIX_EDITOR_MEMBER (cardBack)
    ORVIX_EDITOR_MEMBER (sunFootageFrames)
    ORVIX_EDITOR_MEMBER (sunPaleFrames)
    ORVIX_EDITOR_MEMBER (meterLedUnlit)
    ORVIX_EDITOR_MEMBER (meterLedLit)
    ORVIX_EDITOR_MEMBER (meterLedUnlitScaled)
    ORVIX_EDITOR_MEMBER (meterLedLitScaled)
    ORVIX_EDITOR_MEMBER (bodyImage)
    ORVIX_EDITOR_MEMBER (reelLeft)
    ORVIX_EDITOR_MEMBER (reelRight)
    ORVIX_EDITOR_MEMBER (sceneBounds)
    ORVIX_EDITOR_MEMBER (meterBounds)
    ORVIX_EDITOR_MEMBER (limiterPanelBounds)
    ORVIX_EDITOR_MEMBER (waveHistory)
    ORVIX_EDITOR_MEMBER (lastSequence)
    ORVIX_EDITOR_MEMBER (lastDataMs)
    ORVIX_EDITOR_MEMBER (levelSmooth)
    ORVIX_EDITOR_MEMBER (transient)
    ORVIX_EDITOR_MEMBER (pulsePhase)
    ORVIX_EDITOR_MEMBER (beatGlow)
    ORVIX_EDITOR_MEMBER (tapeSpeed)
    ORVIX_EDITOR_MEMBER (sunPhase)
    ORVIX_EDITOR_MEMBER (highSmooth)
    ORVIX_EDITOR_MEMBER (beatDecay)
    ORVIX_EDITOR_MEMBER (densityPhase)
    ORVIX_EDITOR_MEMBER (clipAmount)
    ORVIX_EDITOR_MEMBER (bodyGlow)
    ORVIX_EDITOR_MEMBER (midSmooth)
    ORVIX_EDITOR_MEMBER (brandGlow)
    ORVIX_EDITOR_MEMBER (spotAngle)
    ORVIX_EDITOR_MEMBER (cardClock)
    ORVIX_EDITOR_MEMBER (sunAngle)
    ORVIX_EDITOR_MEMBER (clipHoldUntilMs)
    ORVIX_EDITOR_MEMBER (tapeAngle)
    ORVIX_EDITOR_MEMBER (meterValue)
    ORVIX_EDITOR_MEMBER (lastTickMs)
    ORVIX_EDITOR_MEMBER (cardStartMs)
    ORVIX_EDITOR_MEMBER (random)
    ORVIX_EDITOR_MEMBER (nextBlinkMs)
    ORVIX_EDITOR_MEMBER (blinkEndMs)
    ORVIX_EDITOR_MEMBER (blinkAmount)
    ORVIX_EDITOR_MEMBER (limiterSwitch)
    ORVIX_EDITOR_MEMBER (thresholdFader)
    ORVIX_EDITOR_MEMBER (releaseFader)
    ORVIX_EDITOR_MEMBER (limiterAttachment)
    ORVIX_EDITOR_MEMBER (thresholdAttachment)
    ORVIX_EDITOR_MEMBER (releaseAttachment)
#undef ORVIX_EDITOR_MEMBER

    static const std::atomic<float>* gainReduction (OrvixEditor& e) { return e.gainReduction; }
    // Returns a copy of the editor's pointer, not a reference to it. A test can see which
    // OrvixMotion the editor reads but cannot reseat the pointer.
    static OrvixMotion* motion (OrvixEditor& e) { return e.motion; }

    // Static, so it can be called without building an editor; the resource name is passed through
    // unchanged.
    static juce::Image decodeResource (const char* name) { return OrvixEditor::decodeResource (name); }
    static juce::Image cropDesignSpace (const juce::Image& sheet, juce::Rectangle<int> r) { return OrvixEditor::cropDesignSpace (sheet, r); }
    static void loadSunArtwork (OrvixEditor& e) { e.loadSunArtwork(); }
    static void removeBakedTitles (OrvixEditor& e) { e.removeBakedTitles(); }
    // The time is passed in, so a test can step the editor by exact intervals; for example,
    // calling it at 0 and then at 16 stands for one tick of a 60 Hz timer.
    static void tick (OrvixEditor& e, double nowMs) { e.tick (nowMs); }
    // x is forwarded by reference, so the caller's variable is moved by the editor's own rule; the
    // bool result is returned unchanged.
    static bool approach (float& x, float target, float rate) { return OrvixEditor::approach (x, target, rate); }

    // These forwarders let a test paint one part of the editor into any Graphics, such as one
    // drawing onto an image, instead of painting the whole component.
    static void paintSingle (OrvixEditor& e, juce::Graphics& g, std::size_t i) { e.paintSingle (g, i); }
    static void paintBranding (OrvixEditor& e, juce::Graphics& g) { e.paintBranding (g); }
    static void paintCard (OrvixEditor& e, juce::Graphics& g) { e.paintCard (g); }
    static void paintScene (OrvixEditor& e, juce::Graphics& g, std::size_t k) { e.paintScene (g, k); }
    // r, v and en are passed straight through; what they mean is set by the editor's own paint
    // functions.
    static void paintSun (OrvixEditor& e, juce::Graphics& g, juce::Rectangle<float> r, float v, float en) { e.paintSun (g, r, v, en); }
    static void paintAttack (OrvixEditor& e, juce::Graphics& g, juce::Rectangle<float> r, float v, float en) { e.paintAttack (g, r, v, en); }
    static void paintDensity (OrvixEditor& e, juce::Graphics& g, juce::Rectangle<float> r, float v, float en) { e.paintDensity (g, r, v, en); }
};
