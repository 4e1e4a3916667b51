/*
 * Feeds built BMP files to the reader and compares the result code, the screen and the colour
 * table with what the bytes call for. PatternBmp makes a valid picture whose pixels follow from
 * their position; tests then alter header fields, cut bytes off or insert some, and
 * ExpectPatternAt checks the whole screen. DecodeBmp takes the bytes directly, while ReadBmp goes
 * through a named file in the rig's directory and so covers names and file errors as well. Cases
 * in a table get a fresh TestRig each, so no picture is left over from the case before.
 */
#include "imagefile/bmp_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "imagefile/bmp_writer.h"
#include "picture_fixtures.h"
#include "platform/dac.h"
#include "platform/dos_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;

// 245 lies outside the 1..200 of Pattern, so a padding byte drawn by mistake cannot pass for the
// right pixel.
constexpr uint8_t kPadding = 0xF5;

// Pixel values 1..200: never 0 (the cleared screen), never the padding.
uint8_t Pattern(int x, int y) {
  return static_cast<uint8_t>((x * 5 + y * 11) % 200 + 1);
}

// Lists the top row first, as the screen shows it; the file stores the rows in the opposite order.
Bytes PatternPixels(int width, int height) {
  Bytes pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(Pattern(x, y));
  return pixels;
}

Bytes PatternBmp(int width, int height) {
  return fixture::MakeBmp(width, height, PatternPixels(width, height), kPadding);
}

// The screen shows the pattern in the rectangle at (left, top) and 0 elsewhere.
void ExpectPatternAt(const Frame& screen, int left, int top, int width, int height) {
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The right and bottom edges are exclusive, so a width or height of 0 means that the whole
      // screen must be 0.
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      const int expected = inside ? Pattern(x - left, y - top) : 0;
      // The count rises only on a mismatch, because && stops before it otherwise; the first five
      // are reported, not up to a whole screen of them.
      if (screen[FrameOffset(x, y)] != expected && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{screen[FrameOffset(x, y)]}
                      << ", expected " << expected;
      }
    }
  }
}

TEST(ReadBmp, DrawsTheRowsBottomUpAndSkipsTheRowPadding) {
  // The widths cover every amount of row padding: 4 and 320 need none, 3 and 319 one byte, 6 two,
  // 1 and 5 three.
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 7}, {319, 1}, {320, 200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    TestRig rig;
    rig.WriteFile("pic.bmp", PatternBmp(size.width, size.height));
    // The name is given in capitals although the file was written in small letters, so the lookup
    // must ignore case.
    EXPECT_EQ(ReadBmp(rig.editor(), "PIC.BMP", 0, 0), kReadOk);
    ExpectPatternAt(rig.editor().ScreenBuffer, 0, 0, size.width, size.height);
  }
}

TEST(ReadBmp, LoadsAllColoursShiftedToSixBits) {
  TestRig rig;
  ASSERT_EQ(DecodeBmp(rig.machine(), PatternBmp(2, 2), 0, 0), kReadOk);
  for (int i = 0; i < 256; ++i) {
    // Files hold eight bits per component and the colour table six, so 255 becomes 255 >> 2 = 63.
    const fixture::Rgb c = fixture::TableColour(i);
    const auto& entry = rig.machine().GetDac().Table()[i];
    EXPECT_EQ(entry[0], c[0] >> 2) << "red of " << i;
    EXPECT_EQ(entry[1], c[1] >> 2) << "green of " << i;
    EXPECT_EQ(entry[2], c[2] >> 2) << "blue of " << i;
  }
}

