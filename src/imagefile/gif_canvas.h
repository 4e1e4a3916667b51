#pragma once
// Where the pixels of one GIF image land on the screen. Image pixel (c, r) is
// logical-screen pixel (X, Y) = (left + c, top + r) and is drawn at screen
// pixel (X \ f, Y \ f) for the reduction factor f, the last pixel drawn
// winning; what falls outside the screen is cut off. Interlaced images come in
// four passes of rows (every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1). Pixels beyond the image's last row are dropped.
#include <cstdint>
#include <span>

#include "platform/frame.h"

namespace mode13 {

struct GifImageGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
};

class GifCanvas {
 public:
  GifCanvas(Frame& screen, const GifImageGeometry& image, int reduction, int transparent);

  // Places a string of colour indices.
  void Put(std::span<const uint8_t> pixels);
  // A non-interlaced image whose next row lies below the screen: the rest
  // of the file is not read.
  bool Done() const { return done_; }
  // Every row of the image has been given.
  bool Complete() const { return complete_; }

 private:
  void EndRow();
  void StartRow();

  Frame& screen_;
  GifImageGeometry image_;
  int reduction_;
  int transparent_;
  int column_ = 0;
  int row_ = 0;
  int pass_ = 0;
  int row_offset_ = -1;    // of the current row on the screen; -1 when it lies off the screen
  bool complete_ = false;  // every row of the image has been given
  bool done_ = false;
};

}  // namespace mode13
