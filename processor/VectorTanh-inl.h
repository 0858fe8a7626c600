// The single-precision hyperbolic tangent in SIMD lanes, for every Highway target.
//
// This is the classic fdlibm `tanhf` built on `expm1f`, the algorithm of glibc 2.36's `tanhf`,
// transcribed lane by lane: every branch of the scalar code is computed and the lane's result
// selected by the same integer tests on the same bit patterns, and every arithmetic step is the
// same IEEE single-precision operation in the same order. It therefore returns the same bits as
// that `tanhf` for every input (NaN payloads, signed zeros and subnormals included), with and
// without flush-to-zero, on every target; it makes the sections' output independent of the
// system's maths library. Callers must build without fused multiply-adds (-ffp-contract=off).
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
// expm1f of the classic algorithm for the arguments that Tanh passes: u = +-2|x| with |x| < 22,
// that is finite u no greater than 44. Lanes outside that domain give unspecified values.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Expm1 (D d, V u)
{
    const hn::RebindToSigned<D> di;
    using VI = hn::Vec<decltype (di)>;

    const V one = hn::Set (d, 1.0f);
    const V half = hn::Set (d, 0.5f);
    const V huge = hn::Set (d, 1.0e+30f);
    const V ln2Hi = hn::Set (d, 6.9313812256e-01f);  // 0x3f317180
    const V ln2Lo = hn::Set (d, 9.0580006145e-06f);  // 0x3717f7d1
    const V invLn2 = hn::Set (d, 1.4426950216e+00f); // 0x3fb8aa3b
    const V q1 = hn::Set (d, -3.3333335072e-02f);    // 0xbd088889
    const V q2 = hn::Set (d, 1.5873016091e-03f);     // 0x3ad00d01
    const V q3 = hn::Set (d, -7.9365076090e-05f);    // 0xb8a670cd
    const V q4 = hn::Set (d, 4.0082177293e-06f);     // 0x36867e54
    const V q5 = hn::Set (d, -2.0109921195e-07f);    // 0xb457edbb

    const VI bits = hn::BitCast (di, u);
    const auto negativeBits = hn::Lt (bits, hn::Zero (di));
    const auto negative = hn::RebindMask (d, negativeBits);
    const VI hx = hn::And (bits, hn::Set (di, 0x7fffffff));

    // Argument reduction: u = k ln2 + r, r = hi - lo, with c the rounding error of hi - lo.
    // Near +-ln2 (0.5 ln2 < |u| < 1.5 ln2) k is +-1 and hi, lo come straight from the constants.
    const auto nearLn2 = hn::Lt (hx, hn::Set (di, 0x3f851592));
    const V kFar = hn::Add (hn::Mul (invLn2, u), hn::IfThenElse (negative, hn::Neg (half), half));
    const VI kTruncated = hn::ConvertTo (di, kFar);
    const V kFloat = hn::ConvertTo (d, kTruncated);
    const V hiFar = hn::Sub (u, hn::Mul (kFloat, ln2Hi));
    const V loFar = hn::Mul (kFloat, ln2Lo);
    const V hiNear = hn::IfThenElse (negative, hn::Add (u, ln2Hi), hn::Sub (u, ln2Hi));
    const V loNear = hn::IfThenElse (negative, hn::Neg (ln2Lo), ln2Lo);
    const VI kNear = hn::IfThenElse (negativeBits, hn::Set (di, -1), hn::Set (di, 1));

    const auto reduced = hn::Gt (hx, hn::Set (di, 0x3eb17218)); // |u| > 0.5 ln2
    const V hi = hn::IfThenElse (hn::RebindMask (d, nearLn2), hiNear, hiFar);
    const V lo = hn::IfThenElse (hn::RebindMask (d, nearLn2), loNear, loFar);
    const VI k = hn::IfThenElseZero (reduced, hn::IfThenElse (nearLn2, kNear, kTruncated));
    const V x = hn::IfThenElse (hn::RebindMask (d, reduced), hn::Sub (hi, lo), u);
    const V c = hn::Sub (hn::Sub (hi, x), lo);

    // x is now in the primary range.
    const V hfx = hn::Mul (half, x);
    const V hxs = hn::Mul (x, hfx);
    const V r1 = hn::Add (one, hn::Mul (hxs, hn::Add (q1, hn::Mul (hxs, hn::Add (q2, hn::Mul (hxs, hn::Add (q3, hn::Mul (hxs, hn::Add (q4, hn::Mul (hxs, q5))))))))));
    const V t = hn::Sub (hn::Set (d, 3.0f), hn::Mul (r1, hfx));
    const V e = hn::Mul (hxs, hn::Div (hn::Sub (r1, t), hn::Sub (hn::Set (d, 6.0f), hn::Mul (x, t))));

    // k = 0
    const V kZero = hn::Sub (x, hn::Sub (hn::Mul (x, e), hxs));

    // k != 0
    const V ek = hn::Sub (hn::Sub (hn::Mul (x, hn::Sub (e, c)), c), hxs);
    const V kMinusOne = hn::Sub (hn::Mul (half, hn::Sub (x, ek)), half);
    const V kOne = hn::IfThenElse (hn::Lt (x, hn::Set (d, -0.25f)),
                                   hn::Mul (hn::Set (d, -2.0f), hn::Sub (ek, hn::Add (x, half))),
                                   hn::Add (one, hn::Mul (hn::Set (d, 2.0f), hn::Sub (x, ek))));

    // 2^k and 2^-k from their exponent fields; the results below are normal, so scaling by 2^k
    // equals adding k to the exponent.
    const V twoPowK = hn::BitCast (d, hn::ShiftLeft<23> (hn::Add (hn::Set (di, 0x7f), k)));
    const V twoPowMinusK = hn::BitCast (d, hn::ShiftLeft<23> (hn::Sub (hn::Set (di, 0x7f), k)));
    const V kLarge = hn::Sub (hn::Mul (hn::Sub (one, hn::Sub (ek, x)), twoPowK), one);            // k <= -2 or k > 56
    const V kBelow23 = hn::Mul (hn::Sub (hn::Sub (one, twoPowMinusK), hn::Sub (ek, x)), twoPowK); // 2 <= k < 23; 1 - 2^-k is exact
    const V kFrom23 = hn::Mul (hn::Add (hn::Sub (x, hn::Add (ek, twoPowMinusK)), one), twoPowK); // 23 <= k <= 56

    V result = hn::IfThenElse (hn::RebindMask (d, hn::Lt (k, hn::Set (di, 23))), kBelow23, kFrom23);
    const auto large = hn::Or (hn::Lt (k, hn::Set (di, -1)), hn::Gt (k, hn::Set (di, 56)));
    result = hn::IfThenElse (hn::RebindMask (d, large), kLarge, result);
    result = hn::IfThenElse (hn::RebindMask (d, hn::Eq (k, hn::Set (di, 1))), kOne, result);
    result = hn::IfThenElse (hn::RebindMask (d, hn::Eq (k, hn::Set (di, -1))), kMinusOne, result);
    result = hn::IfThenElse (hn::RebindMask (d, hn::Eq (k, hn::Zero (di))), kZero, result);

    // |u| < 2^-25: u itself, through the same operations as the scalar code.
    const V tiny = hn::Sub (u, hn::Sub (hn::Add (huge, u), hn::Add (huge, u)));
    result = hn::IfThenElse (hn::RebindMask (d, hn::Lt (hx, hn::Set (di, 0x33000000))), tiny, result);

    // u < -27 ln2: -1.
    const auto saturated = hn::And (negativeBits, hn::Gt (hx, hn::Set (di, 0x4195b843)));
    return hn::IfThenElse (hn::RebindMask (d, saturated), hn::Sub (hn::Set (d, 1.0e-30f), one), result);
}
} // namespace tanh_detail

