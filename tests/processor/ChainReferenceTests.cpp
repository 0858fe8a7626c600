// The whole chain against a compact reference written straight from the chain's and the
// sections' formulas, bit for bit. The reference uses only the framework (oversampler, biquads);
// its constants, corners, order of sections and smoothing are its own.
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvix::test;

namespace
{
// Empty MIDI buffer handed to every processBlock call in this file; the reference chain never
// reads MIDI.
juce::MidiBuffer midi;

namespace reference
{
// A NaN input fails both comparisons and comes back unchanged rather than clamped.
float clamp01 (float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Converts decibels to linear amplitude as 10^(dB/20), so 0 dB gives exactly 1 and -6 dB about
// 0.501; -100 dB and below give exactly zero.
float gain (float dB) { return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f; }
// Coefficient of a one-pole smoother for a step of w radians per sample, used as s += (x - s) *
// coefficient; computed in double and only then rounded to float. At 176400 Hz, a 135 Hz corner
// gives w ≈ 0.00481 and a coefficient of about 0.0048.
float onePole (double w) { return 1.0f - (float) std::exp (-w); }

// A linear ramp over a fixed number of steps; a new target restarts it from the current value.
struct Ramp
{
    // current is the value handed out, target is where the ramp ends, step is the increment per
    // call, left counts the steps still to go, and length is the number of steps in a full ramp.
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int left = 0, length = 0;

    void setTarget (float t)
    {
        // A target counts as unchanged when both values are finite and differ by no more than
        // float's smallest normal, or by one epsilon of the larger magnitude; otherwise only exact
        // equality counts. For example, 0.5 and the next float above it differ by about 5.96e-8,
        // which is within 0.5 × epsilon, so no ramp starts.
        const float d = std::abs (target - t);
        const bool same = std::isfinite (target) && std::isfinite (t)
                              ? d <= std::numeric_limits<float>::min() || d <= std::numeric_limits<float>::epsilon() * std::max (std::abs (target), std::abs (t))
                              : target == t;
        if (same)
            return;
        target = t;
        // The ramp restarts from wherever current is now and spans the full length again, whatever
        // distance is left.
        left = length;
        step = (target - current) / (float) length;
    }

    float next()
    {
        // An idle ramp returns its target without touching current.
        if (left <= 0)
            return target;
        // Pre-decrement: with left at 3, the first two calls add step and the third lands exactly
        // on target. Float error from adding step never leaves the value short of the target.
        current = --left > 0 ? current + step : target;
        return current;
    }
};

// State for one channel: the Body low-pass, the Attack's fast, slow and level followers, the
// Density low-pass, and the three section filters. Each channel keeps its own history.
struct Channel
{
    float bodyLow = 0, fast = 0, slow = 0, level = 0, densityLow = 0;
    juce::dsp::IIR::Filter<float> body, sheenHigh, sheenBand;
};

// The reference signal path. Each piece is upsampled four times. Every oversampled sample gets the
// input gain, then Body, Density, Tape, Sheen and Attack in that order, then the output gain. The
// piece is then downsampled in place.
class Chain
{
public:
    // A factor argument of 2 is a power of two, so the rate is 4x and osr is four times the host
    // rate.
    Chain (int channels, double rate, int maxBlock, const std::array<float, 7>& targets)
        : oversampler ((size_t) channels, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true),
          osr (4.0 * rate), state ((size_t) channels)
    {
        // Sized for at most maxBlock host samples per call, so process must only be given pieces
        // of that length or shorter.
        oversampler.initProcessing ((size_t) maxBlock);
        oversampler.reset();
        using C = juce::dsp::IIR::Coefficients<float>;
        for (auto& s : state)
        {
            // All three designs are made at the oversampled rate.
            s.body.coefficients = C::makeBandPass (osr, 410.0f, 1.35f);
            s.sheenHigh.coefficients = C::makeHighPass (osr, 5200.0f);
            s.sheenBand.coefficients = C::makeBandPass (osr, 3300.0f, 0.85f);
        }
        for (size_t slot = 0; slot < 7; ++slot)
        {
            // Ramps last 25 ms of oversampled samples. At 44.1 kHz that is 0.025 × 176400 = 4410
            // steps.
            ramps[slot].length = (int) std::floor (0.025 * osr);
            // Starting each ramp settled on its target means the first piece does not fade in from
            // zero.
            ramps[slot].current = ramps[slot].target = targets[slot];
        }
    }

    void process (juce::AudioBuffer<float>& piece, const std::array<float, 7>& targets)
    {
        // Targets are read once per host piece. Setting an unchanged target keeps a running ramp
        // going.
        for (size_t slot = 0; slot < 7; ++slot)
            ramps[slot].setTarget (targets[slot]);

        juce::dsp::AudioBlock<float> block (piece);
        auto up = oversampler.processSamplesUp (block);
        for (size_t i = 0; i < up.getNumSamples(); ++i)
        {
            float v[7];
            // Ramps advance once per oversampled sample and are shared, so every channel sees the
            // same values at a given sample.
            for (size_t slot = 0; slot < 7; ++slot)
                v[slot] = ramps[slot].next();
            for (size_t c = 0; c < up.getNumChannels(); ++c)
            {
                float& sample = up.getChannelPointer (c)[i];
                // The input gain is applied before the sections, and x inside sections is this
                // gained sample.
                sample = sections (sample * gain (v[0]), v, state[c]);
            }
        }
        oversampler.processSamplesDown (block);
    }

private:
    // Each section runs only while its ramped amount is above zero. Once a switched-off section's
    // ramp reaches zero, its filters and followers stop advancing. The output gain is always
    // applied.
    float sections (float x, const float* v, Channel& s) const
    {
        const float W = v[1], D = v[2], H = v[3], A = v[4], P = v[5];
        // Rises from 0 at P = 0.4 to 1 at P = 0.75. For example, P = 0.58 gives about 0.514.
        const float top = clamp01 ((P - 0.4f) / 0.35f);
        // Output dB minus 2.7P plus 1.55·top. With out at 0 and P = 0.58, that is -1.566 + 0.797 ≈
        // -0.77 dB; with P at 0, only the out gain remains.
        const float outGain = gain (v[6] - 2.7f * P + 1.55f * top);
        float y = x;

        if (W > 0.0f)
        {
            // The 135 Hz low-pass follows the section's input x, not y.
            s.bodyLow = s.bodyLow + (x - s.bodyLow) * onePole (2.0 * juce::MathConstants<double>::pi * 135.0 / osr);
            const float b = s.body.processSample (x);
            y = x + W * ((0.37f + 0.11f * W) * std::tanh (3.0f * s.bodyLow) - (0.6f - 0.1f * W) * b);
        }

        if (D > 0.0f)
        {
            const float over = std::max (D - 0.4f, 0.0f);
            const float pw = D * std::sqrt (D);
            const float knee = clamp01 ((D - 0.36f) / 0.14f);
            const float ease = 1.0f - 0.8f * clamp01 ((D - 0.5f) / 0.25f);
            // Worked through for D = 0.9: over = 0.5, pw ≈ 0.854, knee = 1, ease = 0.2, so drive ≈
            // 1.416 × 0.854 × 0.78 ≈ 0.94.
            const float drive = (1.33f + 0.43f * ease * knee) * pw * (1.0f - 0.44f * over);
            // room falls to zero at |y| ≥ 1, so the added drive vanishes on full-scale samples.
            const float room = std::max (1.0f - std::abs (y), 0.0f);
            const float sd = y + drive * y * (room * room);
            // The 4100 Hz low-pass lets sd minus densityLow pick out the upper band, which is then
            // added back scaled.
            s.densityLow = s.densityLow + (y - s.densityLow) * onePole (2.0 * juce::MathConstants<double>::pi * 4100.0 / osr);
            const float e = clamp01 ((std::abs (sd) - 0.27f) / 0.3f);
            // Above D = 0.4 the level is pulled down by 6.2 dB per unit of over, which gives -3.1
            // dB at D = 0.9.
            y = gain (-6.2f * over) * (1.0f + 0.44f * pw * knee * e) * (sd + (0.12f + 0.58f * knee) * pw * (sd - s.densityLow));
        }

        if (H > 0.0f)
        {
            const float drive = 1.0f + 0.85f * H;
            // At H = 1, drive is 1.85 and y becomes 1.54·tanh(1.85y)/1.85; the second term, the
            // dry residual, is gone.
            y = (1.0f + (0.68f - 0.14f * H) * H) * std::tanh (drive * y) / drive + (1.0f - H) * (y - std::tanh (y));
        }

        if (A > 0.0f)
        {
            const float over = std::max (A - 0.3f, 0.0f);
            const float h = s.sheenHigh.processSample (y);
            const float bp = s.sheenBand.processSample (y);
            // The dry signal is scaled down by 8% once A reaches 0.125, and by proportionally less
            // below that. The 5200 Hz high-pass feeds a tanh, and the 3300 Hz band is added
            // linearly.
            y = (1.0f - 0.08f * std::min (8.0f * A, 1.0f)) * y + A * (0.96f + 0.33f * A - 0.48f * over) * std::tanh (1.4f * h)
              + (0.43f * A - 0.31f * over) * bp;
        }

        if (P > 0.0f)
        {
            // The level detector reads the section input x. The fast and slow followers (1.2 ms
            // and 35 ms, using a coefficient of 1/(τ·osr)) read the processed y.
            const float a = std::abs (x);
            s.fast = s.fast + (std::abs (y) - s.fast) * onePole (1.0 / (0.0012 * osr));
            s.slow = s.slow + (std::abs (y) - s.slow) * onePole (1.0 / (0.035 * osr));
            // snap measures a transient and is clamped to [0, 1.2]. The +0.04 keeps the ratio
            // bounded in silence.
            const float snap = std::min (std::max ((s.fast - s.slow) / (s.slow + 0.04f), 0.0f), 1.2f);
            // The gates read the level from before this sample's update.
            const float E = s.level;
            s.level = s.level + (a - s.level) * onePole (1.0 / (0.015 * osr));

            const float mid = clamp01 ((P - 0.25f) / 0.35f);
            const float tame = 1.0f - 0.42f * clamp01 ((P - 0.22f) / 0.53f);
            const float direct = 1.0f - 0.45f * (1.0f - tame);
            const float spare = 0.45f * (1.0f - tame);
            // Each gate is a 0 to 1 ramp over a window. For example, hot is 0 at a ≤ 0.42 and 1 at
            // a ≥ 0.52, and cap falls from 1 at a ≤ 0.435 to 0 at a ≥ 0.48.
            const float hot = clamp01 ((a - 0.42f) / 0.1f), loud = clamp01 ((a - 0.3f) / 0.1f);
            const float peak = clamp01 ((a - 0.435f) / 0.055f), rise = clamp01 ((a - 0.32f) / 0.12f);
            const float cap = clamp01 ((0.48f - a) / 0.045f), quiet = clamp01 ((0.068f - E) / 0.019f);
            const float silence = clamp01 ((0.033f - E) / 0.02f), busy = clamp01 ((E - 0.16f) / 0.055f);
            const float P3 = P * P * P;
            const float snapOver = std::max (snap - 0.65f, 0.0f);
            const float g = P * (1.65f * snap * direct + 0.016f) + 5.0f * P3 * tame * (snapOver * snapOver)
                          + 2.2f * P3 * hot * std::min (2.0f * snap, 1.0f) * (1.0f - 0.78f * mid * quiet * peak) * (tame + spare * (1.0f - quiet))
                          + 0.65f * P * mid * loud * cap * silence;
            const float overshoot = std::max (g - 0.55f, 0.0f);
            // Pulls back gain above 0.55, and only while top > 0, that is P > 0.4. With an
            // overshoot of 0.2 and top at 1, limit = 0.82 × 0.04 / 0.44 ≈ 0.075.
            const float limit = 0.82f * top * (0.75f * (top * top * top) + 0.25f) * (overshoot * overshoot) / (overshoot + 0.24f);
            // Non-zero only for P between 0.25 and 0.75, when the previous level is busy and the
            // input is rising.
            const float boost = 0.7f * P * mid * (1.0f - top) * busy * rise;
            y *= 1.0f + g - limit + boost;
        }

        return y * outGain;
    }

    juce::dsp::Oversampling<float> oversampler;
    double osr;
    std::vector<Channel> state;
    // Slot 0 is the input gain in dB, slots 1 to 5 are Body, Density, Tape, Sheen and Attack, and
    // slot 6 is the output gain.
    std::array<Ramp, 7> ramps;
};
} // namespace reference

// The seven targets of a piece, formed from the processor's raw values: gains in dB, and each
// section's amount while its switch is on.
std::array<float, 7> targetsOf (Gravelock& processor)
{
    auto& tree = GravelockTestAccess::tree (processor);
    // An id the tree does not have reads as 0, so single-section forms get 0 dB gains and every
    // other section off.
    const auto raw = [&] (const char* id) { auto* v = tree.getRawParameterValue (id); return v != nullptr ? v->load() : 0.0f; };

    std::array<float, 7> targets { raw ("in"), 0, 0, 0, 0, 0, raw ("out") };
    for (const auto& row : orvixSections)
        targets[row.slot] = raw (row.enableId) >= 0.5f ? raw (row.valueId) : 0.0f;
    return targets;
}

// Rises and falls between silence and the given peak a few times, so that the Attack's gates
// and its level envelope sweep through their ramps.
juce::AudioBuffer<float> swellingSignal (int channels, int samples, double rate, float peak)
{
    // Shaped from a unit-amplitude signal by |sin(14πt)|³, giving 14 swells a second. The 8192
    // samples of a row, about 0.186 s at 44.1 kHz, hold about 2.6 swells.
    auto buffer = makeSignal (channels, samples, rate, 1.0f);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const auto swell = std::pow (std::abs (std::sin (juce::MathConstants<double>::pi * 14.0 * i / rate)), 3.0);
            buffer.setSample (ch, i, peak * (float) swell * buffer.getSample (ch, i));
        }
    return buffer;
}

struct Setting
{
    const char* id;
    float value;
};

struct Row
{
    const char* what;
    // Passed straight to the Gravelock constructor.
    int form;                             // -1 the full product, 0..4 a single-section form
    std::vector<Setting> settings;        // before preparation
    float peak;
    bool swelling;
    std::vector<Setting> fromBlock8 = {}; // moved between two pieces
};
} // namespace

