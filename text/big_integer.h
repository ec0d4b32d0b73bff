// The unsigned integers of the decimal conversion: fixed storage of 1,400
// limbs of 32 bits, enough for the largest product the conversion forms,
// and the few exact operations it needs. Plain schoolbook arithmetic: the
// integers are large only for texts of thousands of digits or extreme
// exponents.
#pragma once

#include <bit>
#include <cstdint>

namespace big_integer {

inline constexpr int32_t kLimbs = 1400;

// An unsigned integer, least significant limb first.
struct Big {
  uint32_t limb[kLimbs];
  int32_t size;  // limbs in use; the top one not 0, or size 0 for zero
};

inline void Trim(Big& a) {
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

inline void MultiplyAdd(Big& a, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (int32_t i = 0; i < a.size; ++i) {
    const uint64_t t = uint64_t{a.limb[i]} * factor + carry;
    a.limb[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.limb[a.size++] = static_cast<uint32_t>(carry);
}

inline int32_t BitLength(const Big& a) {
  if (a.size == 0) return 0;
  return (a.size - 1) * 32 + (32 - std::countl_zero(a.limb[a.size - 1]));
}

inline bool Bit(const Big& a, int32_t i) {
  const int32_t limb = i / 32;
  return i >= 0 && limb < a.size && ((a.limb[limb] >> (i % 32)) & 1) != 0;
}

// count bits (at most 64) from position low (0 or more) up, as a machine
// word: three limbs cover any such window. None for a count of 0 or less.
inline uint64_t BitsFrom(const Big& a, int32_t low, int32_t count) {
  if (count <= 0) return 0;
  const int32_t first = low / 32;
  const int32_t part = low % 32;
  const auto limbAt = [&a](int32_t i) -> uint64_t { return i < a.size ? a.limb[i] : 0; };
  uint64_t bits = (limbAt(first) | limbAt(first + 1) << 32) >> part;
  if (part != 0) bits |= limbAt(first + 2) << (64 - part);
  return count < 64 ? bits & ((uint64_t{1} << count) - 1) : bits;
}

// Any bit below position i set.
inline bool AnyBitBelow(const Big& a, int32_t i) {
  const int32_t whole = i / 32;
  for (int32_t k = 0; k < whole && k < a.size; ++k) {
    if (a.limb[k] != 0) return true;
  }
  if (whole < a.size && i % 32 != 0 && (a.limb[whole] & ((uint32_t{1} << (i % 32)) - 1)) != 0) return true;
  return false;
}

// out = a * 2^bits (bits >= 0) or floor(a / 2^-bits); returns whether a
// right shift dropped a set bit.
inline bool Shift(const Big& a, int32_t bits, Big& out) {
  if (bits >= 0) {
    const int32_t whole = bits / 32;
    const int32_t part = bits % 32;
    out.size = a.size + whole + 1;
    for (int32_t i = 0; i < out.size; ++i) out.limb[i] = 0;
    for (int32_t i = 0; i < a.size; ++i) {
      const uint64_t t = uint64_t{a.limb[i]} << part;
      out.limb[i + whole] |= static_cast<uint32_t>(t);
      out.limb[i + whole + 1] |= static_cast<uint32_t>(t >> 32);
    }
    Trim(out);
    return false;
  }
  const int32_t right = -bits;
  const bool dropped = AnyBitBelow(a, right);
  const int32_t whole = right / 32;
  const int32_t part = right % 32;
  out.size = a.size > whole ? a.size - whole : 0;
  for (int32_t i = 0; i < out.size; ++i) {
    const uint64_t low = a.limb[i + whole];
    const uint64_t high = i + whole + 1 < a.size ? a.limb[i + whole + 1] : 0;
    out.limb[i] = static_cast<uint32_t>(((high << 32) | low) >> part);
  }
  Trim(out);
  return dropped;
}

inline int Compare(const Big& a, const Big& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int32_t i = a.size - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

inline void Subtract(Big& a, const Big& b) {  // a -= b, a >= b
  int64_t borrow = 0;
  for (int32_t i = 0; i < a.size; ++i) {
    int64_t t = int64_t{a.limb[i]} - (i < b.size ? int64_t{b.limb[i]} : 0) - borrow;
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += int64_t{1} << 32;
    a.limb[i] = static_cast<uint32_t>(t);
  }
  Trim(a);
}

inline void DoubleAddBit(Big& a, bool bit) {  // a = 2a + bit
  uint32_t carry = bit ? 1 : 0;
  for (int32_t i = 0; i < a.size; ++i) {
    const uint32_t next = a.limb[i] >> 31;
    a.limb[i] = (a.limb[i] << 1) | carry;
    carry = next;
  }
  if (carry != 0) a.limb[a.size++] = carry;
}

inline void Multiply(const Big& a, const Big& b, Big& out) {  // out distinct from a and b
  out.size = a.size + b.size;
  for (int32_t i = 0; i < out.size; ++i) out.limb[i] = 0;
  for (int32_t i = 0; i < a.size; ++i) {
    uint64_t carry = 0;
    for (int32_t j = 0; j < b.size; ++j) {
      const uint64_t t = uint64_t{a.limb[i]} * b.limb[j] + out.limb[i + j] + carry;
      out.limb[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    out.limb[i + b.size] = static_cast<uint32_t>(carry);
  }
  Trim(out);
}

inline void PowerOfFive(int32_t n, Big& out) {
  out.size = 1;
  out.limb[0] = 1;
  constexpr uint32_t kFiveTo13 = 1220703125;
  for (; n >= 13; n -= 13) MultiplyAdd(out, kFiveTo13, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplyAdd(out, rest, 0);
}

}  // namespace big_integer
