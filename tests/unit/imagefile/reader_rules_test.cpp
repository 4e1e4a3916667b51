// One test for each reader rule of imagefile/reader_rules.h, named after it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "imagefile/bmp_reader.h"
#include "imagefile/gif_reader.h"
#include "imagefile/pcx_reader.h"
#include "frame_checks.h"
#include "picture_fixtures.h"
#include "platform/dac.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;
using fixture::GifBuilder;

// Codes of 3 bits up to the `widen_at`th (from 0), of 4 bits from there:
// minimum code size 2 (clear 4, end 5, new strings from 6), where the codes
// widen once string 7 is stored.
Bytes Codes(std::initializer_list<int> codes, size_t widen_at = SIZE_MAX) {
  fixture::CodePacker packer;
  size_t i = 0;
  for (const int code : codes) packer.Put(code, i++ < widen_at ? 3 : 4);
  return packer.SubBlocks();
}

int CountWrong(TestRig& rig, const std::function<int(int, int)>& expected) {
  return fixture::CountWrongPixels(rig.machine().Screen(), expected);
}

// The pixels of `row` on screen row 0, colour 0 elsewhere.
std::function<int(int, int)> FirstRow(std::vector<int> row) {
  return [row](int x, int y) {
    return y == 0 && x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : 0;
  };
}

struct CodeCase {
  const char* what;
  Bytes data;
  ReaderResult result;
  std::vector<int> row;  // what screen row 0 shows
};

void ExpectCodeCases(std::initializer_list<CodeCase> cases) {
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file =
        GifBuilder(4, 1, 2).ImageWithData(fixture::Area(0, 0, 4, 1, 2), c.data).Finish();
    TestRig rig;
    EXPECT_EQ(DecodeGif(rig.machine(), file, 0, 0), c.result);
    EXPECT_EQ(CountWrong(rig, FirstRow(c.row)), 0);
  }
}

TEST(ReaderRules, GifNoLeadingClear) {
  ExpectCodeCases({
      {"with the clear code", Codes({4, 1, 2, 6, 5}, 4), kReadOk, {1, 2, 1, 2}},
      {"without it", Codes({1, 2, 6, 5}, 3), kReadOk, {1, 2, 1, 2}},
      {"a string first names nothing", Codes({6, 5}), gif_result::kErrorInFile, {}},
  });
}

TEST(ReaderRules, GifClearAfterClear) {
  ExpectCodeCases({
      {"two clear codes", Codes({4, 4, 1, 2, 6, 5}, 5), kReadOk, {1, 2, 1, 2}},
      {"three clear codes", Codes({4, 4, 4, 3, 6, 5}), kReadOk, {3, 3, 3}},
      {"the code after them is still the first after a clear",
       Codes({4, 1, 4, 4, 7, 5}),
       gif_result::kErrorInFile,
       {1}},
  });
}

TEST(ReaderRules, GifDataAfterEndCode) {
  // Codes after the end code in its sub-block, and a further sub-block,
  // before the terminator; the next image follows the terminator.
  Bytes data = Codes({4, 1, 2, 3, 1, 5, 2, 2, 2, 2, 2}, 4);
  data.insert(data.end() - 1, {2, 0xFF, 0xFF});
  const Bytes file = GifBuilder(4, 2, 2)
                         .ImageWithData(fixture::Area(0, 0, 4, 1, 2), data)
                         .ImageWithData(fixture::Area(0, 1, 4, 1, 2), Codes({4, 3, 3, 3, 3, 5}, 4))
                         .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  const int rows[2][4] = {{1, 2, 3, 1}, {3, 3, 3, 3}};
  EXPECT_EQ(CountWrong(rig, [&](int x, int y) { return x < 4 && y < 2 ? rows[y][x] : 0; }), 0);
}

TEST(ReaderRules, GifPixelsBeyondLastRow) {
  // A 4 x 1 image at (2, 1) whose codes give nine pixels: the five beyond
  // it draw neither to its right nor below it.
  const Bytes file =
      GifBuilder(8, 4, 2)
          .ImageWithData(fixture::Area(2, 1, 4, 1, 2), Codes({4, 1, 2, 3, 1, 2, 3, 3, 3, 3, 5}, 4))
          .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig,
                       [](int x, int y) {
                         const int row[] = {1, 2, 3, 1};
                         return y == 1 && x >= 2 && x < 6 ? row[x - 2] : 0;
                       }),
            0);
}

TEST(ReaderRules, GifEmptyInterlacePasses) {
  // Heights 1 to 4 leave passes empty; each row r shows colour r + 1.
  for (int height = 1; height <= 9; ++height) {
    SCOPED_TRACE(testing::Message() << "height " << height);
    fixture::GifImage image = fixture::Area(0, 0, 3, height);
    image.interlaced = true;
    for (int y = 0; y < height; ++y) image.pixels.insert(image.pixels.end(), 3, y + 1);
    const Bytes file = GifBuilder(3, 9).Image(image).Finish();
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
    EXPECT_EQ(CountWrong(rig, [&](int x, int y) { return x < 3 && y < height ? y + 1 : 0; }), 0);
  }
}

