// Unsigned 128-bit integers for the software backend: a plain pair of 64-bit
// halves, with unsigned __int128 doing the work where the compiler has it and
// 64-bit arithmetic elsewhere.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace numeric::wide {

struct U128 {
  uint64_t hi;
  uint64_t lo;
};

constexpr bool operator==(U128 a, U128 b) { return a.hi == b.hi && a.lo == b.lo; }
constexpr bool operator<(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
constexpr bool IsZero(U128 a) { return (a.hi | a.lo) == 0; }

constexpr U128 Add(U128 a, U128 b) {
  const uint64_t lo = a.lo + b.lo;
  return U128{a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

constexpr U128 Subtract(U128 a, U128 b) {
  return U128{a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

// Shifts by 0..127.
constexpr U128 ShiftLeft(U128 a, int count) {
  if (count == 0) return a;
  if (count >= 64) return U128{a.lo << (count - 64), 0};
  return U128{(a.hi << count) | (a.lo >> (64 - count)), a.lo << count};
}

constexpr U128 ShiftRight(U128 a, int count) {
  if (count == 0) return a;
  if (count >= 64) return U128{0, a.hi >> (count - 64)};
  return U128{a.hi >> count, (a.lo >> count) | (a.hi << (64 - count))};
}

// Shifts right by any count >= 0, or-ing every bit shifted out into bit 0
// (a "sticky" bit), so that rounding still sees that something was lost.
constexpr U128 ShiftRightJam(U128 a, int count) {
  if (count == 0) return a;
  if (count >= 128) return U128{0, IsZero(a) ? 0u : 1u};
  const U128 kept = ShiftRight(a, count);
  const U128 lost = ShiftLeft(kept, count);
  return U128{kept.hi, kept.lo | (lost == a ? 0u : 1u)};
}

constexpr int LeadingZeros64(uint64_t a) { return std::countl_zero(a); }

constexpr int LeadingZeros(U128 a) { return a.hi != 0 ? LeadingZeros64(a.hi) : 64 + LeadingZeros64(a.lo); }

// The full 128-bit product of two 64-bit integers.
constexpr U128 Multiply64(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return U128{static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
  const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh, high = aHigh * bHigh;
  const uint64_t middle = (low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu);
  return U128{high + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32), (middle << 32) | (low & 0xFFFFFFFFu)};
#endif
}

// The 256-bit product of two 128-bit integers, as its high and low halves.
struct U256 {
  U128 high;
  U128 low;
};

constexpr U256 Multiply128(U128 a, U128 b) {
#if defined(__SIZEOF_INT128__)
  using Wide = unsigned __int128;
  const Wide ll = static_cast<Wide>(a.lo) * b.lo;
  const Wide lh = static_cast<Wide>(a.lo) * b.hi;
  const Wide hl = static_cast<Wide>(a.hi) * b.lo;
  const Wide hh = static_cast<Wide>(a.hi) * b.hi;
  // The middle column: at most three 64-bit words, so no overflow.
  const Wide middle = (ll >> 64) + static_cast<uint64_t>(lh) + static_cast<uint64_t>(hl);
  const Wide high = hh + (lh >> 64) + (hl >> 64) + (middle >> 64);
  return U256{U128{static_cast<uint64_t>(high >> 64), static_cast<uint64_t>(high)},
              U128{static_cast<uint64_t>(middle), static_cast<uint64_t>(ll)}};
#else
  const U128 ll = Multiply64(a.lo, b.lo);
  const U128 lh = Multiply64(a.lo, b.hi);
  const U128 hl = Multiply64(a.hi, b.lo);
  const U128 hh = Multiply64(a.hi, b.hi);
  // Column sums of 64-bit words, with their carries.
  U128 middle = Add(U128{0, lh.lo}, U128{0, hl.lo});
  middle = Add(middle, U128{0, ll.hi});
  const uint64_t word1 = middle.lo;
  U128 upper = Add(U128{0, lh.hi}, U128{0, hl.hi});
  upper = Add(upper, U128{0, hh.lo});
  upper = Add(upper, U128{0, middle.hi});
  const uint64_t word2 = upper.lo;
  const uint64_t word3 = hh.hi + upper.hi;
  return U256{U128{word3, word2}, U128{word1, ll.lo}};
#endif
}

// floor(n / d), one quotient bit a step; for constants worked out by the
// compiler.
constexpr U128 DivideWide(U128 n, U128 d) {
  U128 quotient{0, 0};
  U128 remainder{0, 0};
  for (int bit = 127; bit >= 0; --bit) {
    remainder = ShiftLeft(remainder, 1);
    remainder.lo |= (ShiftRight(n, bit).lo & 1u);
    if (!(remainder < d)) {
      remainder = Subtract(remainder, d);
      quotient = Add(quotient, ShiftLeft(U128{0, 1}, bit));
    }
  }
  return quotient;
}

// Quotient and remainder of a 128-bit dividend by a 64-bit divisor whose
// quotient fits 64 bits (dividend.hi < divisor).
struct Division64 {
  uint64_t quotient;
  uint64_t remainder;
};

constexpr Division64 Divide(U128 dividend, uint64_t divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // One DIV instruction: the quotient fits 64 bits, so it cannot fault.
  // (The compiler's 128-bit division calls a general library routine.)
  if (!std::is_constant_evaluated()) {
    uint64_t quotient, remainder;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(dividend.lo), "d"(dividend.hi), "rm"(divisor) : "cc");
    return Division64{quotient, remainder};
  }
#endif
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 n = (static_cast<unsigned __int128>(dividend.hi) << 64) | dividend.lo;
  return Division64{static_cast<uint64_t>(n / divisor), static_cast<uint64_t>(n % divisor)};
#else
  // Restoring division, one quotient bit a step.
  uint64_t remainder = dividend.hi;
  uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | ((dividend.lo >> bit) & 1u);
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  return Division64{quotient, remainder};
#endif
}

}  // namespace numeric::wide
