#include "imagefile/gif_canvas.h"

#include <algorithm>
#include <cstring>

namespace mode13 {
namespace {

constexpr int kPassStart[] = {0, 4, 2, 1};
constexpr int kPassStep[] = {8, 8, 4, 2};

// Draws pixels of one image row that start at logical-screen column x0 onto
// the screen row `row`, cut to the screen; screen column and remainder are
// counted along rather than divided out for every pixel.
void DrawRun(uint8_t* row, int x0, std::span<const uint8_t> run, int f, int transparent) {
  const int first = std::max(0, -x0);
  const int end = std::min(static_cast<int>(run.size()), kScreenWidth * f - x0);
  if (first >= end) return;
  if (f == 1 && (transparent < 0 || transparent > 255)) {
    std::memcpy(row + x0 + first, run.data() + first, static_cast<size_t>(end - first));
    return;
  }
  int column = (x0 + first) / f;
  int remainder = (x0 + first) % f;
  for (int i = first; i < end; ++i) {
    if (run[i] != transparent) row[column] = run[i];
    if (++remainder == f) {
      remainder = 0;
      ++column;
    }
  }
}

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
  while (!pixels.empty() && !complete_) {
    // The pixels that finish the current row, or all of them.
    const size_t count = std::min(pixels.size(), static_cast<size_t>(image_.width - column_));
    if (row_offset_ >= 0) {
      DrawRun(&screen_[static_cast<size_t>(row_offset_)], image_.left + column_,
              pixels.first(count), reduction_, transparent_);
    }
    pixels = pixels.subspan(count);
    column_ += static_cast<int>(count);
    if (column_ == image_.width) EndRow();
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
