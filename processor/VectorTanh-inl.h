// The single-precision hyperbolic tangent in SIMD lanes, for every Highway target.
//
// This is the classic fdlibm `tanhf` built on `expm1f`, the algorithm of glibc 2.36's `tanhf`,
// transcribed lane by lane: the branches of the scalar code are computed side by side and each
// lane's result selected by the same integer tests on the same bit patterns, and every arithmetic
// step is the same IEEE single-precision operation in the same order. It therefore returns the
// same bits as that `tanhf` for every input (NaN payloads, signed zeros and subnormals included),
// with and without flush-to-zero, on every target, and makes the sections' output independent of
// the system's maths library. Callers must build without fused multiply-adds (-ffp-contract=off).
//
// Audio rarely mixes magnitudes within one vector, so a vector whose lanes all take the same few
// branches computes only those: see Range.
//
// Include this header inside a Highway per-target section (after foreach_target.h); it defines
// orvix::HWY_NAMESPACE::Tanh (d, v).

#if defined(ORVIX_PROCESSOR_VECTOR_TANH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVIX_PROCESSOR_VECTOR_TANH_INL_H_
#undef ORVIX_PROCESSOR_VECTOR_TANH_INL_H_
#else
#define ORVIX_PROCESSOR_VECTOR_TANH_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace orvix::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

