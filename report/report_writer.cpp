/*
 * Writes a semicolon-separated table of six columns through the text channel: one header line,
 * then one line for each row call. Both functions put the separator before every field but the
 * first, so no line ends with one, and finish with EndLine.
 */
#include "report/report_writer.h"

#include <string_view>

#include "report/real_text.h"
#include "report/text_channel.h"

void WriteHeader() {
  static constexpr std::string_view kColumnNames[kRowFields] = {
      "Den", "Teplota", "sin elevace", "dec sun", "sinus omega", "zareni SV",
  };
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const std::string_view name = kColumnNames[i];
    PutPadded(name.data(), static_cast<int32_t>(name.size()), 0);
  }
  EndLine();
}

void WriteRow(numeric::Extended dayNumber, numeric::Extended estimatedTemperature,
              numeric::Extended sinElevation, numeric::Extended declination,
              numeric::Extended sinHourAngle, numeric::Extended netRadiation) {
  // The order here must match kColumnNames, since position alone ties a number to its heading.
  const numeric::Extended values[kRowFields] = {dayNumber,   estimatedTemperature, sinElevation,
                                                declination, sinHourAngle,         netRadiation};
  char text[kRealTextMax];
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const int32_t length = RealText(values[i], kNumberWidth, text);
    PutPadded(text, length, kNumberWidth);
  }
  EndLine();
}
