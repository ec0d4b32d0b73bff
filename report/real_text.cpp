#include "report/real_text.h"

#include <cassert>
#include <cstring>

#include "model/x87.h"
#include "report/ten_powers.h"

namespace {

// The fields of an 80-bit extended value as it lies in memory.
struct ExtendedBits {
  uint64_t significand;  // bit 63 is the explicit integer bit
  uint16_t signExponent; // bit 15 sign, bits 0..14 biased exponent
};

ExtendedBits BitsOf(long double value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.signExponent);
  return bits;
}

constexpr int kExponentBias = 16383;
constexpr uint16_t kExponentMask = 0x7FFF;

// 10^17 and 10^18 are exact doubles (5^18 < 2^53).
constexpr long double kTenTo17 = 1e17L;
constexpr long double kTenTo18 = 1e18L;

// Two decimal digits per entry, "00" .. "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Nine digits of value (< 10^9), leading zeros included, into out[0..8].
void NineDigits(uint32_t value, char* out) {
  out[8] = static_cast<char>('0' + value % 10);
  value /= 10;
  for (int i = 6; i >= 0; i -= 2) {
    std::memcpy(out + i, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
}

}  // namespace

long double ScaleByPowerOfTen(long double x, int32_t p) {
  if (p == 0) return x;
  const int32_t q = p < 0 ? -p : p;
  assert(q < 5120);
  const long double small = ten_powers::smallTenPowers[q % 32];
  const int32_t mediumIndex = (q / 32) % 16;
  const int32_t largeIndex = q / 512;
  // Applied in the order small, medium, large; each one rounded operation.
  // A small factor of exactly 1 (q mod 32 = 0) is applied too: it is exact.
  if (p > 0) {
    x = x * small;
    if (q >= 32 && mediumIndex != 0) x = x * ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x * ten_powers::largeTenPowers[largeIndex];
  } else {
    x = x / small;
    if (q >= 32 && mediumIndex != 0) x = x / ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x / ten_powers::largeTenPowers[largeIndex];
  }
  return x;
}

ScaledValue DecimalScale(long double x) {
  ScaledValue scaled{x, 0};
  for (;;) {
    // Step 1: zero is not scaled.
    if (scaled.x == 0.0L) return scaled;
    // Step 2: 2^e <= x < 2^(e+1).
    const int32_t e = static_cast<int32_t>(BitsOf(scaled.x).signExponent & kExponentMask) - kExponentBias;
    // Step 3: k = floor(e * 19728 / 65536); 19728/65536 is just below log10(2),
    // so 10^k never exceeds x by more than the scaling errors. The shift is
    // an arithmetic one, a floor for negative e too.
    const int32_t k = (e * 19728) >> 16;
    // Step 4: with e in 0..3 the value is in [1, 16) and stays as it is.
    if (k == 0) return scaled;
    // Step 5.
    scaled.decimalExponent += k;
    scaled.x = ScaleByPowerOfTen(scaled.x, -k);
  }
}

void MakeDigitSlots(long double x, int32_t digitCount, DigitSlots& slots) {
  assert(digitCount >= 2 && digitCount <= 18);
  // Step 1: x < 16 so the integer is below 1.6 * 10^18 < 2^63: it fits an
  // int64 exactly and the conversion cannot round.
  const long double y = x87::RoundToInteger(x * kTenTo17);
  assert(y >= 0.0L && y < 16 * kTenTo17);
  int64_t integer = x87::ExactIntegerToInt64(y);

  // Step 2: the overflow digit.
  constexpr int64_t kTenTo18Int = 1000000000000000000;
  slots.slot[0] = '0';
  if (integer >= kTenTo18Int) {
    integer -= kTenTo18Int;
    slots.slot[0] = '1';
  }
  static_assert(static_cast<int64_t>(kTenTo18) == kTenTo18Int);

  // Step 3: 18 digits, most significant first.
  const auto high = static_cast<uint32_t>(integer / 1000000000);
  const auto low = static_cast<uint32_t>(integer % 1000000000);
  NineDigits(high, slots.slot + 1);
  NineDigits(low, slots.slot + 10);

  // Step 4: half up at the slot after the last shown one; only that slot
  // decides. With slot 0 in use the shown digits start one slot earlier.
  if (digitCount < 18) {
    const int32_t r = slots.slot[0] == '1' ? digitCount - 1 : digitCount;
    if (slots.slot[r + 1] >= '5') {
      int32_t i = r;
      while (slots.slot[i] == '9') {
        slots.slot[i] = '0';
        --i;  // slot 0 is at most '1', so the carry stops there
      }
      ++slots.slot[i];
    }
  }
}

int32_t RealText(long double value, int32_t width, char* text) {
  // Step 1: width and digit count.
  if (width > kRealTextMax) width = kRealTextMax;
  int32_t digitCount = width - 8;
  if (digitCount < 2) digitCount = 2;
  if (digitCount > 18) digitCount = 18;

  const ExtendedBits bits = BitsOf(value);
  const bool negative = (bits.signExponent & 0x8000) != 0;

  // Step 2: infinities and NaNs. An infinity has the integer bit alone in the
  // upper half of the significand, whatever the lower half holds.
  if ((bits.signExponent & kExponentMask) == kExponentMask) {
    const bool infinity = (bits.significand >> 32) == 0x80000000u;
    const char* special = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
    const int32_t specialLength = infinity ? 4 : 3;
    int32_t length = 0;
    while (length < width - specialLength) text[length++] = ' ';
    std::memcpy(text + length, special, static_cast<size_t>(specialLength));
    return length + specialLength;
  }

  // Steps 3 to 5: sign, magnitude, scaling.
  const char sign = negative ? '-' : ' ';
  ScaledValue scaled = DecimalScale(negative ? -value : value);  // exact, -0 too

  // Steps 7 and 8: digits and the shown ones.
  DigitSlots slots;
  MakeDigitSlots(scaled.x, digitCount, slots);
  const char* shown = slots.slot + 1;
  if (slots.slot[0] != '0') {
    shown = slots.slot;
    ++scaled.decimalExponent;
  }

  // Step 9: the text.
  int32_t length = 0;
  for (int32_t blanks = width - digitCount - 8; blanks > 0; --blanks) text[length++] = ' ';
  text[length++] = sign;
  text[length++] = shown[0];
  text[length++] = '.';
  std::memcpy(text + length, shown + 1, static_cast<size_t>(digitCount - 1));
  length += digitCount - 1;
  text[length++] = 'E';
  int32_t exponent = scaled.decimalExponent;
  text[length++] = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  assert(exponent < 10000);
  std::memcpy(text + length, kDigitPairs + 2 * (exponent / 100), 2);
  std::memcpy(text + length + 2, kDigitPairs + 2 * (exponent % 100), 2);
  return length + 4;
}