// tanh (v) in every lane, bit for bit glibc 2.36's tanhf.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Tanh (D d, V v)
{
    const hn::RebindToSigned<D> di;
    const V one = hn::Set (d, 1.0f);
    const V two = hn::Set (d, 2.0f);

    const auto bits = hn::BitCast (di, v);
    const auto negative = hn::RebindMask (d, hn::Lt (bits, hn::Zero (di)));
    const auto ix = hn::And (bits, hn::Set (di, 0x7fffffff));
    const auto atLeastOne = hn::RebindMask (d, hn::Gt (ix, hn::Set (di, 0x3f7fffff)));
    const auto belowTwentyTwo = hn::RebindMask (d, hn::Lt (ix, hn::Set (di, 0x41b00000)));

    // |x| >= 1: 1 - 2 / (expm1 (2|x|) + 2); below: -t / (t + 2) with t = expm1 (-2|x|).
    const V magnitude = hn::Abs (v);
    const V u = hn::IfThenElse (atLeastOne, hn::Mul (two, magnitude), hn::Mul (hn::Set (d, -2.0f), magnitude));
    const V t = tanh_detail::Expm1 (d, hn::IfThenElseZero (belowTwentyTwo, u));
    const V q = hn::Div (hn::IfThenElse (atLeastOne, two, hn::Neg (t)), hn::Add (t, two));
    V z = hn::IfThenElse (atLeastOne, hn::Sub (one, q), q);

    // |x| >= 22 (and not NaN or infinite): 1 - tiny, which rounds to 1.
    z = hn::IfThenElse (belowTwentyTwo, z, hn::Sub (one, hn::Set (d, 1.0e-30f)));
    V result = hn::IfThenElse (negative, hn::Neg (z), z);

    // |x| < 2^-55, zeros included: x (1 + x).
    const auto small = hn::RebindMask (d, hn::Lt (ix, hn::Set (di, 0x24000000)));
    result = hn::IfThenElse (small, hn::Mul (v, hn::Add (one, v)), result);

    // Infinities and NaN: 1/x + 1, or 1/x - 1 with the sign bit set (NaN keeps its payload).
    // Only vectors that hold such a lane pay for the division.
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
