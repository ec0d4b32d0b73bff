#include "model/solar_geometry.h"

#include "model/x87.h"

namespace {

// 2*pi rounded to 13 decimals (about 1.35e-14 above 2*pi) and the model
// year, both as the nearest extended values. The excess over 2*pi is why the
// sine of the hour angle at midnight is a tiny positive residue, not 0.
constexpr long double kCircle = 6.2831853071796L;
constexpr long double kModelYearHours = 8766.24L;

}  // namespace

// Each statement is one 80-bit operation, in the model's order and
// association; a field assignment is the one rounding to double. Reordering,
// fusing or keeping a stored field in extended precision changes the digits.
void SolarGeometry(SimulationState& state, int32_t hour) {
  const long double h = hour;  // exact

  // Declination, degrees.
  long double x = h * kCircle;
  x = x / kModelYearHours;
  state.declination = static_cast<double>(x87::Cosine(x) * 23.5L);

  // Hour angle, radians; hour - 12 in integer arithmetic, then exact.
  const long double fromNoon = hour - 12;
  state.hourAngle = static_cast<double>((fromNoon * kCircle) / 24.0L);

  // Declination in radians from the stored double, kept in extended.
  const long double delta = (static_cast<long double>(state.declination) * kCircle) / 360.0L;

  // sin e = sin(phi) sin(delta) + (cos(phi) cos(delta)) cos(omega).
  const long double latitude = state.latitude;
  const long double a = x87::Sine(latitude) * x87::Sine(delta);
  const long double cosProduct = x87::Cosine(latitude) * x87::Cosine(delta);
  const long double b = cosProduct * x87::Cosine(static_cast<long double>(state.hourAngle));
  state.sinElevation = static_cast<double>(b + a);

  state.dayNumber = static_cast<double>(h / 24.0L);
  state.sinHourAngle = static_cast<double>(x87::Sine(static_cast<long double>(state.hourAngle)));
}