TEST(ReaderRules, GifNoEndCode) {
  // The terminator ends the data in both cases; what follows it is the next block.
  const struct {
    const char* what;
    Bytes first_image;
    ReaderResult result;
    std::vector<int> row0;
    bool second_image_drawn;
  } cases[] = {
      {"every pixel came", Codes({4, 1, 2, 3, 1}, 4), kReadOk, {1, 2, 3, 1}, true},
      {"pixels missing", Codes({4, 1}), gif_result::kCannotHandle, {1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file =
        GifBuilder(4, 2, 2)
            .ImageWithData(fixture::Area(0, 0, 4, 1, 2), c.first_image)
            .ImageWithData(fixture::Area(0, 1, 4, 1, 2), Codes({4, 3, 3, 3, 3, 5}, 4))
            .Finish();
    TestRig rig;
    EXPECT_EQ(DecodeGif(rig.machine(), file, 0, 0), c.result);
    EXPECT_EQ(CountWrong(rig,
                         [&](int x, int y) {
                           if (y == 0) return FirstRow(c.row0)(x, y);
                           return y == 1 && x < 4 && c.second_image_drawn ? 3 : 0;
                         }),
              0);
  }
}

// A 4 x 2 BMP whose info-header size field is `size`, with `extra` bytes
// after the 40 the fixture writes (filled with 0x33), the pixel offset
// and file size following.
Bytes BmpWithInfoSize(uint32_t size, size_t extra) {
  Bytes file = fixture::MakeBmp(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  file.insert(file.begin() + 54, extra, 0x33);
  fixture::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  fixture::PutLe32(file, 10, static_cast<uint32_t>(1078 + extra));
  fixture::PutLe32(file, 14, size);
  return file;
}

// The fixture's colour table as the DAC holds it.
DacTable TableColours() {
  DacTable colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const fixture::Rgb c = fixture::TableColour(static_cast<int>(i));
    colours[i] = {static_cast<uint8_t>(c[0] >> 2), static_cast<uint8_t>(c[1] >> 2),
                  static_cast<uint8_t>(c[2] >> 2)};
  }
  return colours;
}

TEST(ReaderRules, BmpColourTablePosition) {
  const struct {
    uint32_t size;
    size_t extra;  // bytes of a longer info header before the table
  } cases[] = {
      // clang-format off
      // The versions: the table follows the info header.
      {40, 0}, {52, 12}, {56, 16}, {64, 24}, {108, 68}, {124, 84},
      // No version's size: the table is at 54.
      {0, 0}, {12, 0}, {16, 0}, {41, 0}, {66, 0}, {0x7FFFFFFF, 0}, {0xFFFFFFF0, 0}, {0xFFFFFFFF, 0},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "info header size " << c.size);
    EXPECT_EQ(BmpColourTableOffset(c.size), 54 + c.extra);
    TestRig rig;
    ASSERT_EQ(DecodeBmp(rig.machine(), BmpWithInfoSize(c.size, c.extra), 0, 0), kReadOk);
    EXPECT_EQ(rig.machine().GetDac().Table(), TableColours());
    EXPECT_EQ(CountWrong(rig, [](int x, int y) { return x < 4 && y < 2 ? 1 + x + 4 * y : 0; }), 0);
  }
}

TEST(ReaderRules, PcxDataToFileEnd) {
  // Two rows of single bytes below 0xC0 (640 bytes of data, so that a cut
  // inside the palette leaves the file longer than a palette).
  Bytes pixels;
  for (int i = 0; i < 640; ++i) pixels.push_back(static_cast<uint8_t>(i * 7 % 0xC0));
  const Bytes two_rows = fixture::MakePcx(pixels);
  // The same header; the data gives one row of colour 9, then come the
  // palette's marker and 768 palette bytes below 0xC0.
  Bytes short_data(two_rows.begin(), two_rows.begin() + 128);
  const Bytes one_row = fixture::PcxRle(Bytes(320, 9));
  short_data.insert(short_data.end(), one_row.begin(), one_row.end());
  short_data.push_back(12);
  for (int i = 0; i < 768; ++i) short_data.push_back(static_cast<uint8_t>(i % 0xC0));
  const struct {
    const char* what;
    Bytes file;
    std::function<int(size_t)> expected;  // of each target byte
  } cases[] = {
      {"a whole stream in a file cut inside its palette",
       Bytes(two_rows.begin(), two_rows.end() - 500),
       [&](size_t at) { return at < 640 ? pixels[at] : 0xAB; }},
      {"a stream ending early goes on into the palette", short_data,
       [](size_t at) -> int {
         if (at < 320) return 9;
         if (at == 320) return 12;
         return at < 640 ? static_cast<int>((at - 321) % 0xC0) : 0xAB;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    auto target = std::make_unique<Frame>();
    target->fill(0xAB);
    ASSERT_EQ(DecodePcx(rig.machine(), c.file, *target), kReadOk);
    EXPECT_EQ(fixture::CountWrongBytes(*target, c.expected), 0);
  }
}

}  // namespace
}  // namespace mode13
