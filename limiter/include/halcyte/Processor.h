#pragma once

#include "halcyte/Coefficients.h"
#include "halcyte/FilteredDither.h"
#include "halcyte/LegacyResampler.h"
#include "halcyte/Parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyte {

// The limiter engine: a loudest-channel envelope drives one gain for all
// channels, a makeup gain restores the level and a ceiling clips the rest.
// Optionally limits at twice the rate (with a soft knee) and adds dither.
// Not thread-safe: the owner serialises every call.
class Processor {
public:
    Processor();
    ~Processor();

    // Refusals, in this order, before anything changes: std::invalid_argument
    // "channels" (not 1 or 2), "maximum frames" (0 or above 1048576),
    // "supported reconstruction rates: 8000..384000 Hz".
    void prepare(double sampleRate, unsigned int channels, std::size_t maxFrames);

    // Raw parameter access; every store is clamped and marks the coefficients stale.
    void setRaw(Parameter id, int value);
    int raw(Parameter id) const;
    void setNormalized(Parameter id, double normalized);

    // Recomputes the coefficients now and restarts both envelopes.
    void updateCoefficients();
    // Recomputes stale coefficients, restarts both envelopes, minGain = 1.
    void reset();
    // minGain = 1.
    void resetMeters();

    // Limits `frames` interleaved frames in place. Returns at once for 0 frames
    // once prepared. Refusals: std::logic_error "prepare must be called",
    // std::invalid_argument "null audio", std::length_error
    // "audio block exceeds prepared capacity", std::invalid_argument
    // "finite audio required".
    void process(float* audio, std::size_t frames);

    // The same for 16-bit samples (scaled by 2^-15, back by 32768, truncated,
    // clamped). Length refusal: "PCM block exceeds prepared capacity".
    void processPcm16(short* audio, std::size_t frames);

private:
    RawValues rawValues;
    double sampleRate = 44100.0;
    std::uint32_t channels = 1;
    Coefficients coefficients;
    double kneeEnvelope = 0.0;
    double mainEnvelope = 0.0;

public:
    // Smallest gain applied since the last reset, resetMeters or prepare.
    float minGain = 1.0f;

private:
    std::array<LegacyResampler, 2> upsamplers;
    std::array<LegacyResampler, 2> downsamplers;
    FilteredDither dither;
    bool stale = true;
    bool prepared = false;
    std::size_t maxFrames = 0;
    std::array<std::vector<float>, 2> channelBuffers;
    std::array<std::vector<float>, 2> oversampledBuffers;
    std::vector<std::array<float, 2>> frameGains;
    std::vector<float> pcmBuffer;

    void recomputeIfStale();
    void kneeStage(const std::array<float*, 2>& work, std::size_t n);
    void mainStage(const std::array<float*, 2>& work, std::size_t n, bool applyInputGain);
    void ceilingAndInterleave(float* audio, std::size_t frames);
    void updateMinGain(std::size_t frames);
};

} // namespace halcyte
