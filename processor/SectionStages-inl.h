// The section kernel's stateless stages (input, Body, Density and Tape, Sheen, Attack, output)
// and the lane-wise helpers they share, for every Highway target; see SectionPipeline.cpp.
//
// Include inside a Highway per-target section (after foreach_target.h).

#if defined(ORVIX_PROCESSOR_SECTION_STAGES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVIX_PROCESSOR_SECTION_STAGES_INL_H_
#undef ORVIX_PROCESSOR_SECTION_STAGES_INL_H_
#else
#define ORVIX_PROCESSOR_SECTION_STAGES_INL_H_
#endif

#include <hwy/highway.h>

#include "processor/SectionPipeline.h"
#include "processor/VectorTanh-inl.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace orvix::pipeline::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using orvix::HWY_NAMESPACE::Tanh;

// At most maxLanes lanes, so that the scratch padding always suffices.
using D = hn::CappedTag<float, maxLanes>;
using V = hn::Vec<D>;

//==============================================================================
// Lane-wise forms of the reference's clamps, min and max, in its operand order.

// v < 0 ? 0 : (v > 1 ? 1 : v)
HWY_INLINE V Clamp01 (D d, V v)
{
    const V zero = hn::Zero (d);
    const V one = hn::Set (d, 1.0f);
    return hn::IfThenElse (hn::Lt (v, zero), zero, hn::IfThenElse (hn::Gt (v, one), one, v));
}

// std::max (v, 0): v < 0 ? 0 : v
HWY_INLINE V MaxZero (D d, V v)
{
    const V zero = hn::Zero (d);
    return hn::IfThenElse (hn::Lt (v, zero), zero, v);
}

// std::min (v, limit): limit < v ? limit : v
HWY_INLINE V MinWith (V v, V limit)
{
    return hn::IfThenElse (hn::Lt (limit, v), limit, v);
}

HWY_INLINE V Constant (D d, float value) { return hn::Set (d, value); }

// clamp01 (n / width) for a constant width > 0. A vector whose lanes all lie clearly outside the
// ramp skips the division: below -1e-30 the quotient is negative and normal (it is larger than n
// in magnitude), so the clamp gives 0; above width x 1.0001 the quotient exceeds 1 despite
// rounding, so the clamp gives 1. Any other lane, NaN included, takes the division.
HWY_INLINE V Ramp01 (D d, V n, float width)
{
    const auto below = hn::Lt (n, Constant (d, -1.0e-30f));
    const auto above = hn::Gt (n, Constant (d, width * 1.0001f));
    if (hn::AllTrue (d, hn::Or (below, above)))
        return hn::IfThenElseZero (above, Constant (d, 1.0f));
    return Clamp01 (d, hn::Div (n, Constant (d, width)));
}

// A coefficient for the samples from i on: the same for every sample, or from its array.
HWY_INLINE V Field (D d, float k, size_t) { return hn::Set (d, k); }
HWY_INLINE V Field (D d, const float* k, size_t i) { return hn::LoadU (d, k + i); }

//==============================================================================
// Stateless stages. They take the interleaved signals apart into one vector per channel, so that
// a vector holds consecutive samples of one channel (similar magnitudes, which the tanh's fast
// paths want), and work on both channels side by side.

struct Channels
{
    V c0, c1;
};

// Samples i to i + lanes - 1 of an interleaved signal, by channel.
HWY_INLINE Channels Load (D d, const float* signal, size_t i)
{
    Channels v;
    hn::LoadInterleaved2 (d, signal + 2 * i, v.c0, v.c1);
    return v;
}

