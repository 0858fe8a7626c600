/*
 * Doubles or halves the rate of a float stream with a Gaussian-windowed sinc filter. prepare
 * builds one coefficient set per output phase, which is two when doubling and one when halving. It
 * also zeroes a ring of past inputs and resets the ring position. process pushes inputs into the
 * ring and convolves it with the current phase's coefficients, oldest sample first. The ring and
 * its position persist between calls, but the output step counters restart at zero in each call.
 * clearHistory zeroes the ring without redesigning the filter, and both process overloads throw
 * until prepare has succeeded.
 */
#include "halcyte/LegacyResampler.h"

#include "ExtendedPrecision.h"
#include "RateCheck.h"

#include <cmath>
#include <stdexcept>

namespace halcyte {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

void requirePrepared(std::size_t taps)
{
    // tapCount is at least one for any accepted rate, so zero taps means prepare has not run.
    if (taps == 0) {
        throw std::logic_error("resampler not prepared");
    }
}

// Filter length: the span over which the Gaussian window stays above 10^-0.1.
std::size_t tapCount(double inputRate)
{
    const double q = static_cast<double>(logl(powl(10.0L, 0.1)));
    // Adding 1.0 before truncation keeps the count at least one.
    return static_cast<std::size_t>(std::sqrt(q / pi) / 205.0 * inputRate + 1.0);
}

// Gaussian-windowed sinc coefficient at time t (seconds) from the filter centre.
float windowedSinc(double t, double cutoff, double inputRate)
{
    const double a = t * twoPi * cutoff;
    long double s = 1.0L;
    // Near zero the sinc tends to 1, so the division is skipped; fmodl reduces the sine argument
    // to one period, which leaves the sine unchanged.
    if (std::fabs(a) >= 1e-50) {
        s = sinl(fmodl(a, static_cast<long double>(twoPi))) / a;
    }
    const long double spread = (static_cast<long double>(t) + t) * 205.0L;
    const long double w = expl(-static_cast<long double>(pi) * (spread * spread));
    return static_cast<float>(((w * s) * 2.0L) * cutoff / inputRate);
}

} // namespace

void LegacyResampler::prepare(double sampleRate, bool up)
{
    detail::requireReconstructionRate(sampleRate);
    // The rate is first rounded to float precision, as Processor::prepare also does.
    const double hostRate = static_cast<float>(sampleRate);
    // When halving, the filter runs at the rate of its input, which is twice the host rate; at a
    // 44100 Hz host this is 88200.
    const double inputRate = up ? hostRate : 2.0 * hostRate;
    const std::uint32_t newUp = up ? 2u : 1u;
    const std::uint32_t newDown = up ? 1u : 2u;
    const std::size_t newTaps = tapCount(inputRate);

    // The cutoff follows the host rate in both directions.
    const double cutoff = 0.48 * hostRate - 88.999999999997;
    const double centre = std::floor(static_cast<double>(newTaps) * 0.5);

    std::vector<std::vector<float>> newPhases(newUp, std::vector<float>(newTaps, 0.0f));
    for (std::uint32_t p = 0; p < newUp; ++p) {
        // Fractional input position of phase p: doubling gives 0 and 0.5, halving only 0. The 0.5
        // shifts the second phase's filter so it interpolates halfway between inputs.
        const double x = static_cast<double>(newDown * p) / newUp;
        const double delay = centre + (x - std::trunc(x));
        for (std::size_t k = 0; k < newTaps; ++k) {
            const double t = (delay - static_cast<double>(k)) / inputRate;
            newPhases[p][k] = windowedSinc(t, cutoff, inputRate);
        }
    }
    std::vector<float> newHistory(newTaps, 0.0f);

    upFactor = newUp;
    downFactor = newDown;
    taps = newTaps;
    phases = std::move(newPhases);
    history = std::move(newHistory);
    position = 0;
}

std::size_t LegacyResampler::process(const float* input, std::size_t count, float* output, std::size_t capacity)
{
    requirePrepared(taps);
    // Output needs count*up/down rounded up; for 5 inputs, halving needs (5+1)/2 = 3 slots and
    // doubling needs 10.
    if (capacity < (count * upFactor + downFactor - 1) / downFactor) {
        throw std::length_error("resampler output capacity");
    }

    std::size_t base = 0;  // first input of the current output step
    std::uint32_t phase = 0;
    std::size_t next = 0;  // next input to enter the ring
    std::size_t written = 0;
    for (;;) {
        // Newest input this output step needs; halving advances it by two per step, doubling by
        // one every two phases.
        const std::size_t newest = base + (phase * downFactor) / upFactor;
        if (next < count && next <= newest) {
            const std::size_t last = newest < count - 1 ? newest : count - 1;
            for (; next <= last; ++next) {
                history[position] = input[next];
                position = position + 1 == taps ? 0 : position + 1;
            }
        }
        // The call ends at the first step whose newest input lies past this block; the inputs
        // already pushed stay in the ring for the next call.
        if (newest >= count) {
            return written;
        }

        // Oldest sample first; float x float is exact in the extended accumulator.
        const float* coefficient = phases[phase].data();
        // position is the oldest slot, so the ring is read from position to its end and then from
        // its start.
        const std::size_t olderPart = taps - position;
        long double sum = 0.0L;
        for (std::size_t k = 0; k < olderPart; ++k) {
            sum += static_cast<long double>(coefficient[k]) * history[position + k];
        }
        for (std::size_t k = olderPart; k < taps; ++k) {
            sum += static_cast<long double>(coefficient[k]) * history[k - olderPart];
        }
        output[written++] = static_cast<float>(sum);

        if (++phase == upFactor) {
            phase = 0;
            base += downFactor;
        }
    }
}

std::vector<float> LegacyResampler::process(const std::vector<float>& input)
{
    requirePrepared(taps);
    // The one spare slot covers the rounded-up output count; the vector is then shrunk to what was
    // written.
    std::vector<float> result(input.size() * upFactor / downFactor + 1, 0.0f);
    result.resize(process(input.data(), input.size(), result.data(), result.size()));
    return result;
}

void LegacyResampler::clearHistory()
{
    history.assign(taps, 0.0f);
    position = 0;
}

} // namespace halcyte
