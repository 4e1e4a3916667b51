#pragma once
// The window's size at start: `scale` times the 4:3 picture (320 x 240), or
// the square-pixel one (320 x 200), made smaller with its shape kept where the
// desktop's usable area is smaller, but never below the smallest picture area.
#include "hosts/display/scaling.h"

namespace mode13 {

Size StartingWindowSize(int scale, bool square_pixels, Size usable);

}  // namespace mode13
