/*
 * Adds shaped low-level noise to interleaved float audio of one or two channels. prepare checks
 * the rate, designs a peaking biquad cut for that rate, clears the filter memory and the random
 * generator, and sizes a per-frame noise buffer; process must come after it and take no more
 * frames than that size. Each block draws one random value per frame and runs it through the
 * biquad, whose state carries across blocks. It then scales the result and clamps it to at most
 * noiseStep in magnitude. Each sample is scaled by signalScale and that frame's noise value is
 * added.
 */
#include "halcyte/FilteredDither.h"

#include "ExtendedPrecision.h"
#include "RateCheck.h"

#include <cmath>
#include <stdexcept>

namespace halcyte {

namespace {

constexpr long double pi = 3.141592653589793;
constexpr long double notchGain = 0.06309573444801954; // 10^-1.2: -48 dB at the centre
constexpr float noiseScale = 1.5490794f;
constexpr float noiseStep = 0x1p-16f;
constexpr long double signalScale = 0.9999847412109375L; // 1 - 2^-16

} // namespace

void FilteredDither::prepare(double sampleRate, std::size_t maxFrames)
{
    detail::requireReconstructionRate(sampleRate);
    // Built before any member changes, so a failed allocation leaves the previous buffer and
    // filter in place.
    std::vector<float> newNoise(maxFrames, 0.0f);

    // Peaking biquad (bandwidth form): centre 3 kHz, 3 octaves, -48 dB.
    const float rate = static_cast<float>(sampleRate);
    // Centre frequency in radians per sample, as 3000 Hz over the Nyquist frequency times pi; at
    // 48000 Hz this is 0.125 pi.
    const long double w0 = 3000.0L / (0.5L * rate) * pi;
    const long double sinW0 = sinl(w0);
    const long double alpha = sinW0 * sinhl(logl(2.0L) * 0.5L * w0 / sinW0 * 3.0L);
    const long double a0 = 1.0L + alpha / notchGain;
    const double alphaTimesGain = static_cast<double>(alpha * notchGain);
    b0 = static_cast<float>(static_cast<long double>(1.0 + alphaTimesGain) / a0);
    b1 = static_cast<float>(-2.0L * cosl(w0) / a0);
    // In this filter form the a1 term, -2 cos(w0) / a0, equals b1, so one value serves both.
    a1 = b1;
    b2 = static_cast<float>(static_cast<long double>(1.0 - alphaTimesGain) / a0);
    a2 = static_cast<float>((1.0L - alpha / notchGain) / a0);

    x1 = x2 = y1 = y2 = 0.0f;
    generator.reset();
    noise = std::move(newNoise);
}

void FilteredDither::process(float* audio, std::size_t frames, unsigned int channels)
{
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("channels");
    }
    if (frames == 0) {
        return;
    }
    if (audio == nullptr) {
        throw std::invalid_argument("null audio");
    }
    if (frames > noise.size()) {
        throw std::length_error("dither block exceeds prepared capacity");
    }

    // A fresh value per frame for every block length, a single frame included,
    // so that one-frame blocks dither as strongly as longer ones.
    for (std::size_t i = 0; i < frames; ++i) {
        noise[i] = generator.next();
    }

    for (std::size_t i = 0; i < frames; ++i) {
        const float x = noise[i];
        const float y = static_cast<float>(static_cast<long double>(x2) * b2
                                           + static_cast<long double>(x) * b0
                                           + static_cast<long double>(x1) * b1
                                           - static_cast<long double>(y1) * a1
                                           - static_cast<long double>(y2) * a2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        const long double v = static_cast<long double>(y) * noiseScale;
        // Values beyond ±1 after scaling are clamped to the full step, so the added noise never
        // exceeds noiseStep in magnitude.
        if (v > 1.0L) {
            noise[i] = noiseStep;
        } else if (v < -1.0L) {
            noise[i] = -noiseStep;
        } else {
            noise[i] = static_cast<float>(v * noiseStep);
        }
    }

    for (std::size_t f = 0; f < frames; ++f) {
        for (unsigned int c = 0; c < channels; ++c) {
            float& sample = audio[f * channels + c];
            // Every channel of a frame receives the same noise value.
            sample = static_cast<float>(static_cast<long double>(sample) * signalScale + noise[f]);
        }
    }
}

} // namespace halcyte
