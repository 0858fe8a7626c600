/*
 * Runs a two-stage limiter over interleaved float or 16-bit blocks of one or two channels. prepare
 * must succeed first. It sizes every buffer for twice maxFrames, designs the resamplers and
 * dither, computes coefficients from the raw values and clears the envelopes. setRaw and
 * setNormalized only store clamped raw values and mark the coefficients stale; the next process or
 * reset recomputes them and zeroes both envelopes. process de-interleaves the block, optionally
 * doubles the rate for the knee stage, runs the main stage, returns to the host rate, then applies
 * the ceiling and dither. minGain keeps the smallest per-sample gain seen until resetMeters.
 */
#include "halcyte/Processor.h"

#include "ExtendedPrecision.h"
#include "RateCheck.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace halcyte {

namespace {

// Largest maxFrames that prepare accepts.
constexpr std::size_t largestBlock = 1048576;

std::size_t indexOf(Parameter id)
{
    const auto index = static_cast<std::size_t>(id);
    if (index >= parameterCount) {
        throw std::out_of_range("parameter ID");
    }
    return index;
}

int clampToRow(std::size_t index, int value)
{
    const ParameterInfo& row = parameterInfo()[index];
    return std::clamp(value, static_cast<int>(row.minimum), static_cast<int>(row.maximum));
}

RawValues defaultRawValues()
{
    RawValues values{};
    for (std::size_t i = 0; i < parameterCount; ++i) {
        values[i] = parameterInfo()[i].defaultValue;
    }
    return values;
}

// The block checks shared by process and processPcm16; false means "nothing to do".
bool acceptBlock(bool prepared, const void* audio, std::size_t frames, std::size_t maxFrames,
                 const char* capacityMessage)
{
    if (!prepared) {
        throw std::logic_error("prepare must be called");
    }
    if (frames == 0) {
        return false;
    }
    if (audio == nullptr) {
        throw std::invalid_argument("null audio");
    }
    if (frames > maxFrames) {
        throw std::length_error(capacityMessage);
    }
    return true;
}

float scaled(float sample, long double factor)
{
    return static_cast<float>(static_cast<long double>(sample) * factor);
}

} // namespace

// Starts from each row's default; every block call throws until prepare has succeeded.
Processor::Processor() : rawValues(defaultRawValues()) {}

Processor::~Processor() = default;

void Processor::prepare(double newRate, unsigned int newChannels, std::size_t newMaxFrames)
{
    if (newChannels != 1 && newChannels != 2) {
        throw std::invalid_argument("channels");
    }
    if (newMaxFrames == 0 || newMaxFrames > largestBlock) {
        throw std::invalid_argument("maximum frames");
    }
    detail::requireReconstructionRate(newRate);

    // Everything that can fail (allocation) is built aside first, so that a failed
    // prepare leaves the processor exactly as it was.
    const double rate = static_cast<float>(newRate);
    // Twice the block length, because the doubled-rate path produces 2*frames samples per channel
    // and one gain pair per twice-rate sample.
    const std::size_t size = 2 * newMaxFrames;
    std::array<std::vector<float>, 2> newChannelBuffers{std::vector<float>(size, 0.0f),
                                                        std::vector<float>(size, 0.0f)};
    std::array<std::vector<float>, 2> newOversampledBuffers{std::vector<float>(size, 0.0f),
                                                            std::vector<float>(size, 0.0f)};
    std::vector<std::array<float, 2>> newFrameGains(size, std::array<float, 2>{1.0f, 1.0f});
    std::vector<float> newPcmBuffer(size, 0.0f);
    std::array<LegacyResampler, 2> newUpsamplers;
    std::array<LegacyResampler, 2> newDownsamplers;
    for (std::size_t c = 0; c < 2; ++c) {
        newUpsamplers[c].prepare(rate, true);
        newDownsamplers[c].prepare(rate, false);
    }
    FilteredDither newDither;
    newDither.prepare(rate, newMaxFrames);
    // Uses the new rate with the current raw values, so any pending stale change is applied here.
    const Coefficients newCoefficients = recoverCoefficients(rate, rawValues);

    sampleRate = rate;
    channels = newChannels;
    maxFrames = newMaxFrames;
    channelBuffers = std::move(newChannelBuffers);
    oversampledBuffers = std::move(newOversampledBuffers);
    frameGains = std::move(newFrameGains);
    pcmBuffer = std::move(newPcmBuffer);
    upsamplers = std::move(newUpsamplers);
    downsamplers = std::move(newDownsamplers);
    dither = std::move(newDither);
    prepared = true;
    coefficients = newCoefficients;
    stale = false;
    kneeEnvelope = 0.0;
    mainEnvelope = 0.0;
    minGain = 1.0f;
}

