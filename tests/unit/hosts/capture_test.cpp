/*
 * Checks the capture code from the LZW coder up to whole recording sessions, by reading back what
 * was written and comparing it with the pixels that went in. Noise and Picture make repeatable
 * input, Decoded undoes the LZW data with the editor's decoder, and Composite draws a GIF's images
 * over each other so that they can be compared with the source frames. The session tests pass in
 * their own time in microseconds, while GIF delays are in hundredths of a second, so 10000
 * microseconds make one unit of delay. Captures go to the rig's own directory, where numbering
 * starts at 0001.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "hosts/capture/capture_file.h"
#include "hosts/capture/capture_session.h"
#include "hosts/capture/gif_animation.h"
#include "hosts/capture/gif_readback.h"
#include "imagefile/byte_source.h"
#include "imagefile/gif_lzw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

std::vector<uint8_t> Noise(size_t count, int colours, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, and the plain modulo avoids the
  // library distributions, whose results may differ between implementations. The expected table
  // sizes and image counts therefore rest on the same pixels everywhere. Values lie in 0 to
  // colours - 1.
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % colours);
  return bytes;
}

// The LZW data decoded by the editor's own GIF decoder.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& lzw, size_t count) {
  ByteSource in(lzw);
  // The data opens with its minimum code size, which the decoder needs before it can read the
  // first code; this byte must be taken before the decoder is built on the same source.
  const int minimum = in.Byte();
  GifLzw decoder(in, minimum);
  // The buffer gets kSlack bytes beyond the pixels asked for; the resize below cuts them off again
  // so that the result compares equal to the input.
  std::vector<uint8_t> out(count + GifLzw::kSlack);
  size_t produced = 0;
  EXPECT_EQ(decoder.Read(out.data(), count, produced), GifLzw::Event::kPixels);
  EXPECT_EQ(produced, count);
  out.resize(count);
  return out;
}

TEST(GifEncoder, LzwDataDecodesToThePixels) {
  std::vector<uint8_t> ramp(70000);
  // As 7 is odd, the ramp visits all 256 values before it repeats, and 70000 pixels hold many such
  // periods.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7 % 256);
  const struct {
    const char* name;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {"one pixel", {200}},
      {"a run long enough for 12-bit codes", std::vector<uint8_t>(200000, 9)},
      {"noise of 256 colours: the table fills, clear after clear", Noise(256000, 256, 1)},
      {"noise of 2 colours: long strings", Noise(64000, 2, 2)},
      {"a ramp", ramp},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> lzw;
    AppendGifLzw(lzw, c.pixels);
    EXPECT_EQ(Decoded(lzw, c.pixels.size()), c.pixels) << c.name;
  }
}

TEST(GifEncoder, ARaceGivesUpOnlyWhenBehindAndOtherwiseCodesTheSame) {
  const std::vector<uint8_t> flat(64000, 3), noise = Noise(64000, 256, 3);
  GifLzwCoder coder;
  std::vector<uint8_t> plain;
  // Coded without a race, as the reference for the raced runs and for the reuse of the coder at
  // the end.
  coder.Append(plain, noise, 8);
  // The noise against its own pace: never behind, the same bytes.
  GifLzwRace race;
  std::vector<uint8_t> raced;
  // With no rival set the race cannot be lost; the run only records its own pace, which becomes
  // the rival for the next one.
  ASSERT_TRUE(coder.Append(raced, noise, 8, &race));
  // A tie with the rival at every checkpoint must not count as being behind, so the coder finishes
  // and the bytes do not change.
  race.rival = race.pace;
  raced.clear();
  EXPECT_TRUE(coder.Append(raced, noise, 8, &race));
  EXPECT_EQ(raced, plain);
  // The noise against the flat picture's pace: gives up at the first checkpoint.
  std::vector<uint8_t> lzw;
  // The rival is still the noise's pace here. The flat picture codes far smaller, so it wins, and
  // its pace replaces the one recorded before.
  ASSERT_TRUE(coder.Append(lzw, flat, 8, &race));
  race.rival = race.pace;
  lzw.clear();
  EXPECT_FALSE(coder.Append(lzw, noise, 8, &race));
  // A single entry shows that the pace starts afresh with each run and that the coder stopped at
  // the first comparison instead of coding the picture to its end.
  EXPECT_EQ(race.pace.size(), 1u);
  // And past its limit.
  GifLzwRace limited;
  // No rival this time, so only the limit can stop the run; 64000 pixels of random 256-colour
  // noise come nowhere near fitting in 1000.
  limited.limit = 1000;
  lzw.clear();
  EXPECT_FALSE(coder.Append(lzw, noise, 8, &limited));
  // The coder is whole again after giving up.
  lzw.clear();
  // An abandoned run leaves strings in the coder's table and bits not yet written; if any of that
  // leaked into the next run, the bytes would differ from the first ones.
  coder.Append(lzw, noise, 8);
  EXPECT_EQ(lzw, plain);
  EXPECT_EQ(Decoded(lzw, noise.size()), noise);
}

IndexedImage Picture(int width, int height, std::vector<uint8_t> pixels, uint8_t shade = 0) {
  IndexedImage image{width, height, std::move(pixels)};
  // Red equals the index, so no two entries share a colour and a wrong index is seen as a wrong
  // colour. Another shade changes the green of all entries at once, which gives a frame with new
  // colours and the same pixels.
  for (int i = 0; i < 256; ++i) image.palette[i] = {static_cast<uint8_t>(i), shade, 0};
  return image;
}

// What the images draw, composited in order, as 0xRRGGBB.
std::vector<uint32_t> Composite(const ReadGif& gif, size_t images) {
  // Images are laid over what is already there and nothing is cleared between them, so a pixel
  // that an image leaves out keeps the colour of an earlier image. Passing a smaller count for
  // images gives the screen as it stood at that point of the animation.
  std::vector<uint32_t> canvas(static_cast<size_t>(gif.width) * gif.height, 0);
  for (size_t n = 0; n < images; ++n) {
    const ReadGifImage& image = gif.images[n];
    // An image's own table replaces the global one for that image alone.
    const GifPalette& palette = image.local ? *image.local : gif.global;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t index = image.pixels[static_cast<size_t>(y) * image.width + x];
        // An image without transparency has a negative value here, which no 8-bit index can equal,
        // so all its pixels are drawn.
        if (index == image.transparent) continue;
        const auto& c = palette[index];
        canvas[static_cast<size_t>(image.y + y) * gif.width + image.x + x] =
            uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
      }
    }
  }
  return canvas;
}

TEST(GifAnimation, StoresChangedRectanglesLocalTablesAndMergesCloseChanges) {
  std::vector<uint8_t> pixels = Noise(320 * 200, 256, 3);
  std::vector<TimedFrame> frames;
  frames.push_back({Picture(320, 200, pixels), 50});
  // The pixel at (10, 0) changes and is on show for one hundredth only, too short to get an image
  // of its own: its change and its delay go into the next image.
  pixels[201 * 0 + 10] = 77;  // one pixel, then a patch a hundredth later
  frames.push_back({Picture(320, 200, pixels), 1});
  for (int y = 20; y < 30; ++y)
    for (int x = 40; x < 60; ++x) pixels[y * 320 + x] = 5;
  frames.push_back({Picture(320, 200, pixels), 30});
  // The pixels stay the same but every colour moves away from the global table, so this image
  // needs a table of its own.
  frames.push_back({Picture(320, 200, pixels, 9), 30});  // new colours only
  frames.push_back({Picture(320, 200, pixels, 9), 30});  // no change at all
  const std::optional<ReadGif> gif = ReadBackGif(EncodeAnimatedGif(frames, kGifAspect5To6));
  ASSERT_TRUE(gif);
  EXPECT_TRUE(gif->loops && gif->trailer);
  EXPECT_EQ(gif->aspect, kGifAspect5To6);
  // Five frames become three images: the first, the pixel joined with the patch, and the new
  // colours, whose delay takes in the unchanged last frame, 30 + 30 = 60.
  ASSERT_EQ(gif->images.size(), 3u);
  const ReadGifImage& patch = gif->images[1];
  EXPECT_EQ(patch.delay, 31);  // the merged change and the patch
  // The rectangle covers both changes: columns 10 to 59 and rows 0 to 29, which is 50 x 30 from
  // (10, 0).
  EXPECT_EQ((std::array{patch.x, patch.y, patch.width, patch.height}), (std::array{10, 0, 50, 30}));
  // Two colours and the unchanged pixels transparent: a table of 4 colours.
  EXPECT_TRUE(patch.local);
  // Values 77 and 5 plus the transparent one make 3, rounded up to the next power of two, 4, which
  // takes codes of 2 bits.
  EXPECT_EQ(patch.local_size, 4);
  EXPECT_EQ(patch.code_size, 2);
  EXPECT_TRUE(gif->images[2].local);
  EXPECT_EQ(gif->images[2].delay, 60);
  // Compared with frame 2, not frame 1, since the state with only the single pixel changed is
  // never shown by itself.
  EXPECT_EQ(Composite(*gif, 2), PackedColours(frames[2].image));
  EXPECT_EQ(Composite(*gif, 3), PackedColours(frames[3].image));
}

// A large changed rectangle is coded once, with the table and holes chosen
// by estimate; every frame must still composite exactly.
TEST(GifAnimation, ALargeChangeTakesTheLikelySmallestTableAndHolesAndStaysExact) {
  std::vector<uint8_t> bands(320 * 200);
  // Each row has one colour, so the rows turn into long runs and few codes, although 64 colours
  // are used just as in the noise case.
  for (size_t i = 0; i < bands.size(); ++i) bands[i] = static_cast<uint8_t>(i / 320 % 64);
  const std::vector<uint8_t> first = Noise(320 * 200, 256, 5);
  std::vector<uint8_t> edges = first;  // only the top and bottom rows change
  // One step fills from both ends, 3200 pixels or 10 rows each. The changed rectangle is then the
  // whole screen although most of it is as before.
  for (size_t i = 0; i < 320 * 10; ++i) edges[i] = edges[edges.size() - 1 - i] = 7;
  // For the noise, a table of 64 costs 64 x 3 = 192 bytes and saves about 2 bits on each of 64000
  // pixels, some 16000 bytes. The bands have too few codes to earn that back, so they stay with
  // the global table.
  const struct {
    const char* name;
    std::vector<uint8_t> second;
    uint8_t shade;
    bool local;
    int local_size;  // when local
    bool transparent;
  } cases[] = {
      // Noise of 64 colours: a code a pixel, 2 bits narrower with 64 entries.
      {"noise", Noise(320 * 200, 64, 6), 0, true, 64, false},
      // Bands: few codes, the narrower codes save less than a table costs.
      {"bands", bands, 0, false, 0, false},
      // New colours: a table either way, the small one.
      {"new colours", Noise(320 * 200, 64, 6), 9, true, 64, false},
      // The unchanged middle is one transparent run.
      {"edges", edges, 0, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TimedFrame> frames;
    frames.push_back({Picture(320, 200, first), 10});
    frames.push_back({Picture(320, 200, c.second, c.shade), 10});
    const std::optional<ReadGif> gif = ReadBackGif(EncodeAnimatedGif(frames, 0));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->images.size(), 2u);
    const ReadGifImage& image = gif->images[1];
    // Confirms that each case really takes the path for large changes: the image covers the full
    // screen.
    EXPECT_EQ(image.width * image.height, 320 * 200);
    EXPECT_EQ(image.local.has_value(), c.local);
    if (c.local) EXPECT_EQ(image.local_size, c.local_size);
    EXPECT_EQ(image.transparent >= 0, c.transparent);
    EXPECT_EQ(Composite(*gif, 2), PackedColours(frames[1].image));
  }
}

TEST(GifAnimation, DoublingKeepsEveryFrameAndPauseLongerThanAGifDelay) {
  std::vector<uint8_t> pixels = Noise(32 * 20, 4, 4);
  std::vector<TimedFrame> frames;
  // A GIF delay is a 16-bit count of hundredths, at most 65535, so 70000 must be spread over more
  // than one image. That is why the test adds up the delays instead of looking at one.
  frames.push_back({Picture(32, 20, pixels), 70000});  // past 655.35 s
  pixels[33] = 3;
  frames.push_back({Picture(32, 20, pixels, 1), 10});
  const std::vector<uint8_t> bytes = EncodeAnimatedGif(frames, 0);
  const std::optional<ReadGif> gif = ReadBackGif(bytes);
  ASSERT_TRUE(gif);
  int total = 0;
  for (const ReadGifImage& image : gif->images) total += image.delay;
  EXPECT_EQ(total, 70010);
  const std::optional<std::vector<uint8_t>> doubled = DoubleGif(bytes);
  ASSERT_TRUE(doubled);
  const std::optional<ReadGif> wide = ReadBackGif(*doubled);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 64);
  // All images are composited, because the long pause adds some and the last frame's place in the
  // list is not fixed.
  EXPECT_EQ(Composite(*wide, wide->images.size()), PackedColours(DoubledImage(frames[1].image)));
}

TEST(CaptureFile, NamesNeverTakenAndFilesCreatedOnlyWhenNew) {
  const std::filesystem::path dir = MakeTestDirectory();
  EXPECT_EQ(FreeCaptureName(dir, {".png"}), dir / "mode13-0001");
  WriteTestFile(dir / "mode13-0001.png", {1});
  std::filesystem::create_directory(dir / "mode13-0002.wav");
  // The link points to nothing, so a check that follows links would call the name free. It still
  // has to count as taken.
  std::filesystem::create_symlink("nowhere", dir / "mode13-0003.gif");
  // Only the endings asked for matter: the directory named 0002.wav does not stand in the way of a
  // .png.
  EXPECT_EQ(FreeCaptureName(dir, {".png"}), dir / "mode13-0002");
  // The name must be free for all three endings: 0001 is taken by the .png, 0002 by the directory
  // and 0003 by the link.
  EXPECT_EQ(FreeCaptureName(dir, {".gif", ".wav", ".png"}), dir / "mode13-0004");
  std::string error;
  EXPECT_FALSE(CaptureFile::Create(dir / "mode13-0001.png", error));
  EXPECT_FALSE(CaptureFile::Create(dir / "mode13-0003.gif", error));
  // Creating through the dangling link would have made its target, outside the name that was asked
  // for.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_EQ(WriteNewFile(dir / "mode13-0001.png", std::vector<uint8_t>{2}), "File exists");
  // The refused write must leave the earlier contents alone, neither emptied nor replaced.
  EXPECT_EQ(ReadTestFile(dir / "mode13-0001.png"), std::vector<uint8_t>{1});
  RemoveTestDirectory(dir);
}

TEST(Recorder, StopsAtItsLimitWithAValidGif) {
  TestRig rig;
  CaptureOptions options;
  options.folder = rig.dir();
  options.recorder.limit_bytes = 40000;
  // Every state encoded, however slow the worker: the limit is met while
  // frames come, not by the last one at the stop.
  options.recorder.wait_when_full = true;
  CaptureSession session(options, nullptr);
  Machine& machine = rig.machine();
  ASSERT_TRUE(session.StartRecording(machine, false, 0).ok);
  std::optional<CaptureResult> stopped;
  for (int frame = 1; frame < 2000 && !stopped; ++frame) {
    // Steps of 331 go one row down and 11 columns right on a 320-wide screen, so the 200 changed
    // pixels are scattered over its whole height. The changed rectangles stay large and the file
    // grows quickly towards the limit.
    for (int i = 0; i < 200; ++i)
      machine.Screen()[(frame * 977 + i * 331) % kFrameSize] = static_cast<uint8_t>(frame + i);
    session.OnFrame(machine, false, frame * 30000);
    // The stop is not returned by OnFrame, so it is polled after each frame; the bound of 2000
    // keeps the loop finite should the limit never be met.
    stopped = session.TakeStopped(frame * 30000);
  }
  ASSERT_TRUE(stopped);
  // Reaching the limit is reported as a failure, yet the file remains a complete GIF.
  EXPECT_FALSE(stopped->ok);
  EXPECT_EQ(stopped->message, "mode13-0001.gif stopped: the recording reached 40000 bytes");
  const std::vector<uint8_t> bytes = ReadTestFile(rig.dir() / "mode13-0001.gif");
  // The limit holds for the finished file, so the recorder has to stop early enough to leave room
  // for the trailer.
  EXPECT_LE(bytes.size(), 40000u);
  const std::optional<ReadGif> gif = ReadBackGif(bytes);
  ASSERT_TRUE(gif);
  EXPECT_TRUE(gif->trailer);
  EXPECT_GE(gif->images.size(), 5u);
  EXPECT_FALSE(session.Recording());
}

// Ctrl+F5 held down and recordings begun and ended in quick turns: every
// capture gets its own name and every file is whole.
TEST(CaptureSession, RapidCapturesEachGetANameAndAWholeFile) {
  TestRig rig;
  CaptureOptions options;
  options.folder = rig.dir();
  CaptureSession session(options, nullptr);
  Machine& machine = rig.machine();
  int64_t micros = 0;
  for (int i = 0; i < 20; ++i) {
    machine.Screen()[i] = static_cast<uint8_t>(i + 1);
    EXPECT_TRUE(session.Screenshot(machine, false).ok) << i;
    micros += 50000;  // 20 a second
  }
  for (int i = 0; i < 10; ++i) {
    // The first toggle starts a recording and the second, 20 ms later, ends it.
    EXPECT_TRUE(session.ToggleRecording(machine, false, micros).ok) << i;
    // Even turns send no frame at all, so the recorder must produce an image from the start and
    // the stop alone.
    if (i % 2) {
      machine.Screen()[100 + i] = 7;
      session.OnFrame(machine, false, micros + 10000);
    }
    EXPECT_TRUE(session.ToggleRecording(machine, false, micros + 20000).ok) << i;
    EXPECT_TRUE(session.Screenshot(machine, false).ok) << i;
    micros += 30000;
  }
  EXPECT_FALSE(session.Recording());
  int pngs = 0, gifs = 0;
  // 20 screenshots, then 10 recordings with a screenshot after each, use up exactly the numbers 1
  // to 40, with no gap.
  for (int n = 1; n <= 40; ++n) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "mode13-%04d", n);
    const std::filesystem::path png = rig.dir() / (std::string(stem) + ".png");
    const std::filesystem::path gif = rig.dir() / (std::string(stem) + ".gif");
    // Exactly one of the two may exist: both would mean that a number was shared, neither that one
    // was skipped.
    ASSERT_NE(std::filesystem::exists(png), std::filesystem::exists(gif)) << stem;
    if (std::filesystem::exists(png)) {
      const std::vector<uint8_t> bytes = ReadTestFile(png);
      ASSERT_GE(bytes.size(), 8u) << stem;
      // A PNG signature has the letter P as its second byte.
      EXPECT_EQ(bytes[1], 'P') << stem;
      ++pngs;
    } else {
      const std::optional<ReadGif> read = ReadBackGif(ReadTestFile(gif));
      ASSERT_TRUE(read) << stem;
      EXPECT_TRUE(read->trailer) << stem;
      EXPECT_GE(read->images.size(), 1u) << stem;
      // The sound file shares the stem of its GIF, so a recording takes one number for both files.
      EXPECT_TRUE(std::filesystem::exists(rig.dir() / (std::string(stem) + ".wav"))) << stem;
      ++gifs;
    }
  }
  EXPECT_EQ(pngs, 30);
  EXPECT_EQ(gifs, 10);
}

// An hour of the palette editor: its blinking entry and otherwise a still
// screen. The file grows with the changes only, a still hour costs a few
// images of one pixel.
TEST(Recorder, AnHourGrowsOnlyWithTheChanges) {
  const struct {
    const char* name;
    int64_t blink_micros;  // 0: still
    // The blinking case has a change every half second, about 7200 in the hour, and is allowed 40
    // bytes for each, with 2000 on top for the first image and the tables.
    size_t most_bytes;
  } cases[] = {
      {"still", 0, 2000},
      {"a 4 x 4 entry blinking twice a second", 500000, 7200 * 40 + 2000},
  };
  for (const auto& c : cases) {
    TestRig rig;
    CaptureOptions options;
    options.folder = rig.dir();
    // Without the worker thread, nothing in the result depends on how fast the 72000 or so frames
    // are handed over.
    options.recorder.threaded = false;
    CaptureSession session(options, nullptr);
    Machine& machine = rig.machine();
    ASSERT_TRUE(session.StartRecording(machine, false, 0).ok);
    const int64_t hour = 3600ll * 1000000;
    int changes = 0;
    constexpr int64_t kFrame = 50000;  // an idle window presents 20 frames a second
    for (int64_t at = kFrame; at < hour; at += kFrame) {
      // True for the first frame at or past a multiple of the blink time: at 500000 the quotients
      // are 1 and 0, at 550000 both are 1. A zero blink time is tested first, so there is no
      // division by it.
      if (c.blink_micros && at / c.blink_micros != (at - kFrame) / c.blink_micros) {
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) machine.Screen()[FrameOffset(100 + x, 50 + y)] ^= 0x0F;
        ++changes;
      }
      session.OnFrame(machine, false, at);
    }
    // Stopping at the full hour gives the last state the time since its change, which completes
    // the total checked below.
    const CaptureResult result = session.StopRecording(hour);
    EXPECT_TRUE(result.ok) << c.name << ": " << result.message;
    const std::vector<uint8_t> bytes = ReadTestFile(rig.dir() / "mode13-0001.gif");
    EXPECT_LE(bytes.size(), c.most_bytes) << c.name;
    const std::optional<ReadGif> gif = ReadBackGif(bytes);
    ASSERT_TRUE(gif) << c.name;
    int64_t centis = 0;
    for (const ReadGifImage& image : gif->images) centis += image.delay;
    // The delays must add up to 360000 hundredths. That is more than five times the 65535 one
    // image can hold, so even the still hour needs several images.
    EXPECT_EQ(centis, hour / 10000) << c.name;
    // At least one image for the opening screen and one for each change, so no blink may be merged
    // away to save bytes.
    EXPECT_GE(gif->images.size(), static_cast<size_t>(changes + 1)) << c.name;
  }
}

}  // namespace
}  // namespace mode13