namespace tanh_detail
{
// Which magnitudes |x| the lanes of a vector hold, and so which branches of expm1 (u = +-2|x|)
// they take. k is expm1's exponent: 0 for |u| <= 0.5 ln2, -1 for |u| < 1.5 ln2, else
// trunc (u / ln2 +- 0.5).
enum class Range
{
    small,    // 2^-26 <= |x| <= 0.1733: k = 0
    belowOne, // 2^-26 <= |x| < 1: u negative, k in -3..0
    aboveOne, // 1 <= |x| < 7.5: u positive, k in 3..22
    common,   // 2^-26 <= |x| < 7.5: either of the two above
    any       // |x| < 22 (lanes beyond pass 0): also k >= 23 and the tiny branch, |u| < 2^-25
};

// expm1f of the classic algorithm for the arguments that tanh passes: u = 2|x| >= 2 or
// u = -2|x| > -2, with |x| < 22. In this domain a positive u is never near ln2, and u never falls
// below -27 ln2 or reaches the overflow threshold, so those branches of the scalar code are left
// out. `negative` marks the lanes with u < 0.
template <Range range, class D, class V = hn::Vec<D>, class M = hn::Mask<D>>
HWY_INLINE V Expm1 (D d, V u, M negative)
{
    const hn::RebindToSigned<D> di;
    using VI = hn::Vec<decltype (di)>;

    const V one = hn::Set (d, 1.0f);
    const V half = hn::Set (d, 0.5f);
    const V q1 = hn::Set (d, -3.3333335072e-02f); // 0xbd088889
    const V q2 = hn::Set (d, 1.5873016091e-03f);  // 0x3ad00d01
    const V q3 = hn::Set (d, -7.9365076090e-05f); // 0xb8a670cd
    const V q4 = hn::Set (d, 4.0082177293e-06f);  // 0x36867e54
    const V q5 = hn::Set (d, -2.0109921195e-07f); // 0xb457edbb

    // The polynomial on the primary range, x in [-0.5 ln2, 0.5 ln2].
    auto correction = [&] (V x, V& hxs)
    {
        const V hfx = hn::Mul (half, x);
        hxs = hn::Mul (x, hfx);
        const V r1 = hn::Add (one, hn::Mul (hxs, hn::Add (q1, hn::Mul (hxs, hn::Add (q2, hn::Mul (hxs, hn::Add (q3, hn::Mul (hxs, hn::Add (q4, hn::Mul (hxs, q5))))))))));
        const V t = hn::Sub (hn::Set (d, 3.0f), hn::Mul (r1, hfx));
        return hn::Mul (hxs, hn::Div (hn::Sub (r1, t), hn::Sub (hn::Set (d, 6.0f), hn::Mul (x, t))));
    };

    if constexpr (range == Range::small)
    {
        // k = 0: no reduction.
        V hxs;
        const V e = correction (u, hxs);
        return hn::Sub (u, hn::Sub (hn::Mul (u, e), hxs));
    }
    else
    {
        const V ln2Hi = hn::Set (d, 6.9313812256e-01f);  // 0x3f317180
        const V ln2Lo = hn::Set (d, 9.0580006145e-06f);  // 0x3717f7d1
        const V invLn2 = hn::Set (d, 1.4426950216e+00f); // 0x3fb8aa3b
        const VI hx = hn::And (hn::BitCast (di, u), hn::Set (di, 0x7fffffff));

        // Argument reduction: u = k ln2 + r, r = hi - lo, with c the rounding error of hi - lo.
        // Near -ln2 (0.5 ln2 < -u < 1.5 ln2) k is -1, and the scalar code's hi = u + ln2_hi,
        // lo = -ln2_lo are exactly u - k ln2_hi and k ln2_lo; for |u| <= 0.5 ln2, k = 0 leaves
        // x = u exactly.
        VI k;
        if constexpr (range == Range::aboveOne)
        {
            k = hn::ConvertTo (di, hn::Add (hn::Mul (invLn2, u), half)); // the C conversion: towards zero
        }
        else
        {
            const V offset = range == Range::belowOne ? hn::Neg (half) : hn::IfThenElse (negative, hn::Neg (half), half);
            const VI kTruncated = hn::ConvertTo (di, hn::Add (hn::Mul (invLn2, u), offset));
            const auto reduced = hn::Gt (hx, hn::Set (di, 0x3eb17218)); // |u| > 0.5 ln2
            const auto nearLn2 = hn::Lt (hx, hn::Set (di, 0x3f851592)); // |u| < 1.5 ln2
            k = hn::IfThenElseZero (reduced, hn::IfThenElse (nearLn2, hn::Set (di, -1), kTruncated));
        }
        const V kFloat = hn::ConvertTo (d, k);
        const V hi = hn::Sub (u, hn::Mul (kFloat, ln2Hi));
        const V lo = hn::Mul (kFloat, ln2Lo);
        const V x = hn::Sub (hi, lo);
        const V c = hn::Sub (hn::Sub (hi, x), lo);

        V hxs;
        const V e = correction (x, hxs);

        // k != 0; 2^k from its exponent field. The results are normal, so scaling by 2^k equals
        // adding k to the exponent as the scalar code does.
        const V ek = hn::Sub (hn::Sub (hn::Mul (x, hn::Sub (e, c)), c), hxs);
        const V twoPowK = hn::BitCast (d, hn::ShiftLeft<23> (hn::Add (hn::Set (di, 0x7f), k)));
        const V twoPowMinusK = hn::BitCast (d, hn::ShiftLeft<23> (hn::Sub (hn::Set (di, 0x7f), k)));
        auto kBelow23 = [&] { return hn::Mul (hn::Sub (hn::Sub (one, twoPowMinusK), hn::Sub (ek, x)), twoPowK); }; // 2 <= k < 23; 1 - 2^-k is exact
        if constexpr (range == Range::aboveOne)
            return kBelow23();

        const V kZero = hn::Sub (x, hn::Sub (hn::Mul (x, e), hxs));
        const V kMinusOne = hn::Sub (hn::Mul (half, hn::Sub (x, ek)), half);
        const V kLarge = hn::Sub (hn::Mul (hn::Sub (one, hn::Sub (ek, x)), twoPowK), one); // k <= -2 or k > 56

        V result = kLarge;
        if constexpr (range != Range::belowOne)
        {
            auto large = hn::Lt (k, hn::Set (di, -1));
            if constexpr (range == Range::any)
            {
                const V kFrom23 = hn::Mul (hn::Add (hn::Sub (x, hn::Add (ek, twoPowMinusK)), one), twoPowK); // 23 <= k <= 56
                result = hn::IfThenElse (hn::RebindMask (d, hn::Gt (k, hn::Set (di, 22))), kFrom23, kBelow23());
                large = hn::Or (large, hn::Gt (k, hn::Set (di, 56)));
            }
            else
            {
                result = kBelow23();
            }
            result = hn::IfThenElse (hn::RebindMask (d, large), kLarge, result);
        }
        result = hn::IfThenElse (hn::RebindMask (d, hn::Eq (k, hn::Set (di, -1))), kMinusOne, result);
        result = hn::IfThenElse (hn::RebindMask (d, hn::Eq (k, hn::Zero (di))), kZero, result);

        if constexpr (range == Range::any)
        {
            // |u| < 2^-25: u itself, through the same operations as the scalar code.
            const V huge = hn::Set (d, 1.0e+30f);
            const V tiny = hn::Sub (u, hn::Sub (hn::Add (huge, u), hn::Add (huge, u)));
            result = hn::IfThenElse (hn::RebindMask (d, hn::Lt (hx, hn::Set (di, 0x33000000))), tiny, result);
        }
        return result;
    }
}

// |x| >= 1: 1 - 2 / (expm1 (2|x|) + 2); below: -t / (t + 2) with t = expm1 (-2|x|); the sign of x
// goes on last.
template <Range range, class D, class V = hn::Vec<D>, class M = hn::Mask<D>>
HWY_INLINE V Core (D d, V magnitude, M atLeastOne, M negative)
{
    const V one = hn::Set (d, 1.0f);
    const V two = hn::Set (d, 2.0f);
    V z;
    if constexpr (range == Range::small || range == Range::belowOne)
    {
        const V t = Expm1<range> (d, hn::Mul (hn::Set (d, -2.0f), magnitude), hn::Not (atLeastOne));
        z = hn::Div (hn::Neg (t), hn::Add (t, two));
    }
    else if constexpr (range == Range::aboveOne)
    {
        const V t = Expm1<range> (d, hn::Mul (two, magnitude), hn::Not (atLeastOne));
        z = hn::Sub (one, hn::Div (two, hn::Add (t, two)));
    }
    else
    {
        const V u = hn::Mul (hn::IfThenElse (atLeastOne, two, hn::Set (d, -2.0f)), magnitude);
        const V t = Expm1<range> (d, u, hn::Not (atLeastOne));
        const V q = hn::Div (hn::IfThenElse (atLeastOne, two, hn::Neg (t)), hn::Add (t, two));
        z = hn::IfThenElse (atLeastOne, hn::Sub (one, q), q);
    }
    return hn::IfThenElse (negative, hn::Neg (z), z);
}
} // namespace tanh_detail

