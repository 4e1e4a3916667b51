#include "imagefile/gif_canvas.h"

#include <algorithm>
#include <cstring>

namespace mode13 {
namespace {

constexpr int kPassStart[] = {0, 4, 2, 1};
constexpr int kPassStep[] = {8, 8, 4, 2};

}  // namespace

GifCanvas::GifCanvas(Frame& screen, const GifImageGeometry& image, int reduction, int transparent,
                     CoveredRows covered)
    : screen_(screen),
      image_(image),
      reduction_(reduction),
      transparent_(transparent >= 0 && transparent <= 255 ? transparent : -1),
      pass_over_(covered == CoveredRows::kPassOver && reduction > 1 && transparent_ < 0),
      all_rows_given_(image.width <= 0 || image.height <= 0) {
  if (all_rows_given_) return;
  const auto width = static_cast<size_t>(image.width);
  most_rows_ =
      std::min(std::max<size_t>(1, kShownBytes / width), static_cast<size_t>(image.height));
  row_pixels_.resize(most_rows_ * width + kSlack);
}

bool GifCanvas::Advance(Cursor& cursor) const {
  if (!image_.interlaced) return ++cursor.row < image_.height;
  cursor.row += kPassStep[cursor.pass];
  while (cursor.row >= image_.height) {  // reader rule GifEmptyInterlacePasses
    if (++cursor.pass == 4) return false;
    cursor.row = kPassStart[cursor.pass];
  }
  return true;
}

bool GifCanvas::ColumnsOnScreen() const {
  return image_.left < kScreenWidth * reduction_ && image_.left + image_.width > 0;
}

// Rows come one after the other; the reading is done after the row of the
// screen's last row, so no run goes past it.
GifCanvas::RowsNotShown GifCanvas::SequentialRowsNotShown() const {
  const int f = reduction_;
  const int y = image_.top + cursor_.row;
  const int rows_left = image_.height - cursor_.row;
  int rows = 0;
  if (!ColumnsOnScreen()) {
    rows = std::max(1, kScreenHeight * f - y);
  } else if (y < 0) {
    rows = -y;
  } else if (y >= kScreenHeight * f) {
    rows = 1;
  } else if (pass_over_) {
    // Without transparency the group's last row covers the rows before it.
    rows = std::min(f - 1 - y % f, rows_left - 1);
    return {static_cast<size_t>(rows), rows > 0};
  }
  return {static_cast<size_t>(std::min(rows, rows_left)), false};
}

GifCanvas::RowUse GifCanvas::InterlacedUse(int row) const {
  const int y = image_.top + row;
  const int f = reduction_;
  if (y < 0 || y >= kScreenHeight * f || !ColumnsOnScreen()) return RowUse::kHidden;
  if (!pass_over_) return RowUse::kShown;
  // The last pass holds the odd rows, so the last odd row of those sharing a
  // screen row is drawn last, or the only row where the image's edge leaves one.
  const int in_group = y % f;
  const int first = std::max(0, row - in_group);
  const int last = std::min(image_.height - 1, row + f - 1 - in_group);
  const int drawn_last = last % 2 == 1 || last == first ? last : last - 1;
  return row == drawn_last ? RowUse::kShown : RowUse::kPassedOver;
}

GifCanvas::RowsNotShown GifCanvas::InterlacedRowsNotShown() const {
  Cursor cursor = cursor_;
  RowsNotShown run;
  for (RowUse use = InterlacedUse(cursor.row); use != RowUse::kShown;
       use = InterlacedUse(cursor.row)) {
    if (use == RowUse::kPassedOver) run.passes_over = true;
    ++run.rows;
    if (!Advance(cursor)) break;
  }
  return run;
}

// The cursor's row is shown: how many rows from it on are, as many as the
// row buffer holds, so that small rows come many at a time.
size_t GifCanvas::RowsShown() const {
  if (!image_.interlaced) {
    if (pass_over_) return 1;
    const int y = image_.top + cursor_.row;
    const int rows = std::min(image_.height - cursor_.row, kScreenHeight * reduction_ - y);
    return std::min(most_rows_, static_cast<size_t>(rows));
  }
  Cursor cursor = cursor_;
  size_t rows = 1;
  while (rows < most_rows_ && Advance(cursor) && InterlacedUse(cursor.row) == RowUse::kShown) {
    ++rows;
  }
  return rows;
}

GifCanvas::Request GifCanvas::NextRequest() {
  // Reader rule GifPixelsBeyondLastRow: they are counted off.
  if (all_rows_given_) return {nullptr, SIZE_MAX};
  const auto width = static_cast<size_t>(image_.width);
  const RowsNotShown not_shown =
      image_.interlaced ? InterlacedRowsNotShown() : SequentialRowsNotShown();
  passed_over_ = passed_over_ || not_shown.passes_over;
  requested_shown_ = not_shown.rows == 0;
  requested_rows_ = requested_shown_ ? RowsShown() : not_shown.rows;
  return {requested_shown_ ? row_pixels_.data() : nullptr, requested_rows_ * width};
}

void GifCanvas::Received(size_t count) {
  if (all_rows_given_) return;
  const auto width = static_cast<size_t>(image_.width);
  const size_t rows = std::min(count / width, requested_rows_);
  if (!requested_shown_) {
    EndRows(rows);
    return;
  }
  const uint8_t* pixels = row_pixels_.data();
  for (size_t i = 0; i < rows; ++i, pixels += width) {
    PlaceRow(cursor_.row, pixels, width);
    EndRows(1);
  }
  // The data stopped inside this row.
  if (count > rows * width) PlaceRow(cursor_.row, pixels, count - rows * width);
}

void GifCanvas::EndRows(size_t rows) {
  if (rows == 0) return;
  if (!image_.interlaced) {
    cursor_.row += static_cast<int>(rows);
    const int next_y = image_.top + cursor_.row;
    below_screen_ = next_y >= 0 && next_y >= kScreenHeight * reduction_;
    all_rows_given_ = cursor_.row >= image_.height;
    return;
  }
  for (size_t i = 0; i < rows; ++i) {
    if (!Advance(cursor_)) {
      all_rows_given_ = true;
      return;
    }
  }
}

// Draws the first `count` pixels of an image row, cut to the screen; each
// screen column gets the last pixel of its f columns that is not transparent.
void GifCanvas::PlaceRow(int row, const uint8_t* pixels, size_t count) {
  const int f = reduction_;
  uint8_t* line = &screen_[FrameOffset(0, (image_.top + row) / f)];
  const int x0 = image_.left;
  const int first = std::max(0, -x0);
  const int end = std::min(static_cast<int>(count), kScreenWidth * f - x0);
  if (first >= end) return;
  if (transparent_ >= 0) {
    int column = (x0 + first) / f;
    int remainder = (x0 + first) % f;
    for (int i = first; i < end; ++i) {
      if (pixels[i] != transparent_) line[column] = pixels[i];
      if (++remainder == f) {
        remainder = 0;
        ++column;
      }
    }
  } else if (f == 1) {
    std::memcpy(line + x0 + first, pixels + first, static_cast<size_t>(end - first));
  } else {
    const int last_x = x0 + end - 1;
    for (int column = (x0 + first) / f; column <= last_x / f; ++column) {
      line[column] = pixels[std::min(column * f + f - 1, last_x) - x0];
    }
  }
}

}  // namespace mode13
