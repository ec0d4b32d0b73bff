// Encodings that the x87 refuses as operands (pseudo-infinities, pseudo-NaNs,
// unnormals and pseudo-zeros), beside the canonical special values and the
// pseudo-denormals it accepts: every pair through every operation of the
// seam, against the instructions of this machine's x87 unit. Built over each
// arithmetic backend; the reference is the instructions themselves, written
// out here, so it shares nothing with either backend.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/extended.h"

namespace {

using numeric::Extended;

struct Bits {
  uint16_t signExponent;
  uint64_t significand;
  bool operator==(const Bits&) const = default;
};

// The encodings: each with either sign.
constexpr Bits kEncodings[] = {
    {0x0000, 0},                        // zero
    {0x7FFF, 0x8000000000000000u},      // infinity
    {0x7FFF, 0xC000000000000000u},      // quiet NaN
    {0x7FFF, 0xA000000000000000u},      // signalling NaN
    {0x3FFF, 0x8000000000000000u},      // 1
    {0x0000, 0x0000000000000001u},      // smallest denormal
    {0x7FFE, 0xFFFFFFFFFFFFFFFFu},      // largest finite
    {0x0000, 0x8000000000000001u},      // pseudo-denormal
    {0x0000, 0xC000000000000000u},      // pseudo-denormal, 1.5 * 2^-16382
    {0x7FFF, 0x0000000000000000u},      // pseudo-infinity
    {0x7FFF, 0x4000000000000000u},      // pseudo-NaN, quiet bit set
    {0x7FFF, 0x2000000000000000u},      // pseudo-NaN, quiet bit clear
    {0x3FFF, 0x4000000000000000u},      // unnormal: 0.5 with the exponent of 1
    {0x0001, 0x0000000000000001u},      // unnormal, the smallest exponent
    {0x7FFE, 0x7FFFFFFFFFFFFFFFu},      // unnormal, the largest exponent
    {0x3FFF, 0x0000000000000000u},      // pseudo-zero
    {0x0001, 0x0000000000000000u},      // pseudo-zero, the smallest exponent
};

std::vector<Bits> Encodings() {
  std::vector<Bits> values;
  for (const Bits& b : kEncodings) {
    values.push_back(b);
    values.push_back(Bits{static_cast<uint16_t>(b.signExponent ^ 0x8000), b.significand});
  }
  return values;
}

// The x87 status bits the seam promises: invalid, zero divide, overflow.
constexpr uint16_t kCompared = 0x01 | 0x04 | 0x08;

std::string Show(Bits b) {
  char text[48];
  std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent, static_cast<unsigned long long>(b.significand));
  return text;
}

// ---- The reference: the instructions, on this machine's long double.

long double ToX87(Bits b) {
  long double value = 0;
  std::memcpy(&value, &b.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &b.signExponent, 2);
  return value;
}

Bits FromX87(long double value) {
  Bits b;
  std::memcpy(&b.significand, &value, 8);
  std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return b;
}

void ClearX87Status() { asm volatile("fnclex" ::: "memory"); }
uint16_t X87Status() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status & kCompared;
}

// ---- The seam, over whichever backend this test is built on.

Extended ToSeam(Bits b) { return numeric::ExtendedFromBits(b.signExponent, b.significand); }
Bits FromSeam(Extended e) { return Bits{numeric::SignExponentOf(e), numeric::SignificandOf(e)}; }

// A seam result, computed before anything after this call: over the x87
// backend an operation is an inline instruction, which the compiler could
// otherwise move past the reading of the status word.
template <class T>
T Settled(T value) {
  asm volatile("" : : "m"(value) : "memory");
  return value;
}

// The flags the seam's operations raised since the last call, then cleared.
uint16_t TakeSeamFlags() {
#if defined(SUNHEAT_SOFTWARE_ARITHMETIC)
  const uint16_t flags = numeric::ExceptionFlags() & kCompared;
  numeric::ClearExceptionFlags();
  return flags;
#else
  const uint16_t flags = X87Status();
  ClearX87Status();
  return flags;
#endif
}