TEST(ReadBmp, DrawsAtThePlacement) {
  // The last three pictures end exactly at a screen edge, as 313 + 7 = 320 and 196 + 4 = 200, so
  // these placements must still be accepted.
  const struct {
    int width, height, x, y;
  } cases[] = {{5, 3, 10, 20}, {7, 4, 313, 196}, {320, 1, 0, 199}, {1, 200, 319, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    TestRig rig;
    EXPECT_EQ(DecodeBmp(rig.machine(), PatternBmp(c.width, c.height), c.x, c.y), kReadOk);
    ExpectPatternAt(rig.editor().ScreenBuffer, c.x, c.y, c.width, c.height);
  }
}

void SetWidth(Bytes& b, int32_t width) {
  // The cast keeps the bit pattern of a negative width, so -1 is stored as 0xFFFFFFFF.
  fixture::PutLe32(b, 18, static_cast<uint32_t>(width));
}
void SetHeight(Bytes& b, int32_t height) {
  fixture::PutLe32(b, 22, static_cast<uint32_t>(height));
}

// The rows follow the order of the checks: signature, planes and bits, compression, file size,
// picture size, placement. Rows named "before" break two fields at once, and the code of the
// earlier check must come back. Moving a check in the reader therefore shows up here.
TEST(ReadBmp, RefusesHeadersWithTheFirstFailedCheckAndChangesNothing) {
  const struct {
    const char* what;
    std::function<void(Bytes&)> change;
    int x = 0, y = 0;
    ReaderResult expected;
  } cases[] = {
      {"signature", [](Bytes& b) { b[1] = 'A'; }, 0, 0, bmp_result::kNotBmp},
      {"signature before planes",
       [](Bytes& b) {
         b[0] = 'b';
         fixture::PutLe16(b, 26, 2);
       },
       0, 0, bmp_result::kNotBmp},
      {"planes", [](Bytes& b) { fixture::PutLe16(b, 26, 0); }, 0, 0, bmp_result::kNot8Bit},
      {"bits per pixel", [](Bytes& b) { fixture::PutLe16(b, 28, 24); }, 0, 0, bmp_result::kNot8Bit},
      {"bits before compression",
       [](Bytes& b) {
         fixture::PutLe16(b, 28, 4);
         b[30] = 1;
       },
       0, 0, bmp_result::kNot8Bit},
      {"compression", [](Bytes& b) { b[30] = 1; }, 0, 0, bmp_result::kCompressed},
      {"compression before size",
       [](Bytes& b) {
         b[30] = 2;
         // The intact file takes 1078 + 6 * 8 = 1126 bytes, or 0x466; clearing the low byte leaves
         // 0x400 = 1024, which is a wrong size too.
         b[2] = 0;
       },
       0, 0, bmp_result::kCompressed},
      {"size field 0", [](Bytes& b) { fixture::PutLe32(b, 2, 0); }, 0, 0,
       bmp_result::kWrongFileSize},
      {"size field one more", [](Bytes& b) { ++b[2]; }, 0, 0, bmp_result::kWrongFileSize},
      {"size before width",
       [](Bytes& b) {
         ++b[2];
         SetWidth(b, 0);
       },
       0, 0, bmp_result::kWrongFileSize},
      {"width 0", [](Bytes& b) { SetWidth(b, 0); }, 0, 0, bmp_result::kBadSize},
      {"width 321", [](Bytes& b) { SetWidth(b, 321); }, 0, 0, bmp_result::kBadSize},
      {"height 201", [](Bytes& b) { SetHeight(b, 201); }, 0, 0, bmp_result::kBadSize},
      {"top-down height", [](Bytes& b) { SetHeight(b, -6); }, 0, 0, bmp_result::kBadSize},
      {"size before placement", [](Bytes& b) { SetWidth(b, -1); }, 400, 0, bmp_result::kBadSize},
      {"too far right", [](Bytes&) {}, 315, 0, bmp_result::kDoesNotFit},
      {"too far down", [](Bytes&) {}, 0, 195, bmp_result::kDoesNotFit},
      {"left of the screen", [](Bytes&) {}, -1, 0, bmp_result::kDoesNotFit},
      {"above the screen", [](Bytes&) {}, 0, -3, bmp_result::kDoesNotFit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    // At x = 315 this picture would end at 315 + 6 = 321, past 320, and at y = 195 it would end at
    // 201, past 200: one pixel too far in both cases.
    Bytes file = PatternBmp(6, 6);
    c.change(file);
    const DacTable colours = rig.machine().GetDac().Table();
    EXPECT_EQ(DecodeBmp(rig.machine(), file, c.x, c.y), c.expected);
    EXPECT_EQ(rig.machine().GetDac().Table(), colours);
    // An empty rectangle: no pixel may have been drawn before the refusal.
    ExpectPatternAt(rig.editor().ScreenBuffer, 0, 0, 0, 0);
  }
}

// The last file ends after byte 28, so only the low byte of the bits-per-pixel field is there.
// That byte is 8, yet the result is kNot8Bit: a field cut in half counts as missing, not as 8.
TEST(ReadBmp, ShortFilesReadMissingFieldsAsZero) {
  const struct {
    Bytes file;
    ReaderResult expected;
  } cases[] = {
      {{}, bmp_result::kNotBmp},
      {{'B'}, bmp_result::kNotBmp},
      {{'B', 'M'}, bmp_result::kNot8Bit},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 8},
       bmp_result::kNot8Bit},
  };
  for (const auto& c : cases) {
    TestRig rig;
    EXPECT_EQ(DecodeBmp(rig.machine(), c.file, 0, 0), c.expected) << c.file.size() << " bytes";
  }
}

