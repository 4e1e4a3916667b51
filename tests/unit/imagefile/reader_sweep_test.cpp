// Every reader on every truncation of a small valid file and on every single
// byte changed: each run must end with one of the reader's own codes. Run
// under AddressSanitizer (make asan), this also shows that no damaged file
// makes a reader read or write outside its buffers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "imagefile/bmp_reader.h"
#include "imagefile/gif_reader.h"
#include "imagefile/pcx_reader.h"
#include "picture_fixtures.h"
#include "platform/dos_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;
using Decode = std::function<ReaderResult(Machine&, const Bytes&)>;

// One reader under test: a file it loads, a call that decodes such bytes, and the results it may
// return. Each set includes kReadOk, because some damage, such as a changed pixel, can still leave
// a file that loads.
struct Reader {
  const char* name;
  Bytes file;
  Decode decode;
  std::set<ReaderResult> codes;
};

// The step 37 is odd, so values repeat only after 256 pixels. They pass 0xC0 early (pixel 6 is
// 222), and PCX must write such bytes as runs, so the fixture holds both runs and plain bytes.
Bytes Pixels(int width, int height) {
  Bytes pixels;
  for (int i = 0; i < width * height; ++i) pixels.push_back(static_cast<uint8_t>(i * 37 % 256));
  return pixels;
}

// One file takes the sweep through several paths: an extension, a control block with a delay, an
// interlaced image away from the origin with its own colour table, and a plain image with 3-bit
// first codes.
Bytes SweepGif() {
  fixture::GifImage interlaced = fixture::Area(1, 1, 5, 9);
  interlaced.pixels = Pixels(5, 9);
  interlaced.interlaced = true;
  interlaced.local_table_bits = 3;
  fixture::GifImage small = fixture::Area(0, 0, 3, 2);
  small.pixels = {1, 2, 1, 2, 1, 2};
  small.minimum_code_size = 2;
  return fixture::GifBuilder(8, 12, 4)
      .Extension(0xFE, {'c'})
      .Control(3, 2)
      .Image(interlaced)
      .Image(small)
      .Finish();
}

std::vector<Reader> Readers() {
  return {
      {"BMP",
       fixture::MakeBmp(6, 5, Pixels(6, 5)),
       [](Machine& m, const Bytes& f) { return DecodeBmp(m, f, 0, 0); },
       {kReadOk, bmp_result::kNotBmp, bmp_result::kNot8Bit, bmp_result::kCompressed,
        bmp_result::kWrongFileSize, bmp_result::kBadSize, bmp_result::kDoesNotFit,
        file_error::kBadFileName}},
      {"PCX",
       fixture::MakePcx(Pixels(320, 3)),
       [](Machine& m, const Bytes& f) {
         // A new target for each decode, on the heap, so that AddressSanitizer can notice a write
         // beyond its end.
         auto target = std::make_unique<Frame>();
         return DecodePcx(m, f, *target);
       },
       {kReadOk, pcx_result::kWrongVersion, pcx_result::kNot256Colours, pcx_result::kTooSmall,
        pcx_result::kTooLarge, pcx_result::kReadError}},
      {"GIF",
       SweepGif(),
       [](Machine& m, const Bytes& f) { return DecodeGif(m, f, 0, 0); },
       {kReadOk, gif_result::kWrongVersion, gif_result::kBadScreenDescriptor,
        gif_result::kErrorInFile, gif_result::kCannotHandle}},
  };
}

ScriptHostOptions FastClock() {
  ScriptHostOptions options;
  options.clock_read_micros = 1000;  // frame delays pass in a few clock reads
  return options;
}

TEST(ReaderSweep, TheUntouchedFixturesLoad) {
  for (const Reader& reader : Readers()) {
    TestRig rig("", FastClock());
    EXPECT_EQ(reader.decode(rig.machine(), reader.file), kReadOk) << reader.name;
  }
}

TEST(ReaderSweep, EveryTruncationEndsWithACode) {
  for (const Reader& reader : Readers()) {
    // All cuts for one reader share this rig, so whatever a failed decode leaves in the machine is
    // there when the next one starts.
    TestRig rig("", FastClock());
    // Runs from the empty file to one byte short; the whole file has its own test above.
    for (size_t length = 0; length < reader.file.size(); ++length) {
      // The cut is a vector of its own, not a length passed with the whole file, so a read past
      // the cut leaves the buffer.
      const Bytes cut(reader.file.begin(),
                      reader.file.begin() + static_cast<std::ptrdiff_t>(length));
      const ReaderResult result = reader.decode(rig.machine(), cut);
      EXPECT_TRUE(reader.codes.count(result))
          << reader.name << " cut to " << length << ": " << result;
    }
  }
}

TEST(ReaderSweep, EveryChangedByteEndsWithACode) {
  for (const Reader& reader : Readers()) {
    TestRig rig("", FastClock());
    for (size_t at = 0; at < reader.file.size(); ++at) {
      // For a byte of 0x10 the values are 0x00, 0xFF, 0x90 and 0x11. Some can coincide: 0xFF plus
      // one wraps to 0, and a byte that is already 0 or 0xFF is once left as it was, which kReadOk
      // in the set allows for.
      for (const uint8_t value : {uint8_t{0}, uint8_t{0xFF}, uint8_t(reader.file[at] ^ 0x80),
                                  uint8_t(reader.file[at] + 1)}) {
        // Copied afresh for each value, so that one byte at most differs from the valid file.
        Bytes changed = reader.file;
        changed[at] = value;
        const ReaderResult result = reader.decode(rig.machine(), changed);
        EXPECT_TRUE(reader.codes.count(result))
            << reader.name << " byte " << at << " = " << int{value} << ": " << result;
      }
    }
  }
}

}  // namespace
}  // namespace mode13