struct Result {
  Bits value;
  uint16_t flags;
  bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Result& r) {
  return out << Show(r.value) << " flags " << r.flags;
}

class UnsupportedEncodings : public ::testing::Test {
 protected:
  void SetUp() override {
    numeric::LoadDefaultEnvironment();
    const uint16_t masked = 0x037F;  // the reference: all masked, 64-bit precision, nearest
    asm volatile("fldcw %0" : : "m"(masked));
    TakeSeamFlags();
  }
};

struct BinaryCase {
  const char* name;
  long double (*x87)(long double, long double);
  Extended (*seam)(Extended, Extended);
};

const BinaryCase kBinary[] = {
    {"+", [](long double a, long double b) { return a + b; }, [](Extended a, Extended b) { return a + b; }},
    {"-", [](long double a, long double b) { return a - b; }, [](Extended a, Extended b) { return a - b; }},
    {"*", [](long double a, long double b) { return a * b; }, [](Extended a, Extended b) { return a * b; }},
    {"/", [](long double a, long double b) { return a / b; }, [](Extended a, Extended b) { return a / b; }},
};

TEST_F(UnsupportedEncodings, ArithmeticOfEveryPairAsTheX87) {
  const std::vector<Bits> values = Encodings();
  for (const BinaryCase& op : kBinary) {
    int mismatches = 0;
    for (const Bits& a : values) {
      for (const Bits& b : values) {
        ClearX87Status();
        volatile long double x = ToX87(a), y = ToX87(b);
        volatile long double sum = op.x87(x, y);
        const Result hardware{FromX87(sum), X87Status()};
        TakeSeamFlags();
        const Result seam{FromSeam(Settled(op.seam(ToSeam(a), ToSeam(b)))), TakeSeamFlags()};
        if (!(seam == hardware) && ++mismatches <= 5) {
          ADD_FAILURE() << Show(a) << " " << op.name << " " << Show(b) << ": x87 " << hardware << ", seam " << seam;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << op.name;
  }
}

// FUCOMI for Equal, FCOMI for the ordered ones: an unsupported operand is
// unordered, and an invalid operation for both.
TEST_F(UnsupportedEncodings, ComparisonsOfEveryPairAsFucomiAndFcomi) {
  const std::vector<Bits> values = Encodings();
  int mismatches = 0;
  for (const Bits& a : values) {
    for (const Bits& b : values) {
      const long double x = ToX87(a), y = ToX87(b);
      bool zero, below, unordered;
      ClearX87Status();
      asm volatile("fucomi %%st(1), %%st" : "=@ccz"(zero), "=@ccp"(unordered) : "t"(x), "u"(y));
      const bool equal = zero && !unordered;
      const uint16_t equalFlags = X87Status();
      ClearX87Status();
      asm volatile("fcomi %%st(1), %%st" : "=@ccb"(below), "=@ccz"(zero), "=@ccp"(unordered) : "t"(x), "u"(y));
      const bool less = below && !unordered;
      const bool lessOrEqual = (below || zero) && !unordered;
      const uint16_t orderedFlags = X87Status();

      TakeSeamFlags();
      const bool seamEqual = Settled(numeric::Equal(ToSeam(a), ToSeam(b)));
      const uint16_t seamEqualFlags = TakeSeamFlags();
      const bool seamLess = Settled(numeric::Less(ToSeam(a), ToSeam(b)));
      const uint16_t seamLessFlags = TakeSeamFlags();
      const bool seamLessOrEqual = Settled(numeric::LessOrEqual(ToSeam(a), ToSeam(b)));
      const uint16_t seamLessOrEqualFlags = TakeSeamFlags();
      if ((seamEqual != equal || seamLess != less || seamLessOrEqual != lessOrEqual || seamEqualFlags != equalFlags ||
           seamLessFlags != orderedFlags || seamLessOrEqualFlags != orderedFlags) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << Show(a) << " vs " << Show(b) << ": x87 =" << equal << " <" << less << " <=" << lessOrEqual
                      << " flags " << equalFlags << "/" << orderedFlags << "; seam =" << seamEqual << " <" << seamLess
                      << " <=" << seamLessOrEqual << " flags " << seamEqualFlags << "/" << seamLessFlags << "/"
                      << seamLessOrEqualFlags;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The one-operand operations: the store to double, FISTP, FSIN and FCOS
// (whose answer the seam makes 0 where C2 leaves an argument unreduced),
// and the pair.
TEST_F(UnsupportedEncodings, ConversionsSineAndCosineAsTheX87) {
  int mismatches = 0;
  auto expect = [&](const Bits& a, const char* what, const Result& hardware, const Result& seam) {
    if (!(seam == hardware) && ++mismatches <= 8) {
      ADD_FAILURE() << what << " " << Show(a) << ": x87 " << hardware << ", seam " << seam;
    }
  };
  // A double or an int64 in a Result's significand.
  auto word = [](uint64_t bits, uint16_t flags) { return Result{Bits{0, bits}, flags}; };
  for (const Bits& a : Encodings()) {
    ClearX87Status();
    volatile long double x = ToX87(a);
    volatile double stored = static_cast<double>(x);
    const Result store = word(std::bit_cast<uint64_t>(static_cast<double>(stored)), X87Status());
    TakeSeamFlags();
    const double narrowed = Settled(numeric::Narrow(ToSeam(a)));
    expect(a, "Narrow", store, word(std::bit_cast<uint64_t>(narrowed), TakeSeamFlags()));

    int64_t integer;
    ClearX87Status();
    asm volatile("fistpll %0" : "=m"(integer) : "t"(ToX87(a)) : "st");
    const Result fistp = word(static_cast<uint64_t>(integer), X87Status());
    const int64_t rounded = Settled(numeric::RoundToInt64(ToSeam(a)));
    expect(a, "RoundToInt64", fistp, word(static_cast<uint64_t>(rounded), TakeSeamFlags()));

    // FSIN and FCOS; where C2 says the argument was left unreduced
    // (|x| >= 2^63) the seam's answer is +0. None of these arguments is one
    // whose in-range result FSIN or FCOS rounds otherwise than correctly.
    Result trigonometric[2];
    for (int i = 0; i < 2; ++i) {
      long double y = ToX87(a);
      uint16_t status;
      ClearX87Status();
      if (i == 0) {
        asm volatile("fsin\n\tfnstsw %1" : "+t"(y), "=m"(status));
      } else {
        asm volatile("fcos\n\tfnstsw %1" : "+t"(y), "=m"(status));
      }
      trigonometric[i] = Result{(status & 0x0400) != 0 ? Bits{0, 0} : FromX87(y), X87Status()};
    }
    TakeSeamFlags();
    expect(a, "Sine", trigonometric[0], Result{FromSeam(Settled(numeric::Sine(ToSeam(a)))), TakeSeamFlags()});
    expect(a, "Cosine", trigonometric[1], Result{FromSeam(Settled(numeric::Cosine(ToSeam(a)))), TakeSeamFlags()});
    // The pair: each result as alone, and the flags of the two together.
    const numeric::SineCosine pair = Settled(numeric::SineAndCosine(ToSeam(a)));
    const uint16_t pairFlags = TakeSeamFlags();
    const auto both = static_cast<uint16_t>(trigonometric[0].flags | trigonometric[1].flags);
    expect(a, "SineAndCosine's sine", Result{trigonometric[0].value, both}, Result{FromSeam(pair.sine), pairFlags});
    expect(a, "SineAndCosine's cosine", Result{trigonometric[1].value, both},
           Result{FromSeam(pair.cosine), pairFlags});
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
