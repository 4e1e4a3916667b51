/*
 * Feeds small indexed BMPs built by IndexedBmp to DecodeIndexedBmp and checks the indices, the
 * palette and the verdict. The verdict separates files left to other decoders (kNotMine) from
 * indexed BMPs that are refused with a reason (kBroken). Good files go through the Decode helper;
 * the others call the decoder directly.
 */
#include "convert/bmp_decode.h"

#include <gtest/gtest.h>

#include "convert_fixtures.h"

namespace mode13::convert {
namespace {

using fixture::Bytes;
using fixture::IndexedBmp;

// Entry 4 has three different components, so swapped red and blue would show. With only five
// colours, entry 5 is the first one the decoder has to fill in itself.
const std::vector<std::array<uint8_t, 3>> kPalette = {
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 99, 199}};

DecodedPicture Decode(const Bytes& file) {
  DecodedPicture picture;
  std::string error;
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value; after
  // a failure the caller still gets the picture as it stands.
  EXPECT_EQ(DecodeIndexedBmp(file, kMaxPixels, picture, error), BmpVerdict::kDecoded) << error;
  return picture;
}

// Each stored form of the same 4 x 2 picture, rows bottom first:
//   top    1 2 3 4
//   bottom 4 3 2 1
TEST(DecodeIndexedBmp, ReadsEveryIndexedForm) {
  // Decoded rows run top first, the reverse of the stored order.
  const Bytes want = {1, 2, 3, 4, 4, 3, 2, 1};
  const struct {
    const char* name;
    int bits, compression, header;
    // Uncompressed rows are padded to four bytes and the high nibble is the left pixel: 4 3 2 1 in
    // 4 bits is 0x43 0x21 and two zero bytes.
    Bytes data;
  } cases[] = {
      {"8-bit", 8, 0, 40, {4, 3, 2, 1, 1, 2, 3, 4}},
      {"4-bit", 4, 0, 40, {0x43, 0x21, 0, 0, 0x12, 0x34, 0, 0}},
      {"8-bit OS/2", 8, 0, 12, {4, 3, 2, 1, 1, 2, 3, 4}},
      // RLE8: a run of one 4, a literal 3 2 1 (padded), end of line; four runs; end.
      {"RLE8", 8, 1, 40, {1, 4, 0, 3, 3, 2, 1, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1, 4, 0, 1}},
      // RLE4: runs alternate their two nibbles; a literal of four nibbles.
      {"RLE4", 4, 2, 40, {2, 0x43, 2, 0x21, 0, 0, 0, 4, 0x12, 0x34, 0, 1}},
  };
  for (const auto& c : cases) {
    const DecodedPicture picture =
        Decode(IndexedBmp(4, 2, c.bits, c.compression, c.header, kPalette, c.data));
    EXPECT_EQ(picture.width, 4) << c.name;
    EXPECT_EQ(picture.indices, want) << c.name;
    ASSERT_EQ(picture.palette.size(), 256u) << c.name;
    EXPECT_EQ(picture.palette[4], (std::array<uint8_t, 4>{9, 99, 199, 255})) << c.name;
    EXPECT_EQ(picture.palette[5], (std::array<uint8_t, 4>{0, 0, 0, 255})) << c.name;
  }
}

TEST(DecodeIndexedBmp, OneBitRowsAndAMoveInARunLengthPicture) {
  // The highest bit is the leftmost pixel. Ten pixels need two bytes, of which the second gives
  // only its top two bits, 0 and 1; two more bytes pad the row.
  const DecodedPicture one =
      Decode(IndexedBmp(10, 1, 1, 0, 40, kPalette, {0b10110000, 0b01000000, 0, 0}));
  EXPECT_EQ(one.indices, (Bytes{1, 0, 1, 1, 0, 0, 0, 0, 0, 1}));
  // A move of 2 right, 1 up leaves index 0 behind.
  const DecodedPicture moved =
      Decode(IndexedBmp(4, 2, 8, 1, 40, kPalette, {0, 2, 2, 1, 2, 3, 0, 1}));
  // The move goes from the bottom left to column 2 of the top row, where the run writes two 3s.
  EXPECT_EQ(moved.indices, (Bytes{0, 0, 3, 3, 0, 0, 0, 0}));
}

TEST(DecodeIndexedBmp, LeavesOtherBmpsAndRefusesBrokenOnesWithAReason) {
  DecodedPicture picture;
  std::string error;
  // Four pixels of three bytes make 12 a row, so 24 bytes are a complete picture: it is passed on
  // for its depth, not for missing data.
  const Bytes rgb24 = IndexedBmp(4, 2, 24, 0, 40, {}, Bytes(24, 7));
  EXPECT_EQ(DecodeIndexedBmp(rgb24, kMaxPixels, picture, error), BmpVerdict::kNotMine);
  EXPECT_EQ(DecodeIndexedBmp(Bytes{'G', 'I', 'F'}, kMaxPixels, picture, error),
            BmpVerdict::kNotMine);
  // Each file breaks one rule: RLE4 compression with 8 bits, an unknown compression, 3 of 8 pixel
  // bytes, a width of zero, and 900 million pixels.
  const struct {
    Bytes file;
    const char* reason;
  } broken[] = {
      {IndexedBmp(4, 2, 8, 2, 40, kPalette, {0, 1}), "compression does not match"},
      {IndexedBmp(4, 2, 8, 3, 40, kPalette, {0, 1}), "unsupported BMP compression"},
      {IndexedBmp(4, 2, 8, 0, 40, kPalette, {1, 2, 3}), "ends early"},
      {IndexedBmp(0, 2, 8, 0, 40, kPalette, {}), "no pixels"},
      {IndexedBmp(30000, 30000, 8, 1, 40, kPalette, {0, 1}), "too large"},
  };
  for (const auto& c : broken) {
    EXPECT_EQ(DecodeIndexedBmp(c.file, kMaxPixels, picture, error), BmpVerdict::kBroken)
        << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Every cut of an RLE picture decodes or is refused; nothing reads past the end.
TEST(DecodeIndexedBmp, TruncationAtEveryLength) {
  const Bytes file =
      IndexedBmp(4, 2, 4, 2, 40, kPalette, {2, 0x43, 2, 0x21, 0, 0, 0, 4, 0x12, 0x34, 0, 1});
  for (size_t n = 0; n < file.size(); ++n) {
    // A vector of exactly n bytes, so that a read beyond the cut leaves the vector instead of
    // finding the rest of the file.
    const Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
    DecodedPicture picture;
    std::string error;
    const BmpVerdict verdict = DecodeIndexedBmp(cut, kMaxPixels, picture, error);
    // A cut may still decode, but then all 4 x 2 pixels must be there; any other verdict is
    // accepted.
    if (verdict == BmpVerdict::kDecoded) {
      EXPECT_EQ(picture.indices.size(), 8u);
    }
  }
}

}  // namespace
}  // namespace mode13::convert
