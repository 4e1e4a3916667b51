#pragma once
// Where the pixels of one GIF image land on the screen. Image pixel (c, r) is
// logical-screen pixel (X, Y) = (left + c, top + r) and is drawn at screen
// pixel (X \ f, Y \ f) for the reduction factor f, the last pixel drawn
// winning; what falls outside the screen is cut off. Interlaced images come in
// four passes of rows (every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1). Pixels beyond the image's last row are dropped.
//
// The canvas asks for its pixels a row at a time, or as a run of rows that
// need not be written out: rows off the screen, and, without transparency,
// rows that a later row of the same screen row draws over entirely.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace mode13 {

struct GifImageGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
};

// What happens to rows that a later row of the same screen row covers
// entirely (a reduced image without transparency).
enum class CoveredRows {
  kPassOver,  // counted off unwritten: the fast way while the image is whole
  kDraw,      // drawn like the others: for an image that ends before its covering rows
};

class GifCanvas {
 public:
  // Bytes past a requested row that the decoder may overwrite.
  static constexpr size_t kSlack = 8;

  GifCanvas(Frame& screen, const GifImageGeometry& image, int reduction, int transparent,
            CoveredRows covered = CoveredRows::kPassOver);

  // The next pixels the image needs, whole rows: `pixels` has room for `count`
  // of them and kSlack bytes more; nullptr when they are not shown.
  struct Request {
    uint8_t* pixels = nullptr;
    size_t count = 0;
  };
  Request NextRequest();
  // `count` pixels of the last request came: all of them, or fewer when the
  // data stopped, and then the image ends there.
  void Received(size_t count);

  // A non-interlaced image whose next row lies below the screen: nothing it
  // still holds can show, and the rest of the file is not read.
  bool BelowScreen() const { return below_screen_; }
  // Every row of the image has been given.
  bool AllRowsGiven() const { return all_rows_given_; }
  // Rows were passed over for the rows that cover them, and the image ended
  // before all its rows came: the covering rows may be missing, so the image
  // must be drawn again with CoveredRows::kDraw.
  bool EndedOverPassedRows() const { return passed_over_ && !all_rows_given_; }

 private:
  enum class RowUse { kHidden, kPassedOver, kShown };

  struct Cursor {
    int row = 0;  // of the image
    int pass = 0;
  };
  // Rows from the cursor on that are not written out (0: the cursor's row
  // is), and whether any of them would show but for a row covering it.
  struct RowsNotShown {
    size_t rows = 0;
    bool passes_over = false;
  };
  bool Advance(Cursor& cursor) const;
  bool ColumnsOnScreen() const;
  RowsNotShown SequentialRowsNotShown() const;
  RowsNotShown InterlacedRowsNotShown() const;
  RowUse InterlacedUse(int row) const;
  size_t RowsShown() const;
  void PlaceRow(int row, const uint8_t* pixels, size_t count);
  void EndRows(size_t rows);

  Frame& screen_;
  GifImageGeometry image_;
  int reduction_;
  int transparent_;
  bool pass_over_;
  // Shown rows are asked for together up to about this many bytes.
  static constexpr size_t kShownBytes = 8192;
  size_t most_rows_ = 1;
  std::vector<uint8_t> row_pixels_;

  Cursor cursor_;
  size_t requested_rows_ = 0;
  bool requested_shown_ = false;
  bool all_rows_given_ = false;
  bool below_screen_ = false;
  bool passed_over_ = false;
};

}  // namespace mode13