// The same per-sample function of both channels.
template <class F>
HWY_INLINE Channels ForBoth (F f, const Channels& a)
{
    return { f (a.c0), f (a.c1) };
}
template <class F>
HWY_INLINE Channels ForBoth (F f, const Channels& a, const Channels& b)
{
    return { f (a.c0, b.c0), f (a.c1, b.c1) };
}
template <class F>
HWY_INLINE Channels ForBoth (F f, const Channels& a, const Channels& b, const Channels& c)
{
    return { f (a.c0, b.c0, c.c0), f (a.c1, b.c1, c.c1) };
}
template <class F>
HWY_INLINE Channels ForBoth (F f, const Channels& a, const Channels& b, const Channels& c, const Channels& e)
{
    return { f (a.c0, b.c0, c.c0, e.c0), f (a.c1, b.c1, c.c1, e.c1) };
}
template <class F>
HWY_INLINE Channels ForBoth (F f, const Channels& a, const Channels& b, const Channels& c, const Channels& e, const Channels& g)
{
    return { f (a.c0, b.c0, c.c0, e.c0, g.c0), f (a.c1, b.c1, c.c1, e.c1, g.c1) };
}

// y := op (i, y) for samples [begin, end), a vector of each channel at a time; in the last
// vectors the samples past the end keep their values.
template <class Op>
HWY_INLINE void UpdateSignal (float* signal, size_t begin, size_t end, Op op)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    size_t i = begin;
    for (; i + lanes <= end; i += lanes)
    {
        const Channels y = op (i, Load (d, signal, i));
        hn::StoreInterleaved2 (y.c0, y.c1, d, signal + 2 * i);
    }

    if (i < end)
    {
        const Channels kept = Load (d, signal, i);
        const Channels y = op (i, kept);
        const auto valid = hn::FirstN (d, end - i);
        hn::StoreInterleaved2 (hn::IfThenElse (valid, y.c0, kept.c0), hn::IfThenElse (valid, y.c1, kept.c1), d, signal + 2 * i);
    }
}

// x = the oversampled sample x inGain, interleaved; y starts as x.
template <class K>
HWY_INLINE void Input (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const Signals s = job.signals;
    const bool stereo = job.numChannels > 1;

    auto step = [&] (size_t i, const float* channel0, const float* channel1)
    {
        const V gain = Field (d, k[inGain], i);
        const V x0 = hn::Mul (hn::LoadU (d, channel0), gain);
        const V x1 = stereo ? hn::Mul (hn::LoadU (d, channel1), gain) : hn::Zero (d);
        hn::StoreInterleaved2 (x0, x1, d, s.x + 2 * i);
        hn::StoreInterleaved2 (x0, x1, d, s.y + 2 * i);
    };

    size_t i = begin;
    for (; i + lanes <= end; i += lanes)
        step (i, job.channels[0] + i, stereo ? job.channels[1] + i : nullptr);

    // The run ends within this vector: its last samples go through a buffer, so that nothing is
    // read past the block. The stores run on past the run, into samples that a later run's input
    // stage writes again, or into the scratch padding.
    if (i < end)
    {
        HWY_ALIGN float tail[2][maxLanes] = {};
        for (size_t c = 0; c < job.numChannels; ++c)
            std::copy (job.channels[c] + i, job.channels[c] + end, tail[c]);
        step (i, tail[0], tail[1]);
    }
}

// The block's sample = y x outGain.
template <class K>
HWY_INLINE void Output (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const Signals s = job.signals;

    auto step = [&] (size_t i, float* channel0, float* channel1)
    {
        const Channels y = Load (d, s.y, i);
        const V gain = Field (d, k[outGain], i);
        hn::StoreU (hn::Mul (y.c0, gain), d, channel0);
        hn::StoreU (hn::Mul (y.c1, gain), d, channel1);
    };

    HWY_ALIGN float tail[2][maxLanes];
    size_t i = begin;
    for (; i + lanes <= end; i += lanes)
        step (i, job.channels[0] + i, job.numChannels > 1 ? job.channels[1] + i : tail[1]);

    if (i < end)
    {
        step (i, tail[0], tail[1]);
        for (size_t c = 0; c < job.numChannels; ++c)
            std::copy (tail[c], tail[c] + (end - i), job.channels[c] + i);
    }
}

