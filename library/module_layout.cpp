// The layout of the library's records in the WebAssembly module's memory,
// for a page that builds them there: the page asks the module, which the
// compiler that laid the records out answers, instead of writing sizes and
// offsets of its own. Only the module for the page holds these.
#include <cstddef>
#include <cstdint>

#include "sunheat/sunheat.h"

extern "C" {

int32_t sunheat_module_parameters_size() { return sizeof(sunheat_parameters); }
int32_t sunheat_module_hours_offset() { return offsetof(sunheat_parameters, hours); }
int32_t sunheat_module_columns_size() { return sizeof(sunheat_columns); }
// The column pointer of index 0 to 5, in the rows' order; -1 past them.
int32_t sunheat_module_column_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_columns, day),         offsetof(sunheat_columns, temperature),
                                 offsetof(sunheat_columns, sin_elevation), offsetof(sunheat_columns, declination),
                                 offsetof(sunheat_columns, sin_hour_angle), offsetof(sunheat_columns, net_radiation)};
  return index >= 0 && index < 6 ? static_cast<int32_t>(kOffsets[index]) : -1;
}
int32_t sunheat_module_capacity_offset() { return offsetof(sunheat_columns, capacity); }
int32_t sunheat_module_outcome_size() { return sizeof(sunheat_outcome); }
// The outcome's ending, fault, hour and rows, index 0 to 3; -1 past them.
int32_t sunheat_module_outcome_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_outcome, ending), offsetof(sunheat_outcome, fault),
                                 offsetof(sunheat_outcome, hour), offsetof(sunheat_outcome, rows)};
  return index >= 0 && index < 4 ? static_cast<int32_t>(kOffsets[index]) : -1;
}

int32_t sunheat_module_options_size() { return sizeof(sunheat_run_options); }
// The options' with_measurements, measurement_count, measurement_hours and
// measurement_temperatures, index 0 to 3; -1 past them.
int32_t sunheat_module_options_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_run_options, with_measurements),
                                 offsetof(sunheat_run_options, measurement_count),
                                 offsetof(sunheat_run_options, measurement_hours),
                                 offsetof(sunheat_run_options, measurement_temperatures)};
  return index >= 0 && index < 4 ? static_cast<int32_t>(kOffsets[index]) : -1;
}
int32_t sunheat_module_filter_columns_size() { return sizeof(sunheat_filter_columns); }
// The filter's column pointers, index 0 to 4 in their order, then (index
// 5) the capacity; -1 past them.
int32_t sunheat_module_filter_column_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_filter_columns, variance),
                                 offsetof(sunheat_filter_columns, gain),
                                 offsetof(sunheat_filter_columns, measurement),
                                 offsetof(sunheat_filter_columns, innovation),
                                 offsetof(sunheat_filter_columns, innovation_variance),
                                 offsetof(sunheat_filter_columns, capacity)};
  return index >= 0 && index < 6 ? static_cast<int32_t>(kOffsets[index]) : -1;
}
int32_t sunheat_module_filter_summary_size() { return sizeof(sunheat_filter_summary); }
// The filter summary's measurements_used and log_likelihood, index 0 and
// 1; -1 past them.
int32_t sunheat_module_filter_summary_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_filter_summary, measurements_used),
                                 offsetof(sunheat_filter_summary, log_likelihood)};
  return index >= 0 && index < 2 ? static_cast<int32_t>(kOffsets[index]) : -1;
}

int32_t sunheat_module_value_info_size() { return sizeof(sunheat_value_info); }
// A value description's name, column, meaning and unit, index 0 to 3; -1
// past them.
int32_t sunheat_module_value_info_offset(int32_t index) {
  constexpr size_t kOffsets[] = {offsetof(sunheat_value_info, name), offsetof(sunheat_value_info, column),
                                 offsetof(sunheat_value_info, meaning), offsetof(sunheat_value_info, unit)};
  return index >= 0 && index < 4 ? static_cast<int32_t>(kOffsets[index]) : -1;
}

}  // extern "C"