void Processor::setRaw(Parameter id, int value)
{
    const std::size_t index = indexOf(id);
    // Out-of-range values are clamped to the row rather than rejected.
    rawValues[index] = clampToRow(index, value);
    stale = true;
}

int Processor::raw(Parameter id) const
{
    return rawValues[indexOf(id)];
}

void Processor::setNormalized(Parameter id, double normalized)
{
    setRaw(id, fromNormalized(id, normalized));
}

void Processor::updateCoefficients()
{
    // Recomputing also zeroes both envelopes, so gain detection restarts from silence after any
    // parameter change.
    coefficients = recoverCoefficients(sampleRate, rawValues);
    stale = false;
    kneeEnvelope = 0.0;
    mainEnvelope = 0.0;
}

void Processor::recomputeIfStale()
{
    if (stale) {
        updateCoefficients();
    }
}

void Processor::reset()
{
    recomputeIfStale();
    kneeEnvelope = 0.0;
    mainEnvelope = 0.0;
    minGain = 1.0f;
}

void Processor::resetMeters()
{
    minGain = 1.0f;
}

void Processor::process(float* audio, std::size_t frames)
{
    if (!acceptBlock(prepared, audio, frames, maxFrames, "audio block exceeds prepared capacity")) {
        return;
    }
    const std::size_t samples = frames * channels;
    for (std::size_t i = 0; i < samples; ++i) {
        // A non-finite sample throws before any state changes, so the envelopes, filters and meter
        // never see it.
        if (!std::isfinite(audio[i])) {
            throw std::invalid_argument("finite audio required");
        }
    }

    // Parameter changes made since the last block take effect here, at a block boundary.
    recomputeIfStale();

    for (std::size_t f = 0; f < frames; ++f) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            channelBuffers[c][f] = audio[f * channels + c];
        }
    }

    const bool twiceRate = rawValues[static_cast<std::size_t>(Parameter::Oversample)] == 1;
    std::array<float*, 2> work{channelBuffers[0].data(), channelBuffers[1].data()};
    std::size_t n = frames;
    if (twiceRate) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            // Doubling yields exactly 2*frames outputs, which fits the 2*maxFrames buffer.
            upsamplers[c].process(channelBuffers[c].data(), frames, oversampledBuffers[c].data(),
                                  oversampledBuffers[c].size());
            work[c] = oversampledBuffers[c].data();
        }
        n = 2 * frames;
    }

    std::fill_n(frameGains.begin(), n, std::array<float, 2>{1.0f, 1.0f});
    if (twiceRate) {
        // Only the doubled path has a knee stage, and it already applies the input gains, so
        // mainStage is told to skip them there.
        kneeStage(work, n);
    }
    mainStage(work, n, !twiceRate);

    if (twiceRate) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            // Halving 2*frames inputs yields exactly frames outputs; any other count throws.
            const std::size_t count = downsamplers[c].process(oversampledBuffers[c].data(), n,
                                                              channelBuffers[c].data(),
                                                              channelBuffers[c].size());
            if (count != frames) {
                throw std::logic_error("unexpected resampler frame count");
            }
        }
        // An output frame reports the gain of the even twice-rate sample at its position.
        for (std::size_t f = 0; f < frames; ++f) {
            // Copying forward in place works because the source index 2f is never below f, so no
            // source is overwritten before it is read.
            frameGains[f] = frameGains[2 * f];
        }
    } else {
        // The second half of the makeup; the twice-rate path applies it in the knee stage.
        for (std::uint32_t c = 0; c < channels; ++c) {
            for (std::size_t f = 0; f < frames; ++f) {
                channelBuffers[c][f] = scaled(channelBuffers[c][f], coefficients.makeup);
            }
        }
    }

    // On both paths, makeup has by now been applied twice: once in mainStage and once in either
    // kneeStage or the loop above.
    ceilingAndInterleave(audio, frames);

    // A raw value of 0 means dither is on; it is added to the output after the ceiling.
    if (rawValues[static_cast<std::size_t>(Parameter::DitherBypass)] == 0) {
        dither.process(audio, frames, channels);
    }

    updateMinGain(frames);
}