// Body: y = x + W (bodyLowMix tanh (3 bodyLow) - bodyBandMix b).
template <class K>
HWY_INLINE void Body (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const Signals s = job.signals;
    UpdateSignal (s.y, begin, end, [&] (size_t i, const Channels&)
    {
        const V W = Field (d, k[body], i), lowMix = Field (d, k[bodyLowMix], i), bandMix = Field (d, k[bodyBandMix], i);
        auto f = [&] (V x, V low, V band)
        {
            const V mix = hn::Sub (hn::Mul (lowMix, Tanh (d, hn::Mul (Constant (d, 3.0f), low))), hn::Mul (bandMix, band));
            return hn::Add (x, hn::Mul (W, mix));
        };
        return ForBoth (f, Load (d, s.x, i), Load (d, s.bodyLow, i), Load (d, s.bodyBand, i));
    });
}

// Density, then Tape, on the section input y (Density's low-pass already ran on it).
template <class K>
HWY_INLINE void DensityAndTape (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const Signals s = job.signals;
    const bool density = job.running.density;
    const bool tape = job.running.tape;
    const V one = Constant (d, 1.0f);

    UpdateSignal (s.y, begin, end, [&] (size_t i, const Channels& input)
    {
        Channels y = input;
        if (density)
        {
            const V drive = Field (d, k[densityDrive], i), trim = Field (d, k[densityTrim], i);
            const V lift = Field (d, k[densityLift], i), edge = Field (d, k[densityEdge], i);
            auto f = [&] (V v, V low)
            {
                const V room = MaxZero (d, hn::Sub (one, hn::Abs (v)));
                const V shaped = hn::Add (v, hn::Mul (hn::Mul (drive, v), hn::Mul (room, room)));
                const V e = Ramp01 (d, hn::Sub (hn::Abs (shaped), Constant (d, 0.27f)), 0.3f);
                return hn::Mul (hn::Mul (trim, hn::Add (one, hn::Mul (lift, e))), hn::Add (shaped, hn::Mul (edge, hn::Sub (shaped, low))));
            };
            y = ForBoth (f, y, Load (d, s.densityLow, i));
        }
        if (tape)
        {
            const V drive = Field (d, k[tapeDrive], i), gain = Field (d, k[tapeGain], i), dry = Field (d, k[tapeDry], i);
            auto f = [&] (V v)
            {
                const V driven = hn::Div (hn::Mul (gain, Tanh (d, hn::Mul (drive, v))), drive);
                return hn::Add (driven, hn::Mul (dry, hn::Sub (v, Tanh (d, v))));
            };
            y = ForBoth (f, y);
        }
        return y;
    });
}

// Sheen: y = sheenDryMix y + sheenHighMix tanh (1.4 h) + sheenBandMix bp.
template <class K>
HWY_INLINE void Sheen (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const Signals s = job.signals;
    UpdateSignal (s.y, begin, end, [&] (size_t i, const Channels& y)
    {
        const V dry = Field (d, k[sheenDryMix], i), highMix = Field (d, k[sheenHighMix], i), bandMix = Field (d, k[sheenBandMix], i);
        auto f = [&] (V v, V high, V band)
        {
            const V dryAndHigh = hn::Add (hn::Mul (dry, v), hn::Mul (highMix, Tanh (d, hn::Mul (Constant (d, 1.4f), high))));
            return hn::Add (dryAndHigh, hn::Mul (bandMix, band));
        };
        return ForBoth (f, y, Load (d, s.sheenHigh, i), Load (d, s.sheenBand, i));
    });
}

