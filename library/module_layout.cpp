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

}  // extern "C"
