// A command's record of measurements: the file given with --measurements
// (or standard input for "-") read whole and parsed
// (parameters/measurement_text.h) before the run; a file that cannot be
// read or parsed is reported on standard error, "FILE:LINE: reason" or
// "PROGRAM: --measurements FILE: reason", and nothing else is done.
#pragma once

#include <cstdint>
#include <vector>

#include "model/measured_filter.h"

struct MeasurementRecord {
  std::vector<int32_t> hours;
  std::vector<double> temperatures;
  MeasurementSeries Series() const {
    return MeasurementSeries{hours.data(), temperatures.data(), static_cast<int32_t>(hours.size())};
  }
};

// False, with the report written, for a file that cannot be read or whose
// text is no record.
bool ReadMeasurementRecord(const char* program, const char* path, MeasurementRecord& record);
