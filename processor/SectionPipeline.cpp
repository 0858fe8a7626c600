// The section kernel's stages for every Highway target.
//
// A range of samples is cut into chunks that move through the chain as a pipeline: in round t the
// input stage and the Body and Attack-level recursions take chunk t, Density's low-pass chunk
// t - 1, Sheen's filters chunk t - 2 and Attack's envelopes chunk t - 3. No section feeds back into
// an earlier one and the channels never meet, so this computes the same numbers as running the
// sections sample by sample; it lets the recursions of four sections, each a chain of dependent
// operations, overlap in one loop. The recursions run on channel pairs in two lanes; the stateless
// arithmetic and the hyperbolic tangents run in full vectors of one channel's samples.
//
// Every arithmetic step is the reference's single-precision operation in the reference's order
// (ToneSections.cpp); min, max and clamps keep its operand order, so NaN and -0 come out the same.
// This file must build without fused multiply-adds (-ffp-contract=off).

#include "processor/SectionPipeline.h"

#include <algorithm>
#include <array>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "processor/SectionPipeline.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "processor/VectorTanh-inl.h"

HWY_BEFORE_NAMESPACE();
namespace orvix::pipeline::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using orvix::HWY_NAMESPACE::Tanh;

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

//==============================================================================
// Recursions on channel pairs.

// Which recursions run in a pass.
enum Stage : unsigned
{
    bodyStage = 1,    // Body's low-pass and band-pass, on x
    levelStage = 2,   // Attack's level envelope, on |x|
    densityStage = 4, // Density's low-pass, on y
    sheenStage = 8,   // Sheen's high-pass and band-pass, on y
    attackStage = 16, // Attack's fast and slow envelopes, on |y|
    allStages = 32
};

// Two lanes hold channels 0 and 1; a target with one lane runs the channels one after the other.
using DP = hn::CappedTag<float, 2>;
using VP = hn::Vec<DP>;

struct BiquadLanes
{
    VP b0, b1, b2, a1, a2, s1, s2;

    BiquadLanes (DP d, const BiquadPair& f, size_t c)
        : b0 (hn::LoadU (d, f.b0 + c)), b1 (hn::LoadU (d, f.b1 + c)), b2 (hn::LoadU (d, f.b2 + c)),
          a1 (hn::LoadU (d, f.a1 + c)), a2 (hn::LoadU (d, f.a2 + c)), s1 (hn::LoadU (d, f.s1 + c)), s2 (hn::LoadU (d, f.s2 + c))
    {
    }

    void store (DP d, BiquadPair& f, size_t c) const
    {
        hn::StoreU (s1, d, f.s1 + c);
        hn::StoreU (s2, d, f.s2 + c);
    }

    // The framework's transposed direct form II, operation by operation.
    HWY_INLINE VP process (VP x)
    {
        const VP output = hn::Add (hn::Mul (b0, x), s1);
        s1 = hn::Add (hn::Sub (hn::Mul (b1, x), hn::Mul (a1, output)), s2);
        s2 = hn::Sub (hn::Mul (b2, x), hn::Mul (a2, output));
        return output;
    }
};

// v := v + (input - v) k
HWY_INLINE VP OnePole (VP v, VP input, VP k) { return hn::Add (v, hn::Mul (hn::Sub (input, v), k)); }

