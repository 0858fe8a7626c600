/*
 * Turns the seven smoothed values into one set of section coefficients and runs Body, Density,
 * Tape, Sheen and Attack in that order on a sample. Each section takes the previous one's output,
 * while Attack's level gates read the chain input x. Each channel keeps its one-pole states in a
 * SectionState indexed by StateEntry, and its biquads arrive through SectionFilters.
 * onePoleCoefficient forms the smoothing factors those one-poles use.
 */
#include "processor/ToneSections.h"

#include <algorithm>
#include <cmath>

namespace orvix
{
namespace
{
// A NaN fails both tests and comes back unchanged.
float clamp01 (float v) noexcept { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Slot order of SectionState, matching the header's list.
enum StateEntry { bodyLow, attackFast, attackSlow, attackLevel, densityLow };
} // namespace

SectionCoefficients makeSectionCoefficients (const SmoothedValues& smoothed) noexcept
{
    // Slots 0 and 6 (input and output dB) become gains below; slots 1 to 5 are the amounts.
    const float W = smoothed[1], D = smoothed[2], H = smoothed[3], A = smoothed[4], P = smoothed[5];

    SectionCoefficients k {};
    k.body = W;
    k.density = D;
    k.tape = H;
    k.sheen = A;
    k.attack = P;

    k.inGain = gainFromDb (smoothed[0]);
    // Ramps from 0 at P = 0.4 to 1 at P = 0.75; P = 0.6 gives 0.2 / 0.35 ≈ 0.571.
    const float attackTop = clamp01 ((P - 0.4f) / 0.35f);
    // At P = 1 the output level drops by 2.7 - 1.55 = 1.15 dB.
    k.outGain = gainFromDb (smoothed[6] - 2.7f * P + 1.55f * attackTop);

    // Density past 0.4 trims 6.2 dB per unit: D = 1 gives -3.72 dB.
    const float densityOver = std::max (D - 0.4f, 0.0f);
    k.densityTrim = gainFromDb (-6.2f * densityOver);
    k.bodyLowMix = 0.37f + 0.11f * W;
    k.bodyBandMix = 0.6f - 0.1f * W;

    const float densityPow = D * std::sqrt (D);
    // Knee ramps over D 0.36 to 0.5; the ease falls from 1 at D = 0.5 to 0.2 at D = 0.75.
    const float densityKnee = clamp01 ((D - 0.36f) / 0.14f);
    const float densityEase = 1.0f - 0.8f * clamp01 ((D - 0.5f) / 0.25f);
    // At D = 1: (1.33 + 0.43 * 0.2) * 1 * (1 - 0.264) ≈ 1.042.
    k.densityDrive = (1.33f + 0.43f * densityEase * densityKnee) * densityPow * (1.0f - 0.44f * densityOver);
    k.densityEdge = (0.12f + 0.58f * densityKnee) * densityPow;
    k.densityLift = 0.44f * densityPow * densityKnee;

    k.tapeDrive = 1.0f + 0.85f * H;
    k.tapeGain = 1.0f + (0.68f - 0.14f * H) * H;

    const float sheenOver = std::max (A - 0.3f, 0.0f);
    // Reaches its floor of 0.92 once A is 0.125.
    k.sheenDryMix = 1.0f - 0.08f * std::min (8.0f * A, 1.0f);
    k.sheenHighMix = A * (0.96f + 0.33f * A - 0.48f * sheenOver);
    k.sheenBandMix = 0.43f * A - 0.31f * sheenOver;

    k.attackMid = clamp01 ((P - 0.25f) / 0.35f);
    k.attackTame = 1.0f - 0.42f * clamp01 ((P - 0.22f) / 0.53f);
    // attackDirect and attackSpare sum to 1 before rounding.
    k.attackDirect = 1.0f - 0.45f * (1.0f - k.attackTame);
    k.attackSpare = 0.45f * (1.0f - k.attackTame);
    k.kneeBoost = 0.7f * P * k.attackMid * (1.0f - attackTop);
    // 0 below P = 0.4 and 0.82 at P ≥ 0.75, where kneeBoost above has fallen to 0.
    k.kneeLimit = 0.82f * attackTop * (0.75f * (attackTop * attackTop * attackTop) + 0.25f);
    return k;
}

float processSections (float x, const SectionCoefficients& k, SectionState& state,
                       SectionFilters filters, const OnePoleCoefficients& onePole) noexcept
{
    // With every amount at 0 the sample passes through unchanged.
    float y = x;

    if (k.body > 0.0f)
    {
        state[bodyLow] += (x - state[bodyLow]) * onePole[0];
        const float b = filters.bodyBandPass.processSample (x);
        y = x + k.body * (k.bodyLowMix * std::tanh (3.0f * state[bodyLow]) - k.bodyBandMix * b);
    }

    if (k.density > 0.0f)
    {
        // The drive fades as |y| nears 1: y = 0.5 gives room 0.5, so s = 0.5 + 0.25 * densityDrive
        // * 0.5.
        const float room = std::max (1.0f - std::abs (y), 0.0f);
        const float s = y + k.densityDrive * y * (room * room);
        // The low-pass follows y before the drive; s minus it is the edge that densityEdge adds.
        state[densityLow] += (y - state[densityLow]) * onePole[4];
        const float e = clamp01 ((std::abs (s) - 0.27f) / 0.3f);
        y = k.densityTrim * (1.0f + k.densityLift * e) * (s + k.densityEdge * (s - state[densityLow]));
    }

    // For small y, tanh(tapeDrive * y) / tapeDrive ≈ y, so quiet signals get a gain near tapeGain.
    if (k.tape > 0.0f)
        y = k.tapeGain * std::tanh (k.tapeDrive * y) / k.tapeDrive + (1.0f - k.tape) * (y - std::tanh (y));

    if (k.sheen > 0.0f)
    {
        const float h = filters.sheenHighPass.processSample (y);
        const float bp = filters.sheenBandPass.processSample (y);
        y = k.sheenDryMix * y + k.sheenHighMix * std::tanh (1.4f * h) + k.sheenBandMix * bp;
    }

    if (k.attack > 0.0f)
    {
        const float P = k.attack;
        // The gates use the chain input's level, the envelopes the processed output's.
        const float a = std::abs (x);
        const float magnitude = std::abs (y);

        state[attackFast] += (magnitude - state[attackFast]) * onePole[1];
        state[attackSlow] += (magnitude - state[attackSlow]) * onePole[2];
        // Relative rise of the fast envelope over the slow, clamped to [0, 1.2]; 0.04 keeps the
        // division finite at silence. Fast 0.3 and slow 0.1 give 0.2 / 0.14 ≈ 1.43, clamped to
        // 1.2.
        const float snap = std::min (std::max ((state[attackFast] - state[attackSlow]) / (state[attackSlow] + 0.04f), 0.0f), 1.2f);

        // The gates see the level envelope as it was before this sample.
        const float E = state[attackLevel];
        state[attackLevel] += (a - state[attackLevel]) * onePole[3];

        const float hotGate = clamp01 ((a - 0.42f) / 0.1f);
        const float loudGate = clamp01 ((a - 0.3f) / 0.1f);
        const float peakGate = clamp01 ((a - 0.435f) / 0.055f);
        const float riseGate = clamp01 ((a - 0.32f) / 0.12f);
        const float capGate = clamp01 ((0.48f - a) / 0.045f);
        const float quietGate = clamp01 ((0.068f - E) / 0.019f);
        const float silenceGate = clamp01 ((0.033f - E) / 0.02f);
        const float busyGate = clamp01 ((E - 0.16f) / 0.055f);

        const float P3 = P * P * P;
        const float snapOver = std::max (snap - 0.65f, 0.0f);
        const float attackGain = P * (1.65f * snap * k.attackDirect + 0.016f)
                               + 5.0f * P3 * k.attackTame * (snapOver * snapOver)
                               + 2.2f * P3 * hotGate * std::min (2.0f * snap, 1.0f)
                                     * (1.0f - 0.78f * k.attackMid * quietGate * peakGate)
                                     * (k.attackTame + k.attackSpare * (1.0f - quietGate))
                               + 0.65f * P * k.attackMid * loudGate * capGate * silenceGate;

        const float overshoot = std::max (attackGain - 0.55f, 0.0f);
        // Softens gain past 0.55: attackGain 0.85 gives 0.09 / 0.54 ≈ 0.167 times kneeLimit.
        const float attackLimit = k.kneeLimit * (overshoot * overshoot) / (overshoot + 0.24f);
        const float attackBoost = k.kneeBoost * busyGate * riseGate;
        y *= 1.0f + attackGain - attackLimit + attackBoost;
    }

    return y;
}

float onePoleCoefficient (double w) noexcept
{
    // For w = 0 the result is exactly 0, so that one-pole holds its state.
    return 1.0f - (float) std::exp (-w);
}
} // namespace orvix
