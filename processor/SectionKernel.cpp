/*
 * Runs the tone sections over oversampled blocks in passes of at most `capacity` samples, using
 * scratch arrays carved from one vector. `prepare` must come first; until then `process` returns
 * at once. `process` copies each channel's recursive state and filter coefficients into the two
 * lanes of one `Recursions`, runs every pass, then writes the state back for the channels it
 * processed. A pass in which no smoother ramps takes the smoothers' targets once and forms one
 * coefficient set. Otherwise it steps the smoothers per sample, forms per-sample coefficient
 * arrays and gains, and runs the pipeline once per stretch over which the same sections stay on.
 */
#include "processor/SectionKernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

namespace orvix
{
namespace
{
// One interleaved array per pointer of `Signals`.
constexpr std::size_t numSignals = 10;                                // interleaved, two floats a sample
// One array per coefficient, then the seven smoother slots, then `outputDb` and `densityTrimDb`,
// matching what `prepare` takes.
constexpr std::size_t numPlanar = pipeline::numCoefficients + 7 + 2;  // one float a sample
constexpr std::size_t alignment = 16;                                 // floats: 64 bytes

// An array's floats for `samples` samples and the padding, rounded up to whole cache lines.
std::size_t arrayLength (std::size_t samples)
{
    // Since `padding` is 32 and `alignment` is 16: 2048 samples give (2048 + 32 + 15) / 16 * 16 =
    // 2080 floats, and 100 samples give 144. Every length is a multiple of 16 floats, so each
    // array taken after an aligned one stays aligned.
    return (samples + pipeline::padding + alignment - 1) / alignment * alignment;
}

// The steady coefficients: makeSectionCoefficients' values, 1 - H, and the leading factors of
// Attack's products.
pipeline::SteadyCoefficients steadyFrom (const SectionCoefficients& k) noexcept
{
    using namespace pipeline;
    const float P = k.attack;
    // Formed as (P * P) * P, the same order as FormCoefficients, so steady and moving passes give
    // equal bits.
    const float cube = P * P * P;

    SteadyCoefficients s {};
    s[inGain] = k.inGain;
    s[outGain] = k.outGain;
    s[body] = k.body;
    s[bodyLowMix] = k.bodyLowMix;
    s[bodyBandMix] = k.bodyBandMix;
    s[densityTrim] = k.densityTrim;
    s[densityDrive] = k.densityDrive;
    s[densityEdge] = k.densityEdge;
    s[densityLift] = k.densityLift;
    s[tapeDrive] = k.tapeDrive;
    s[tapeGain] = k.tapeGain;
    s[tapeDry] = 1.0f - k.tape;
    s[sheenDryMix] = k.sheenDryMix;
    s[sheenHighMix] = k.sheenHighMix;
    s[sheenBandMix] = k.sheenBandMix;
    s[attack] = P;
    s[attackDirect] = k.attackDirect;
    s[attackTame] = k.attackTame;
    s[attackSpare] = k.attackSpare;
    s[kneeBoost] = k.kneeBoost;
    s[kneeLimit] = k.kneeLimit;
    s[cubeTame] = 5.0f * cube * k.attackTame;
    s[cubeHot] = 2.2f * cube;
    s[loudMid] = 0.65f * P * k.attackMid;
    s[quietPeakMid] = 0.78f * k.attackMid;
    return s;
}

// Which sections run at sample i of the value arrays (a NaN amount counts as 0).
pipeline::Running runningAt (const std::array<float*, 7>& values, std::size_t i) noexcept
{
    // Slots 1 to 5 hold the amounts in the order of `Running`'s fields; a comparison with NaN is
    // false.
    return { values[1][i] > 0.0f, values[2][i] > 0.0f, values[3][i] > 0.0f, values[4][i] > 0.0f, values[5][i] > 0.0f };
}

void fill (float* array, std::size_t count, float value) noexcept
{
    std::fill (array, array + count, value);
}

// A gain per sample from its decibel values, or once when its inputs stand still. A value equal
// to the one before (a ramp that ended) reuses its power.
void formGain (float* gain, const float* dB, std::size_t n, bool moving) noexcept
{
    if (! moving)
    {
        // Inputs that stand still give the same decibel value at every sample, so one power serves
        // the whole pass.
        fill (gain, n, gainFromDb (dB[0]));
        return;
    }

    gain[0] = gainFromDb (dB[0]);
    for (std::size_t i = 1; i < n; ++i)
        gain[i] = std::memcmp (dB + i, dB + i - 1, sizeof (float)) == 0 ? gain[i - 1] : gainFromDb (dB[i]);
}

// n steps of every smoother, one value per step and slot. The smoothers are stepped as local
// copies, so that their values stay in registers.
template <std::size_t... Slot>
void stepSmoothers (SectionKernel::Smoothers& smoothers, const std::array<float*, 7>& values, std::size_t n,
                    std::index_sequence<Slot...>) noexcept
{
    auto local = smoothers;
    for (std::size_t i = 0; i < n; ++i)
        ((values[Slot][i] = std::get<Slot> (local).getNextValue()), ...);
    // Writing the copies back advances the caller's smoothers; without it the next pass would
    // replay the same ramp.
    smoothers = local;
}
} // namespace

void SectionKernel::prepare (std::size_t maxSamples)
{
    // Holds capacity between 1 and `passLength`: 0 gives 1, and 5000 gives 1024.
    const std::size_t newCapacity = std::clamp (maxSamples, (std::size_t) 1, passLength);
    const std::size_t interleavedLength = arrayLength (2 * newCapacity);
    const std::size_t planarLength = arrayLength (newCapacity);
    // The extra `alignment` floats leave room to shift the start forward by up to 15 floats to
    // reach a 64-byte boundary.
    std::vector<float> newStorage (numSignals * interleavedLength + numPlanar * planarLength + alignment, 0.0f);

    // Swapped only after the allocation succeeded, so a throw leaves the old scratch and capacity
    // in place.
    storage.swap (newStorage);
    capacity = newCapacity;

    // The arrays start on 64-byte boundaries.
    float* next = storage.data();
    while ((reinterpret_cast<std::uintptr_t> (next) % (alignment * sizeof (float))) != 0)
        ++next;
    auto take = [&] (std::size_t length)
    {
        float* array = next;
        next += length;
        return array;
    };

    for (float** signal : { &signals.x, &signals.y, &signals.bodyLow, &signals.bodyBand, &signals.level,
                            &signals.densityLow, &signals.sheenHigh, &signals.sheenBand, &signals.fast, &signals.slow })
        *signal = take (interleavedLength);
    for (auto& field : arrays)
        field = take (planarLength);
    for (auto& slot : values)
        slot = take (planarLength);
    outputDb = take (planarLength);
    densityTrimDb = take (planarLength);
}

void SectionKernel::process (float* const* channels, std::size_t numChannels, std::size_t numSamples,
                             Smoothers& smoothers, const std::array<Channel, 2>& state,
                             const OnePoleCoefficients& onePole) noexcept
{
    // Before the first `prepare`, capacity is 0; the smoothers are then not advanced.
    if (capacity == 0 || numChannels == 0)
        return;
    // Channels past the second are left untouched.
    numChannels = std::min (numChannels, (std::size_t) 2);

    pipeline::Recursions recursions {};
    // Both lanes are loaded even for mono; the loop at the end stores back only `numChannels`
    // channels.
    for (std::size_t c = 0; c < 2; ++c)
    {
        const auto& channel = state[c];
        recursions.bodyLow[c] = channel.state[0];
        recursions.attackFast[c] = channel.state[1];
        recursions.attackSlow[c] = channel.state[2];
        recursions.attackLevel[c] = channel.state[3];
        recursions.densityLow[c] = channel.state[4];
        for (std::size_t k = 0; k < onePole.size(); ++k)
            recursions.onePole[k][c] = onePole[k];

        auto load = [c] (pipeline::BiquadPair& pair, const Biquad& filter)
        {
            pair.b0[c] = filter.coefficients[0];
            pair.b1[c] = filter.coefficients[1];
            pair.b2[c] = filter.coefficients[2];
            pair.a1[c] = filter.coefficients[3];
            pair.a2[c] = filter.coefficients[4];
            pair.s1[c] = filter.state[0];
            pair.s2[c] = filter.state[1];
        };
        load (recursions.bodyBand, channel.bodyBandPass);
        load (recursions.sheenHigh, channel.sheenHighPass);
        load (recursions.sheenBand, channel.sheenBandPass);
    }

    // `recursions` carries the state from pass to pass. For example, 2500 samples run passes
    // starting at 0, 1024 and 2048, the last holding 452 samples.
    for (std::size_t start = 0; start < numSamples; start += capacity)
    {
        pipeline::Job job {};
        job.channels[0] = channels[0] + start;
        job.channels[1] = numChannels > 1 ? channels[1] + start : nullptr;
        job.numChannels = numChannels;
        // The channel pointers already start at `start`, so every pass counts from 0.
        job.begin = 0;
        job.end = std::min (capacity, numSamples - start);
        job.signals = signals;
        job.recursions = &recursions;

        // Chosen per pass, so once the smoothers finish ramping, the later passes of the same
        // block take the steady path.
        const bool moving = std::any_of (smoothers.begin(), smoothers.end(), [] (const auto& s) { return s.isSmoothing(); });
        if (moving)
            processMoving (job, smoothers);
        else
            processSteady (job, smoothers);
    }

    for (std::size_t c = 0; c < numChannels; ++c)
    {
        const auto& channel = state[c];
        // `channel` is const, but its members are references, so these assignments write into the
        // caller's state.
        channel.state = { recursions.bodyLow[c], recursions.attackFast[c], recursions.attackSlow[c],
                          recursions.attackLevel[c], recursions.densityLow[c] };
        channel.bodyBandPass.state = { recursions.bodyBand.s1[c], recursions.bodyBand.s2[c] };
        channel.sheenHighPass.state = { recursions.sheenHigh.s1[c], recursions.sheenHigh.s2[c] };
        channel.sheenBandPass.state = { recursions.sheenBand.s1[c], recursions.sheenBand.s2[c] };
    }
}

void SectionKernel::processSteady (const pipeline::Job& job, const Smoothers& smoothers) noexcept
{
    // A smoother that is not ramping returns its target at every step.
    SmoothedValues smoothed {};
    for (std::size_t slot = 0; slot < smoothers.size(); ++slot)
        smoothed[slot] = smoothers[slot].getTargetValue();

    const auto k = makeSectionCoefficients (smoothed);
    auto steadyJob = job;
    // Formed from the final coefficients, so a section whose amount is 0 or NaN is skipped for the
    // whole pass.
    steadyJob.running = { k.body > 0.0f, k.density > 0.0f, k.tape > 0.0f, k.sheen > 0.0f, k.attack > 0.0f };
    pipeline::run (steadyJob, steadyFrom (k));
}

void SectionKernel::processMoving (pipeline::Job job, Smoothers& smoothers) noexcept
{
    // `job.begin` is 0 here, so the pass length is `end`.
    const std::size_t n = job.end;

    // One step of every smoother per sample.
    std::array<bool, 7> moving {};
    // Read before stepping: a smoother that finishes its ramp inside this pass still counts as
    // moving, so its gain is formed per sample.
    for (std::size_t slot = 0; slot < smoothers.size(); ++slot)
        moving[slot] = smoothers[slot].isSmoothing();
    stepSmoothers (smoothers, values, n, std::make_index_sequence<7>());

    pipeline::formCoefficients (values.data(), n, arrays, outputDb, densityTrimDb);
    formGain (arrays[pipeline::inGain], values[0], n, moving[0]);
    // The output decibels depend on slot 5 (the attack amount) and slot 6 (output dB); the trim
    // depends only on slot 2 (density).
    formGain (arrays[pipeline::outGain], outputDb, n, moving[5] || moving[6]);
    formGain (arrays[pipeline::densityTrim], densityTrimDb, n, moving[2]);

    pipeline::CoefficientArrays k {};
    std::copy (arrays.begin(), arrays.end(), k.begin());

    // Runs of samples over which the same sections run; usually the whole pass.
    for (std::size_t begin = 0; begin < n;)
    {
        // For example, if the Body amount drops to 0 at sample 300, the first run is [0, 300) with
        // Body on, and the next starts at 300.
        const std::size_t end = pipeline::runEnd (values.data(), begin, n);
        job.begin = begin;
        job.end = end;
        job.running = runningAt (values, begin);
        pipeline::run (job, k);
        begin = end;
    }
}
} // namespace orvix