// The recursions of `Stages` over `count` samples, each stage from its own first sample.
template <unsigned Stages>
void Recurse (Recursions& r, const Signals s, const size_t* first, size_t count)
{
    const DP d;
    const size_t lanes = hn::Lanes (d);

    for (size_t c = 0; c < 2; c += lanes)
    {
        VP bodyLow = hn::LoadU (d, r.bodyLow + c), level = hn::LoadU (d, r.attackLevel + c);
        VP densityLow = hn::LoadU (d, r.densityLow + c);
        VP fast = hn::LoadU (d, r.attackFast + c), slow = hn::LoadU (d, r.attackSlow + c);
        const VP kBody = hn::LoadU (d, r.onePole[0] + c), kFast = hn::LoadU (d, r.onePole[1] + c);
        const VP kSlow = hn::LoadU (d, r.onePole[2] + c), kLevel = hn::LoadU (d, r.onePole[3] + c);
        const VP kDensity = hn::LoadU (d, r.onePole[4] + c);
        BiquadLanes bodyBand (d, r.bodyBand, c), sheenHigh (d, r.sheenHigh, c), sheenBand (d, r.sheenBand, c);

        // Each stage's arrays from its own first sample.
        const size_t bodyAt = 2 * first[0] + c, levelAt = 2 * first[1] + c, densityAt = 2 * first[2] + c;
        const size_t sheenAt = 2 * first[3] + c, attackAt = 2 * first[4] + c;
        const float* HWY_RESTRICT bodyIn = s.x + bodyAt;
        float* HWY_RESTRICT bodyLowOut = s.bodyLow + bodyAt;
        float* HWY_RESTRICT bodyBandOut = s.bodyBand + bodyAt;
        const float* HWY_RESTRICT levelIn = s.x + levelAt;
        float* HWY_RESTRICT levelOut = s.level + levelAt;
        const float* HWY_RESTRICT densityIn = s.y + densityAt;
        float* HWY_RESTRICT densityOut = s.densityLow + densityAt;
        const float* HWY_RESTRICT sheenIn = s.y + sheenAt;
        float* HWY_RESTRICT sheenHighOut = s.sheenHigh + sheenAt;
        float* HWY_RESTRICT sheenBandOut = s.sheenBand + sheenAt;
        const float* HWY_RESTRICT attackIn = s.y + attackAt;
        float* HWY_RESTRICT fastOut = s.fast + attackAt;
        float* HWY_RESTRICT slowOut = s.slow + attackAt;

        for (size_t j = 0; j < 2 * count; j += 2)
        {
            if constexpr ((Stages & bodyStage) != 0)
            {
                const VP x = hn::LoadU (d, bodyIn + j);
                bodyLow = OnePole (bodyLow, x, kBody);
                hn::StoreU (bodyLow, d, bodyLowOut + j);
                hn::StoreU (bodyBand.process (x), d, bodyBandOut + j);
            }
            if constexpr ((Stages & levelStage) != 0)
            {
                hn::StoreU (level, d, levelOut + j);
                level = OnePole (level, hn::Abs (hn::LoadU (d, levelIn + j)), kLevel);
            }
            if constexpr ((Stages & densityStage) != 0)
            {
                densityLow = OnePole (densityLow, hn::LoadU (d, densityIn + j), kDensity);
                hn::StoreU (densityLow, d, densityOut + j);
            }
            if constexpr ((Stages & sheenStage) != 0)
            {
                const VP y = hn::LoadU (d, sheenIn + j);
                hn::StoreU (sheenHigh.process (y), d, sheenHighOut + j);
                hn::StoreU (sheenBand.process (y), d, sheenBandOut + j);
            }
            if constexpr ((Stages & attackStage) != 0)
            {
                const VP magnitude = hn::Abs (hn::LoadU (d, attackIn + j));
                fast = OnePole (fast, magnitude, kFast);
                slow = OnePole (slow, magnitude, kSlow);
                hn::StoreU (fast, d, fastOut + j);
                hn::StoreU (slow, d, slowOut + j);
            }
        }

        hn::StoreU (bodyLow, d, r.bodyLow + c);
        hn::StoreU (level, d, r.attackLevel + c);
        hn::StoreU (densityLow, d, r.densityLow + c);
        hn::StoreU (fast, d, r.attackFast + c);
        hn::StoreU (slow, d, r.attackSlow + c);
        bodyBand.store (d, r.bodyBand, c);
        sheenHigh.store (d, r.sheenHigh, c);
        sheenBand.store (d, r.sheenBand, c);
    }
}

