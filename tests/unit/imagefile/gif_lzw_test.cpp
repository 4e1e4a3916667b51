#include "imagefile/gif_lzw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "picture_fixtures.h"

namespace mode13 {
namespace {

using fixture::Bytes;
using Event = GifLzw::Event;

struct Decoded {
  Bytes pixels;
  Event last;
};

// Every string up to the first event that is not pixels.
Decoded DecodeAll(const Bytes& data, int minimum_code_size) {
  ByteSource file(data);
  GifLzw lzw(file, minimum_code_size);
  Decoded out;
  while ((out.last = lzw.Next()) == Event::kPixels) {
    const auto pixels = lzw.Pixels();
    out.pixels.insert(out.pixels.end(), pixels.begin(), pixels.end());
  }
  return out;
}

Bytes Pack(const std::vector<std::pair<int, int>>& codes, size_t block_size = 255) {
  fixture::CodePacker packer;
  for (const auto& [code, size] : codes) packer.Put(code, size);
  return packer.SubBlocks(block_size);
}

TEST(GifLzw, DecodesHandPickedCodes) {
  // Minimum code size 2: clear 4, end 5, new strings from 6, codes of 3 bits.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> codes;
    Bytes pixels;
    Event last;
  } cases[] = {
      {"literals", {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}, {1, 2, 3}, Event::kEnd},
      {"a string", {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 3}}, {1, 2, 1, 2}, Event::kEnd},
      {"the code not yet in the table", {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, {1, 1, 1}, Event::kEnd},
      {"a string of a string",
       {{4, 3}, {3, 3}, {6, 3}, {7, 3}, {5, 4}},
       {3, 3, 3, 3, 3, 3},
       Event::kEnd},
      {"codes widen after new string 7",
       {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {8, 4}, {5, 4}},
       {0, 1, 2, 3, 2, 3},
       Event::kEnd},
      {"a clear code empties the table",
       {{4, 3}, {1, 3}, {2, 3}, {4, 3}, {3, 3}, {6, 3}, {5, 3}},
       {1, 2, 3, 3, 3},
       Event::kEnd},
      {"no clear code first", {{1, 3}, {2, 3}, {6, 3}, {5, 3}}, {1, 2, 1, 2}, Event::kEnd},
      {"two clear codes", {{4, 3}, {4, 3}, {2, 3}, {5, 3}}, {2}, Event::kEnd},
      {"the end code after a clear", {{4, 3}, {5, 3}}, {}, Event::kEnd},
      {"a code above the next new one", {{4, 3}, {1, 3}, {7, 3}}, {1}, Event::kBadCode},
      {"a string before any is defined", {{4, 3}, {6, 3}}, {}, Event::kBadCode},
      {"a new string right after a clear",
       {{4, 3}, {1, 3}, {2, 3}, {4, 3}, {7, 3}},
       {1, 2},
       Event::kBadCode},
      {"data that ends without an end code", {{4, 3}, {1, 3}}, {1}, Event::kDataEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded decoded = DecodeAll(Pack(c.codes), 2);
    EXPECT_EQ(decoded.pixels, c.pixels);
    EXPECT_EQ(decoded.last, c.last);
  }
}

TEST(GifLzw, RefusesColourIndicesAboveAByte) {
  // Minimum code size 9: clear 512, codes of 10 bits.
  EXPECT_EQ(DecodeAll(Pack({{512, 10}, {255, 10}, {300, 10}}), 9).last, Event::kBadColour);
  EXPECT_EQ(DecodeAll(Pack({{512, 10}, {300, 10}}), 9).last, Event::kBadColour);
  const Decoded fits = DecodeAll(Pack({{512, 10}, {255, 10}, {513, 10}}), 9);
  EXPECT_EQ(fits.pixels, Bytes{255});
  EXPECT_EQ(fits.last, Event::kEnd);
}

// The same data bytes split into sub-blocks of another size.
Bytes Reblock(const Bytes& blocks, size_t block_size) {
  fixture::CodePacker packer;
  for (size_t i = 0; blocks[i] != 0; i += blocks[i] + 1u) {
    for (size_t k = 1; k <= blocks[i]; ++k) packer.Put(blocks[i + k], 8);
  }
  return packer.SubBlocks(block_size);
}

TEST(GifLzw, ReadsCodesAcrossSubBlocks) {
  const Bytes pixels = {1, 2, 3, 0, 1, 2, 3, 3, 3, 3, 2, 1};
  for (const size_t block_size : {1, 2, 3, 255}) {
    const Decoded decoded = DecodeAll(Reblock(fixture::LzwEncode(pixels, 2), block_size), 2);
    EXPECT_EQ(decoded.pixels, pixels) << "sub-blocks of " << block_size;
    EXPECT_EQ(decoded.last, Event::kEnd);
  }
}

TEST(GifLzw, RoundTripsThroughFullTables) {
  std::mt19937 random(7);
  const struct {
    const char* what;
    int minimum_code_size;
    size_t length;
    int colours;
    bool clear_when_full;
  } cases[] = {
      {"random bytes, 12-bit codes and clear codes when full", 8, 64000, 256, true},
      {"random bytes, a full table kept without a clear", 8, 64000, 256, false},
      {"four colours", 2, 30000, 4, true},
      {"four colours, full table kept", 2, 30000, 4, false},
      {"two colours at the smallest code size", 1, 5000, 2, true},
      {"one colour: ever longer strings", 8, 200000, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes pixels(c.length);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % static_cast<unsigned>(c.colours));
    const Decoded decoded = DecodeAll(
        fixture::LzwEncode(pixels, c.minimum_code_size, c.clear_when_full), c.minimum_code_size);
    EXPECT_EQ(decoded.last, Event::kEnd);
    EXPECT_TRUE(decoded.pixels == pixels) << "decoded " << decoded.pixels.size() << " pixels";
  }
}

}  // namespace
}  // namespace mode13
