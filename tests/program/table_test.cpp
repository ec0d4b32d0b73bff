// The whole table, produced in-process into the fake standard output, and
// the whole-run facts of the model computed pass by pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/simulation_run.h"
#include "model/energy_balance_filter.h"
#include "model/solar_geometry.h"
#include "output/text_channel.h"
#include "tests/output/fake_output_port.h"
#include "tests/table_facts.h"
#include "tests/test_support.h"

namespace {

// The port is reset before anything is written, and the run's arithmetic is loaded before
// InitialiseState so that the starting values are set under it too. The delivered bytes are read
// only after CloseChannel, when the output has ended.
std::string ProduceTable() {
  fake_port::Reset(output_port::Kind::Stream);
  RunEnvironment environment;
  SimulationState state{};
  InitialiseState(state);
  RunTable(state);
  CloseChannel();
  return fake_port::Delivered();
}

// The run happens once, on the first call, and every later call returns the same string. The
// string is this function's own, so a test that resets the fake port afterwards does not change
// it.
const std::string& Table() {
  static const std::string table = ProduceTable();
  return table;
}

// The row of an hour, without its CR LF.
std::string Row(int hour) {
  // Hour 2 starts at byte 55 + 2 * 145 = 345 and gives 143 characters: six fields of 23 and five
  // semicolons.
  return Table().substr(kHeaderBytes + static_cast<size_t>(hour) * kRowBytes, kRowBytes - 2);
}

TEST(Table, SizeHeaderAndLineStructure) {
  const std::string& t = Table();
  // This stops the test on a wrong size, because the loop below cuts and indexes lines at fixed
  // offsets. The size is 55 + 26300 * 145 = 3813555.
  ASSERT_EQ(t.size(), kTableBytes);
  EXPECT_EQ(t.substr(0, kHeaderBytes), "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV\r\n");
  for (int hour = 0; hour < kRunHours; ++hour) {
    const std::string line = t.substr(kHeaderBytes + static_cast<size_t>(hour) * kRowBytes, kRowBytes);
    ASSERT_EQ(line.substr(kRowBytes - 2), "\r\n") << hour;
    for (size_t field = 0; field < 6; ++field) {
      // A field takes 23 characters and its separator one, so fields start at 0, 24, up to 120.
      // Within a field the sign is at 0, the first digit at 1, the point at 2, fourteen decimals
      // at 3 to 16, the E at 17, and the exponent's sign and four digits at 18 to 22.
      const size_t at = field * 24;
      ASSERT_TRUE(line[at] == ' ' || line[at] == '-') << hour;
      ASSERT_EQ(line[at + 2], '.') << hour;
      ASSERT_EQ(line[at + 17], 'E') << hour;
      // The sixth field is followed by the CR at 120 + 23 = 143, which the line-end check above
      // covers.
      if (field < 5) {
        ASSERT_EQ(line[at + 23], ';') << hour;
      }
    }
  }
  EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
}

TEST(Table, KnownRows) {
  struct KnownRow {
    int hour;
    const char* text;
  };
  // The rows are compared as text, so the last digits count. Hour 2 has -4.99999999999995E-0001,
  // not a rounded -0.5, and hours 1 and 13 end in 515 and 521 although the ideal sines have the
  // same size.
  const KnownRow rows[] = {
      {1, " 4.16666666666667E-0002; 2.99894319801770E+0002;-2.47573431275187E-0001; 2.34999939636992E+0001;"
          "-2.58819045102515E-0001;-4.59302400000000E+0002"},
      {2, " 8.33333333333333E-0002; 2.99787409841240E+0002;-1.89918730838577E-0001; 2.34999758548000E+0001;"
          "-4.99999999999995E-0001;-4.56496070403108E+0002"},
      {12, " 5.00000000000000E-0001; 3.00263410329703E+0002; 8.87003827302161E-0001; 2.34991307780093E+0001;"
           " 0.00000000000000E+0000; 7.50172507256593E+0002"},
      {13, " 5.41666666666667E-0001; 3.00432687682805E+0002; 8.67337414879331E-0001; 2.34989798725055E+0001;"
           " 2.58819045102521E-0001; 7.22063457393389E+0002"},
      {26299, " 1.09579166666667E+0003; 2.96174247652767E+0002; 1.60515383689074E-0001; 2.34999995267540E+0001;"
              " 9.65925826285144E-0001;-2.16971259823793E+0002"},
  };
  for (const KnownRow& r : rows) EXPECT_EQ(Row(r.hour), r.text) << "hour " << r.hour;
}

// Hour 0: the fifth field is the processor's FSIN of -C/2, about
// 6.98296672e-15 (an exactly reduced sine would give 6.98296267...e-15).
TEST(Table, FirstRow) {
  const std::string row = Row(0);
  EXPECT_EQ(row.substr(0, 96),
            " 0.00000000000000E+0000; 3.00000000000000E+0002;-2.67238374649296E-0001; 2.35000000000000E+0001;");
  // Only the leading digits common to both values named above are compared, then the exponent at
  // 96 + 17 = 113. The nine digits between are left to the whole-table hash.
  EXPECT_EQ(row.substr(96, 8), " 6.98296");
  EXPECT_EQ(row.substr(113, 6), "E-0015");
  EXPECT_EQ(row.substr(120), "-0.00000000000000E+0000");
}

// FirstRow finds this text in the last field of hour 0, so a count of one means that no other
// field has it. The zero sine of hour 12 is printed with a space for its sign.
TEST(Table, ExactlyOneNegativeZero) {
  size_t count = 0;
  for (size_t at = Table().find("-0.00000000000000E+0000"); at != std::string::npos;
       at = Table().find("-0.00000000000000E+0000", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u);
}

// A regression guard (see table_facts.h for where the value came from).
TEST(Table, WholeTableHashIsPinned) { EXPECT_EQ(Fnv1a64(Table()), kTableHash); }

// The model's whole-run facts, pass by pass on a state of its own.
TEST(Model, WholeRunFacts) {
  RunEnvironment environment;
  SimulationState s{};
  InitialiseState(s);
  const SiteTerms site = SiteTermsOf(s);
  int positive = 0;
  int zeroElevation = 0;
  // The infinities let the first pass replace every extreme. The comparisons below are strict, so
  // a tie keeps the earliest hour.
  double lowest = INFINITY, highest = -INFINITY, lowestDeclination = INFINITY;
  int lowestHour = -1, highestHour = -1, lowestDeclinationHour = -1;
  double lowestNet = INFINITY, highestNet = -INFINITY;
  std::vector<double> gains;
  for (int32_t hour = 0; hour < kRunHours; ++hour) {
    // The filter is given no hour, only the state, and the gain it leaves there changes from pass
    // to pass. The hours must therefore run in order from 0 on the same state, with the geometry
    // first in each pass.
    SolarGeometry(s, site, hour);
    EnergyBalanceFilter(s);
    if (s.sinElevation > 0) ++positive;
    if (s.sinElevation == 0) ++zeroElevation;
    if (s.estimatedTemperature < lowest) {
      lowest = s.estimatedTemperature;
      lowestHour = hour;
    }
    if (s.estimatedTemperature > highest) {
      highest = s.estimatedTemperature;
      highestHour = hour;
    }
    if (s.declination < lowestDeclination) {
      lowestDeclination = s.declination;
      lowestDeclinationHour = hour;
    }
    lowestNet = std::fmin(lowestNet, s.netRadiation);
    highestNet = std::fmax(highestNet, s.netRadiation);
    if (hour < 20) gains.push_back(s.gain);
    if (hour == 0) {
      EXPECT_EQ(s.declination, 23.5);
      EXPECT_EQ(s.dayNumber, 0.0);
      EXPECT_EQ(s.estimatedTemperature, 300.0);
      // Negative zero compares equal to 0, so the sign bit has to be tested separately. This is
      // the value behind the "-0.00000000000000E+0000" of the first row.
      EXPECT_TRUE(s.netRadiation == 0 && std::signbit(s.netRadiation));
      EXPECT_GT(s.sinHourAngle, 6.9e-15);
      EXPECT_LT(s.sinHourAngle, 7.0e-15);
    }
    if (hour == 12) {
      EXPECT_EQ(s.hourAngle, 0.0);
    }
    // Neither hour 0 nor hour 24 gives an exactly zero sine: the first is a tiny positive number,
    // the second is below zero.
    if (hour == 24) {
      EXPECT_LT(s.sinHourAngle, 0.0);
    }
  }
  EXPECT_EQ(positive, 13151);
  EXPECT_EQ(zeroElevation, 0);
  EXPECT_EQ(lowestHour, 14240);
  EXPECT_EQ(highestHour, 617);
  // Hour 4383 is day 182.625, half of 365.25 days after the 23.5 of hour 0.
  EXPECT_EQ(lowestDeclinationHour, 4383);
  EXPECT_NEAR(lowest, 217.96, 0.01);
  EXPECT_NEAR(highest, 303.59, 0.01);
  EXPECT_NEAR(lowestNet, -479.63, 0.01);
  EXPECT_NEAR(highestNet, 837.59, 0.01);
  // The changes between these gains shrink about eighteenfold each pass (0.0762, 0.0041, 0.0002),
  // which is why the gain soon settles to its last bit.
  EXPECT_NEAR(gains[0], 0.846154, 1e-6);
  EXPECT_NEAR(gains[1], 0.769912, 1e-6);
  EXPECT_NEAR(gains[2], 0.765803, 1e-6);
  EXPECT_NEAR(gains[3], 0.765578, 1e-6);
  // From pass 13 on the gain no longer changes in its last bit.
  for (size_t i = 14; i < gains.size(); ++i) EXPECT_EQ(gains[i], gains[13]);
}

}  // namespace
