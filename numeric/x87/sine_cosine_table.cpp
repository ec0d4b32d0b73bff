// The fast path's table (x87/rounded_fast_path.h): sin(k/512) and
// cos(k/512) for k = 0..402, worked out by the compiler from the Taylor
// series in 128-bit fixed point (software/sine_cosine/series.h, within
// 2^-124.5 of the value), each cut into a head of 32 bits, rounded to
// nearest, so that its products with 32-bit numbers are exact, and a tail:
// the 96 bits below, as a double (rounded twice, through 64 bits and then
// 53: within 2^-52.9 of the tail, which is below 2^-32 of the value). Head
// plus tail is within 2^-85 of the value.
#include <cstdint>

#include "numeric/software/sine_cosine/series.h"
#include "numeric/software/wide_integer.h"
#include "numeric/x87/rounded_fast_path.h"

namespace numeric::x87 {

namespace {

using wide::U128;

constexpr long double PowerOfTwo(int exponent) {
  long double value = 1;
  for (; exponent > 0; --exponent) value *= 2;
  for (; exponent < 0; ++exponent) value /= 2;
  return value;
}

struct Parts {
  double head;
  double tail;
};

// A Q127 value (value = integer * 2^-127) as head + tail.
constexpr Parts PartsOf(U128 q127) {
  if (wide::IsZero(q127)) return Parts{0, 0};
  const int shift = wide::LeadingZeros(q127);
  const U128 normalised = wide::ShiftLeft(q127, shift);  // value = normalised * 2^(-127 - shift)
  uint64_t head = normalised.hi >> 32;
  U128 rest{normalised.hi & 0xFFFFFFFFu, normalised.lo};  // below the head, 96 bits
  bool restNegative = false;
  constexpr U128 kHalf{uint64_t{1} << 31, 0};  // 2^95
  if (!(rest < kHalf)) {
    ++head;  // at most 2^32, a power of two
    rest = wide::Subtract(U128{uint64_t{1} << 32, 0}, rest);
    restNegative = true;
  }
  const int scale = -127 - shift;
  const long double restValue =
      (static_cast<long double>((rest.hi << 32) | (rest.lo >> 32)) * PowerOfTwo(32) +
       static_cast<long double>(rest.lo & 0xFFFFFFFFu)) *
      PowerOfTwo(scale);
  const auto tail = static_cast<double>(restNegative ? -restValue : restValue);
  return Parts{static_cast<double>(static_cast<long double>(head) * PowerOfTwo(scale + 96)), tail};
}

constexpr SineCosineTable MakeTable() {
  using software::sine_cosine::kCosineCoefficients;
  using software::sine_cosine::kSineCoefficients;
  using software::sine_cosine::MultiplyQ127;
  using software::sine_cosine::Series;
  SineCosineTable table{};
  for (int k = 0; k < kTableEntries; ++k) {
    // k/512 in Q127 is k * 2^118; its square, k^2 * 2^-18, is k^2 * 2^109.
    const U128 angle = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k)}, 118);
    const U128 square = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k * k)}, 109);
    const Parts sine = PartsOf(MultiplyQ127(angle, Series(square, kSineCoefficients)));
    const Parts cosine = PartsOf(Series(square, kCosineCoefficients));
    table.of[k] = TableEntry{sine.head, sine.tail, cosine.head, cosine.tail};
  }
  return table;
}

constexpr SineCosineTable kTable = MakeTable();
static_assert(kTable.of[0].sineHead == 0 && kTable.of[0].sineTail == 0 && kTable.of[0].cosineHead == 1 &&
              kTable.of[0].cosineTail == 0);
// sin(1/2) = 0.479425538604203..., cos(1/2) = 0.877582561890372...
static_assert(kTable.of[256].sineHead + kTable.of[256].sineTail > 0.4794255386042 &&
              kTable.of[256].sineHead + kTable.of[256].sineTail < 0.4794255386043);
static_assert(kTable.of[256].cosineHead + kTable.of[256].cosineTail > 0.8775825618903 &&
              kTable.of[256].cosineHead + kTable.of[256].cosineTail < 0.8775825618904);

}  // namespace

constinit const SineCosineTable kSineCosineTable = kTable;

}  // namespace numeric::x87
