// The sine and cosine tests' reference, in MPFR (and the conversion of
// values to and from MPFR by their bits, which other references share), sharing no code with
// what it checks: the argument reduced by the nearest multiple of the
// 66-bit pi's half in MPFR's exact arithmetic, and the sine or cosine of
// the rest rounded to 64 bits. Values go in and out by their bits, read
// and written through 64-bit integers, so that it is the same on either
// backend and on any processor.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "numeric/extended.h"

class MpfrSineCosine {
 public:
  MpfrSineCosine() {
    mpfr_init2(pi66_, 66);
    mpfr_const_pi(pi66_, MPFR_RNDD);  // pi rounded down to 66 bits
    mpfr_inits2(512, halfPi_, x_, quotient_, n_, rest_, four_, static_cast<mpfr_ptr>(nullptr));
    mpfr_div_2ui(halfPi_, pi66_, 1, MPFR_RNDN);  // exact
    mpfr_init2(result_, 64);
  }
  ~MpfrSineCosine() {
    mpfr_clears(pi66_, halfPi_, x_, quotient_, n_, rest_, four_, result_, static_cast<mpfr_ptr>(nullptr));
  }
  MpfrSineCosine(const MpfrSineCosine&) = delete;
  MpfrSineCosine& operator=(const MpfrSineCosine&) = delete;

  // sin x or cos x, correctly rounded to 64 bits after the reduction.
  numeric::Extended Evaluate(numeric::Extended x, bool sine) {
    SetFromBits(x_, x);
    mpfr_div(quotient_, x_, halfPi_, MPFR_RNDN);
    mpfr_rint(n_, quotient_, MPFR_RNDN);
    mpfr_mul(rest_, n_, halfPi_, MPFR_RNDN);  // exact: 63 + 66 bits
    mpfr_sub(rest_, x_, rest_, MPFR_RNDN);    // exact within 512 bits
    mpfr_fmod_ui(four_, n_, 4, MPFR_RNDN);
    long quadrant = mpfr_get_si(four_, MPFR_RNDN);
    if (quadrant < 0) quadrant += 4;
    // sin(r + q pi/2) and cos(r + q pi/2) from sin r and cos r.
    const bool useSine = sine == (quadrant % 2 == 0);
    const bool negate = sine ? quadrant >= 2 : (quadrant == 1 || quadrant == 2);
    if (useSine) {
      mpfr_sin(result_, rest_, MPFR_RNDN);
    } else {
      mpfr_cos(result_, rest_, MPFR_RNDN);
    }
    if (negate) mpfr_neg(result_, result_, MPFR_RNDN);
    return ToBits(result_);
  }

  // (2n+1) * pi66/4 rounded to 64 bits: an argument whose reduced value lies
  // next to half of pi66/2, where a reduction's estimate of the multiple
  // is most often one off and its correction runs.
  numeric::Extended OddQuarterPi(uint64_t n) {
    mpfr_mul_ui(quotient_, pi66_, static_cast<unsigned long>(2 * n + 1), MPFR_RNDN);  // exact in 512 bits
    mpfr_div_2ui(quotient_, quotient_, 2, MPFR_RNDN);
    mpfr_set(result_, quotient_, MPFR_RNDN);  // rounded to 64 bits
    return ToBits(result_);
  }

  // The 66-bit pi as 0x<integer part>.<64 fraction bits>.
  std::string Pi66Hex() {
    mpfr_t scaled;
    mpfr_init2(scaled, 66);
    mpfr_mul_2ui(scaled, pi66_, 64, MPFR_RNDN);
    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z(integer, scaled, MPFR_RNDN);
    char* hex = mpz_get_str(nullptr, 16, integer);
    std::string text(hex);
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(hex, std::strlen(hex) + 1);
    mpz_clear(integer);
    mpfr_clear(scaled);
    return text;
  }

  // value = significand * 2^(exponent - 16383 - 63), normal, subnormal or zero.
  static void SetFromBits(mpfr_t out, numeric::Extended x) {
    const uint64_t significand = numeric::SignificandOf(x);
    mpfr_set_ui(out, static_cast<unsigned long>(significand >> 32), MPFR_RNDN);
    mpfr_mul_2ui(out, out, 32, MPFR_RNDN);
    mpfr_add_ui(out, out, static_cast<unsigned long>(significand & 0xFFFFFFFFu), MPFR_RNDN);
    const int exponent = numeric::SignExponentOf(x) & 0x7FFF;
    mpfr_mul_2si(out, out, (exponent == 0 ? 1 : exponent) - 16383 - 63, MPFR_RNDN);
    if (numeric::SignExponentOf(x) & 0x8000) mpfr_neg(out, out, MPFR_RNDN);
  }
  // A value of 64 bits (the results are normal) as its extended bits.
  static numeric::Extended ToBits(mpfr_t value) {
    if (mpfr_zero_p(value)) return numeric::ExtendedFromBits(mpfr_signbit(value) ? 0x8000 : 0, 0);
    mpfr_t scaled;
    mpfr_init2(scaled, 64);
    const long exponent = mpfr_get_exp(value);  // value = m * 2^exponent, 0.5 <= |m| < 1
    mpfr_mul_2si(scaled, value, 64 - exponent, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z(integer, scaled, MPFR_RNDN);
    uint64_t significand = 0;
    mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, integer);
    mpz_clear(integer);
    mpfr_clear(scaled);
    const auto word = static_cast<uint16_t>((mpfr_signbit(value) ? 0x8000 : 0) | (exponent - 1 + 16383));
    return numeric::ExtendedFromBits(word, significand);
  }

 private:
  mpfr_t pi66_, halfPi_, x_, quotient_, n_, rest_, four_, result_;
};
