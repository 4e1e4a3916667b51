/*
 * Checks the PCX reader at three levels: the run-length decoder on raw bytes, the decoder of a
 * whole file in memory, and the reader that finds a file by name. Targets are filled with a known
 * value first, so bytes that should stay untouched can be told from written ones. Valid files come
 * from the fixture encoder with a computed pattern; the refusal cases damage such a file in one or
 * two header fields or cut it short. Pixels go to the frame passed in, while colours go to the
 * machine's DAC.
 */
#include "imagefile/pcx_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frame_checks.h"
#include "picture_fixtures.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;

// Three neighbouring pixels share a value and each row starts 7 higher, so rows encode as short
// runs and a row offset is noticed. Row 28 starts at 196, which is above 0xC0, so colours that
// look like count bytes occur too.
uint8_t Pattern(int x, int y) {
  return static_cast<uint8_t>((x / 3 + y * 7) % 256);
}

Bytes PatternPixels(int rows) {
  Bytes pixels;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(Pattern(x, y));
  return pixels;
}

std::unique_ptr<Frame> FilledFrame(uint8_t value) {
  auto frame = std::make_unique<Frame>();
  frame->fill(value);
  return frame;
}

TEST(PcxDecodeRle, ExpandsRunsAndLiterals) {
  // A byte of 0xC0 or above holds a count in its low six bits and the next byte is the colour:
  // 0xC3, 7 gives three 7s. Lower bytes are single pixels. The size limits the output: 0xC5, 3
  // with room for 3 writes three bytes, and the 4 after it is not reached.
  const struct {
    const char* what;
    Bytes data;
    size_t picture_size;
    Bytes expected;  // the written bytes; the rest of the target keeps 0xAB
  } cases[] = {
      {"literals", {1, 2, 0xBF}, 3, {1, 2, 0xBF}},
      {"a run", {0xC3, 7, 9}, 4, {7, 7, 7, 9}},
      {"a run of 63", {0xFF, 5}, 63, Bytes(63, 5)},
      {"a literal 0xC0 or above as a run of one", {0xC1, 0xC0, 0xC1, 0xFF}, 2, {0xC0, 0xFF}},
      {"a count byte 0xC0 writes nothing", {0xC0, 9, 4}, 1, {4}},
      {"a run cut at the picture's end", {0xC5, 3, 4}, 3, {3, 3, 3}},
      {"data ending early", {0xC2, 6, 8}, 10, {6, 6, 8}},
      {"a count byte without its colour", {5, 0xC4}, 10, {5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = FilledFrame(0xAB);
    EXPECT_EQ(PcxDecodeRle(c.data, *target, c.picture_size), c.expected.size());
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), target->begin()));
    // The byte just after the expected output must still hold the fill value, which catches a run
    // written past its limit.
    EXPECT_EQ((*target)[c.expected.size()], 0xAB);
  }
}

TEST(PcxDecodeRle, RunsContinueAcrossRows) {
  // Five runs of 63 and one of 9 make 324 ones, 4 more than a row. Four 2s follow, so output ends
  // at 328, inside the second row and below the limit of 640.
  Bytes data = {0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1, 0xC9, 1};  // 324 ones
  data.push_back(0xC4);
  data.push_back(2);
  auto target = FilledFrame(0);
  ASSERT_EQ(PcxDecodeRle(data, *target, 640), 328u);
  EXPECT_EQ((*target)[FrameOffset(319, 0)], 1);
  EXPECT_EQ((*target)[FrameOffset(3, 1)], 1);
  EXPECT_EQ((*target)[FrameOffset(4, 1)], 2);
  EXPECT_EQ((*target)[FrameOffset(8, 1)], 0);
}

