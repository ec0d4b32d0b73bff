// The software extended arithmetic against the x87 unit of this machine, bit
// for bit and exception flag for exception flag: every operation over
// millions of random operands from every exponent range, and over every pair
// of a set of special values (zeros, infinities, NaNs, denormals, extremes,
// ties). The x87 side is the compiler's long double and a few instructions
// of this file; the software side is numeric/software/software_extended.h alone.
#include <gtest/gtest.h>

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "numeric/arithmetic_trap.h"
#include "numeric/software/software_extended.h"
#include "tests/numeric/software_bits.h"

namespace {

using numeric::Extended;

// The x87 status bits the software backend keeps: invalid, zero divide,
// overflow.
constexpr uint16_t kCompared = numeric::kFlagInvalid | numeric::kFlagZeroDivide | numeric::kFlagOverflow;

struct Outcome {
  Extended value;
  uint16_t flags;
  bool operator==(const Outcome& o) const { return SameBits(value, o.value) && flags == o.flags; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  char flags[16];
  std::snprintf(flags, sizeof flags, " flags %02X", o.flags);
  return out << Show(o.value) << flags;
}

// Runs an x87 operation with the exceptions masked and returns its result
// and the flags it raised. The volatile accesses keep the operation between
// the clearing and the reading of the status word.
template <class Operation>
Outcome OnX87(Operation operation) {
  asm volatile("fnclex" ::: "memory");
  volatile long double result = operation();
  uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return Outcome{FromX87(result), static_cast<uint16_t>(status & kCompared)};
}

template <class Operation>
Outcome OnSoftware(Operation operation) {
  numeric::ClearExceptionFlags();
  const Extended result = operation();
  return Outcome{result, static_cast<uint16_t>(numeric::ExceptionFlags() & kCompared)};
}

class SoftwareArithmetic : public ::testing::Test {
 protected:
  void SetUp() override {
    const uint16_t masked = 0x037F;  // all masked, 64-bit precision, nearest
    asm volatile("fldcw %0" : : "m"(masked));
    numeric::LoadDefaultEnvironment();
  }
};

// Random operands, every one a supported encoding (the ones the x87 refuses
// have tests of their own, tests/numeric/unsupported_encodings_test.cpp): normal
// values from the whole exponent range, from the range the run and the
// number text use (10^-330 .. 10^330), next to the
// other operand (cancellation, alignment by a few places), near overflow and
// underflow, denormals, and significands with long runs of zeros or ones
// (ties and carries).
class OperandSource {
 public:
  explicit OperandSource(uint64_t seed) : random_(seed) {}

  Extended Next(const Extended* other) {
    const uint64_t choice = random_() % 8;
    uint64_t significand = random_() | (uint64_t{1} << 63);
    switch (random_() % 4) {
      case 0: significand &= ~uint64_t{0} << (random_() % 64); break;  // trailing zeros
      case 1: significand |= ~(~uint64_t{0} << (random_() % 64)); break;  // trailing ones
      default: break;
    }
    int exponent = 0;
    switch (choice) {
      case 0: exponent = 1 + static_cast<int>(random_() % 0x7FFE); break;
      case 1:
      case 2: exponent = 16383 - 1100 + static_cast<int>(random_() % 2200); break;
      case 3:
      case 4:
        exponent = other != nullptr ? (other->signExponent & 0x7FFF) - 70 + static_cast<int>(random_() % 141)
                                    : 16383;
        if (other != nullptr && random_() % 2 == 0) {
          // A significand close to the other's: deep cancellation.
          significand = other->significand ^ (random_() >> (random_() % 64));
          significand |= uint64_t{1} << 63;
        }
        break;
      case 5: exponent = 0x7FFE - static_cast<int>(random_() % 80); break;
      case 6: exponent = 1 + static_cast<int>(random_() % 80); break;
      default:
        // A denormal: exponent 0, integer bit clear.
        return Extended{(significand & ~(uint64_t{1} << 63)) >> (random_() % 64),
                        static_cast<uint16_t>((random_() & 1) << 15)};
    }
    if (exponent < 1) exponent = 1;
    if (exponent > 0x7FFE) exponent = 0x7FFE;
    return Extended{significand, static_cast<uint16_t>(((random_() & 1) << 15) | exponent)};
  }

