#pragma once

#include "processor/Biquad.h"

#include <array>
#include <cmath>

// The per-sample arithmetic of the five tone sections at four times the host rate, in single
// precision. Coefficients are formed once per oversampled sample and shared by the channels.
namespace orvix
{
// Smoothed values by slot: input dB, Body, Density, Tape, Sheen, Attack, output dB.
using SmoothedValues = std::array<float, 7>;

struct SectionCoefficients
{
    float body, density, tape, sheen, attack; // the smoothed amounts W, D, H, A, P
    float inGain, outGain;
    float densityTrim, densityDrive, densityEdge, densityLift;
    float bodyLowMix, bodyBandMix;
    float tapeDrive, tapeGain;
    float sheenDryMix, sheenHighMix, sheenBandMix;
    float attackMid, attackTame, attackDirect, attackSpare, kneeBoost, kneeLimit;
};

// One channel's section state: bodyLow, attackFast, attackSlow, attackLevel, densityLow.
using SectionState = std::array<float, 5>;

// Body low-pass, Attack fast, slow and level envelopes, Density low-pass.
using OnePoleCoefficients = std::array<float, 5>;

struct SectionFilters
{
    Biquad& bodyBandPass;
    Biquad& sheenHighPass;
    Biquad& sheenBandPass;
};

// 10^(0.05 dB), or silence at -100 dB and below.
inline float gainFromDb (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f;
}

SectionCoefficients makeSectionCoefficients (const SmoothedValues& smoothed) noexcept;

// Whether any section has an amount above 0 (a NaN amount counts as 0).
inline bool anySectionRuns (const SectionCoefficients& k) noexcept
{
    return k.body > 0.0f || k.density > 0.0f || k.tape > 0.0f || k.sheen > 0.0f || k.attack > 0.0f;
}

// Runs Body, Density, Tape, Sheen and Attack on the chain input x; a section whose amount is not
// above 0 is skipped and its state left as it was. This is the readable form of the formulas; the
// chain runs the same arithmetic over whole blocks in SectionKernel, which must match it bit for bit.
float processSections (float x, const SectionCoefficients& k, SectionState& state,
                       SectionFilters filters, const OnePoleCoefficients& onePole) noexcept;

// 1 - exp(-w): the exponential in double precision, rounded to float, then taken from 1 in float.
float onePoleCoefficient (double w) noexcept;
} // namespace orvix
