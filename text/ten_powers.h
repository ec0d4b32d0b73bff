// Powers of ten for scaling a value into [1, 16): three tables that together
// serve every exponent from 0 to 5119 with at most three factors.
#pragma once

#include "numeric/extended.h"

namespace ten_powers {

// 10^0 .. 10^31.
extern const numeric::Extended smallTenPowers[32];
// Entry i (1..15) is 10^(32*i); entry 0 is unused.
extern const numeric::Extended mediumTenPowers[16];
// Entry j (1..9) is 10^(512*j); entry 0 is unused.
extern const numeric::Extended largeTenPowers[10];

}  // namespace ten_powers
