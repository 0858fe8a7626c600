#pragma once

#include <array>
#include <cstddef>

// What the section kernel (SectionKernel) hands to its SIMD stages (SectionPipeline.cpp), which
// are compiled for every Highway target and chosen at run time.
//
// The signals are interleaved: the value of sample i of channel c sits at [2 i + c]. Mono blocks
// run through the same stages with a silent second channel whose results are dropped.
namespace orvix::pipeline
{
// The most float lanes that the stages use in a vector.
constexpr std::size_t maxLanes = 16;

// Samples per chunk of the stage pipeline; a multiple of maxLanes.
constexpr std::size_t chunkLength = 64;

// Floats that every scratch array holds beyond its last sample, so that a stage may read and
// write back a vector of each channel (two vectors) past the end of a run.
constexpr std::size_t padding = 2 * maxLanes;

// The per-sample coefficients that the stages read, by name: one float each for a piece whose
// parameters stand still, or one array each (one float per sample) while they move. Besides makeSectionCoefficients' values they hold 1 - H and four leading factors of
// Attack's products, so that the products come out the same.
enum Coefficient : std::size_t
{
    inGain, outGain,
    body, bodyLowMix, bodyBandMix,
    densityTrim, densityDrive, densityEdge, densityLift,
    tapeDrive, tapeGain, tapeDry, // tapeDry is 1 - H
    sheenDryMix, sheenHighMix, sheenBandMix,
    attack, attackDirect, attackTame, attackSpare, kneeBoost, kneeLimit,
    cubeTame,     // 5 P^3 attackTame
    cubeHot,      // 2.2 P^3
    loudMid,      // 0.65 P attackMid
    quietPeakMid, // 0.78 attackMid
    numCoefficients
};

template <typename Field>
using Coefficients = std::array<Field, numCoefficients>;

using SteadyCoefficients = Coefficients<float>;
using CoefficientArrays = Coefficients<const float*>;
using WritableCoefficientArrays = Coefficients<float*>;

// Interleaved scratch signals, each 2 x the segment length + padding floats.
struct Signals
{
    float* x;          // the chain input
    float* y;          // the running signal, section by section
    float* bodyLow;    // Body's low-pass after its update
    float* bodyBand;   // Body's band-pass output
    float* level;      // Attack's level envelope before its update
    float* densityLow; // Density's low-pass after its update
    float* sheenHigh;  // Sheen's high-pass output
    float* sheenBand;  // Sheen's band-pass output
    float* fast;       // Attack's fast envelope after its update
    float* slow;       // Attack's slow envelope after its update
};

// One second-order filter for both channels: [channel].
struct BiquadPair
{
    float b0[2], b1[2], b2[2], a1[2], a2[2];
    float s1[2], s2[2];
};

// The recursive state of both channels and the coefficients that drive it: [channel].
struct Recursions
{
    float bodyLow[2], attackFast[2], attackSlow[2], attackLevel[2], densityLow[2];
    float onePole[5][2]; // Body low-pass, Attack fast, slow, level, Density low-pass
    BiquadPair bodyBand, sheenHigh, sheenBand;
};

// Which sections run over a range of samples (their amounts are above 0 throughout).
struct Running
{
    bool body, density, tape, sheen, attack;
};

struct Job
{
    float* channels[2];      // the oversampled block, from the segment's first sample
    std::size_t numChannels; // 1 or 2
    std::size_t begin, end;  // the samples of the segment to process
    Running running;
    Signals signals;
    Recursions* recursions;
};

// The instruction set that the stages run on now, as Highway names it ("AVX2", "NEON", ...).
const char* targetName() noexcept;

// Runs the input gain, the running sections and the output gain over samples [begin, end) of a
// segment, in place on the block.
void run (const Job& job, const SteadyCoefficients& coefficients) noexcept;
void run (const Job& job, const CoefficientArrays& coefficients) noexcept;

// The smoothed values of a pass's samples, by slot (input dB, the five amounts, output dB), one
// float per sample.
using ValueArrays = const float* const*;

// The end of the run of samples from `begin` (below `count`) over which the same sections run,
// that is, over which no amount crosses from above 0 to 0 or below (or NaN) or back.
std::size_t runEnd (ValueArrays values, std::size_t begin, std::size_t count) noexcept;

// Fills every coefficient array except the three gains from the smoothed values of `count`
// samples, and the decibel values (one float per sample) whose powers of ten give the output
// gain and Density's trim.
void formCoefficients (ValueArrays values, std::size_t count, const WritableCoefficientArrays& out,
                       float* outputDb, float* densityTrimDb) noexcept;
} // namespace orvix::pipeline
