/*
 * Saves rectangles of a known screen as BMP files and checks the results byte by byte, by size, by
 * error code and by loading them back. The tests that look at pixels first paint the screen with a
 * formula, so an expected byte is computed from its position instead of being stored. Each case
 * builds its own rig, which keeps files, screen and colours from leaking into the next one.
 * Corners are inclusive throughout: 0 to 319 is 320 pixels wide.
 */
#include "imagefile/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imagefile/bmp_reader.h"
#include "platform/dac.h"
#include "platform/draw.h"
#include "special_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Steps of 3 across and 17 down make a shifted, mirrored or swapped row show up. The value wraps
// to fit a byte: (10, 20) gives 30 + 340 = 370, stored as 114.
int Pixel(int x, int y) {
  return (x * 3 + y * 17) % 256;
}

// A screen whose every pixel tells its position, and a colour table whose
// every entry differs in all three components.
void PaintScreenAndColours(TestRig& rig) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      rig.editor().ScreenBuffer[FrameOffset(x, y)] = Pixel(x, y);
  // Components stay within the DAC's range of 0 to 63; entry 1, for example, is (1, 5, 62).
  for (int i = 0; i < 256; ++i)
    SetDacEntry(rig.machine().GetDac(), i, i % 64, (i * 5) % 64, 63 - i % 64);
}

// Reads four bytes, lowest first, without a bounds check, so callers assert the file size
// beforehand. The top byte is cast before its shift because a promoted int would overflow into the
// sign for values from 128 up.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Returns 32 bits like U32, so either can supply the value compared in the field table.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}

TEST(WriteBmp, EntireScreenHasTheHeaderColoursAndBottomUpRows) {
  TestRig rig;
  PaintScreenAndColours(rig);
  ASSERT_EQ(WriteBmp(rig.editor(), "whole.bmp", 0, 0, 319, 199), 0);
  const std::vector<uint8_t> file = rig.ReadFile("whole.bmp");
  // 14 + 40 header bytes, 256 colours of 4 bytes and 64000 pixels make 65078. This has to be an
  // ASSERT, since the lines below index the file unchecked.
  ASSERT_EQ(file.size(), 65078u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  const struct {
    size_t offset;
    uint32_t value;
    bool wide;
  } fields[] = {{2, 65078, true}, {6, 0, true},    {10, 1078, true}, {14, 40, true},
                {18, 320, true},  {22, 200, true}, {26, 1, false},   {28, 8, false}};
  for (const auto& f : fields) {
    EXPECT_EQ(f.wide ? U32(file, f.offset) : U16(file, f.offset), f.value) << "offset " << f.offset;
  }
  // The remaining header fields, from compression to the colour counts, stay zero; a colour count
  // of zero means the full 256 entries for 8-bit pixels.
  for (size_t at = 30; at < 54; ++at) EXPECT_EQ(file[at], 0) << "offset " << at;
  for (int i = 0; i < 256; ++i) {
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    // BMP stores blue first, and 6-bit intensities become 8-bit ones by a shift of two. Entry 1 is
    // therefore 248, 20, 4, 0 in the file.
    EXPECT_EQ(file[at], (63 - i % 64) << 2) << "blue of " << i;
    EXPECT_EQ(file[at + 1], ((i * 5) % 64) << 2) << "green of " << i;
    EXPECT_EQ(file[at + 2], (i % 64) << 2) << "red of " << i;
    EXPECT_EQ(file[at + 3], 0) << "reserved of " << i;
  }
  EXPECT_EQ(file[54 + 4 * 63 + 2], 252);  // intensity 63 is stored as 252
  for (int row = 0; row < 200; ++row) {
    for (int x = 0; x < 320; ++x) {
      // File row 0 is screen row 199. ASSERT stops at the first wrong pixel instead of reporting
      // up to 64000.
      ASSERT_EQ(file[1078 + static_cast<size_t>(row) * 320 + x], Pixel(x, 199 - row))
          << "file row " << row << " column " << x;
    }
  }
}

TEST(WriteBmp, RowsArePaddedWithZerosToFourBytes) {
  // The padding is written out by hand so that the test does not repeat the writer's arithmetic.
  // Widths 1, 2, 4 and 5 need 3, 2, 0 and 3 bytes.
  const struct {
    int x1, y1, x2, y2;
    int pad;
  } cases[] = {
      {10, 20, 10, 22, 3}, {10, 20, 11, 22, 2},     {10, 20, 13, 22, 0},
      {10, 20, 14, 22, 3}, {318, 198, 319, 199, 2}, {0, 0, 0, 0, 3},
  };
  for (const auto& c : cases) {
    TestRig rig;
    PaintScreenAndColours(rig);
    ASSERT_EQ(WriteBmp(rig.editor(), "part.bmp", c.x1, c.y1, c.x2, c.y2), 0);
    const std::vector<uint8_t> file = rig.ReadFile("part.bmp");
    // Width 5 with 3 bytes of padding gives a stride of 8, so its three rows make a file of 1078 +
    // 24 = 1102 bytes.
    const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1, stride = w + c.pad;
    ASSERT_EQ(file.size(), static_cast<size_t>(1078 + stride * h)) << "width " << w;
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 18), static_cast<uint32_t>(w));
    EXPECT_EQ(U32(file, 22), static_cast<uint32_t>(h));
    for (int row = 0; row < h; ++row) {
      const size_t start = 1078 + static_cast<size_t>(row * stride);
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(file[start + x], Pixel(c.x1 + x, c.y2 - row)) << "width " << w << " row " << row;
      for (int p = w; p < stride; ++p) EXPECT_EQ(file[start + p], 0) << "pad of width " << w;
    }
  }
}

