// The table layer alone: the header and rows laid out into the channel,
// against texts written out here. A row's fields come in the order the
// caller names them, each 23 characters, ";" between them, CR LF after.
#include <gtest/gtest.h>

#include <string>

#include "numeric/extended.h"
#include "output/text_channel.h"
#include "table/table_writer.h"
#include "tests/output/fake_output_port.h"
#include "tests/test_support.h"

namespace {

using numeric::Widen;

std::string Written(void (*write)()) {
  fake_port::Reset(output_port::Kind::Stream);
  RunEnvironment environment;
  write();
  CloseChannel();
  return fake_port::Delivered();
}

TEST(TableLayout, TheHeaderIsTheColumnNamesJoinedBySemicolons) {
  EXPECT_EQ(Written([] { WriteHeader(); }), "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV\r\n");
}

TEST(TableLayout, ARowIsSixFieldsInTheNamedOrder) {
  const std::string row = Written([] {
    WriteRow(TableRow{.dayNumber = Widen(0.5),
                      .estimatedTemperature = Widen(300.0),
                      .sinElevation = Widen(-0.25),
                      .declination = Widen(23.5),
                      .sinHourAngle = Widen(0.0),
                      .netRadiation = Widen(-0.0)});
  });
  EXPECT_EQ(row,
            " 5.00000000000000E-0001; 3.00000000000000E+0002;-2.50000000000000E-0001;"
            " 2.35000000000000E+0001; 0.00000000000000E+0000;-0.00000000000000E+0000\r\n");
}

}  // namespace
