// The software sine and cosine behind numeric/rounded_sine_cosine.h: the
// bits in, the software backend's results out.
#include "numeric/rounded_sine_cosine.h"

#include "numeric/extended.h"

namespace rounded_sine_cosine {

namespace {

numeric::Extended FromBits(Bits x) { return numeric::ExtendedFromBits(x.signExponent, x.significand); }
Bits BitsOf(numeric::Extended x) { return Bits{numeric::SignExponentOf(x), numeric::SignificandOf(x)}; }

}  // namespace

Bits Sine(Bits x) { return BitsOf(numeric::Sine(FromBits(x))); }
Bits Cosine(Bits x) { return BitsOf(numeric::Cosine(FromBits(x))); }
BitsPair SineAndCosine(Bits x) {
  const numeric::SineCosine both = numeric::SineAndCosine(FromBits(x));
  return BitsPair{BitsOf(both.sine), BitsOf(both.cosine)};
}

}  // namespace rounded_sine_cosine
