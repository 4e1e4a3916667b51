#include "convert/convert_picture.h"

#include <gtest/gtest.h>

#include "convert/colour_space.h"
#include "convert/decoded_picture.h"
#include "convert/palette_build.h"
#include "convert_fixtures.h"
#include "imagefile/bmp_reader.h"

namespace mode13::convert {
namespace {

using fixture::Bytes;

TEST(ConvertPicture, RefusesWhatIsNoPictureOrTooLargeWithOneLine) {
  // A PNG cut short after its header.
  Bytes truncated_png = fixture::EncodePng(40, 30, 3, fixture::ManyColours(40, 30));
  truncated_png.resize(33);
  const struct {
    Bytes file;
    const char* reason;
  } cases[] = {
      {{}, "empty file"},
      {Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "not a picture of a known format"},
      {fixture::PngHeaderOnly(30000, 30000),
       "picture too large (30000 x 30000; at most 64 megapixels)"},
      {fixture::PngHeaderOnly(5, 5), "broken or unsupported PNG file"},
      {Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 16}, "broken or unsupported JPEG file"},
      {truncated_png, "broken or unsupported PNG file"},
  };
  for (const auto& c : cases) {
    const Converted out = ConvertPicture(c.file, {});
    EXPECT_TRUE(out.bmp.empty()) << c.reason;
    EXPECT_NE(out.error.find(c.reason), std::string::npos) << out.error;
    EXPECT_EQ(out.error.find('\n'), std::string::npos);
    EXPECT_EQ(out.error.find("()"), std::string::npos) << out.error;  // no empty reason
  }
}

// A PNM of 16-bit samples (big-endian, as the format stores them).
Bytes SixteenBitPnm(char kind, int width, int height, int maxval,
                    const std::vector<uint16_t>& samples) {
  const std::string header = std::string("P") + kind + "\n" + std::to_string(width) + " " +
                             std::to_string(height) + "\n" + std::to_string(maxval) + "\n";
  Bytes file(header.begin(), header.end());
  for (const uint16_t sample : samples) {
    file.push_back(static_cast<uint8_t>(sample >> 8));
    file.push_back(static_cast<uint8_t>(sample));
  }
  return file;
}

// stb_image 2.27 widened a 16-bit grey PNM's channels as bytes (reading past
// its buffer) and kept the samples in the file's byte order: each sample's
// high byte is its 8-bit value, for grey and for colour.
TEST(DecodePicture, SixteenBitPnmSamplesGiveTheirHighBytes) {
  const struct {
    const char* what;
    Bytes file;
    std::vector<uint8_t> rgb;
  } cases[] = {
      {"grey, maxval 65535",
       SixteenBitPnm('5', 3, 1, 65535, {0x1234, 0xABCD, 0xFF00}),
       {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB, 0xFF, 0xFF, 0xFF}},
      {"grey, maxval 256", SixteenBitPnm('5', 1, 2, 256, {0x0100, 0x00FF}), {1, 1, 1, 0, 0, 0}},
      {"colour",
       SixteenBitPnm('6', 2, 1, 65535, {0x1000, 0x2000, 0x3000, 0xF0F0, 0x0F0F, 0x8080}),
       {0x10, 0x20, 0x30, 0xF0, 0x0F, 0x80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodeResult decoded = DecodePicture(c.file);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    const DecodedPicture& picture = *decoded.picture;
    ASSERT_EQ(picture.channels, 3);
    ASSERT_EQ(static_cast<size_t>(picture.width) * picture.height * 3, c.rgb.size());
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels.get(), picture.pixels.get() + c.rgb.size()),
              c.rgb);
  }
}

// stb_image 2.27 reads a PNM header's numbers without a bound (a signed
// overflow): a number above 2^31 - 1 is refused first; leading zeros, blanks
// and comments are read as the decoder reads them.
TEST(DecodePicture, RefusesPnmHeaderNumbersTheDecoderWouldOverflow) {
  const auto pnm = [](const std::string& header) {
    Bytes file(header.begin(), header.end());
    file.resize(file.size() + 12, 0x40);
    return file;
  };
  const struct {
    std::string header;
    bool refused;
  } cases[] = {
      {"P5\n1200000000000000000 8\n255\n", true},
      {"P5\n4 2147483648\n255\n", true},
      {"P6 # a comment 99999999999\n2 2 99999999999\n", true},
      {"P5\n2147483647 1\n255\n", false},
      {"P5\n# 99999999999999\n00000000000000000003 4\n255\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const DecodeResult decoded = DecodePicture(pnm(c.header));
    EXPECT_EQ(decoded.error.find("a number of its header too large") != std::string::npos,
              c.refused)
        << decoded.error;
  }
  const DecodeResult small =
      DecodePicture(pnm("P5\n# 99999999999999\n00000000000000000003 4\n255\n"));
  EXPECT_TRUE(small.picture) << small.error;
}

// The segments of a JPEG: (position, marker) up to the first scan.
std::vector<std::pair<size_t, uint8_t>> JpegSegments(const Bytes& jpeg) {
  std::vector<std::pair<size_t, uint8_t>> segments;
  for (size_t i = 2; i + 4 <= jpeg.size();) {
    segments.push_back({i, jpeg[i + 1]});
    if (jpeg[i + 1] == 0xda) break;
    i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
  }
  return segments;
}

// Broken Huffman tables that would make stb_image 2.27 read and write
// outside its tables are refused before it sees them (under the sanitizers
// these crashed).
TEST(ConvertPicture, RefusesJpegHuffmanTablesTheDecoderWouldOverrun) {
  const Bytes jpeg = fixture::EncodeJpeg(16, 16, fixture::ManyColours(16, 16));
  ASSERT_TRUE(ConvertPicture(jpeg, {}).error.empty());
  Bytes too_many = jpeg, undefined;
  for (const auto& [at, marker] : JpegSegments(jpeg)) {
    if (marker == 0xc4) too_many[at + 5 + 8] = 255;  // the first table's count of 9-bit codes
  }
  // Without its DHT segments the scan uses tables nobody defined.
  size_t from = 0;
  for (const auto& [at, marker] : JpegSegments(jpeg)) {
    if (marker != 0xc4) continue;
    undefined.insert(undefined.end(), jpeg.begin() + from, jpeg.begin() + at);
    from = at + 2 + ((jpeg[at + 2] << 8) | jpeg[at + 3]);
  }
  undefined.insert(undefined.end(), jpeg.begin() + from, jpeg.end());
  for (const Bytes* file : {&too_many, &undefined}) {
    const Converted out = ConvertPicture(*file, {});
    EXPECT_TRUE(out.bmp.empty());
    EXPECT_EQ(out.error, "broken JPEG file (its Huffman tables)");
  }
}

// A PNG of a few colours that fits: pixel for pixel, its colours rounded to 6
// bits; the BMP passes the F3 reader's checks.
TEST(ConvertPicture, TakesAFittingPictureOfFewColoursExactly) {
  Bytes rgba;
  for (int i = 0; i < 30 * 20; ++i) {
    const uint8_t v = static_cast<uint8_t>((i % 7) * 40);
    rgba.insert(rgba.end(), {v, static_cast<uint8_t>(255 - v), 77, 255});
  }
  rgba[3] = 0;  // one transparent pixel: black
  const Converted out = ConvertPicture(fixture::EncodePng(30, 20, 4, rgba), {});
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_TRUE(out.exact);
  EXPECT_EQ(CheckBmpHeader(out.bmp), kReadOk);
  ASSERT_EQ(out.screen.width, 30);
  for (int i = 0; i < 30 * 20; ++i) {
    const Rgb6 want = i == 0 ? Rgb6{} : RoundToDac(rgba[4 * i], rgba[4 * i + 1], 77);
    ASSERT_EQ(out.screen.palette[out.screen.indices[i]], want) << i;
  }
}

TEST(ConvertPicture, AnIndexedBmpThatFitsKeepsItsIndicesAndPaletteOrder) {
  const std::vector<std::array<uint8_t, 3>> palette = {
      {200, 0, 0}, {0, 0, 0}, {0, 200, 0}, {255, 255, 255}};
  // 2 x 2, RLE8: bottom row 3 3, top row 0 2.
  const Bytes file = fixture::IndexedBmp(2, 2, 8, 1, 40, palette, {2, 3, 0, 0, 1, 0, 1, 2, 0, 1});
  const Converted out = ConvertPicture(file, {});
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_TRUE(out.exact);
  EXPECT_EQ(out.screen.indices, (Bytes{0, 2, 3, 3}));
  EXPECT_EQ(out.screen.palette[0], (Rgb6{Nearest6(200), 0, 0}));
  EXPECT_EQ(out.screen.palette[3], (Rgb6{63, 63, 63}));
}

TEST(ConvertPicture, APhotoIsScaledToTheScreenWithBlackAroundIt) {
  const int w = 640, h = 360;  // 16:9
  const Converted out = ConvertPicture(fixture::EncodeJpeg(w, h, fixture::ManyColours(w, h)), {});
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_FALSE(out.exact);
  EXPECT_EQ(out.screen.width, 320);
  EXPECT_EQ(out.screen.height, 150);
  EXPECT_EQ(out.screen.palette[0], Rgb6{});
  EXPECT_EQ(CheckBmpHeader(out.bmp), kReadOk);
}

TEST(ReadersTake, OnlyWhatTheF3ReadersRead) {
  const Bytes screen_bmp = ConvertPicture(fixture::EncodePng(2, 2, 3, Bytes(12, 9)), {}).bmp;
  const Bytes rle_bmp = fixture::IndexedBmp(2, 1, 8, 1, 40, {{1, 2, 3}}, {2, 0, 0, 1});
  EXPECT_TRUE(ReadersTake("BMP", screen_bmp));
  EXPECT_FALSE(ReadersTake("BMP", rle_bmp));
  EXPECT_TRUE(ReadersTake("GIF", {}));
  EXPECT_TRUE(ReadersTake("PCX", {}));
  EXPECT_FALSE(ReadersTake("PNG", screen_bmp));
  EXPECT_FALSE(ReadersTake("", screen_bmp));
}

// Pictures of every format that is read or converted, by extension; other
// files (a palette, notes) are no pictures to convert.
TEST(ConvertPicture, PictureExtensionsAreTheReadersAndTheImports) {
  for (const char* extension :
       {"BMP", "PCX", "GIF", "PNG", "JPG", "JPEG", "TGA", "PNM", "PPM", "PGM", "PSD"}) {
    EXPECT_TRUE(PictureExtension(extension)) << extension;
  }
  for (const char* extension : {"PAL", "TXT", "", "PN", "JPEGS"}) {
    EXPECT_FALSE(PictureExtension(extension)) << extension;
  }
}

}  // namespace
}  // namespace mode13::convert