TEST(WriteBmp, TheSmallestSelectableRectangleTakes1086Bytes) {
  TestRig rig;
  // Two rows of two pixels, each padded to four bytes, add 8 to the 1078 bytes before the pixels.
  ASSERT_EQ(WriteBmp(rig.editor(), "small.bmp", 5, 5, 6, 6), 0);
  EXPECT_EQ(rig.ReadFile("small.bmp").size(), 1086u);
}

TEST(WriteBmp, NegativeSizeWritesNothingAndFileErrorsArePositive) {
  TestRig rig;
  // Going from 10 back to 8 gives a size of 8 - 10 + 1 = -1, once in width and once in height.
  EXPECT_EQ(WriteBmp(rig.editor(), "neg.bmp", 10, 10, 8, 20), kBmpNegativeSize);
  EXPECT_EQ(WriteBmp(rig.editor(), "neg.bmp", 10, 10, 20, 8), kBmpNegativeSize);
  EXPECT_FALSE(std::filesystem::exists(rig.dir() / "neg.bmp"));
  std::filesystem::create_directory(rig.dir() / "sub");
  for (const char* name : {"missing/pic.bmp", "sub", "p*.bmp", ""}) {
    EXPECT_GT(WriteBmp(rig.editor(), name, 0, 0, 9, 9), 0) << name;
  }
}

// A write that runs out of room fails, however far it got, and takes away the
// file it made; a file that held the name before is left where it was.
TEST(WriteBmp, RunningOutOfRoomFailsAndLeavesNoFileOfItsOwn) {
  // The limits fall at different stages: before the first byte, inside the colour table, among the
  // pixels, and one byte short of the full 65078.
  const struct {
    rlim_t room;
    int x2, y2;
  } cases[] = {{0, 1, 1}, {1024, 1, 1}, {61440, 319, 199}, {65077, 319, 199}};
  for (const auto& c : cases) {
    TestRig rig;
    rig.WriteFile("old.bmp", {1, 2, 3});
    int fresh = 0, over_old = 0;
    {
      // The inner block confines the limit to the two writes; the old file is created before it
      // and the checks follow after it.
      const FileSizeLimit limit(c.room);
      fresh = WriteBmp(rig.editor(), "new.bmp", 0, 0, c.x2, c.y2);
      over_old = WriteBmp(rig.editor(), "old.bmp", 0, 0, c.x2, c.y2);
    }
    EXPECT_EQ(fresh, file_error::kDiskFull) << c.room << " bytes of room";
    EXPECT_EQ(over_old, file_error::kPathFileAccess) << c.room << " bytes of room";
    EXPECT_FALSE(rig.FileExists("new.bmp")) << c.room << " bytes of room";
    EXPECT_EQ(rig.ReadFile("old.bmp"), (std::vector<uint8_t>{1, 2, 3}))
        << c.room << " bytes of room";
  }
}

// Names that appeared as something other than a regular file after the save
// command checked them: nothing is written, nothing blocks, nothing is removed.
TEST(WriteBmp, WritesOnlyToRegularFiles) {
  TestRig rig;
  MakeSpecialEntries(rig.dir());
  const BlockingGuard guard;
  for (const SpecialEntry& entry : kSpecialEntries) {
    EXPECT_GT(WriteBmp(rig.editor(), entry.name, 0, 0, 1, 1), 0) << entry.what;
  }
  // An unchanged entry count shows that no special entry was removed and no extra file was left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir()), {}),
            std::ssize(kSpecialEntries));
}

// What the writer saves, the reader loads: the pixels at the top-left corner
// and the colour table as it was.
TEST(WriteBmp, TheBmpReaderLoadsWhatWasWritten) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {{0, 0, 319, 199}, {100, 50, 106, 54}, {318, 198, 319, 199}};
  for (const auto& c : cases) {
    TestRig rig;
    PaintScreenAndColours(rig);
    // Takes a copy, because the DAC is zeroed before the load.
    const DacTable colours = rig.machine().GetDac().Table();
    ASSERT_EQ(WriteBmp(rig.editor(), "trip.bmp", c.x1, c.y1, c.x2, c.y2), 0);
    ClearBuffer(rig.editor().ScreenBuffer);
    for (int i = 0; i < 256; ++i) SetDacEntry(rig.machine().GetDac(), i, 0, 0, 0);
    ASSERT_EQ(ReadBmp(rig.editor(), "trip.bmp", 0, 0), 0);
    EXPECT_TRUE(rig.machine().GetDac().Table() == colours);
    const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The saved origin is not kept: for the 7 x 5 case, screen (2, 1) must hold Pixel(102, 51)
        // = 149. Zeros elsewhere prove that row padding is not drawn.
        const int expected = x < w && y < h ? Pixel(c.x1 + x, c.y1 + y) : 0;
        ASSERT_EQ(GetPixel(x, y, rig.editor().ScreenBuffer), expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace mode13
