/*
 * Gives tests direct access to the processor's internal members through static functions that take
 * a Gravelock and return the member itself. Each returns auto&, so a test that assigns through one
 * changes the live processor, as the motion race test does when it sets motion.visible. A read
 * through one sees the member's current value, which another thread may be changing.
 */
#pragma once

#include "processor/Gravelock.h"

// The tests' window onto the processor's private state.
struct GravelockTestAccess
{
    static auto& tree (Gravelock& p) { return p.parameterTree; }
    static auto& rawParams (Gravelock& p) { return p.rawParams; }
    static auto& smoothers (Gravelock& p) { return p.smoothers; }
    static auto& sectionState (Gravelock& p) { return p.sectionState; }
    static auto& oversampler (Gravelock& p) { return p.oversampler; }
    // The stress test loads this after every block and counts any value outside 0..1 as a failure.
    static auto& gainReduction (Gravelock& p) { return p.gainReduction; }
    // One reference is shared by the race test's audio and editor threads; sequence and clipped
    // are used through atomic operations there.
    static auto& motion (Gravelock& p) { return p.motion; }
    static auto& motionFilters (Gravelock& p) { return p.motionFilters; }
    static auto& waveCounter (Gravelock& p) { return p.waveCounter; }
    static auto& wavePhase (Gravelock& p) { return p.wavePhase; }
    static auto& waveStep (Gravelock& p) { return p.waveStep; }
    static auto& limiterEngine (Gravelock& p) { return p.limiterEngine; }
    static auto& interleaved (Gravelock& p) { return p.interleaved; }
    static auto& limiterChannels (Gravelock& p) { return p.limiterChannels; }
    // Read by the stress test right after processBlock to decide whether that block's output must
    // stay within ±1.
    static auto& limiterWasOn (Gravelock& p) { return p.limiterWasOn; }
    static auto& limiterPrepared (Gravelock& p) { return p.limiterPrepared; }
    static auto& maxBlock (Gravelock& p) { return p.maxBlock; }
    static auto& onePoleCoeffs (Gravelock& p) { return p.onePoleCoeffs; }
    static auto& bodyBandPass (Gravelock& p) { return p.bodyBandPass; }
    static auto& sheenHighPass (Gravelock& p) { return p.sheenHighPass; }
    static auto& sheenBandPass (Gravelock& p) { return p.sheenBandPass; }
};