TEST(ReadPcx, DecodesIntoTheTargetWithThePaletteInTheColourTable) {
  // A full screen, half of one and a single row, the smallest picture.
  for (const int rows : {200, 100, 1}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    TestRig rig;
    rig.WriteFile("pic.pcx", fixture::MakePcx(PatternPixels(rows)));
    auto target = FilledFrame(0xAB);
    ASSERT_EQ(ReadPcx(rig.editor(), "PIC.PCX", *target), kReadOk);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // Rows below the picture keep what the target held.
        const int expected = y < rows ? Pattern(x, y) : 0xAB;
        ASSERT_EQ((*target)[FrameOffset(x, y)], expected) << x << ", " << y;
      }
    }
    for (int i = 0; i < 256; ++i) {
      const fixture::Rgb c = fixture::TableColour(i);
      const auto& entry = rig.machine().GetDac().Table()[i];
      EXPECT_EQ(entry, (std::array<uint8_t, 3>{uint8_t(c[0] >> 2), uint8_t(c[1] >> 2),
                                               uint8_t(c[2] >> 2)}))
          << "entry " << i;
    }
    // The picture must not reach the editor's own screen on the way, so a caller can decode into a
    // spare frame.
    EXPECT_EQ(rig.editor().ScreenBuffer, Frame{}) << "only the target changes";
  }
}

TEST(ReadPcx, OnlyTheWindowSizeMatters) {
  // The window runs from 10 to 329 or from -400 to -81; both are 320 wide, and the picture must
  // still land at the frame's top left corner.
  for (const int xmin : {10, -400}) {
    TestRig rig;
    auto target = FilledFrame(0);
    ASSERT_EQ(DecodePcx(rig.machine(), fixture::MakePcx(PatternPixels(3), 320, xmin, 40), *target),
              kReadOk)
        << "xmin " << xmin;
    EXPECT_EQ((*target)[FrameOffset(0, 0)], Pattern(0, 0));
    EXPECT_EQ((*target)[FrameOffset(319, 2)], Pattern(319, 2));
    EXPECT_EQ((*target)[FrameOffset(0, 3)], 0);
  }
}

// Window words in the header: xmin at 4, ymin at 6, xmax at 8, ymax at 10. The ends are inclusive,
// so a width is xmax - xmin + 1.
void SetWord(Bytes& b, size_t offset, int value) {
  fixture::PutLe16(b, offset, static_cast<uint32_t>(value));
}

