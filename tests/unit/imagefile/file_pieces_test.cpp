// Readers on files read in pieces: the same pictures as from a whole copy,
// and a file that shrinks during a load fails the load instead of ending the
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editor/messages.h"
#include "imagefile/bmp_reader.h"
#include "imagefile/byte_source.h"
#include "imagefile/gif_reader.h"
#include "imagefile/load_command.h"
#include "imagefile/pcx_reader.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using Bytes = std::vector<uint8_t>;

// Every file in pieces of a few bytes, so that fields, runs and sub-blocks
// straddle the pieces' ends.
constexpr FileReadLimits kTinyPieces{.whole_file = 0, .piece = 7};

Bytes Sample(const std::string& name) {
  return ReadTestFile(std::string(MODE13_SOURCE_DIR) + "/samples/" + name);
}

// The same reads from memory and from a file in pieces give the same bytes,
// fields and positions, however the reads jump about.
TEST(ByteSource, AFileInPiecesReadsLikeTheSameBytesInMemory) {
  Bytes bytes(3000);
  std::mt19937 random(16);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  for (const size_t piece : {1, 2, 7, 255, 4096}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    TestRig rig("", {}, {.whole_file = 0, .piece = piece});
    rig.WriteFile("f.bin", bytes);
    FileReader reader;
    ASSERT_EQ(rig.machine().Files().OpenReader("f.bin", reader), 0);
    ByteSource file(reader);
    ByteSource memory(bytes);
    ASSERT_EQ(file.Size(), memory.Size());
    for (int step = 0; step < 2000; ++step) {
      const size_t at = random() % 3100;
      const size_t count = random() % 1100;
      switch (random() % 5) {
        case 0:
          ASSERT_EQ(file.Byte(), memory.Byte()) << step;
          break;
        case 1: {
          const std::span<const uint8_t> a = file.Take(count);
          const Bytes from_file(a.begin(), a.end());
          const std::span<const uint8_t> b = memory.Take(count);
          ASSERT_EQ(from_file, Bytes(b.begin(), b.end())) << step;
          break;
        }
        case 2:
          file.Seek(at);
          memory.Seek(at);
          break;
        case 3:
          file.Skip(count);
          memory.Skip(count);
          break;
        default:
          ASSERT_EQ(file.U32At(at), memory.U32At(at)) << step;
          ASSERT_EQ(file.U16At(at), memory.U16At(at)) << step;
          break;
      }
      ASSERT_EQ(file.Position(), memory.Position()) << step;
    }
    EXPECT_FALSE(file.ReadFailed());
  }
}

// Each reader shows the same picture and colours from pieces as from a copy.
TEST(FilePieces, ReadersShowTheSamePictureFromPiecesAsFromACopy) {
  for (const char* name : {"sunset.pcx", "plasma.bmp", "tunnel.gif", "mandel.gif"}) {
    SCOPED_TRACE(name);
    TestRig copied;
    TestRig pieces("", {}, kTinyPieces);
    for (TestRig* rig : {&copied, &pieces}) {
      rig->WriteFile(name, Sample(name));
      ASSERT_TRUE(OpenImageFile(rig->editor(), name));
    }
    EXPECT_EQ(copied.machine().Screen(), pieces.machine().Screen());
    EXPECT_EQ(copied.machine().GetDac().Table(), pieces.machine().GetDac().Table());
  }
}

// The file is cut to nothing during the animation's frame delays: a copy is
// shown whole, a file in pieces ends the load with "Cannot handle this GIF
// file" (result 5); either way the editor goes on and loads the next picture.
TEST(FilePieces, AGifCutDuringAFrameDelayFailsTheLoadAndTheEditorGoesOn) {
  const struct {
    const char* how;
    FileReadLimits limits;
    ReaderResult result;
  } cases[] = {
      {"a copy", {}, kReadOk},
      {"in pieces", kTinyPieces, gif_result::kCannotHandle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::path path;
    int64_t cut_at = -1;
    bool cut = false;
    ScriptHostOptions options;
    options.on_clock_advance = [&](int64_t now, size_t) {
      if (cut_at < 0 || cut || now < cut_at) return;
      std::filesystem::resize_file(path, 0);
      cut = true;
    };
    TestRig rig("", options, c.limits);
    path = rig.dir() / "bounce.gif";
    rig.WriteFile("bounce.gif", Sample("bounce.gif"));
    rig.WriteFile("sunset.pcx", Sample("sunset.pcx"));
    // The file has 25 frames 40 ms apart: 0.2 s in, frames are still to come.
    cut_at = rig.host().Now() + 200'000;
    EXPECT_EQ(ReadGif(rig.editor(), "BOUNCE.GIF", 0, 0), c.result);
    EXPECT_TRUE(cut) << "the load ended before the file was cut";

    rig.WriteFile("bounce.gif", Sample("bounce.gif"));
    cut_at = rig.host().Now() + 200'000;
    cut = false;
    EXPECT_EQ(OpenImageFile(rig.editor(), "BOUNCE.GIF"), c.result == kReadOk);
    const std::string& transcript = rig.machine().Transcript();
    EXPECT_EQ(transcript.find(msg::kCannotHandleGif) != std::string::npos, c.result != kReadOk);
    EXPECT_TRUE(OpenImageFile(rig.editor(), "SUNSET.PCX"));
  }
}

}  // namespace
}  // namespace mode13
