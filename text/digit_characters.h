// DigitCharacters: two numbers below 10^8 as sixteen decimal characters,
// leading zeros included, the first number's digits first.
//
// The number text spends most of its integer work here, so the digits are
// made many at a time: each number is split in lanes (four digits, then
// two, then one in each lane), every lane divided by the same constant at
// once. With SSE2 all sixteen digits share one register; elsewhere each
// number's eight share one 64-bit word. Both ways give the same characters;
// the tests check both against a digit-by-digit reference.
//
// The divisions are multiplications by a rounded-up reciprocal and a shift,
// exact over the lane's whole range (checked over every lane value):
//   x / 10^4 = x * 0xD1B71759 >> 45   for x < 2^32
//   x / 100  = x * 10486 >> 20         for x < 43,699
//            = x * 5243 >> 19          for x < 10^4
//   x / 10   = x * 103 >> 10           for x < 179
//            = x * 6554 >> 16          for x < 100
//
// Example: SixteenDigitCharacters(1234567, 89, out) writes
// "0123456700000089".
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace digit_characters {

// Eight digits of value (< 10^8) in one word, the first digit in the lowest
// byte: lanes of four digits in each half, two in each quarter, one in each
// byte. No lane's product reaches the next lane's bits, and the masks drop
// what the shifts bring down from the lane above.
inline uint64_t EightDigitWord(uint32_t value) {
  const uint64_t fours = value / 10000 | static_cast<uint64_t>(value % 10000) << 32;
  const uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Fu;
  const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu;
  const uint64_t ones = tens | (twos - tens * 10) << 8;
  return ones + 0x3030303030303030u;
}

// The portable way: one word per number, its bytes stored lowest first
// whatever the processor's byte order (a little-endian compiler makes the
// eight stores one).
inline void StoreLowestByteFirst(uint64_t word, char* out) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
}
inline void SixteenDigitCharactersPortable(uint32_t first, uint32_t second, char* out) {
  StoreLowestByteFirst(EightDigitWord(first), out);
  StoreLowestByteFirst(EightDigitWord(second), out + 8);
}

#if defined(__SSE2__)
// All sixteen at once: the two numbers in 64-bit lanes, split into four
// 32-bit lanes of four digits, eight 16-bit lanes of two, sixteen bytes of
// one.
inline void SixteenDigitCharactersSse2(uint32_t first, uint32_t second, char* out) {
  const __m128i numbers = _mm_set_epi64x(second, first);
  const __m128i highFours = _mm_srli_epi64(_mm_mul_epu32(numbers, _mm_set1_epi64x(0xD1B71759)), 45);
  const __m128i lowFours = _mm_sub_epi32(numbers, _mm_mul_epu32(highFours, _mm_set1_epi64x(10000)));
  const __m128i fours = _mm_or_si128(highFours, _mm_slli_epi64(lowFours, 32));
  const __m128i highTwos = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
  const __m128i lowTwos = _mm_sub_epi16(fours, _mm_mullo_epi16(highTwos, _mm_set1_epi16(100)));
  const __m128i twos = _mm_or_si128(highTwos, _mm_slli_epi32(lowTwos, 16));
  const __m128i tens = _mm_mulhi_epu16(twos, _mm_set1_epi16(6554));
  const __m128i ones = _mm_sub_epi16(twos, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
  const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
}
#endif

// Writes out[0..15]; first and second below 10^8.
inline void SixteenDigitCharacters(uint32_t first, uint32_t second, char* out) {
#if defined(__SSE2__)
  SixteenDigitCharactersSse2(first, second, out);
#else
  SixteenDigitCharactersPortable(first, second, out);
#endif
}

}  // namespace digit_characters
