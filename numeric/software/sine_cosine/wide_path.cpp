// The wide path: the Taylor series in N-limb fixed point (N = 4, 256 bits,
// then N = 8, 512 bits), for the results that neither the fast nor the
// accurate path can decide: those whose exact value lies within 2^-120 or
// so of a midpoint between two 64-bit values.
//
// Fixed point: value = integer * 2^-(64N-1), limbs lowest first. With
// t = r^2 <= 0.617, S(t) and C(t) as in series.h, Horner to the
// t^K term, K = 28 for 256 bits and 48 for 512: the first omitted terms,
// t^29/58! and t^49/98!, are below 2^-290 and 2^-560, under one unit.
// Bound, in units (2^-(64N-1)):
//  - t = r^2 from the exact 256-bit square of the magnitude, truncated: < 1
//    unit, which moves S or C by less than 1.
//  - Coefficients by successive division of 1 by the factorial's factors,
//    each truncated: below 2 units each (e_k <= e_(k-1) / d + 1, d >= 2).
//  - Horner: each step's coefficient (2) and truncated product (1) error,
//    multiplied by t^j afterwards: below 3 / (1 - 0.617) < 8 units.
//  - The sine's final product by the 128-bit magnitude is exact.
// So below 10 units of S or C: relative to S >= 0.9 or C >= 0.7, below 15
// units of the result's own scale; the test takes 2^4.
#include "numeric/software/round_pack.h"
#include "numeric/software/sine_cosine/parts.h"

