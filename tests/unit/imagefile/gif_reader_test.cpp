/*
 * Builds small GIF files in memory, decodes them into a fresh rig and compares the whole screen
 * with a function of x and y. Most tests call DecodeGif on the bytes directly; those about file
 * names go through ReadGif and a file on disk. A new rig starts with a black screen and the
 * default colours, so whatever an image must not touch is expected to be 0 or the default. Delays
 * are measured on the rig's host clock, before and after the decode.
 */
#include "imagefile/gif_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame_checks.h"
#include "picture_fixtures.h"
#include "platform/dac.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;
using fixture::GifBuilder;
using fixture::GifImage;

// A width x height image whose pixel (x, y) is value(x, y).
GifImage Picture(int left, int top, int width, int height,
                     const std::function<int(int, int)>& value) {
  // Pixels are appended row by row from the top, with coordinates relative to the image, not the
  // screen. Tests of interlacing also supply them in picture order and only set the flag
  // afterwards. Values are cut to a byte, so callers stay below 256.
  GifImage image = fixture::Area(left, top, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(static_cast<uint8_t>(value(x, y)));
  return image;
}

GifImage Flat(int left, int top, int width, int height, int colour) {
  return Picture(left, top, width, height, [=](int, int) { return colour; });
}

// Yields 1 to 250 for coordinates from zero up, never 0, so a drawn pixel cannot be mistaken for
// the cleared screen. (39, 29) gives 262 % 250 + 1 = 13.
int Pattern(int x, int y) {
  return (x * 3 + y * 5) % 250 + 1;
}

int At(TestRig& rig, int x, int y) {
  return rig.editor().ScreenBuffer[FrameOffset(x, y)];
}

// Compares all of the screen, not just the image's area, so stray pixels count too. The first five
// differences are reported, and the caller expects a count of 0.
int CountWrong(TestRig& rig, const std::function<int(int, int)>& expected) {
  return fixture::CountWrongPixels(rig.editor().ScreenBuffer, expected);
}

// A newly built DAC supplies the baseline for entries that no colour table replaces.
DacTable DefaultColours() {
  return Dac().Table();
}

// GIF colours have 8 bits per component and the DAC has 6, so each is divided by 4 and rounded
// down: 255 becomes 63 and 7 becomes 1.
std::array<uint8_t, 3> SixBits(const fixture::Rgb& c) {
  return {static_cast<uint8_t>(c[0] / 4), static_cast<uint8_t>(c[1] / 4),
          static_cast<uint8_t>(c[2] / 4)};
}

TEST(ReadGif, DrawsTheImageAtItsPlaceWithTheGlobalColours) {
  TestRig rig;
  rig.WriteFile("pic.gif", GifBuilder(320, 200).Image(Picture(5, 7, 40, 30, Pattern)).Finish());
  // The file was written as pic.gif, so this also checks that the name is found regardless of
  // case.
  ASSERT_EQ(ReadGif(rig.editor(), "PIC.GIF", 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig,
                       [](int x, int y) {
                         return x >= 5 && x < 45 && y >= 7 && y < 37 ? Pattern(x - 5, y - 7) : 0;
                       }),
            0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(rig.machine().GetDac().Table()[i], SixBits(fixture::TableColour(i))) << i;
  }
}

TEST(ReadGif, ChangesOnlyTheColoursItsTablesHold) {
  // A table of n bits holds 1 << n colours, and 0 bits stands for no table at all.
  const struct {
    const char* what;
    int global_bits, local_bits;
  } cases[] = {{"16 global colours", 4, 0},
               {"no colour table", 0, 0},
               {"a local table of 4 over 16 global colours", 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    GifImage image = Flat(0, 0, 4, 4, 1);
    image.local_table_bits = c.local_bits;
    ASSERT_EQ(DecodeGif(rig.machine(), GifBuilder(4, 4, c.global_bits).Image(image).Finish(), 0, 0),
              kReadOk);
    const DacTable defaults = DefaultColours();
    for (int i = 0; i < 256; ++i) {
      // The local table wins over the global one, which wins over the defaults. In the last case
      // entries 0 to 3 are local, 4 to 15 global and the rest default. The extra test for zero
      // bits is needed because 1 << 0 is 1 and would claim entry 0 for a table that does not
      // exist.
      const auto expected =
          i < (1 << c.local_bits) && c.local_bits     ? SixBits(fixture::LocalColour(i))
          : i < (1 << c.global_bits) && c.global_bits ? SixBits(fixture::TableColour(i))
                                                      : defaults[i];
      EXPECT_EQ(rig.machine().GetDac().Table()[i], expected) << "entry " << i;
    }
  }
}

TEST(ReadGif, InterlacedRowsLandInPictureOrder) {
  // Interlaced passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. The short heights
  // leave some passes empty: 3 rows come as 0, 2, 1 with no second pass, while 5 rows come as 0,
  // 4, 2, 1, 3.
  for (const int height : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33}) {
    SCOPED_TRACE(std::to_string(height) + " rows");
    TestRig rig;
    GifImage image = Picture(10, 20, 3, height, [](int, int y) { return y + 1; });
    image.interlaced = true;
    ASSERT_EQ(DecodeGif(rig.machine(), GifBuilder(320, 200).Image(image).Finish(), 0, 0), kReadOk);
    EXPECT_EQ(CountWrong(rig,
                         [=](int x, int y) {
                           // Image row r holds r + 1 and lands on screen row 20 + r, hence y - 19.
                           return x >= 10 && x < 13 && y >= 20 && y < 20 + height ? y - 19 : 0;
                         }),
              0);
  }
}

TEST(ReadGif, AnInterlacedImageTallerThanTheScreenGoesOnWithItsLaterPasses) {
  TestRig rig;
  // The first pass already reaches row 200, below the screen, while rows 1 to 199 of the later
  // passes are still to come. A decoder that stopped at the bottom edge, as it may for a
  // non-interlaced image, would leave most rows black.
  GifImage image = Picture(0, 0, 2, 250, [](int, int y) { return y + 1; });
  image.interlaced = true;
  ASSERT_EQ(DecodeGif(rig.machine(), GifBuilder(2, 250).Image(image).Finish(), 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return x < 2 ? y + 1 : 0; }), 0);
}