void Processor::kneeStage(const std::array<float*, 2>& work, std::size_t n)
{
    // Takes the louder channel after its input gain, advances the knee envelope with kneeRise, and
    // applies the soft-knee gain together with makeup.
    const double gains[2] = {coefficients.gain0, coefficients.gain1};
    for (std::size_t i = 0; i < n; ++i) {
        double s[2] = {0.0, 0.0};
        double loudest = 0.0;
        for (std::uint32_t c = 0; c < channels; ++c) {
            s[c] = static_cast<double>(work[c][i]) * gains[c];
            loudest = std::max(loudest, std::fabs(s[c]));
        }
        kneeEnvelope = advanceEnvelope(loudest, kneeEnvelope, coefficients.kneeRise);
        const double g1 = softKneeGain(kneeEnvelope, coefficients);
        for (std::uint32_t c = 0; c < channels; ++c) {
            work[c][i] = static_cast<float>(static_cast<long double>(s[c]) * g1 * coefficients.makeup);
        }
        const float g = static_cast<float>(g1);
        // Both channels get the same knee gain; mainStage then multiplies its own gain in.
        frameGains[i] = {g, g};
    }
}

void Processor::mainStage(const std::array<float*, 2>& work, std::size_t n, bool applyInputGain)
{
    const double gains[2] = {coefficients.gain0, coefficients.gain1};
    for (std::size_t i = 0; i < n; ++i) {
        double s[2] = {0.0, 0.0};
        double loudest = 0.0;
        for (std::uint32_t c = 0; c < channels; ++c) {
            s[c] = static_cast<double>(work[c][i]);
            // On the doubled path the knee stage has already applied the input gains.
            if (applyInputGain) {
                s[c] *= gains[c];
            }
            loudest = std::max(loudest, std::fabs(s[c]));
        }
        mainEnvelope = advanceEnvelope(loudest, mainEnvelope, coefficients.mainRise);
        const double g2 = mainGain(mainEnvelope, coefficients);
        for (std::uint32_t c = 0; c < channels; ++c) {
            work[c][i] = static_cast<float>(static_cast<long double>(s[c]) * g2 * coefficients.makeup);
            // The reported gain per channel becomes the knee gain, or 1 without it, times the main
            // gain.
            frameGains[i][c] = scaled(frameGains[i][c], g2);
        }
    }
}

void Processor::ceilingAndInterleave(float* audio, std::size_t frames)
{
    const float ceiling = coefficients.ceiling;
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            float v = channelBuffers[c][f];
            const float magnitude = std::fabs(v);
            // Clips to the ceiling with the sign kept and scales the reported gain by
            // ceiling/magnitude; with a ceiling of 0.9, a sample of -1.2 becomes -0.9 and its gain
            // is multiplied by 0.75.
            if (magnitude > ceiling) {
                frameGains[f][c] = static_cast<float>(static_cast<long double>(ceiling) * frameGains[f][c]
                                                      / magnitude);
                v = std::copysign(ceiling, v);
            }
            audio[f * channels + c] = v;
        }
    }
}

void Processor::updateMinGain(std::size_t frames)
{
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            // minGain only falls here; only resetMeters, reset and prepare raise it back to 1.
            minGain = std::min(minGain, frameGains[f][c]);
        }
    }
}

void Processor::processPcm16(short* audio, std::size_t frames)
{
    if (!acceptBlock(prepared, audio, frames, maxFrames, "PCM block exceeds prepared capacity")) {
        return;
    }
    const std::size_t samples = frames * channels;
    for (std::size_t i = 0; i < samples; ++i) {
        // Scales by 2^-15, so -32768 maps to -1.0 and 32767 to about 0.99997; pcmBuffer holds
        // 2*maxFrames values, enough for two channels.
        pcmBuffer[i] = static_cast<float>(audio[i]) * 0x1p-15f;
    }
    // If process throws, the short samples are still unchanged, because they are written only
    // after it returns.
    process(pcmBuffer.data(), frames);
    for (std::size_t i = 0; i < samples; ++i) {
        // Truncation toward zero, then clamping; for example, 0.99999 gives 32767.67 and becomes
        // 32767, while 1.0 gives 32768 and is clamped to 32767.
        const double t = std::trunc(static_cast<double>(pcmBuffer[i]) * 32768.0);
        audio[i] = static_cast<short>(std::clamp(t, -32768.0, 32767.0));
    }
}

} // namespace halcyte
