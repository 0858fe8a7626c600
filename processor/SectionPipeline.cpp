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
// The stateless stages are in SectionStages-inl.h, the recursions in SectionRecursions-inl.h; this
// file drives them and forms the per-sample coefficients. Every arithmetic step is the
// reference's single-precision operation in the reference's order (ToneSections.cpp); min, max
// and clamps keep its operand order, so NaN and -0 come out the same. This file and its -inl.h
// headers must build without fused multiply-adds (-ffp-contract=off).

#include "processor/SectionPipeline.h"

#include <algorithm>
#include <array>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "processor/SectionPipeline.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "processor/SectionRecursions-inl.h"
#include "processor/SectionStages-inl.h"

HWY_BEFORE_NAMESPACE();
namespace orvix::pipeline::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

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
