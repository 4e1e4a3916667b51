#include "imagefile/gif_canvas.h"

namespace mode13 {
namespace {

constexpr int kPassStart[] = {0, 4, 2, 1};
constexpr int kPassStep[] = {8, 8, 4, 2};

}  // namespace

GifCanvas::GifCanvas(Frame& screen, const GifImageGeometry& image, int reduction, int transparent)
    : screen_(screen),
      image_(image),
      reduction_(reduction),
      transparent_(transparent),
      complete_(image.width <= 0 || image.height <= 0) {
  StartRow();
}

void GifCanvas::StartRow() {
  const int y = image_.top + row_;
  row_offset_ = y >= 0 && y / reduction_ < kScreenHeight ? FrameOffset(0, y / reduction_) : -1;
}

void GifCanvas::Put(std::span<const uint8_t> pixels) {
  const int f = reduction_;
  for (const uint8_t v : pixels) {
    if (complete_) return;
    if (row_offset_ >= 0 && v != transparent_) {
      const int x = image_.left + column_;
      if (x >= 0 && x < kScreenWidth * f) screen_[static_cast<size_t>(row_offset_ + x / f)] = v;
    }
    if (++column_ == image_.width) EndRow();
  }
}

void GifCanvas::EndRow() {
  column_ = 0;
  if (!image_.interlaced) {
    ++row_;
    const int next_y = image_.top + row_;
    done_ = next_y >= 0 && next_y / reduction_ >= kScreenHeight;
    complete_ = row_ >= image_.height;
    StartRow();
    return;
  }
  // Interlaced images go on with their later passes, drawing the rows that fit.
  row_ += kPassStep[pass_];
  while (row_ >= image_.height) {
    if (++pass_ == 4) {
      complete_ = true;
      return;
    }
    row_ = kPassStart[pass_];
  }
  StartRow();
}

}  // namespace mode13
