// A record of measured temperatures as text, the form sunheat-model
// --measurements reads and the library reads for other languages: one
// measurement a line, "hour;temperature" or "hour,temperature"; an
// optional header line first (one whose first field is not a number);
// lines starting with "#" and blank lines skipped; LF or CR LF. Hours are
// whole numbers from 0 in any form the options take ("48", "4.8e1"),
// strictly increasing; temperatures decimals in K, rounded once to the
// nearest double, finite. Blanks around a field are taken.
//
// Example:
//   hour;temperature
//   # the roof panel, from 2026-06-01 00:00
//   0;291.4
//   6;293.15
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMeasurementReasonCapacity = 256;

// At most this many measurements are in the text: its lines.
int32_t MeasurementCapacity(const char* text, size_t length);

// Reads the text's measurements into hours and temperatures (room for
// capacity each; MeasurementCapacity's is always enough) and their number
// into count. False at the first line the record cannot take, with its
// number (from 1) and the reason (the hour "4": given twice); nothing is
// then to be used.
bool ReadMeasurementText(const char* text, size_t length, int32_t* hours, double* temperatures, int32_t capacity,
                         int32_t& count, int32_t& line, char (&reason)[kMeasurementReasonCapacity]);
