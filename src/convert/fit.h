#pragma once
// Fitting a decoded picture to the 320 x 200 screen. A picture that fits is
// placed pixel for pixel, as the readers place pictures. One of a whole
// multiple of 320 x 200 (640 x 400, 960 x 600: an enlarged screen) is reduced
// by that factor. Any other larger picture is scaled to fit the screen as it
// is seen: 320 x 200 fill a 4:3 monitor, so a pixel is 5 wide to 6 tall, and a
// 4:3 photo fills the screen while a 16:9 one becomes 320 x 150. Scaling only
// ever reduces, by area averaging in linear light. Transparent pixels are
// composited over black.
#include <cstdint>
#include <vector>

#include "convert/decoded_picture.h"

namespace mode13::convert {

enum class FitKind { kAsIs, kReduced, kScaled };

struct FitPlan {
  FitKind kind = FitKind::kAsIs;
  int width = 0, height = 0;  // on the screen
};

FitPlan PlanFit(int width, int height);

struct FittedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 8-bit sRGB, rows top first
};

FittedPicture FitToScreen(const DecodedPicture& picture, const FitPlan& plan);

}  // namespace mode13::convert