#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
// All five recursions at once, in eight lanes: the three filters side by side, and four of the
// one-poles side by side (each a channel pair), with Attack's slow envelope in a pair of its own.
// The same operations on the same numbers as Recurse; fewer instructions where vectors are wide.
void RecurseAllPacked (Recursions& r, const Signals s, const size_t* first, size_t count)
{
    const hn::FixedTag<float, 8> d8;
    const hn::FixedTag<float, 4> d4;
    const hn::FixedTag<float, 2> d2;
    using V8 = hn::Vec<decltype (d8)>;
    using V2 = hn::Vec<decltype (d2)>;

    const V2 none = hn::Zero (d2);
    auto pack = [&] (V2 lanes01, V2 lanes23, V2 lanes45, V2 lanes67)
    {
        return hn::Combine (d8, hn::Combine (d4, lanes67, lanes45), hn::Combine (d4, lanes23, lanes01));
    };
    auto load = [&] (const float* pair) { return hn::LoadU (d2, pair); };
    // Lanes 0-1 Body's band-pass, 2-3 Sheen's high-pass, 4-5 Sheen's band-pass, 6-7 unused (zero).
    auto filterField = [&] (float (BiquadPair::*field)[2])
    {
        return pack (load (r.bodyBand.*field), load (r.sheenHigh.*field), load (r.sheenBand.*field), none);
    };
    const V8 b0 = filterField (&BiquadPair::b0), b1 = filterField (&BiquadPair::b1), b2 = filterField (&BiquadPair::b2);
    const V8 a1 = filterField (&BiquadPair::a1), a2 = filterField (&BiquadPair::a2);
    V8 s1 = filterField (&BiquadPair::s1), s2 = filterField (&BiquadPair::s2);

    // Lanes 0-1 Body's low-pass, 2-3 Attack's level, 4-5 Density's low-pass, 6-7 Attack's fast.
    V8 poles = pack (load (r.bodyLow), load (r.attackLevel), load (r.densityLow), load (r.attackFast));
    const V8 kPoles = pack (load (r.onePole[0]), load (r.onePole[3]), load (r.onePole[4]), load (r.onePole[1]));
    V2 slow = load (r.attackSlow);
    const V2 kSlow = load (r.onePole[2]);

    const float* HWY_RESTRICT bodyIn = s.x + 2 * first[0];
    const float* HWY_RESTRICT levelIn = s.x + 2 * first[1];
    const float* HWY_RESTRICT densityIn = s.y + 2 * first[2];
    const float* HWY_RESTRICT sheenIn = s.y + 2 * first[3];
    const float* HWY_RESTRICT attackIn = s.y + 2 * first[4];
    float* HWY_RESTRICT bodyLowOut = s.bodyLow + 2 * first[0];
    float* HWY_RESTRICT bodyBandOut = s.bodyBand + 2 * first[0];
    float* HWY_RESTRICT levelOut = s.level + 2 * first[1];
    float* HWY_RESTRICT densityOut = s.densityLow + 2 * first[2];
    float* HWY_RESTRICT sheenHighOut = s.sheenHigh + 2 * first[3];
    float* HWY_RESTRICT sheenBandOut = s.sheenBand + 2 * first[3];
    float* HWY_RESTRICT fastOut = s.fast + 2 * first[4];
    float* HWY_RESTRICT slowOut = s.slow + 2 * first[4];

    for (size_t j = 0; j < 2 * count; j += 2)
    {
        const V2 x = load (bodyIn + j), sheenInput = load (sheenIn + j);
        const V2 attackMagnitude = hn::Abs (load (attackIn + j));

        const V8 in = pack (x, sheenInput, sheenInput, none);
        const V8 output = hn::Add (hn::Mul (b0, in), s1);
        s1 = hn::Add (hn::Sub (hn::Mul (b1, in), hn::Mul (a1, output)), s2);
        s2 = hn::Sub (hn::Mul (b2, in), hn::Mul (a2, output));
        const auto outputLow = hn::LowerHalf (d4, output);
        hn::StoreU (hn::LowerHalf (d2, outputLow), d2, bodyBandOut + j);
        hn::StoreU (hn::UpperHalf (d2, outputLow), d2, sheenHighOut + j);
        hn::StoreU (hn::LowerHalf (d2, hn::UpperHalf (d4, output)), d2, sheenBandOut + j);

        // The level is stored as it was before this sample's update.
        hn::StoreU (hn::UpperHalf (d2, hn::LowerHalf (d4, poles)), d2, levelOut + j);
        const V8 targets = pack (x, hn::Abs (load (levelIn + j)), load (densityIn + j), attackMagnitude);
        poles = hn::Add (poles, hn::Mul (hn::Sub (targets, poles), kPoles));
        hn::StoreU (hn::LowerHalf (d2, hn::LowerHalf (d4, poles)), d2, bodyLowOut + j);
        const auto polesHigh = hn::UpperHalf (d4, poles);
        hn::StoreU (hn::LowerHalf (d2, polesHigh), d2, densityOut + j);
        hn::StoreU (hn::UpperHalf (d2, polesHigh), d2, fastOut + j);

        slow = hn::Add (slow, hn::Mul (hn::Sub (attackMagnitude, slow), kSlow));
        hn::StoreU (slow, d2, slowOut + j);
    }

    // Back into the pairs.
    auto unpack = [&] (V8 v, float* lanes01, float* lanes23, float* lanes45, float* lanes67)
    {
        const auto low = hn::LowerHalf (d4, v), high = hn::UpperHalf (d4, v);
        hn::StoreU (hn::LowerHalf (d2, low), d2, lanes01);
        hn::StoreU (hn::UpperHalf (d2, low), d2, lanes23);
        hn::StoreU (hn::LowerHalf (d2, high), d2, lanes45);
        if (lanes67 != nullptr)
            hn::StoreU (hn::UpperHalf (d2, high), d2, lanes67);
    };
    unpack (s1, r.bodyBand.s1, r.sheenHigh.s1, r.sheenBand.s1, nullptr);
    unpack (s2, r.bodyBand.s2, r.sheenHigh.s2, r.sheenBand.s2, nullptr);
    unpack (poles, r.bodyLow, r.attackLevel, r.densityLow, r.attackFast);
    hn::StoreU (slow, d2, r.attackSlow);
}
#endif

