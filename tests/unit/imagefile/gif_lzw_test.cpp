/*
 * Feeds LZW code streams to the GIF decoder and checks both the colour indices it gives and the
 * event it stops on. Streams come from Pack, which writes chosen codes at chosen widths, or from
 * the fixture encoder, whose output Reblock can cut into sub-blocks of another size. DecodeAll
 * drains a decoder piece by piece until something other than kPixels comes back. The last test
 * drives GifLzw by hand, because it also has to check where the source stands after SkipRest.
 */
#include "imagefile/gif_lzw.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Every pixel up to the first event, asked for `piece` at a time; with
// `pass_over`, every other piece is counted off unwritten and given as 0xEE.
Decoded DecodeAll(const Bytes& data, int minimum_code_size, size_t piece = 1000,
                  bool pass_over = false) {
  ByteSource file(data);
  GifLzw lzw(file, minimum_code_size);
  Decoded out;
  // Without `pass_over` the flag stays true; with it the pieces alternate, the first one written,
  // the second passed over, and so on.
  for (bool written = true;; written = !pass_over || !written) {
    // The buffer is kSlack bytes longer than the count asked for. Only `produced` bytes are kept
    // below, so nothing left in the slack reaches the result.
    Bytes buffer(piece + GifLzw::kSlack, 0xEE);
    size_t produced = 0;
    out.last = lzw.Read(written ? buffer.data() : nullptr, piece, produced);
    if (!written) std::fill(buffer.begin(), buffer.end(), 0xEE);
    // Pixels are kept before the event is looked at, since the call that reports the end can also
    // bring the last pixels.
    out.pixels.insert(out.pixels.end(), buffer.begin(),
                      buffer.begin() + static_cast<std::ptrdiff_t>(produced));
    if (out.last != Event::kPixels) return out;
  }
}

// Each pair is a code and its width in bits. The width is not worked out here, so a list must
// widen its codes itself at the point where the decoder does.
Bytes Pack(const std::vector<std::pair<int, int>>& codes, size_t block_size = 255) {
  fixture::CodePacker packer;
  for (const auto& [code, size] : codes) packer.Put(code, size);
  return packer.SubBlocks(block_size);
}

TEST(GifLzw, DecodesHandPickedCodes) {
  // Minimum code size 2: clear 4, end 5, new strings from 6, codes of 3 bits.
  const struct {
    const char* what;
    // In the widening case, 1 defines string 6 = {0, 1} and 2 defines 7 = {1, 2}. String 8 no
    // longer fits 3 bits, so 3 comes in 4 bits and defines 8 = {2, 3}, which the next code then
    // names.
    std::vector<std::pair<int, int>> codes;
    Bytes pixels;
    // A code may name the string about to be defined but none above it: after clear and 1 the next
    // new string is 6, so 6 gives {1, 1} while 7 is kBadCode.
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
  // 255 is the largest index that fits a byte, and 513 is the end code, one above the clear code.
  const Decoded fits = DecodeAll(Pack({{512, 10}, {255, 10}, {513, 10}}), 9);
  EXPECT_EQ(fits.pixels, Bytes{255});
  EXPECT_EQ(fits.last, Event::kEnd);
}

// The same data bytes split into sub-blocks of another size.
Bytes Reblock(const Bytes& blocks, size_t block_size) {
  fixture::CodePacker packer;
  // `i` stands on a length byte, and a length of zero is the terminator that ends the loop. For
  // {3, a, b, c, 0} it goes from 0 to 4 and stops. Input without a terminator would be read past
  // its end.
  for (size_t i = 0; blocks[i] != 0; i += blocks[i] + 1u) {
    for (size_t k = 1; k <= blocks[i]; ++k) packer.Put(blocks[i + k], 8);
  }
  return packer.SubBlocks(block_size);
}

TEST(GifLzw, ReadsCodesAcrossSubBlocks) {
  const Bytes pixels = {1, 2, 3, 0, 1, 2, 3, 3, 3, 3, 2, 1};
  // With one data byte to a sub-block, a 3-bit code that crosses a byte boundary also has a length
  // byte in its middle.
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
    // With one colour this gives zeros only. Each string is then one pixel longer than the one
    // before, so some 632 codes cover the 200000 pixels.
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % static_cast<unsigned>(c.colours));
    const Decoded decoded = DecodeAll(
        fixture::LzwEncode(pixels, c.minimum_code_size, c.clear_when_full), c.minimum_code_size);
    EXPECT_EQ(decoded.last, Event::kEnd);
    EXPECT_TRUE(decoded.pixels == pixels) << "decoded " << decoded.pixels.size() << " pixels";
  }
}

TEST(GifLzw, GivesTheSameIndicesHoweverTheyAreAskedFor) {
  // Strings of every length cross the ends of the pieces asked for; pieces
  // counted off unwritten leave the others as they are.
  std::mt19937 random(3);
  Bytes pixels;
  for (int run = 0; run < 3000; ++run) {
    // About one run in four is up to 89 long, and may be empty; the others are 1 to 3 long. Long
    // runs make long strings, short ones keep changing where they start.
    const size_t length = random() % 4 == 0 ? random() % 90 : 1 + random() % 3;
    pixels.insert(pixels.end(), length, static_cast<uint8_t>(random() % 5));
  }
  const Bytes data = fixture::LzwEncode(pixels, 3);
  for (const size_t piece : {1, 2, 7, 8, 9, 320, 4095, 4096, 100000}) {
    for (const bool pass_over : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "pieces of " << piece << (pass_over ? ", passed over" : ""));
      const Decoded decoded = DecodeAll(data, 3, piece, pass_over);
      ASSERT_EQ(decoded.last, Event::kEnd);
      ASSERT_EQ(decoded.pixels.size(), pixels.size());
      size_t wrong = 0;
      for (size_t i = 0; i < pixels.size(); ++i) {
        // For pieces of 7, indices 0 to 6 are written and 7 to 13 are 0xEE, which is no colour
        // used here. This holds only if Read fills a piece completely before it returns kPixels.
        const bool written = !pass_over || i / piece % 2 == 0;
        wrong += decoded.pixels[i] != (written ? pixels[i] : 0xEE);
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

TEST(GifLzw, TakesNoFileBytesAfterTheTerminator) {
  // Data ending on a byte boundary, 12-bit codes, no end code; then other bytes.
  fixture::CodePacker packer;
  // With the 0 put below, four codes of 12 bits make exactly 6 bytes: a clear code and three
  // pixels.
  for (const int code : {2048, 7, 8}) packer.Put(code, 12);
  packer.Put(0, 12);  // pads to whole bytes; a literal 0
  Bytes file = packer.SubBlocks(255);
  const size_t data_size = file.size();
  file.insert(file.end(), {0x21, 0xF9, 4, 1, 2, 3, 4, 0});
  ByteSource source(file);
  GifLzw lzw(source, 11);
  Bytes out(16 + GifLzw::kSlack);
  size_t produced = 0;
  EXPECT_EQ(lzw.Read(out.data(), 16, produced), Event::kDataEnded);
  EXPECT_EQ(produced, 3u);
  // The terminator belongs to the data already read. If SkipRest looked for another sub-block, it
  // would take 0x21 as a length of 33 and run into the bytes behind.
  lzw.SkipRest();
  EXPECT_EQ(source.Position(), data_size);
}

}  // namespace
}  // namespace mode13