TEST(ReadGif, StopsAfterTheLastScreenRowOfANonInterlacedImage) {
  // Nothing after the first image is read, so the damage behind it goes unseen.
  const Bytes file = GifBuilder(320, 200).Image(Flat(0, 0, 320, 200, 3)).Raw({0x99}).Finish();
  TestRig rig;
  // The same byte 0x99 after an image of only two rows is reported as kErrorInFile by
  // RefusesDamagedFilesWithTheirCodes; here the last screen row has been drawn first.
  EXPECT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig, [](int, int) { return 3; }), 0);

  // The same early stop holds for an image running past the bottom edge: the second image, colour
  // 7, must not appear over the first ten rows.
  TestRig tall;
  const Bytes taller = GifBuilder(10, 300)
                           .Image(Picture(0, 0, 10, 300, [](int, int y) { return y % 250; }))
                           .Image(Flat(0, 0, 10, 10, 7))
                           .Finish();
  EXPECT_EQ(DecodeGif(tall.machine(), taller, 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(tall, [](int x, int y) { return x < 10 ? y : 0; }), 0);
}

TEST(ReadGif, ShrinksLargePicturesByAWholeFactor) {
  // The pixel value tells which pixel of an f x f block it is; the last one drawn wins.
  const struct {
    // The factor is the larger of the whole quotients width / 320 and height / 200. 700 x 300
    // gives 2 and 1, so 2; 330 x 599 gives 1 and 2, so 2 again.
    int screen_width, screen_height, factor;
    bool interlaced;
  } cases[] = {{640, 400, 2, false},
               {640, 400, 2, true},
               {960, 600, 3, false},
               {700, 300, 2, false},
               {330, 599, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen_width) + " x " + std::to_string(c.screen_height));
    const int f = c.factor;
    GifImage image = Picture(0, 0, c.screen_width, c.screen_height, [=](int x, int y) {
      // Only the bottom right pixel of each block is 9, the others are 1 to 5. In the interlaced
      // cases it still comes last, because with a factor of 2 it lies on an odd row and the final
      // pass holds all the odd rows.
      return (x % f == f - 1 && y % f == f - 1) ? 9 : 1 + (x + y) % 5;
    });
    image.interlaced = c.interlaced;
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(),
                        GifBuilder(c.screen_width, c.screen_height).Image(image).Finish(), 0, 0),
              kReadOk);
    // The shrunk picture can still exceed the screen: 700 / 2 is 350 columns and 599 / 2 is 299
    // rows, of which the comparison covers what fits.
    const int shown_width = c.screen_width / f, shown_height = c.screen_height / f;
    EXPECT_EQ(
        CountWrong(rig, [=](int x, int y) { return x < shown_width && y < shown_height ? 9 : 0; }),
        0);
  }
}