using RecurseFunction = void (*) (Recursions&, Signals, const size_t*, size_t);

template <size_t... Stages>
constexpr std::array<RecurseFunction, sizeof...(Stages)> makeRecurseTable (std::index_sequence<Stages...>)
{
    std::array<RecurseFunction, sizeof...(Stages)> table { &Recurse<(unsigned) Stages>... };
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
    table[allStages - 1] = &RecurseAllPacked;
#endif
    return table;
}

// One round's recursions. Each stage has its own first sample and count; only a range's last
// chunk is shorter, so the passes run all stages together up to the shortest count, then the rest.
HWY_INLINE void RecurseRound (const Job& job, const std::array<size_t, 5>& first, const std::array<size_t, 5>& count)
{
    static constexpr auto table = makeRecurseTable (std::make_index_sequence<allStages>());

    size_t done = 0;
    for (;;)
    {
        unsigned stages = 0;
        size_t upTo = 0;
        for (unsigned stage = 0; stage < 5; ++stage)
            if (count[stage] > done)
            {
                stages |= 1u << stage;
                upTo = upTo == 0 ? count[stage] : std::min (upTo, count[stage]);
            }

        if (stages == 0)
            return;

        std::array<size_t, 5> from;
        for (size_t stage = 0; stage < 5; ++stage)
            from[stage] = first[stage] + done;

        table[stages] (*job.recursions, job.signals, from.data(), upTo - done);
        done = upTo;
    }
}

//==============================================================================

template <class K>
void Run (const Job& job, const K& k)
{
    const size_t n = job.end - job.begin;
    const size_t chunks = (n + chunkLength - 1) / chunkLength;
    const Running& on = job.running;

    // Chunk `chunk` lagged by `lag` rounds in round `round`: its samples, or none.
    auto range = [&] (size_t round, size_t lag, size_t& begin, size_t& end)
    {
        if (round < lag || round - lag >= chunks)
            return false;
        begin = job.begin + (round - lag) * chunkLength;
        end = std::min (begin + chunkLength, job.end);
        return true;
    };

    for (size_t round = 0; round < chunks + 3; ++round)
    {
        size_t begin0 = 0, end0 = 0, begin1 = 0, end1 = 0, begin2 = 0, end2 = 0, begin3 = 0, end3 = 0;
        const bool has0 = range (round, 0, begin0, end0);
        const bool has1 = range (round, 1, begin1, end1);
        const bool has2 = range (round, 2, begin2, end2);
        const bool has3 = range (round, 3, begin3, end3);

        if (has0)
            Input (job, k, begin0, end0);

        const std::array<size_t, 5> first { begin0, begin0, begin1, begin2, begin3 };
        const std::array<size_t, 5> count { has0 && on.body ? end0 - begin0 : 0,
                                            has0 && on.attack ? end0 - begin0 : 0,
                                            has1 && on.density ? end1 - begin1 : 0,
                                            has2 && on.sheen ? end2 - begin2 : 0,
                                            has3 && on.attack ? end3 - begin3 : 0 };
        RecurseRound (job, first, count);

        if (has0 && on.body)
            Body (job, k, begin0, end0);
        if (has1 && (on.density || on.tape))
            DensityAndTape (job, k, begin1, end1);
        if (has2 && on.sheen)
            Sheen (job, k, begin2, end2);
        if (has3)
        {
            if (on.attack)
                Attack (job, k, begin3, end3);
            Output (job, k, begin3, end3);
        }
    }
}