TEST (ChainReference, MatchesTheFormulasBitForBit)
{
    // 32 blocks of 256 samples make 8192 samples per row.
    constexpr double rate = 44100.0;
    constexpr int blockSize = 256, blocks = 32;
    const std::vector<Setting> allFive { { "weight", 0.55f }, { "ignite", 0.62f }, { "heat", 0.47f }, { "air", 0.71f }, { "punch", 0.58f } };

    const Row rows[] {
        { "Body 0.3", -1, { { "weight", 0.3f } }, 0.7f, false },
        { "Body 1", -1, { { "weight", 1.0f } }, 0.7f, false },
        { "Density 0.35", -1, { { "ignite", 0.35f } }, 0.8f, false },
        { "Density 0.9", -1, { { "ignite", 0.9f } }, 0.8f, false },
        { "Tape 0.4", -1, { { "heat", 0.4f } }, 0.9f, false },
        { "Tape 1", -1, { { "heat", 1.0f } }, 0.9f, false },
        { "Sheen 0.2", -1, { { "air", 0.2f } }, 0.7f, false },
        { "Sheen 0.85", -1, { { "air", 0.85f } }, 0.7f, false },
        { "Attack 0.2", -1, { { "punch", 0.2f } }, 0.6f, false },
        { "Attack 0.9", -1, { { "punch", 0.9f } }, 0.6f, false },
        { "all five", -1, allFive, 0.8f, false },
        { "all five with gains", -1, { { "in", 4.5f }, { "out", -3.2f }, { "weight", 0.4f }, { "ignite", 0.4f }, { "heat", 0.4f }, { "air", 0.4f }, { "punch", 0.4f } }, 0.6f, false },
        { "Attack 0.5 across its gates", -1, { { "punch", 0.5f } }, 0.6f, true },
        { "Attack 0.8 across its gates, behind Body and Density", -1, { { "punch", 0.8f }, { "weight", 0.3f }, { "ignite", 0.45f } }, 0.55f, true },
        { "Tape switched off mid-stream", -1, allFive, 0.8f, false, { { "tape_enabled", 0.0f } } },
        { "Attack moved and the input gain raised mid-stream", -1, allFive, 0.5f, true, { { "punch", 0.3f }, { "in", 3.0f } } },
        { "Body form", 0, { { "weight", 0.8f } }, 0.7f, false },
        { "Tape form", 1, { { "heat", 0.6f } }, 0.9f, false },
        { "Sheen form", 2, { { "air", 0.5f } }, 0.7f, false },
        { "Attack form", 3, { { "punch", 0.75f } }, 0.6f, true },
        { "Density form, switched off mid-stream", 4, { { "ignite", 0.7f } }, 0.8f, false, { { "density_enabled", 0.0f } } },
    };

    // Runs one row; stops it at the first sample that differs.
    const auto run = [&] (const Row& row)
    {
        Gravelock processor (row.form);
        for (const auto& s : row.settings)
            setParameter (processor, s.id, s.value);
        processor.prepareToPlay (rate, blockSize);
        // Built after prepareToPlay and from the processor's own raw values, so both sides start
        // from the same targets.
        reference::Chain chain (2, rate, blockSize, targetsOf (processor));

        const auto stream = row.swelling ? swellingSignal (2, blockSize * blocks, rate, row.peak)
                                         : makeSignal (2, blockSize * blocks, rate, row.peak);

        for (int b = 0; b < blocks; ++b)
        {
            // From sample 2048 on, the changes go to the processor only. The reference picks them
            // up through targetsOf after this same block.
            if (b == 8)
                for (const auto& s : row.fromBlock8)
                    setParameter (processor, s.id, s.value);

            juce::AudioBuffer<float> actual (2, blockSize), expected (2, blockSize);
            for (int ch = 0; ch < 2; ++ch)
            {
                actual.copyFrom (ch, 0, stream, ch, b * blockSize, blockSize);
                expected.copyFrom (ch, 0, stream, ch, b * blockSize, blockSize);
            }

            processor.processBlock (actual, midi);
            // Targets are read after processBlock, so both sides see the same parameter values for
            // this piece.
            chain.process (expected, targetsOf (processor));

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (std::memcmp (actual.getReadPointer (ch, i), expected.getReadPointer (ch, i), sizeof (float)) != 0)
                    {
                        ADD_FAILURE() << "block " << b << ", channel " << ch << ", sample " << i << ": "
                                      << actual.getSample (ch, i) << " != " << expected.getSample (ch, i);
                        // Ends this row only; the remaining rows still run.
                        return;
                    }
        }
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        run (row);
    }
}
