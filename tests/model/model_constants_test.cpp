// The model's constants that are not doubles, derived from their decimals by
// the C library's correctly rounded strtold: they must be the extended values
// nearest 6.2831853071796, 8766.24 and 0.001, and not the doubles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/model_constants.h"
#include "tests/extended_values.h"

namespace {

TEST(ModelConstants, AreTheExtendedValuesNearestTheirDecimals) {
  struct Constant {
    const char* decimal;
    numeric::Extended value;
  };
  const Constant constants[] = {
      {"6.2831853071796", model_constants::kCircle},
      {"8766.24", model_constants::kModelYearHours},
      {"0.001", model_constants::kFluxToKelvin},
  };
  for (const Constant& c : constants) {
    const ExtendedBits nearest = BitsOfNearest(c.decimal);
    EXPECT_EQ(numeric::SignExponentOf(c.value), nearest.signExponent) << c.decimal;
    EXPECT_EQ(numeric::SignificandOf(c.value), nearest.significand) << c.decimal;
    // The double nearest the decimal, widened, is a different value.
    EXPECT_NE(numeric::SignificandOf(numeric::Widen(std::strtod(c.decimal, nullptr))), nearest.significand)
        << c.decimal;
  }
}

}  // namespace
