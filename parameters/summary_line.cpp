#include "parameters/summary_line.h"

#include <cstring>

#include "model/measured_filter.h"
#include "numeric/extended.h"
#include "text/real_text.h"

namespace {

struct Writer {
  PutPiece put;
  void* context;
  void Text(const char* text) const { put(context, text, static_cast<int32_t>(std::strlen(text))); }
  void Separator() const { put(context, ";", 1); }
  void Number(double value) const {
    char text[kRealTextMax + 1];
    put(context, text, RealText(numeric::Widen(value), kFieldWidth, text));
  }
  void Whole(int32_t value) const {
    char digits[12];
    int32_t n = 0;
    do {
      digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    put(context, digits + sizeof digits - n, n);
  }
};

}  // namespace

// The parameters' columns: the latitude twice, in degrees and in
// radians, both as numbers, whether it was given in degrees or in radians.
void WriteSummaryHeader(bool measured, PutPiece put, void* context) {
  const Writer out{put, context};
  for (int i = 0; i < kModelParameterCount; ++i) {
    if (i > 0) out.Separator();
    out.Text(kParameterOptions[i].name);
    if (kParameterOptions[i].kind == FieldKind::Latitude) out.Text(";latitude rad");
  }
  // The results' columns: every summary fact but the first, the latitude,
  // which leads the parameters' columns.
  for (int i = 1; i < kSummaryFactCount; ++i) {
    out.Separator();
    out.Text(kSummaryFactTable[i].column);
  }
  for (int i = 0; measured && i < kFilterSummaryFacts; ++i) {
    out.Separator();
    out.Text(kFilterSummaryFactTable[i].column);
  }
}

void WriteSummaryLine(const ModelParameters& parameters, const char* const (&texts)[kModelParameterCount],
                      const SummaryValues& summary, const MeasuredFilter* filter, PutPiece put, void* context) {
  const Writer out{put, context};
  // The latitude in degrees from its radians, in extended arithmetic, the
  // same on every backend; the hours as the whole number; the others as
  // given, each a decimal number.
  out.Number(DegreesOf(parameters.latitude));
  out.Separator();
  out.Number(parameters.latitude);
  for (int i = 1; i < kModelParameterCount; ++i) {
    out.Separator();
    if (kParameterOptions[i].kind == FieldKind::Whole) {
      out.Whole(parameters.*kParameterOptions[i].whole);
    } else {
      out.Text(texts[i]);
    }
  }
  out.Separator();
  out.Number(summary.lowestTemperature);
  out.Separator();
  out.Whole(summary.lowestHour);
  out.Separator();
  out.Number(summary.highestTemperature);
  out.Separator();
  out.Whole(summary.highestHour);
  out.Separator();
  out.Number(summary.meanTemperature);
  out.Separator();
  out.Number(summary.lastTemperature);
  out.Separator();
  out.Number(summary.meanNetRadiation);
  out.Separator();
  out.Number(summary.highestSinElevation);
  if (filter != nullptr) {
    out.Separator();
    out.Whole(filter->used);
    out.Separator();
    out.Number(LogLikelihood(*filter));
  }
}