TEST(ReadGif, AShrunkInterlacedImageShowsTheRowDrawnLastOnEachScreenRow) {
  // The passes draw the rows sharing a screen row out of order; the expected
  // screen follows them row by row in the order the file holds them.
  const struct {
    // Factors that do not divide the pass steps evenly, and tops that are not multiples of the
    // factor, change which image rows share a screen row.
    int factor, top, height;
  } cases[] = {{3, 0, 40}, {3, 1, 41}, {4, 3, 37}, {5, 2, 23}, {2, 1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "f " << c.factor << ", top " << c.top << ", height " << c.height);
    const int f = c.factor, width = 17;
    auto value = [](int x, int y) { return 1 + (y * 7 + x) % 250; };
    GifImage image = Picture(2, c.top, width, c.height, value);
    image.interlaced = true;
    // A logical screen exactly f times the real one makes the decoder choose the factor f.
    const Bytes file = GifBuilder(kScreenWidth * f, kScreenHeight * f).Image(image).Finish();
    Frame expected{};
    // Later rows overwrite earlier ones here just as on the screen. With factor 3 and top 1, image
    // rows 2, 3 and 4 share screen row 1; the file holds them as 4, 2, 3, so row 3 stays visible.
    for (const int row : fixture::InterlacedRowOrder(c.height)) {
      for (int column = 0; column < width; ++column) {
        // The offset is added before dividing. Dividing offset and row separately would put block
        // borders in the wrong place whenever the offset is not a multiple of f.
        expected[FrameOffset((2 + column) / f, (c.top + row) / f)] =
            static_cast<uint8_t>(value(column, row));
      }
    }
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
    EXPECT_EQ(CountWrong(rig, [&](int x, int y) { return expected[FrameOffset(x, y)]; }), 0);
  }
}

TEST(ReadGif, PlacesEveryPixelOfAShrunkImageByItsLogicalPosition) {
  TestRig rig;
  const Bytes file = GifBuilder(640, 400).Image(Flat(100, 51, 40, 20, 6)).Finish();
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(
      CountWrong(rig, [](int x, int y) { return x >= 50 && x < 70 && y >= 25 && y <= 35 ? 6 : 0; }),
      0);
}

TEST(ReadGif, ShowsTheTopLeftOfAPictureTooLargeForTheScreenAtFactorOne) {
  TestRig rig;
  // 400 / 320 and 300 / 200 both round down to 1, so nothing is shrunk and the right and bottom
  // parts are cut off.
  const Bytes file = GifBuilder(400, 300).Image(Picture(0, 0, 400, 300, Pattern)).Finish();
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig, Pattern), 0);
}