// tanh (v) in every lane, bit for bit glibc 2.36's tanhf.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Tanh (D d, V v)
{
    using tanh_detail::Core;
    using tanh_detail::Range;
    const hn::RebindToSigned<D> di;
    const V one = hn::Set (d, 1.0f);

    const auto bits = hn::BitCast (di, v);
    const auto negative = hn::RebindMask (d, hn::Lt (bits, hn::Zero (di)));
    const auto ix = hn::And (bits, hn::Set (di, 0x7fffffff));
    const auto atLeastOne = hn::RebindMask (d, hn::Gt (ix, hn::Set (di, 0x3f7fffff)));
    const V magnitude = hn::Abs (v);

    // The magnitudes that the fast paths take: |x| >= 2^-26 and below 0.1733 (2|x| <= 0.5 ln2),
    // 1 or 7.5.
    const auto notTiny = hn::Gt (ix, hn::Set (di, 0x327fffff));
    auto all = [&] (auto mask) { return hn::AllTrue (d, hn::RebindMask (d, mask)); };
    if (all (hn::And (notTiny, hn::Lt (ix, hn::Set (di, 0x3e317219)))))
        return Core<Range::small> (d, magnitude, atLeastOne, negative);
    if (all (hn::And (notTiny, hn::Lt (ix, hn::Set (di, 0x3f800000)))))
        return Core<Range::belowOne> (d, magnitude, atLeastOne, negative);
    const auto belowSevenAndAHalf = hn::Lt (ix, hn::Set (di, 0x40f00000));
    if (all (hn::And (hn::Gt (ix, hn::Set (di, 0x3f7fffff)), belowSevenAndAHalf)))
        return Core<Range::aboveOne> (d, magnitude, atLeastOne, negative);
    if (all (hn::And (notTiny, belowSevenAndAHalf)))
        return Core<Range::common> (d, magnitude, atLeastOne, negative);

    // |x| >= 22, NaN and infinities take no part in the core.
    const auto belowTwentyTwo = hn::RebindMask (d, hn::Lt (ix, hn::Set (di, 0x41b00000)));
    V result = Core<Range::any> (d, hn::IfThenElseZero (belowTwentyTwo, magnitude), atLeastOne, negative);

    // |x| >= 22 (and not NaN or infinite): 1 - tiny, which rounds to 1.
    const V saturated = hn::Sub (one, hn::Set (d, 1.0e-30f));
    result = hn::IfThenElse (belowTwentyTwo, result, hn::IfThenElse (negative, hn::Neg (saturated), saturated));

    // |x| < 2^-55, zeros included: x (1 + x).
    const auto small = hn::RebindMask (d, hn::Lt (ix, hn::Set (di, 0x24000000)));
    result = hn::IfThenElse (small, hn::Mul (v, hn::Add (one, v)), result);

    // Infinities and NaN: 1/x + 1, or 1/x - 1 with the sign bit set (NaN keeps its payload).
    const auto notFinite = hn::RebindMask (d, hn::Gt (ix, hn::Set (di, 0x7f7fffff)));
    if (hn::AllFalse (d, notFinite))
        return result;

    const V reciprocal = hn::Div (one, v);
    const V special = hn::IfThenElse (negative, hn::Sub (reciprocal, one), hn::Add (reciprocal, one));
    return hn::IfThenElse (notFinite, special, result);
}
} // namespace orvix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif // ORVIX_PROCESSOR_VECTOR_TANH_INL_H_
