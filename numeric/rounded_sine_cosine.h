// The correctly rounded sine and cosine of an 80-bit extended argument
// reduced with the x87's 66-bit pi, on the argument's bits: the software
// backend's (numeric/software/sine_cosine/), for a backend whose own
// instructions round otherwise. The x87's FSIN and FCOS are one unit off
// the correctly rounded value for about one argument in a hundred, and such
// a unit can reach a printed digit of a table: with these, a table is a
// function of its parameters alone, the same from every backend.
//
// Only the bits cross this interface, so that the x87 backend can call the
// software code compiled under a name of its own (numeric/CMakeLists.txt).
// For a finite argument below 2^63 in magnitude; the caller answers the
// others.
#pragma once

#include <cstdint>

namespace rounded_sine_cosine {

struct Bits {
  uint16_t signExponent;
  uint64_t significand;
};
struct BitsPair {
  Bits sine;
  Bits cosine;
};

Bits Sine(Bits x);
Bits Cosine(Bits x);
BitsPair SineAndCosine(Bits x);

}  // namespace rounded_sine_cosine
