// The hourly table: a header line of six column names and one row of six
// numbers per hour, ";"-separated, each number in its 23-character text,
// every line ended by the channel's CR LF.
//
// Example row (hour 12):
// " 5.00000000000000E-0001; 3.00263410329703E+0002; 8.87003827302161E-0001;
//  2.34991307780093E+0001; 0.00000000000000E+0000; 7.50172507256593E+0002"
// (one line, 143 bytes, then CR LF).
#pragma once

#include <string_view>

#include "numeric/extended.h"
#include "text/real_text.h"

inline constexpr int kRowFields = 6;
inline constexpr int kNumberWidth = kFieldWidth;
// A row without its line end: six fields and five separators.
inline constexpr int kRowLength = kRowFields * kNumberWidth + kRowFields - 1;

// The header's column names, in the rows' order; the header line is them
// joined by ";".
inline constexpr std::string_view kColumnNames[kRowFields] = {
    "Den", "Teplota", "sin elevace", "dec sun", "sinus omega", "zareni SV",
};

// Each column's name as bindings use it, its meaning and its unit, in the
// rows' order.
struct ColumnFacts {
  const char* name;
  const char* meaning;
  const char* unit;
};
inline constexpr ColumnFacts kColumnFacts[kRowFields] = {
    {"day", "simulated time: hour / 24", "days"},
    {"temperature", "the filter's estimate of the surface temperature", "K"},
    {"sin_elevation", "sine of the sun's elevation; negative at night", "1"},
    {"declination", "the sun's declination", "degrees"},
    {"sin_hour_angle", "sine of the hour angle", "1"},
    {"net_radiation", "net radiative flux at the surface", "W/m^2"},
};

// The header line without its line end, the names joined by ";", with a
// terminating zero: "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV".
// The one place it is joined: the table writes it, the library hands it out.
struct HeaderLine {
  char text[64];
  int length;
};
inline constexpr HeaderLine kHeaderLine = [] {
  HeaderLine header{};
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) header.text[header.length++] = ';';
    for (char c : kColumnNames[i]) header.text[header.length++] = c;
  }
  return header;
}();

// The header line and CR LF.
void WriteHeader();

// One hour's row, its fields in the columns' order: day, temperature (K),
// sine of elevation, declination (degrees), sine of hour angle, net
// radiation (W/m^2); each the exact extended value of a stored double.
// Callers name the fields (TableRow{.dayNumber = ..., ...}), so that two
// values cannot change places unseen.
struct TableRow {
  numeric::Extended dayNumber;
  numeric::Extended estimatedTemperature;
  numeric::Extended sinElevation;
  numeric::Extended declination;
  numeric::Extended sinHourAngle;
  numeric::Extended netRadiation;
};
void WriteRow(const TableRow& row);
// A row of six stored doubles, in the column order, each widened exactly.
inline TableRow WidenedRow(const double (&values)[6]) {
  using numeric::Widen;
  return TableRow{Widen(values[0]), Widen(values[1]), Widen(values[2]),
                  Widen(values[3]), Widen(values[4]), Widen(values[5])};
}
// The row's text alone: table/row_layout.h.