TEST(ReadPcx, RefusesHeadersWithTheFirstFailedCheckAndChangesNothing) {
  // Each case edits a valid two-row file. With xmin 0, an xmax of 318 means 319 pixels, and a ymax
  // of 200 means 201 rows. The cut to 895 bytes is one less than header and palette need (128 +
  // 768). An empty file counts as a wrong version, not as a read error.
  const struct {
    const char* what;
    std::function<void(Bytes&)> change;
    ReaderResult expected;
  } cases[] = {
      {"manufacturer", [](Bytes& b) { b[0] = 11; }, pcx_result::kWrongVersion},
      {"version 3", [](Bytes& b) { b[1] = 3; }, pcx_result::kWrongVersion},
      {"version before depth",
       [](Bytes& b) {
         // Version and depth are both wrong here; the expected code fixes which check comes first.
         b[1] = 2;
         b[3] = 1;
       },
       pcx_result::kWrongVersion},
      {"4 bits per pixel", [](Bytes& b) { b[3] = 4; }, pcx_result::kNot256Colours},
      {"4 planes of 1 bit",
       [](Bytes& b) {
         b[3] = 1;
         b[65] = 4;
       },
       pcx_result::kNot256Colours},
      {"3 planes", [](Bytes& b) { b[65] = 3; }, pcx_result::kNot256Colours},
      {"depth before width",
       [](Bytes& b) {
         // The plane count and the width both fail, and the colour check has to win.
         b[65] = 3;
         SetWord(b, 8, 100);
       },
       pcx_result::kNot256Colours},
      {"319 wide", [](Bytes& b) { SetWord(b, 8, 318); }, pcx_result::kTooSmall},
      {"window ending left of its start",
       [](Bytes& b) {
         SetWord(b, 4, 5);
         SetWord(b, 8, 0);
       },
       pcx_result::kTooSmall},
      {"640 wide", [](Bytes& b) { SetWord(b, 8, 639); }, pcx_result::kTooLarge},
      {"201 rows", [](Bytes& b) { SetWord(b, 10, 200); }, pcx_result::kTooLarge},
      {"ymax below ymin",
       [](Bytes& b) {
         // These rows count to 9 - 10 + 1 = 0, which shares its code with pictures that are too
         // tall.
         SetWord(b, 6, 10);
         SetWord(b, 10, 9);
       },
       pcx_result::kTooLarge},
      {"no room for the palette", [](Bytes& b) { b.resize(895); }, pcx_result::kReadError},
      {"no header", [](Bytes& b) { b.resize(0); }, pcx_result::kWrongVersion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    Bytes file = fixture::MakePcx(PatternPixels(2));
    c.change(file);
    auto target = FilledFrame(0xAB);
    // Copied before decoding, so that a palette set ahead of a failed check would be seen.
    const DacTable colours = rig.machine().GetDac().Table();
    EXPECT_EQ(DecodePcx(rig.machine(), file, *target), c.expected);
    EXPECT_EQ(*target, *FilledFrame(0xAB));
    EXPECT_EQ(rig.machine().GetDac().Table(), colours);
  }
}

TEST(ReadPcx, ReportsFilesThatCannotBeReadWithTheirOwnCode) {
  TestRig rig;
  rig.WriteFile("pic.pcx", fixture::MakePcx(PatternPixels(2)));
  auto target = FilledFrame(0);
  EXPECT_EQ(ReadPcx(rig.editor(), "GONE.PCX", *target), pcx_result::kFileNotFound);
  // The pattern would match pic.pcx if wildcards were expanded; it must be refused with a code
  // other than the one for a missing file.
  EXPECT_EQ(ReadPcx(rig.editor(), "P?C.PCX", *target), pcx_result::kReadError);
  std::filesystem::create_directory(rig.dir() / "dir.pcx");
  EXPECT_EQ(ReadPcx(rig.editor(), "DIR.PCX", *target), pcx_result::kFileNotFound);
}

TEST(ReadPcx, DecodesToThePictureSizeOrTheEndOfTheFile) {
  // The palette is the file's last 768 bytes wherever they begin; only the
  // picture's size or the file's end stops the data.
  const Bytes whole = fixture::MakePcx(PatternPixels(200));
  // A 200-row header with one and a half rows of data, the marker and a
  // palette of bytes below 0xC0, which read as single pixels.
  Bytes short_data(whole.begin(), whole.begin() + 128);
  // 480 pixels of one colour pack into seven runs of 63 and one of 39, so the data stops halfway
  // through the second row.
  const Bytes half_row = fixture::PcxRle(Bytes(480, 9));
  short_data.insert(short_data.end(), half_row.begin(), half_row.end());
  short_data.push_back(12);
  // Staying below 0xC0 matters: a higher byte would be taken as a count, and the expected
  // positions below would no longer hold.
  for (int i = 0; i < 768; ++i) short_data.push_back(static_cast<uint8_t>(i * 5 % 0xC0));
  const struct {
    const char* what;
    Bytes file;
    std::function<int(size_t)> expected;  // of each target byte
  } cases[] = {
      {"a file cut inside its palette keeps every row", Bytes(whole.begin(), whole.end() - 700),
       [](size_t at) { return Pattern(static_cast<int>(at % 320), static_cast<int>(at / 320)); }},
      {"data ending early goes on into the palette's bytes up to the file's end", short_data,
       [](size_t at) -> int {
         // 480 data pixels, the marker and 768 palette bytes fill offsets 0 to 1248; from 1249 on
         // the target keeps its fill.
         if (at < 480) return 9;
         if (at == 480) return 12;  // the palette's marker
         const size_t palette = at - 481;
         if (palette < 768) return static_cast<int>(palette * 5 % 0xC0);
         return 0xAB;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    auto target = FilledFrame(0xAB);
    ASSERT_EQ(DecodePcx(rig.machine(), c.file, *target), kReadOk);
    EXPECT_EQ(fixture::CountWrongBytes(*target, c.expected), 0);
  }
}

}  // namespace
}  // namespace mode13