TEST(ReadGif, CutsOffWhatFallsOutsideTheScreenAtAnyPlacement) {
  // The placements cut the image at the top left, at the bottom right, and entirely. The last one
  // still has to end with kReadOk on a black screen.
  for (const auto& [px, py] : {std::pair{-10, -5}, std::pair{300, 190}, std::pair{-500, 0}}) {
    SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(py));
    TestRig rig;
    GifImage image = Picture(0, 0, 30, 20, Pattern);
    ASSERT_EQ(DecodeGif(rig.machine(), GifBuilder(30, 20).Image(image).Finish(), px, py), kReadOk);
    EXPECT_EQ(CountWrong(rig,
                         [=](int x, int y) {
                           // Undoes the placement: with px = -10, screen column 0 shows image
                           // column 10.
                           const int ix = x - px, iy = y - py;
                           return ix >= 0 && ix < 30 && iy >= 0 && iy < 20 ? Pattern(ix, iy) : 0;
                         }),
              0);
  }
}

TEST(ReadGif, TransparentPixelsLeaveWhatIsBelowThem) {
  const Bytes file =
      GifBuilder(6, 2)
          .Control(0, 9)
          .Image(Picture(0, 0, 6, 1, [](int x, int) { return x % 2 ? 9 : 4; }))  // over black
          .Image(Flat(0, 0, 6, 2, 1))
          .Control(0, 9)
          .Image(Picture(0, 0, 6, 1, [](int x, int) { return x < 3 ? 9 : 2; }))
          .Image(Picture(0, 1, 6, 1, [](int x, int) { return x < 3 ? 9 : 3; }))  // none now
          .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  // In row 0 the transparent 9s let the flat image's 1 through. In row 1 the 9s are drawn as a
  // colour, because a graphic control counts for the next image only.
  const int expected[2][6] = {{1, 1, 1, 2, 2, 2}, {9, 9, 9, 3, 3, 3}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(rig, x, y), expected[y][x]) << x << ", " << y;
}

TEST(ReadGif, TransparentPixelsOfTheFirstImageLeaveTheClearedScreen) {
  TestRig rig;
  const Bytes file = GifBuilder(4, 1)
                         .Control(0, 5)
                         .Image(Picture(0, 0, 4, 1, [](int x, int) { return x % 2 ? 5 : 8; }))
                         .Finish();
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  // Columns 0 and 2 get colour 8; the transparent columns 1 and 3 stay 0 instead of taking the
  // index 5.
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return y == 0 && x < 4 && x % 2 == 0 ? 8 : 0; }), 0);
}

// The host clock counts microseconds, hence the division. The decoder's result goes out through
// the reference so that the caller can check both.
double SecondsToRead(TestRig& rig, const Bytes& file, ReaderResult& result) {
  const int64_t start = rig.host().Now();
  result = DecodeGif(rig.machine(), file, 0, 0);
  return static_cast<double>(rig.host().Now() - start) / 1e6;
}