namespace numeric::software::sine_cosine {

namespace {

template <int N>
struct Limbs {
  uint64_t w[N];  // lowest first
};

template <int N>
Limbs<N> Subtract(const Limbs<N>& a, const Limbs<N>& b) {
  Limbs<N> out{};
  uint64_t borrow = 0;
  for (int i = 0; i < N; ++i) {
    const uint64_t difference = a.w[i] - b.w[i];
    const uint64_t next = (a.w[i] < b.w[i]) || (difference < borrow) ? 1 : 0;
    out.w[i] = difference - borrow;
    borrow = next;
  }
  return out;
}

// The exact product of an A-limb and a B-limb integer.
template <int A, int B>
Limbs<A + B> MultiplyExact(const Limbs<A>& a, const Limbs<B>& b) {
  Limbs<A + B> out{};
  for (int i = 0; i < A; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < B; ++j) {
      const U128 product = wide::Multiply64(a.w[i], b.w[j]);
      const U128 sum = wide::Add(wide::Add(product, U128{0, out.w[i + j]}), U128{0, carry});
      out.w[i + j] = sum.lo;
      carry = sum.hi;
    }
    out.w[i + B] = carry;
  }
  return out;
}

// a * b in the fixed point, truncated: the exact product shifted right by
// 64N - 1 bits.
template <int N>
Limbs<N> MultiplyFixed(const Limbs<N>& a, const Limbs<N>& b) {
  const Limbs<2 * N> product = MultiplyExact<N, N>(a, b);
  Limbs<N> out{};
  for (int i = 0; i < N; ++i) {
    const uint64_t upper = N + i < 2 * N ? product.w[N + i] : 0;
    out.w[i] = (product.w[N - 1 + i] >> 63) | (upper << 1);
  }
  return out;
}

// a / d, truncated, for a small divisor.
template <int N>
Limbs<N> DivideSmall(const Limbs<N>& a, uint64_t d) {
  Limbs<N> out{};
  uint64_t remainder = 0;
  for (int i = N - 1; i >= 0; --i) {
    const wide::Division64 step = wide::Divide(U128{remainder, a.w[i]}, d);
    out.w[i] = step.quotient;
    remainder = step.remainder;
  }
  return out;
}

// The integer shifted left (count > 0) or right (count < 0), truncated to
// N limbs.
template <int N, int M>
Limbs<N> Shifted(const Limbs<M>& a, int count) {
  Limbs<N> out{};
  for (int bit = 0; bit < 64 * N; ++bit) {
    const int from = bit - count;
    if (from < 0 || from >= 64 * M) continue;
    if ((a.w[from / 64] >> (from % 64)) & 1) out.w[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  return out;
}

template <int N>
int HighestBit(const Limbs<N>& a) {
  for (int i = N - 1; i >= 0; --i) {
    if (a.w[i] != 0) return 64 * i + 63 - wide::LeadingZeros64(a.w[i]);
  }
  return -1;
}

template <int N>
bool BitAt(const Limbs<N>& a, int bit) {
  return bit >= 0 && ((a.w[bit / 64] >> (bit % 64)) & 1) != 0;
}

template <int N>
constexpr int TermsFor() {
  return N == 4 ? 28 : 48;
}

// Horner: c0 - t (c1 - t (... - t cK)), the coefficients made on the way
// (1/(2k)! for the cosine, 1/(2k+1)! for the sine).
template <int N>
Limbs<N> SeriesWide(const Limbs<N>& t, bool sine) {
  constexpr int kTermsHere = TermsFor<N>();
  Limbs<N> coefficients[kTermsHere + 1];
  Limbs<N> one{};
  one.w[N - 1] = uint64_t{1} << 63;
  coefficients[0] = one;
  for (int k = 1; k <= kTermsHere; ++k) {
    const auto d = static_cast<uint64_t>(sine ? (2 * k) * (2 * k + 1) : (2 * k - 1) * (2 * k));
    coefficients[k] = DivideSmall(coefficients[k - 1], d);
  }
  Limbs<N> sum = coefficients[kTermsHere];
  for (int k = kTermsHere - 1; k >= 0; --k) sum = Subtract(coefficients[k], MultiplyFixed(t, sum));
  return sum;
}

// Whether every number within 2^boundBit units of the approximation rounds
// to the same 64-bit significand: the bits after the significand must not
// be one half within the bound. Conservative by a factor of two: the bits
// between the bound and the half's place must not be all zeros after a
// one, nor all ones after a zero.
template <int N>
bool Certain(const Limbs<N>& a, int boundBit) {
  const int top = HighestBit(a);
  const int halfPlace = top - 64;
  if (halfPlace <= boundBit + 1) return false;
  const bool half = BitAt(a, halfPlace);
  for (int bit = halfPlace - 1; bit > boundBit; --bit) {
    if (BitAt(a, bit) == half) return true;
  }
  return false;
}

template <int N>
Extended RoundWide(bool negative, const Limbs<N>& a, int scale) {
  const int top = HighestBit(a);
  const Limbs<2> significand = Shifted<2, N>(a, 127 - top);  // top bit at 127
  const Limbs<N> rest = Shifted<N, N>(a, 64 * N - 1 - (top - 64));  // the bits below: top of them at 64N-1
  bool sticky = false;
  for (int i = 0; i < N - 1; ++i) sticky = sticky || rest.w[i] != 0;
  const uint64_t extra = rest.w[N - 1] | (sticky ? 1 : 0);
  Flags flags;
  return RoundPack(negative, scale + top - 63 + 63 + kBias, significand.w[1], extra, flags);
}

template <int N>
bool Evaluate(const Reduced& r, bool sine, bool negative, Extended& out) {
  // t = r^2 = M^2 * 2^(2e), in units of 2^-(64N-1).
  const Limbs<2> magnitude{{r.magnitude.lo, r.magnitude.hi}};
  const Limbs<4> square = MultiplyExact<2, 2>(magnitude, magnitude);
  const Limbs<N> t = Shifted<N, 4>(square, 2 * r.exponent + 64 * N - 1);
  const Limbs<N> series = SeriesWide(t, sine);
  constexpr int kBoundBit = 4;
  if (!sine) {
    out = RoundWide(negative, series, -(64 * N - 1));
    return Certain(series, kBoundBit);
  }
  // r * S = M * S * 2^(e - (64N-1)), exact; the bound grows by M's 128 bits.
  const Limbs<N + 2> product = MultiplyExact<N, 2>(series, magnitude);
  out = RoundWide(negative, product, r.exponent - (64 * N - 1));
  return Certain(product, kBoundBit + 128);
}

}  // namespace

bool WideSineOrCosine(const Reduced& r, bool sine, int limbs, bool negative, Extended& out) {
  return limbs == 4 ? Evaluate<4>(r, sine, negative, out) : Evaluate<8>(r, sine, negative, out);
}

}  // namespace numeric::software::sine_cosine