const char* TargetName() { return hwy::TargetName (HWY_TARGET); }

void RunSteady (const Job& job, const SteadyCoefficients& k) { Run (job, k); }
void RunMoving (const Job& job, const CoefficientArrays& k) { Run (job, k); }

//==============================================================================
// The per-sample coefficients while parameters move, as makeSectionCoefficients forms them.

void FormCoefficients (ValueArrays values, size_t count, const WritableCoefficientArrays& out,
                       float* outputDb, float* densityTrimDb)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const V one = Constant (d, 1.0f);

    for (size_t p = 0; p < count; p += lanes)
    {
        const V W = hn::LoadU (d, values[1] + p), Dn = hn::LoadU (d, values[2] + p), H = hn::LoadU (d, values[3] + p);
        const V A = hn::LoadU (d, values[4] + p), P = hn::LoadU (d, values[5] + p);

        const V attackTop = Clamp01 (d, hn::Div (hn::Sub (P, Constant (d, 0.4f)), Constant (d, 0.35f)));
        hn::StoreU (hn::Add (hn::Sub (hn::LoadU (d, values[6] + p), hn::Mul (Constant (d, 2.7f), P)), hn::Mul (Constant (d, 1.55f), attackTop)), d, outputDb + p);

        const V densityOver = MaxZero (d, hn::Sub (Dn, Constant (d, 0.4f)));
        hn::StoreU (hn::Mul (Constant (d, -6.2f), densityOver), d, densityTrimDb + p);

        hn::StoreU (W, d, out[body] + p);
        hn::StoreU (hn::Add (Constant (d, 0.37f), hn::Mul (Constant (d, 0.11f), W)), d, out[bodyLowMix] + p);
        hn::StoreU (hn::Sub (Constant (d, 0.6f), hn::Mul (Constant (d, 0.1f), W)), d, out[bodyBandMix] + p);

        const V densityPow = hn::Mul (Dn, hn::Sqrt (Dn));
        const V densityKnee = Clamp01 (d, hn::Div (hn::Sub (Dn, Constant (d, 0.36f)), Constant (d, 0.14f)));
        const V densityEase = hn::Sub (one, hn::Mul (Constant (d, 0.8f), Clamp01 (d, hn::Div (hn::Sub (Dn, Constant (d, 0.5f)), Constant (d, 0.25f)))));
        const V driveBase = hn::Add (Constant (d, 1.33f), hn::Mul (hn::Mul (Constant (d, 0.43f), densityEase), densityKnee));
        hn::StoreU (hn::Mul (hn::Mul (driveBase, densityPow), hn::Sub (one, hn::Mul (Constant (d, 0.44f), densityOver))), d, out[densityDrive] + p);
        hn::StoreU (hn::Mul (hn::Add (Constant (d, 0.12f), hn::Mul (Constant (d, 0.58f), densityKnee)), densityPow), d, out[densityEdge] + p);
        hn::StoreU (hn::Mul (hn::Mul (Constant (d, 0.44f), densityPow), densityKnee), d, out[densityLift] + p);

        hn::StoreU (hn::Add (one, hn::Mul (Constant (d, 0.85f), H)), d, out[tapeDrive] + p);
        hn::StoreU (hn::Add (one, hn::Mul (hn::Sub (Constant (d, 0.68f), hn::Mul (Constant (d, 0.14f), H)), H)), d, out[tapeGain] + p);
        hn::StoreU (hn::Sub (one, H), d, out[tapeDry] + p);

        const V sheenOver = MaxZero (d, hn::Sub (A, Constant (d, 0.3f)));
        hn::StoreU (hn::Sub (one, hn::Mul (Constant (d, 0.08f), MinWith (hn::Mul (Constant (d, 8.0f), A), one))), d, out[sheenDryMix] + p);
        hn::StoreU (hn::Mul (A, hn::Sub (hn::Add (Constant (d, 0.96f), hn::Mul (Constant (d, 0.33f), A)), hn::Mul (Constant (d, 0.48f), sheenOver))), d, out[sheenHighMix] + p);
        hn::StoreU (hn::Sub (hn::Mul (Constant (d, 0.43f), A), hn::Mul (Constant (d, 0.31f), sheenOver)), d, out[sheenBandMix] + p);

        const V mid = Clamp01 (d, hn::Div (hn::Sub (P, Constant (d, 0.25f)), Constant (d, 0.35f)));
        const V tame = hn::Sub (one, hn::Mul (Constant (d, 0.42f), Clamp01 (d, hn::Div (hn::Sub (P, Constant (d, 0.22f)), Constant (d, 0.53f)))));
        const V cube = hn::Mul (hn::Mul (P, P), P);
        hn::StoreU (P, d, out[attack] + p);
        hn::StoreU (tame, d, out[attackTame] + p);
        hn::StoreU (hn::Sub (one, hn::Mul (Constant (d, 0.45f), hn::Sub (one, tame))), d, out[attackDirect] + p);
        hn::StoreU (hn::Mul (Constant (d, 0.45f), hn::Sub (one, tame)), d, out[attackSpare] + p);
        hn::StoreU (hn::Mul (hn::Mul (hn::Mul (Constant (d, 0.7f), P), mid), hn::Sub (one, attackTop)), d, out[kneeBoost] + p);
        const V topCube = hn::Mul (hn::Mul (attackTop, attackTop), attackTop);
        hn::StoreU (hn::Mul (hn::Mul (Constant (d, 0.82f), attackTop), hn::Add (hn::Mul (Constant (d, 0.75f), topCube), Constant (d, 0.25f))), d, out[kneeLimit] + p);
        hn::StoreU (hn::Mul (hn::Mul (Constant (d, 5.0f), cube), tame), d, out[cubeTame] + p);
        hn::StoreU (hn::Mul (Constant (d, 2.2f), cube), d, out[cubeHot] + p);
        hn::StoreU (hn::Mul (hn::Mul (Constant (d, 0.65f), P), mid), d, out[loudMid] + p);
        hn::StoreU (hn::Mul (Constant (d, 0.78f), mid), d, out[quietPeakMid] + p);
    }
}