TEST(ReadGif, WaitsTheDelayOfTheGraphicControlBeforeTheNextImage) {
  // Delays are in hundredths of a second, and only the low byte counts: 300 leaves 44, so 0.44 s,
  // and 266 leaves 10, so 0.1 s.
  const struct {
    int delay;
    double seconds;
  } cases[] = {{0, 0}, {50, 0.5}, {255, 2.55}, {300, 0.44}, {256 + 10, 0.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    TestRig rig;
    const Bytes file = GifBuilder(4, 4)
                           .Control(c.delay)
                           .Image(Flat(0, 0, 4, 4, 1))
                           .Image(Flat(0, 0, 4, 4, 2))
                           .Finish();
    ReaderResult result = -1;
    const double seconds = SecondsToRead(rig, file, result);
    EXPECT_EQ(result, kReadOk);
    EXPECT_NEAR(seconds, c.seconds, 0.06);  // the clock moves in 55 ms ticks
    EXPECT_EQ(At(rig, 3, 3), 2);
  }
}

TEST(ReadGif, AnimatesFramesInTurnAndReturnsAfterTheTrailer) {
  TestRig rig;
  const Bytes file = GifBuilder(100, 80)
                         .Control(50)
                         .Image(Flat(0, 0, 100, 80, 1))
                         .Control(50)
                         .Image(Flat(0, 0, 100, 80, 2))
                         .Control(50)
                         .Image(Flat(0, 0, 100, 80, 3))
                         .Finish();
  ReaderResult result = -1;
  // Three controls give only two waits of 0.5 s. A delay is spent when another image follows, and
  // the trailer comes after the third.
  EXPECT_NEAR(SecondsToRead(rig, file, result), 1.0, 0.11);  // two waits of 55 ms ticks
  EXPECT_EQ(result, kReadOk);
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return x < 100 && y < 80 ? 3 : 0; }), 0);
}

TEST(ReadGif, TheWaitEndsWhenTheClockPassesMidnight) {
  ScriptHostOptions options;
  // The wait of 2.55 s starts one second before midnight, so a time of day would fall back to zero
  // before the deadline. The full delay is still expected, neither cut short nor endless.
  options.start_micros = kMicrosPerDay - 1000000;  // 23:59:59
  TestRig rig("", options);
  const Bytes file =
      GifBuilder(4, 4).Control(255).Image(Flat(0, 0, 4, 4, 1)).Image(Flat(0, 0, 4, 4, 2)).Finish();
  ReaderResult result = -1;
  EXPECT_NEAR(SecondsToRead(rig, file, result), 2.55, 0.06);
  EXPECT_EQ(result, kReadOk);
}

// A host that counts the editor's clock reads and waits.
class CountingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  // Counts first and then hands over to ScriptHost, so the clock behaves as it does in the other
  // tests. Wait is wrapped in the same way.
  void OnClockRead(Machine& machine) override {
    ++clock_reads;
    ScriptHost::OnClockRead(machine);
  }
  void Wait(Machine& machine, double milliseconds) override {
    ++waits;
    ScriptHost::Wait(machine, milliseconds);
  }
  int64_t clock_reads = 0;
  int64_t waits = 0;
};

// A frame delay is a wait through the host, which can sleep: a loop of clock
// reads would keep a core busy for the whole delay, and one wait for each
// tick would wake a sleeping host 18 times a second.
TEST(ReadGif, AFrameDelayIsOneWaitThroughTheHost) {
  BasicTestRig<CountingHost> rig;
  const Bytes file =
      GifBuilder(4, 4).Control(255).Image(Flat(0, 0, 4, 4, 1)).Image(Flat(0, 0, 4, 4, 2)).Finish();
  const int64_t start = rig.host().Now();
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_NEAR(static_cast<double>(rig.host().Now() - start) / 1e6, 2.55, 0.06);
  // Up to about the tick that reaches the deadline, then what is left.
  EXPECT_GE(rig.host().waits, 1);
  EXPECT_LE(rig.host().waits, 2);
  // 2.55 s is about 46 ticks of 55 ms, so a loop that polled the clock at each tick would far
  // exceed this bound.
  EXPECT_LE(rig.host().clock_reads, 6);
}

TEST(ReadGif, SkipsOtherExtensionsAndDataAfterTheEndCode) {
  Bytes data = fixture::LzwEncode(Flat(0, 0, 4, 1, 6).pixels, 8);
  // The last byte of the data is the zero that ends the sub-blocks, so the extra one, a length of
  // 3 and its bytes, goes in just before it.
  data.insert(data.end() - 1, {3, 0xAA, 0xBB, 0xCC});  // a sub-block after the end code
  // A comment, an application block and a plain text block, none of which may draw anything or
  // disturb the images behind them.
  const Bytes file = GifBuilder(4, 2)
                         .Extension(0xFE, {'h', 'i'})
                         .Extension(0xFF, {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'})
                         .Extension(0x01, Bytes(12, 0))
                         .ImageWithData(fixture::Area(0, 0, 4, 1), data)
                         .Image(Flat(0, 1, 4, 1, 7))
                         .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return x < 4 && y < 2 ? 6 + y : 0; }), 0);
}