// Attack, from the updated fast and slow envelopes, the level before its update and |x|.
template <class K>
HWY_INLINE void Attack (const Job& job, const K k, size_t begin, size_t end)
{
    const D d;
    const Signals s = job.signals;
    const V one = Constant (d, 1.0f);
    const hn::RebindToUnsigned<D> du;

    UpdateSignal (s.y, begin, end, [&] (size_t i, const Channels& y)
    {
        const V P = Field (d, k[attack], i), tame = Field (d, k[attackTame], i), direct = Field (d, k[attackDirect], i);
        const V cube5 = Field (d, k[cubeTame], i), cube22 = Field (d, k[cubeHot], i), peakMid = Field (d, k[quietPeakMid], i);
        const V spare = Field (d, k[attackSpare], i), loudFactor = Field (d, k[loudMid], i);
        const V limitFactor = Field (d, k[kneeLimit], i), boostFactor = Field (d, k[kneeBoost], i);

        auto f = [&] (V v, V fast, V slow, V level, V x)
        {
            const V rise = hn::Div (hn::Sub (fast, slow), hn::Add (slow, Constant (d, 0.04f)));
            const V snap = MinWith (MaxZero (d, rise), Constant (d, 1.2f));

            const V a = hn::Abs (x);
            auto gate = [&] (V from, float low, float width) { return Ramp01 (d, hn::Sub (from, Constant (d, low)), width); };
            auto falling = [&] (V from, float high, float width) { return Ramp01 (d, hn::Sub (Constant (d, high), from), width); };
            const V hotGate = gate (a, 0.42f, 0.1f);
            const V loudGate = gate (a, 0.3f, 0.1f);
            const V peakGate = gate (a, 0.435f, 0.055f);
            const V riseGate = gate (a, 0.32f, 0.12f);
            const V capGate = falling (a, 0.48f, 0.045f);
            const V quietGate = falling (level, 0.068f, 0.019f);
            const V silenceGate = falling (level, 0.033f, 0.02f);
            const V busyGate = gate (level, 0.16f, 0.055f);

            const V snapOver = MaxZero (d, hn::Sub (snap, Constant (d, 0.65f)));
            const V directTerm = hn::Mul (P, hn::Add (hn::Mul (hn::Mul (Constant (d, 1.65f), snap), direct), Constant (d, 0.016f)));
            const V overTerm = hn::Mul (cube5, hn::Mul (snapOver, snapOver));
            const V hotTerm = hn::Mul (hn::Mul (hn::Mul (hn::Mul (cube22, hotGate), MinWith (hn::Mul (Constant (d, 2.0f), snap), one)),
                                                hn::Sub (one, hn::Mul (hn::Mul (peakMid, quietGate), peakGate))),
                                       hn::Add (tame, hn::Mul (spare, hn::Sub (one, quietGate))));
            const V loudTerm = hn::Mul (hn::Mul (hn::Mul (loudFactor, loudGate), capGate), silenceGate);
            const V attackGain = hn::Add (hn::Add (hn::Add (directTerm, overTerm), hotTerm), loudTerm);

            // Below the knee the limit's numerator is +0 and its denominator positive: the
            // quotient is +0 without dividing.
            const V overshoot = MaxZero (d, hn::Sub (attackGain, Constant (d, 0.55f)));
            const V limitTop = hn::Mul (limitFactor, hn::Mul (overshoot, overshoot));
            const V attackLimit = hn::AllTrue (du, hn::Eq (hn::BitCast (du, limitTop), hn::Zero (du)))
                                      ? hn::Zero (d)
                                      : hn::Div (limitTop, hn::Add (overshoot, Constant (d, 0.24f)));
            const V attackBoost = hn::Mul (hn::Mul (boostFactor, busyGate), riseGate);
            return hn::Mul (v, hn::Add (hn::Sub (hn::Add (one, attackGain), attackLimit), attackBoost));
        };
        return ForBoth (f, y, Load (d, s.fast, i), Load (d, s.slow, i), Load (d, s.level, i), Load (d, s.x, i));
    });
}
} // namespace orvix::pipeline::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif // ORVIX_PROCESSOR_SECTION_STAGES_INL_H_