size_t RunEnd (ValueArrays values, size_t begin, size_t count)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const V zero = hn::Zero (d);

    bool runs[5];
    for (size_t s = 0; s < 5; ++s)
        runs[s] = values[s + 1][begin] > 0.0f;

    for (size_t i = begin; i < count; i += lanes)
    {
        auto changed = hn::FirstN (d, 0);
        for (size_t s = 0; s < 5; ++s)
        {
            const auto above = hn::Gt (hn::LoadU (d, values[s + 1] + i), zero);
            changed = hn::Or (changed, runs[s] ? hn::Not (above) : above);
        }
        if (! hn::AllFalse (d, changed))
            return std::min (count, i + (size_t) hn::FindFirstTrue (d, changed));
    }
    return count;
}
} // namespace orvix::pipeline::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvix::pipeline
{
HWY_EXPORT (TargetName);
HWY_EXPORT (RunSteady);
HWY_EXPORT (RunMoving);
HWY_EXPORT (FormCoefficients);
HWY_EXPORT (RunEnd);

std::size_t runEnd (ValueArrays values, std::size_t begin, std::size_t count) noexcept
{
    return HWY_DYNAMIC_DISPATCH (RunEnd) (values, begin, count);
}

const char* targetName() noexcept
{
    return HWY_DYNAMIC_DISPATCH (TargetName)();
}

void run (const Job& job, const SteadyCoefficients& coefficients) noexcept
{
    HWY_DYNAMIC_DISPATCH (RunSteady) (job, coefficients);
}

void run (const Job& job, const CoefficientArrays& coefficients) noexcept
{
    HWY_DYNAMIC_DISPATCH (RunMoving) (job, coefficients);
}

void formCoefficients (ValueArrays values, std::size_t count, const WritableCoefficientArrays& out,
                       float* outputDb, float* densityTrimDb) noexcept
{
    HWY_DYNAMIC_DISPATCH (FormCoefficients) (values, count, out, outputDb, densityTrimDb);
}
} // namespace orvix::pipeline
#endif