TEST(ReadBmp, FinishesRowsCutShortByTheEndOfTheFileInColour255) {
  TestRig rig;
  Bytes file = PatternBmp(6, 4);           // stride 8; the top row is stored last
  file.erase(file.end() - 6, file.end());  // two pixels of the top row remain
  // The size field must follow the cut, from 1110 to 1104 bytes, or the file would be refused with
  // kWrongFileSize before any row is read.
  fixture::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  ASSERT_EQ(DecodeBmp(rig.machine(), file, 0, 0), kReadOk);
  const Frame& screen = rig.editor().ScreenBuffer;
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(screen[FrameOffset(x, 0)], x < 2 ? Pattern(x, 0) : 255) << "column " << x;
    for (int y = 1; y < 4; ++y) EXPECT_EQ(screen[FrameOffset(x, y)], Pattern(x, y));
  }
  // The filling with 255 stops at the picture's width; the two padding columns of the stride are
  // not drawn.
  EXPECT_EQ(screen[FrameOffset(6, 0)], 0);
}

// Inserts `count` bytes of `value` at `offset` and keeps the offsets and size right.
void InsertBytes(Bytes& file, size_t offset, size_t count, uint8_t value) {
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
  fixture::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  // 1078 is the data offset of an unchanged file: 14 + 40 bytes of headers and 256 * 4 bytes of
  // colours.
  fixture::PutLe32(file, 10, 1078 + static_cast<uint32_t>(count));
}

TEST(ReadBmp, TakesThePixelsFromTheDataOffset) {
  TestRig rig;
  Bytes file = PatternBmp(5, 3);
  // Leaves a gap between colours and pixels. A reader that simply went on after the colours would
  // draw the gap and shift the picture.
  InsertBytes(file, 1078, 20, 0x77);
  ASSERT_EQ(DecodeBmp(rig.machine(), file, 0, 0), kReadOk);
  ExpectPatternAt(rig.editor().ScreenBuffer, 0, 0, 5, 3);
}

TEST(ReadBmp, TakesTheColoursFromAfterALongerInfoHeader) {
  TestRig rig;
  Bytes file = PatternBmp(5, 3);
  // The 84 extra bytes go behind the 40-byte header, so the colours start at 14 + 124 = 138
  // instead of 54.
  InsertBytes(file, 54, 124 - 40, 0x33);  // a version 5 info header
  fixture::PutLe32(file, 14, 124);
  ASSERT_EQ(DecodeBmp(rig.machine(), file, 0, 0), kReadOk);
  ExpectPatternAt(rig.editor().ScreenBuffer, 0, 0, 5, 3);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(rig.machine().GetDac().Table()[i][0], fixture::TableColour(i)[0] >> 2) << i;
  }
}

TEST(ReadBmp, ReportsFileErrorsByTheirNumbers) {
  TestRig rig;
  rig.WriteFile("pic.bmp", PatternBmp(3, 3));
  // A missing file gives the same result as an empty one.
  EXPECT_EQ(ReadBmp(rig.editor(), "NONE.BMP", 0, 0), bmp_result::kNotBmp);
  // A pattern finds the file, but files are never opened by a pattern.
  EXPECT_EQ(ReadBmp(rig.editor(), "P*.BMP", 0, 0), file_error::kBadFileName);
  Bytes far_offset = PatternBmp(3, 3);
  fixture::PutLe32(far_offset, 10, 0x80000000u);
  EXPECT_GT(DecodeBmp(rig.machine(), far_offset, 0, 0), 0);
}

TEST(ReadBmp, ReadsBackWhatTheWriterSaved) {
  TestRig rig;
  Frame& screen = rig.editor().ScreenBuffer;
  // 251 does not divide the row length of 320, so neighbouring rows differ and a swapped or
  // shifted row is noticed.
  for (int i = 0; i < kFrameSize; ++i)
    screen[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 % 251);
  // Components stay within 0..63, so storing them shifted left by two and shifting them back on
  // reading loses nothing.
  for (int i = 0; i < 256; ++i) SetDacEntry(rig.machine().GetDac(), i, i % 64, 63 - i % 64, i / 4);
  // A copy, since screen refers to the live buffer that the reader is about to fill.
  const auto picture = std::make_unique<Frame>(screen);
  const DacTable colours = rig.machine().GetDac().Table();
  ASSERT_EQ(WriteBmp(rig.editor(), "saved.bmp", 0, 0, 319, 199), 0);
  rig.machine().SetMode(kGraphicsMode);
  ASSERT_EQ(ReadBmp(rig.editor(), "SAVED.BMP", 0, 0), kReadOk);
  EXPECT_EQ(screen, *picture);
  EXPECT_EQ(rig.machine().GetDac().Table(), colours);
}

}  // namespace
}  // namespace mode13