  uint64_t Raw() { return random_(); }

 private:
  std::mt19937_64 random_;
};

// Zeros, infinities, quiet and signalling NaNs, denormals, the extremes, and
// values whose sums, products and quotients round at ties.
std::vector<Extended> SpecialValues() {
  const Extended base[] = {
      {0, 0x0000},                        // +0
      {0x8000000000000000u, 0x7FFF},      // +inf
      {0xC000000000000000u, 0x7FFF},      // quiet NaN
      {0xC000000000001234u, 0x7FFF},      // quiet NaN with a payload
      {0xA000000000000000u, 0x7FFF},      // signalling NaN
      {0x0000000000000001u, 0x0000},      // smallest denormal
      {0x7FFFFFFFFFFFFFFFu, 0x0000},      // largest denormal
      {0x8000000000000000u, 0x0001},      // smallest normal
      {0xFFFFFFFFFFFFFFFFu, 0x7FFE},      // largest finite
      {0x8000000000000000u, 0x3FFF},      // 1
      {0xC000000000000000u, 0x4000},      // 3
      {0x8000000000000001u, 0x3FFF},      // 1 + 2^-63
      {0xFFFFFFFFFFFFFFFFu, 0x3FFE},      // 1 - 2^-64
      {0x8000000000000000u, 0x3FBF},      // 2^-64
      {0xC000000000000000u, 0x3FBF},      // 1.5 * 2^-64
      {0x8000000000000000u, 0x3FC0},      // 2^-63
      {0x8000000000000001u, 0x3FBE},      // (1 + 2^-63) 2^-65: with 1, its last bit lies beyond 128 bits
      {0xAAAAAAAAAAAAAAABu, 0x3FFD},      // about 1/3
      {0x8000000000000000u, 0x7FFE},      // 2^16383
      {0x8000000000000000u, 0x0040},      // 2^-16319
  };
  std::vector<Extended> values;
  for (const Extended& e : base) {
    values.push_back(e);
    values.push_back(-e);
  }
  return values;
}

using Binary = Extended (*)(Extended, Extended);
struct BinaryOperation {
  const char* name;
  Binary software;
  long double (*x87)(long double, long double);
};

const BinaryOperation kOperations[] = {
    {"+", numeric::Add, [](long double a, long double b) { return a + b; }},
    {"-", numeric::Subtract, [](long double a, long double b) { return a - b; }},
    {"*", numeric::Multiply, [](long double a, long double b) { return a * b; }},
    {"/", numeric::Divide, [](long double a, long double b) { return a / b; }},
};

Outcome X87Binary(const BinaryOperation& op, Extended a, Extended b) {
  return OnX87([&] {
    volatile long double x = ToX87(a), y = ToX87(b);
    return op.x87(x, y);
  });
}

// One operation on both sides; a difference is counted, and the first few
// are shown.
void CompareOnBoth(const BinaryOperation& op, Extended a, Extended b, int& mismatches) {
  const Outcome hardware = X87Binary(op, a, b);
  const Outcome software = OnSoftware([&] { return op.software(a, b); });
  if (!(software == hardware) && ++mismatches <= 5) {
    ADD_FAILURE() << Show(a) << " " << op.name << " " << Show(b) << ": x87 " << hardware << ", software " << software;
  }
}

TEST_F(SoftwareArithmetic, EveryPairOfSpecialValues) {
  const std::vector<Extended> values = SpecialValues();
  for (const BinaryOperation& op : kOperations) {
    int mismatches = 0;
    for (const Extended& a : values) {
      for (const Extended& b : values) CompareOnBoth(op, a, b, mismatches);
    }
    EXPECT_EQ(mismatches, 0) << op.name;
  }
}

// Ten million random operand pairs for each operation.
TEST_F(SoftwareArithmetic, TenMillionRandomPairsPerOperation) {
  constexpr int kPairs = 10000000;
  for (const BinaryOperation& op : kOperations) {
    OperandSource source(0x5EED + static_cast<uint64_t>(op.name[0]));
    int mismatches = 0;
    for (int i = 0; i < kPairs; ++i) {
      const Extended a = source.Next(nullptr);
      const Extended b = source.Next(&a);
      CompareOnBoth(op, a, b, mismatches);
    }
    EXPECT_EQ(mismatches, 0) << op.name;
  }
}

TEST_F(SoftwareArithmetic, NarrowToDoubleAsTheX87StoreRounds) {
  OperandSource source(77);
  std::vector<Extended> values = SpecialValues();
  for (int i = 0; i < 2000000; ++i) {
    Extended e = source.Next(nullptr);
    // Half of them near the double range's edges: overflow, subnormals,
    // and values that round to zero.
    if (i % 2 == 0) {
      const int exponent = 16383 + (i % 4 == 0 ? 1000 + static_cast<int>(source.Raw() % 40)
                                               : -1100 + static_cast<int>(source.Raw() % 120));
      e.signExponent = static_cast<uint16_t>((e.signExponent & 0x8000) | exponent);
      e.significand |= uint64_t{1} << 63;  // a normal value, never an unnormal
    }
    values.push_back(e);
  }
  int mismatches = 0;
  for (const Extended& e : values) {
    double hardware = 0;
    uint16_t status = 0;
    {
      asm volatile("fnclex" ::: "memory");
      volatile long double x = ToX87(e);
      volatile double stored = static_cast<double>(x);
      asm volatile("fnstsw %0" : "=m"(status) : : "memory");
      hardware = stored;
    }
    numeric::ClearExceptionFlags();
    const double software = numeric::Narrow(e);
    uint64_t hardwareBits, softwareBits;
    std::memcpy(&hardwareBits, &hardware, 8);
    std::memcpy(&softwareBits, &software, 8);
    if ((hardwareBits != softwareBits || (status & kCompared) != (numeric::ExceptionFlags() & kCompared)) &&
        ++mismatches <= 5) {
      ADD_FAILURE() << Show(e) << ": x87 " << std::hex << hardwareBits << " flags " << (status & kCompared)
                    << ", software " << softwareBits << " flags " << numeric::ExceptionFlags();
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The rounding conversion to int64 as one FISTP gives it, result and flags:
// zeros, denormals, values below one half, fractions, ties, integers up to
// 2^63 and beyond, infinities and NaNs (the last three invalid).
TEST_F(SoftwareArithmetic, RoundToInt64AsFistp) {
  OperandSource source(81);
  std::vector<Extended> values = SpecialValues();
  for (int i = 0; i < 2000000; ++i) {
    Extended e = source.Next(nullptr);
    const int exponent = 16383 - 3 + static_cast<int>(source.Raw() % 68);  // 2^-3 .. 2^64
    if (i % 8 != 0) {
      e.signExponent = static_cast<uint16_t>((e.signExponent & 0x8000) | exponent);
      e.significand |= uint64_t{1} << 63;
    }
    values.push_back(e);
  }
  // Ties at every half from 1/2 to 15/2, and the edges of the int64 range.
  for (int64_t halves = 1; halves < 16; halves += 2) {
    values.push_back(numeric::Divide(numeric::FromInteger(halves), numeric::FromInteger(2)));
  }
  for (uint64_t significand : {~uint64_t{0}, uint64_t{1} << 63}) {
    for (uint16_t exponent : {16383 + 62, 16383 + 63}) {
      values.push_back(Extended{significand, exponent});
      values.push_back(Extended{significand, static_cast<uint16_t>(exponent | 0x8000)});
    }
  }
  int mismatches = 0;
  for (const Extended& e : values) {
    const long double x = ToX87(e);
    int64_t hardware;
    uint16_t status;
    asm volatile("fnclex" ::: "memory");
    asm volatile("fistpll %0" : "=m"(hardware) : "t"(x) : "st");
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    numeric::ClearExceptionFlags();
    const int64_t software = numeric::RoundToInt64(e);
    const uint16_t softwareFlags = numeric::ExceptionFlags() & kCompared;
    if ((software != hardware || softwareFlags != (status & kCompared)) && ++mismatches <= 5) {
      ADD_FAILURE() << Show(e) << ": x87 " << hardware << " flags " << (status & kCompared) << ", software "
                    << software << " flags " << softwareFlags;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The x87's own comparisons, whatever the compiler would pick for the
// operators: FUCOMI for equality, FCOMI for the ordered ones.
struct X87Comparison {
  bool equal, less, lessOrEqual;
  uint16_t equalFlags, orderedFlags;
  bool operator==(const X87Comparison&) const = default;
};

X87Comparison CompareOnX87(long double a, long double b) {
  X87Comparison c{};
  bool zero, below, unordered;
  uint16_t status;
  asm volatile("fnclex" ::: "memory");
  asm volatile("fucomi %%st(1), %%st" : "=@ccz"(zero), "=@ccp"(unordered) : "t"(a), "u"(b));
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  c.equal = zero && !unordered;
  c.equalFlags = status & kCompared;
  asm volatile("fnclex" ::: "memory");
  asm volatile("fcomi %%st(1), %%st" : "=@ccb"(below), "=@ccz"(zero), "=@ccp"(unordered) : "t"(a), "u"(b));
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  c.less = below && !unordered;
  c.lessOrEqual = (below || zero) && !unordered;
  c.orderedFlags = status & kCompared;
  return c;
}

// Results and flags: +0 equals -0, a NaN is unordered, equality flags only a
// signalling NaN, the ordered comparisons any NaN.
TEST_F(SoftwareArithmetic, ComparisonsAsFucomiAndFcomi) {
  OperandSource source(79);
  std::vector<Extended> values = SpecialValues();
  for (int i = 0; i < 200000; ++i) values.push_back(source.Next(values.empty() ? nullptr : &values.back()));
  int mismatches = 0;
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    for (size_t j : {i, i + 1, values.size() - 1 - (i % 38)}) {
      const X87Comparison hardware = CompareOnX87(ToX87(values[i]), ToX87(values[j]));
      X87Comparison software{};
      numeric::ClearExceptionFlags();
      software.equal = numeric::Equal(values[i], values[j]);
      software.equalFlags = numeric::ExceptionFlags() & kCompared;
      numeric::ClearExceptionFlags();
      software.less = numeric::Less(values[i], values[j]);
      software.lessOrEqual = numeric::LessOrEqual(values[i], values[j]);
      software.orderedFlags = numeric::ExceptionFlags() & kCompared;
      if (!(hardware == software) && ++mismatches <= 5) {
        ADD_FAILURE() << Show(values[i]) << " vs " << Show(values[j]) << ": x87 " << hardware.equal << hardware.less
                      << hardware.lessOrEqual << " flags " << hardware.equalFlags << "/" << hardware.orderedFlags
                      << ", software " << software.equal << software.less << software.lessOrEqual << " flags "
                      << software.equalFlags << "/" << software.orderedFlags;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(SoftwareArithmetic, ConversionsFromDoubleAndIntegersAreExact) {
  std::mt19937_64 random(80);
  int mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, 8);
    if (i % 3 == 0) {  // subnormal doubles
      const uint64_t subnormal = bits & 0x800FFFFFFFFFFFFFu;
      std::memcpy(&d, &subnormal, 8);
    }
    if (i % 3 == 1 && (bits & 0xF) == 0) {  // NaNs, signalling and quiet
      const uint64_t nan = (bits | 0x7FF0000000000000u | 1) & ~(uint64_t{(bits >> 4) & 1} << 51);
      std::memcpy(&d, &nan, 8);
    }
    uint16_t status;
    asm volatile("fnclex" ::: "memory");
    volatile double loaded = d;
    const long double widened = loaded;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    const Extended hardware = FromX87(widened);
    numeric::ClearExceptionFlags();
    const Extended software = numeric::Widen(loaded);
    const bool nan = d != d;
    // A NaN's payload is kept; a signalling one is made quiet, and is an
    // invalid operation, as FLD makes it.
    if ((!SameBits(hardware, software) || (status & kCompared) != (numeric::ExceptionFlags() & kCompared)) &&
        ++mismatches <= 5) {
      ADD_FAILURE() << "double " << std::hexfloat << d << (nan ? " (NaN)" : "") << ": x87 " << Show(hardware)
                    << " flags " << (status & kCompared) << ", software " << Show(software) << " flags "
                    << numeric::ExceptionFlags();
    }
    const auto integer = static_cast<int64_t>(random()) >> (random() % 64);
    const Extended fromInteger = numeric::FromInteger(integer);
    if (!SameBits(fromInteger, FromX87(static_cast<long double>(integer))) && ++mismatches <= 5) {
      ADD_FAILURE() << "integer " << integer;
    }
    // And back: an integral value to int64, as FISTP gives it.
    if (numeric::RoundToInt64(fromInteger) != integer && ++mismatches <= 5) {
      ADD_FAILURE() << "to int64 " << integer;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// In the run environment the three exceptions trap, at the caller.
jmp_buf trapped;
numeric::ArithmeticTrap lastTrap;
uint64_t lastAddress;

void RecordTrap(numeric::ArithmeticTrap trap, uint64_t address) {
  lastTrap = trap;
  lastAddress = address;
  std::longjmp(trapped, 1);
}

// Not a tail call: the division must return here.
__attribute__((noinline)) Extended DivideHere(Extended a, Extended b) {
  const Extended quotient = numeric::Divide(a, b);
  asm volatile("" : : : "memory");
  return quotient;
}

TEST_F(SoftwareArithmetic, RunEnvironmentTrapsAtTheCaller) {
  numeric::SetTrapHandler(RecordTrap);
  numeric::LoadRunEnvironment();
  const Extended one = numeric::Widen(1.0), zero = numeric::Widen(0.0), huge = numeric::ExtendedFromBits(0x7FFE, ~uint64_t{0});
  struct Case {
    Extended a, b;
    Binary operation;
    numeric::ArithmeticTrap trap;
  };
  const Extended quietNaN = {0xC000000000000000u, 0x7FFF};
  const Case cases[] = {
      {quietNaN, one, [](Extended a, Extended b) { return numeric::Less(a, b) ? a : b; },
       numeric::ArithmeticTrap::InvalidOperation},
      {one, one,
       [](Extended, Extended) {
         volatile double signalling = std::bit_cast<double>(uint64_t{0x7FF4000000000000});
         return numeric::Widen(signalling);
       },
       numeric::ArithmeticTrap::InvalidOperation},
      {one, zero, numeric::Divide, numeric::ArithmeticTrap::DivisionByZero},
      {zero, zero, numeric::Divide, numeric::ArithmeticTrap::InvalidOperation},
      {huge, huge, numeric::Multiply, numeric::ArithmeticTrap::Overflow},
      {huge, huge, numeric::Add, numeric::ArithmeticTrap::Overflow},
  };
  for (const Case& c : cases) {
    volatile bool returned = false;
    if (setjmp(trapped) == 0) {
      (void)c.operation(c.a, c.b);
      returned = true;
    }
    EXPECT_FALSE(returned);
    EXPECT_EQ(lastTrap, c.trap);
  }
  // The address is just after the call, inside the caller.
  if (setjmp(trapped) == 0) (void)DivideHere(one, zero);
  const auto caller = reinterpret_cast<uint64_t>(&DivideHere);
  EXPECT_GT(lastAddress, caller);
  EXPECT_LT(lastAddress, caller + 4096);  // a few hundred bytes, more under the sanitizers
  // Without a trap the same operations return.
  numeric::LoadDefaultEnvironment();
  EXPECT_EQ(numeric::Divide(one, zero).signExponent, 0x7FFF);
  numeric::SetTrapHandler(nullptr);
}

}  // namespace
