// The section kernel's recursions (filters and envelopes) on channel pairs, for every Highway
// target; see SectionPipeline.cpp.
//
// Include inside a Highway per-target section (after foreach_target.h).

#if defined(ORVIX_PROCESSOR_SECTION_RECURSIONS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVIX_PROCESSOR_SECTION_RECURSIONS_INL_H_
#undef ORVIX_PROCESSOR_SECTION_RECURSIONS_INL_H_
#else
#define ORVIX_PROCESSOR_SECTION_RECURSIONS_INL_H_
#endif

#include <hwy/highway.h>

#include "processor/SectionPipeline.h"

#include <algorithm>
#include <array>
#include <utility>

HWY_BEFORE_NAMESPACE();
namespace orvix::pipeline::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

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
} // namespace orvix::pipeline::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif // ORVIX_PROCESSOR_SECTION_RECURSIONS_INL_H_
