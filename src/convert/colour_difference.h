#pragma once
// CIEDE2000, the colour difference that follows what the eye sees more
// closely than distances in CIELAB (Sharma, Wu and Dalal's formulation).
#include "convert/colour_space.h"

namespace mode13::convert {

double Ciede2000(const Lab& x, const Lab& y);

}  // namespace mode13::convert
