// Prints the three power-of-ten tables used by the number text as
// numeric::ExtendedFromParts(signExponent, significand) entries. Each entry is 10^n rounded to the
// nearest 80-bit extended value (64-bit significand, ties to even),
// computed from the exact integer 10^n held in a plain little bignum, so
// the result does not depend on any decimal-to-binary conversion.
//
// Build and run:  g++ -std=c++20 -O2 tools/ten_powers_gen.cpp -o /tmp/gen && /tmp/gen
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// 10^n as little-endian 32-bit limbs.
std::vector<uint32_t> PowerOfTen(int n) {
  std::vector<uint32_t> limbs{1};
  for (int i = 0; i < n; ++i) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      uint64_t product = uint64_t{limb} * 10 + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<uint32_t>(carry));
  }
  return limbs;
}

bool Bit(const std::vector<uint32_t>& limbs, long index) {
  if (index < 0) return false;
  return (limbs[static_cast<size_t>(index / 32)] >> (index % 32)) & 1u;
}

// Prints 10^n as its biased exponent word and 64-bit significand.
void PrintNearestExtended(int n) {
  std::vector<uint32_t> limbs = PowerOfTen(n);
  long bitLength = static_cast<long>(limbs.size()) * 32;
  while (!Bit(limbs, bitLength - 1)) --bitLength;
  uint64_t significand = 0;
  for (long i = 0; i < 64; ++i) {
    significand = (significand << 1) | (Bit(limbs, bitLength - 1 - i) ? 1u : 0u);
  }
  long exponent = bitLength - 64;
  // Round to nearest, ties to even, on the bits below the 64 kept.
  bool half = Bit(limbs, bitLength - 65);
  bool sticky = false;
  for (long i = bitLength - 66; i >= 0 && !sticky; --i) sticky = Bit(limbs, i);
  if (half && (sticky || (significand & 1u))) {
    ++significand;
    if (significand == 0) {  // carried out of 64 bits: 2^64
      significand = uint64_t{1} << 63;
      ++exponent;
    }
  }
  // The value is significand * 2^exponent; the significand's top bit has
  // weight 2^63, so the unbiased exponent is exponent + 63.
  std::printf("    numeric::ExtendedFromParts(0x%04lX, 0x%016llX),  // 10^%d\n", exponent + 63 + 16383,
              static_cast<unsigned long long>(significand), n);
}

}  // namespace

int main() {
  std::printf("// smallTenPowers: 10^0 .. 10^31\n");
  for (int i = 0; i < 32; ++i) PrintNearestExtended(i);
  std::printf("// mediumTenPowers: 10^(32*i), i = 1 .. 15\n");
  for (int i = 1; i < 16; ++i) PrintNearestExtended(32 * i);
  std::printf("// largeTenPowers: 10^(512*j), j = 1 .. 9\n");
  for (int j = 1; j < 10; ++j) PrintNearestExtended(512 * j);
}
