#include "model/solar_geometry.h"

#include <bit>

#include "model/model_constants.h"
#include "numeric/extended.h"

namespace {

using model_constants::kCircle;
using model_constants::kModelYearHours;
using numeric::Extended;

constexpr Extended kDeclinationAmplitude = numeric::Widen(23.5);
constexpr Extended kHoursPerDay = numeric::Widen(24.0);
constexpr Extended kDegreesPerTurn = numeric::Widen(360.0);

// The latitude is the same in every pass, and so are its sine and cosine:
// they are taken once for each latitude value met (one in a run) instead of
// twice a pass. The same argument gives the same result, so the digits do
// not change.
struct LatitudeTerms {
  bool known = false;
  uint64_t latitudeBits = 0;
  Extended sine{};
  Extended cosine{};
};
LatitudeTerms latitudeTerms;

const LatitudeTerms& TermsOf(double latitude) {
  const auto bits = std::bit_cast<uint64_t>(latitude);
  if (!latitudeTerms.known || latitudeTerms.latitudeBits != bits) {
    const Extended widened = numeric::Widen(latitude);
    latitudeTerms = LatitudeTerms{true, bits, numeric::Sine(widened), numeric::Cosine(widened)};
  }
  return latitudeTerms;
}

}  // namespace

// Each statement is one 80-bit operation, in the model's order and
// association; a field assignment is the one rounding to double. Reordering,
// fusing or keeping a stored field in extended precision changes the digits.
void SolarGeometry(SimulationState& state, int32_t hour) {
  using numeric::Cosine;
  using numeric::Narrow;
  using numeric::Sine;
  using numeric::Widen;
  const Extended h = numeric::FromInteger(hour);

  // Declination, degrees.
  Extended x = h * kCircle;
  x = x / kModelYearHours;
  state.declination = Narrow(Cosine(x) * kDeclinationAmplitude);

  // Hour angle, radians; hour - 12 in integer arithmetic, then exact.
  const Extended fromNoon = numeric::FromInteger(hour - 12);
  state.hourAngle = Narrow((fromNoon * kCircle) / kHoursPerDay);

  // Declination in radians from the stored double, kept in extended.
  const Extended delta = (Widen(state.declination) * kCircle) / kDegreesPerTurn;

  // sin e = sin(phi) sin(delta) + (cos(phi) cos(delta)) cos(omega).
  const LatitudeTerms& latitude = TermsOf(state.latitude);
  const Extended a = latitude.sine * Sine(delta);
  const Extended cosProduct = latitude.cosine * Cosine(delta);
  const Extended b = cosProduct * Cosine(Widen(state.hourAngle));
  state.sinElevation = Narrow(b + a);

  state.dayNumber = Narrow(h / kHoursPerDay);
  state.sinHourAngle = Narrow(Sine(Widen(state.hourAngle)));
}
