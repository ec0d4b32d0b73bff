#include "report/report_writer.h"

#include <cstring>

#include "report/real_text.h"
#include "report/text_channel.h"

void WriteHeader() {
  static const char* const kColumnNames[kRowFields] = {
      "Den", "Teplota", "sin elevace", "dec sun", "sinus omega", "zareni SV",
  };
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const char* name = kColumnNames[i];
    PutPadded(name, static_cast<int32_t>(std::strlen(name)), 0);
  }
  EndLine();
}

void WriteRow(long double dayNumber, long double estimatedTemperature, long double sinElevation,
              long double declination, long double sinHourAngle, long double netRadiation) {
  const long double values[kRowFields] = {dayNumber,   estimatedTemperature, sinElevation,
                                          declination, sinHourAngle,         netRadiation};
  char text[kRealTextMax];
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const int32_t length = RealText(values[i], kNumberWidth, text);
    PutPadded(text, length, kNumberWidth);
  }
  EndLine();
}