TEST(ReadGif, AnImageWithAllItsPixelsNeedsNoEndCode) {
  fixture::CodePacker codes;
  // With a minimum code size of 2 the clear code is 4 and codes start at 3 bits.
  for (const int code : {4, 1, 2}) codes.Put(code, 3);  // clear, two pixels, no end code
  const Bytes file = GifBuilder(2, 2, 2)
                         .ImageWithData(fixture::Area(0, 0, 2, 1, 2), codes.SubBlocks())
                         .Image(Flat(0, 1, 2, 1, 3))
                         .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  // The second row proves that the decoder found the next image although the first one had no end
  // code: row 0 is 1, 2 and row 1 is 3, 3.
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return x < 2 && y < 2 ? (y ? 3 : x + 1) : 0; }), 0);
}

TEST(ReadGif, DataWithoutAnEndCodeEndsAtItsTerminator) {
  // Every pixel, then data that ends on a byte boundary while the next code
  // would need more than one further byte: the terminator ends this image, and
  // the bytes after it are the next blocks, not more data.
  const struct {
    const char* what;
    int minimum_code_size;
    std::vector<int> codes;
    int width;
  } cases[] = {
      {"9-bit codes", 8, {256, 1, 2, 3, 4, 5, 6, 7}, 7},
      {"12-bit codes", 11, {2048, 1, 2, 3, 4, 5}, 5},
      {"9-bit codes in several sub-blocks",
       8,
       {256, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
       15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::CodePacker codes;
    // Codes start one bit wider than the minimum size, and these lists are too short to make them
    // grow, so a single width serves for the entire list.
    const int size = c.minimum_code_size + 1;
    for (const int code : c.codes) codes.Put(code, size);
    // Guards the cases themselves: 8 codes of 9 bits fill 9 bytes exactly, as do 6 codes of 12
    // bits. Leftover bits would pad the last byte and the situation under test would not arise.
    ASSERT_EQ(c.codes.size() * static_cast<size_t>(size) % 8, 0u);
    const Bytes file =
        GifBuilder(16, 2)
            .ImageWithData(fixture::Area(0, 0, c.width, 1, c.minimum_code_size), codes.SubBlocks(5))
            .Control(0)
            .Image(Flat(0, 1, 4, 1, 8))
            .Finish();
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
    // After the clear code every code stands for a single pixel of that value, so the list itself
    // is the expected row.
    const std::vector<int> first(c.codes.begin() + 1, c.codes.end());
    EXPECT_EQ(CountWrong(rig,
                         [&](int x, int y) {
                           if (y == 0) return x < c.width ? first[static_cast<size_t>(x)] : 0;
                           return y == 1 && x < 4 ? 8 : 0;
                         }),
              0);
  }
}

TEST(ReadGif, AShrunkImageCutShortShowsTheRowsItsLaterRowsDidNotCover) {
  // f = 2; an 8 x 4 image whose row r has colour r + 1 ends after the first
  // half of row 1: screen row 0 shows row 1 on its left and row 0 on its right.
  const struct {
    const char* what;
    bool interlaced;
    std::vector<int> rows_given;  // in the order the file holds them, the last one half
    int screen_row_1;
  } cases[] = {
      {"non-interlaced", false, {0, 1}, 0},
      {"interlaced: rows 0, 2, then half of 1", true, {0, 2, 1}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes pixels;
    for (size_t i = 0; i < c.rows_given.size(); ++i) {
      // Rows are 8 pixels wide; the last one given stops after 4.
      const size_t count = i + 1 < c.rows_given.size() ? 8 : 4;
      pixels.insert(pixels.end(), count, static_cast<uint8_t>(c.rows_given[i] + 1));
    }
    GifImage area = fixture::Area(0, 0, 8, 4);
    area.interlaced = c.interlaced;
    const Bytes file =
        GifBuilder(640, 400).ImageWithData(area, fixture::LzwEncode(pixels, 8)).Finish();
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
    EXPECT_EQ(CountWrong(rig,
                         [&](int x, int y) {
                           if (x >= 4 || y >= 2) return 0;
                           // Half of row 1 covers image columns 0 to 3, which are screen columns 0
                           // and 1, with colour 2; row 0 keeps colour 1 beside it. Screen row 1 is
                           // black unless row 2, colour 3, came earlier through interlacing.
                           return y == 0 ? (x < 2 ? 2 : 1) : c.screen_row_1;
                         }),
              0);
  }
}

TEST(ReadGif, AnImageLeavesThePixelsBesideItsRows) {
  // Long strings of one colour end every row of the second image; the pixels
  // right of it and below it keep the first image's colour.
  for (const int width : {1, 5, 8, 13, 319}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    // One string may run over the end of a row and must continue at the image's left edge on the
    // next. At width 319 a single column of the first image remains to show an overrun.
    const Bytes file =
        GifBuilder(320, 200).Image(Flat(0, 0, 320, 6, 3)).Image(Flat(0, 1, width, 4, 9)).Finish();
    TestRig rig;
    ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
    EXPECT_EQ(CountWrong(rig,
                         [&](int x, int y) {
                           if (y >= 6) return 0;
                           return y >= 1 && y < 5 && x < width ? 9 : 3;
                         }),
              0);
  }
}

TEST(ReadGif, DropsPixelsBeyondTheImage) {
  // Eight pixels fill the 4 x 2 image; the 20 after them must spill neither to the right nor into
  // the row below.
  Bytes pixels(4 * 2, 5);
  pixels.insert(pixels.end(), 20, 8);  // more than the image holds
  // The second image has a width of 0, so it has no place for its two pixels, and the file must
  // still load without an error.
  const Bytes file = GifBuilder(8, 8)
                         .ImageWithData(fixture::Area(1, 1, 4, 2), fixture::LzwEncode(pixels, 8))
                         .ImageWithData(fixture::Area(0, 6, 0, 2), fixture::LzwEncode({4, 4}, 8))
                         .Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), kReadOk);
  EXPECT_EQ(
      CountWrong(rig, [](int x, int y) { return x >= 1 && x < 5 && y >= 1 && y < 3 ? 5 : 0; }), 0);
}

TEST(ReadGif, RefusesDamagedFilesWithTheirCodes) {
  auto image = [] { return GifBuilder(8, 2).Image(Flat(0, 0, 8, 2, 1)); };
  // After the clear code and two pixels the table has barely begun to grow above 257, so 300 names
  // a string that does not exist yet.
  auto bad_code = [] {
    fixture::CodePacker p;
    for (const int code : {256, 1, 1, 300}) p.Put(code, 9);
    return p.SubBlocks();
  };
  // Packs codes at a fixed width, for minimum code sizes that a normal image here does not use.
  auto with_codes = [](std::initializer_list<int> codes, int size) {
    fixture::CodePacker p;
    for (const int code : codes) p.Put(code, size);
    return p.SubBlocks();
  };
  const Bytes good = image().Finish();
  // Broadly, data that is malformed gives kErrorInFile, while data that ends too early or exceeds
  // the supported ranges gives kCannotHandle. The GIF87a entry is the one that must succeed, which
  // shows that the older signature is accepted. The last entry checks that a good image does not
  // wipe out an earlier error.
  const struct {
    const char* what;
    Bytes file;
    ReaderResult expected;
  } cases[] = {
      {"empty", {}, gif_result::kWrongVersion},
      {"GIF88a", GifBuilder(8, 2, 8, 0, "GIF88a").Finish(), gif_result::kWrongVersion},
      {"lower-case signature", GifBuilder(8, 2, 8, 0, "gif89a").Finish(),
       gif_result::kWrongVersion},
      {"aspect byte", GifBuilder(8, 2, 8, 49).Finish(), gif_result::kBadScreenDescriptor},
      {"GIF87a", GifBuilder(8, 2, 8, 0, "GIF87a").Image(Flat(0, 0, 8, 2, 1)).Finish(), kReadOk},
      {"unknown block", image().Raw({0x99}).Finish(), gif_result::kErrorInFile},
      {"no trailer: a zero where a block should start", image().Unfinished(),
       gif_result::kErrorInFile},
      {"image data cut short", Bytes(good.begin(), good.end() - 6), gif_result::kCannotHandle},
      {"a code naming no string",
       GifBuilder(8, 2).ImageWithData(fixture::Area(0, 0, 8, 2), bad_code()).Finish(),
       gif_result::kErrorInFile},
      {"code size above 12 bits",
       GifBuilder(8, 2)
           .ImageWithData(fixture::Area(0, 0, 8, 2, 12), with_codes({4096}, 13))
           .Finish(),
       gif_result::kCannotHandle},
      {"colour index above 255",
       GifBuilder(8, 2)
           .ImageWithData(fixture::Area(0, 0, 8, 2, 9), with_codes({512, 300}, 10))
           .Finish(),
       gif_result::kCannotHandle},
      {"graphic control without its delay", GifBuilder(8, 2).Extension(0xF9, {0}).Finish(),
       gif_result::kCannotHandle},
      {"transparency without its index", GifBuilder(8, 2).Extension(0xF9, {1, 0, 0}).Finish(),
       gif_result::kCannotHandle},
      {"a bad code stays an error after a good image",
       GifBuilder(8, 2)
           .ImageWithData(fixture::Area(0, 0, 8, 2), bad_code())
           .Image(Flat(0, 0, 8, 2, 1))
           .Finish(),
       gif_result::kErrorInFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    EXPECT_EQ(DecodeGif(rig.machine(), c.file, 0, 0), c.expected);
  }
}

TEST(ReadGif, KeepsTheRowsDrawnBeforeAnError) {
  fixture::CodePacker p;
  // The five pixels define strings 258 to 261. The next code could at most be 262, the string just
  // being formed, so 263 is the smallest one that is wrong.
  for (const int code : {256, 1, 1, 1, 1, 1, 263}) p.Put(code, 9);
  const Bytes file =
      GifBuilder(4, 4).ImageWithData(fixture::Area(0, 0, 4, 4), p.SubBlocks()).Finish();
  TestRig rig;
  ASSERT_EQ(DecodeGif(rig.machine(), file, 0, 0), gif_result::kErrorInFile);
  // Five pixels fill row 0 and the first place of row 1, and they stay on the screen after the
  // error. The final comparison yields 1 or 0, which doubles as the expected colour.
  EXPECT_EQ(CountWrong(rig, [](int x, int y) { return y == 0 && x < 4 ? 1 : y == 1 && x == 0; }),
            0);
}

TEST(ReadGif, FileNamesThatFindNoFileOrCannotBeOpened) {
  TestRig rig;
  rig.WriteFile("pic.gif", GifBuilder(2, 2).Image(Flat(0, 0, 2, 2, 1)).Finish());
  EXPECT_EQ(ReadGif(rig.editor(), "NOPE.GIF", 0, 0), gif_result::kFileNotFound);
  // The pattern would match the file written above, yet it is refused as a name that cannot be
  // opened, not reported as a file that was not found.
  EXPECT_EQ(ReadGif(rig.editor(), "*.GIF", 0, 0), gif_result::kCannotHandle);
}

}  // namespace
}  // namespace mode13
