#include "hosts/display/psf_font.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include "special_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Overwrites four existing bytes, lowest first, without growing the vector: 0x10000001 is stored
// as 01 00 00 10.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The defaults agree with each other: two glyphs of 16 rows, one byte a row, take 32 bytes. Tests
// fill the fields by position, so their order matters.
struct Psf2Header {
  uint32_t header_size = 32;
  uint32_t flags = 1;  // with a Unicode table
  uint32_t count = 2;
  uint32_t glyph_size = 16;
  uint32_t height = 16;
  uint32_t width = 8;
};

// A PSF2 file with the given header, then `glyph_bytes` bytes of glyphs whose
// rows are all 0x81 and a table mapping 'A' to glyph 0 and 'B' to glyph 1.
std::vector<uint8_t> Psf2(const Psf2Header& h, size_t glyph_bytes) {
  std::vector<uint8_t> bytes(32);
  bytes[0] = 0x72, bytes[1] = 0xB5, bytes[2] = 0x4A, bytes[3] = 0x86;
  // The leading 0 is the format version. Seven fields from offset 4 end at byte 32, exactly
  // filling the vector made above.
  const uint32_t fields[] = {0, h.header_size, h.flags, h.count, h.glyph_size, h.height, h.width};
  for (size_t i = 0; i < 7; ++i) PutLe32(bytes, 4 + 4 * i, fields[i]);
  bytes.insert(bytes.end(), glyph_bytes, 0x81);
  // 0xFF ends each glyph's list of characters.
  for (int b : {int{'A'}, 0xFF, int{'B'}, 0xFF}) bytes.push_back(static_cast<uint8_t>(b));
  return bytes;
}

TEST(PsfFont, ReadsAWellFormedPsf2Font) {
  const std::optional<PsfFont> font = PsfFont::Parse(Psf2({}, 32));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Width(), 8);
  EXPECT_EQ(font->Height(), 16);
  EXPECT_EQ(font->GlyphFor(U'B'), 1);
  // 0x81 lights only the outer columns, 0 and 7, so column 1 must be dark.
  EXPECT_TRUE(font->GlyphPixel(1, 0, 15));
  EXPECT_TRUE(font->GlyphPixel(1, 7, 15));
  EXPECT_FALSE(font->GlyphPixel(1, 1, 15));
  EXPECT_FALSE(font->GlyphPixel(2, 0, 0));  // there is no third glyph
}

// Headers whose sizes do not fit the file or would overflow the arithmetic
// that places the glyphs; none may give a font.
TEST(PsfFont, RefusesHeadersThatDoNotFitTheFile) {
  struct Case {
    const char* what;
    Psf2Header header;
    size_t glyph_bytes;
  };
  // Each header is meant to fail for one reason. Width 65 needs 9 bytes a row, and its glyph size
  // of 9 * 16 agrees, leaving only the size limit to refuse it. The count 0x10000001 times 16
  // wraps to 16 in 32 bits, which would seem to fit the 32 glyph bytes.
  const Case cases[] = {
      {"a width whose byte count overflows", {32, 1, 1, 16, 16, 0x7FFFFFFF}, 16},
      {"a negative width", {32, 1, 1, 0, 16, 0xFFFFFFF7}, 16},
      {"a negative height", {32, 1, 1, 0, 0xFFFFFFF0, 8}, 16},
      {"a width beyond the console's", {32, 1, 1, 9 * 16, 16, 65}, 9 * 16},
      {"a height beyond the console's", {32, 1, 1, 129, 129, 8}, 129},
      {"no width", {32, 1, 1, 0, 16, 0}, 16},
      {"no height", {32, 1, 1, 0, 0, 8}, 16},
      {"no glyphs", {32, 1, 0, 16, 16, 8}, 0},
      {"more glyphs than the file holds", {32, 1, 3, 16, 16, 8}, 32},
      {"a glyph count that wraps the byte count", {32, 1, 0x10000001, 16, 16, 8}, 32},
      {"a glyph size unlike width and height", {32, 1, 2, 15, 16, 8}, 32},
      {"a header shorter than its fields", {16, 1, 2, 16, 16, 8}, 32},
      {"a header beyond the file", {0xFFFFFFF0, 1, 2, 16, 16, 8}, 32},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PsfFont::Parse(Psf2(c.header, c.glyph_bytes))) << c.what;
  }
}

TEST(PsfFont, RefusesShortOrEmptyPsf1Fonts) {
  std::vector<uint8_t> no_height = {0x36, 0x04, 0x00, 0};
  EXPECT_FALSE(PsfFont::Parse(no_height));
  std::vector<uint8_t> cut = {0x36, 0x04, 0x00, 16};
  // One byte short of 256 glyphs of 16 rows after the 4-byte header; the byte pushed below
  // completes the font.
  cut.resize(4 + 256 * 16 - 1);
  EXPECT_FALSE(PsfFont::Parse(cut));
  cut.push_back(0);
  EXPECT_TRUE(PsfFont::Parse(cut));
}

// A font named by MODE13_FONT that cannot be used is reported, and the
// packaged console font is used instead.
class NamedFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PsfFont::Load("/usr/share/consolefonts/Uni2-VGA16.psf.gz"))
      GTEST_SKIP() << "console-setup's fonts are not installed";
    dir_ = MakeTestDirectory();
  }
  // Runs after a skipped SetUp too, when dir_ is still empty.
  void TearDown() override {
    unsetenv("MODE13_FONT");
    if (!dir_.empty()) RemoveTestDirectory(dir_);
  }
  std::filesystem::path dir_;
};

// Only a regular file is read: a FIFO or a pipe without a writer must not
// hold up the start.
TEST_F(NamedFont, AnUnusableFileFallsBackToThePackagedFont) {
  const std::filesystem::path bad = dir_ / "bad.psf";
  WriteTestFile(bad, Psf2({32, 1, 1, 16, 16, 0x7FFFFFFF}, 16));
  const std::filesystem::path fifo = dir_ / "fifo.psf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const std::string pipe_path = "/proc/self/fd/" + std::to_string(pipe_ends[0]);
  const BlockingGuard guard;
  // A gzip file that inflates past any console font.
  const std::filesystem::path bomb = dir_ / "bomb.psf.gz";
  gzFile out = gzopen(bomb.c_str(), "wb1");
  const std::vector<char> zeros(1 << 20);
  for (int i = 0; i < 129; ++i) gzwrite(out, zeros.data(), static_cast<unsigned>(zeros.size()));
  gzclose(out);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {bad.string(), "is not a usable PSF font"},
      {(dir_ / "missing.psf").string(), "cannot be read"},
      {dir_.string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {fifo.string(), "is not a regular file"},
      {pipe_path, "is not a regular file"},
      {bomb.string(), "is too large"},
  };
  for (const Case& c : cases) {
    setenv("MODE13_FONT", c.path.c_str(), 1);
    testing::internal::CaptureStderr();
    const std::optional<PsfFont> font = PsfFont::LoadDefault();
    const std::string complaint = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(font) << c.path;
    EXPECT_EQ(font->Width(), 8) << c.path;
    EXPECT_EQ(font->Height(), 16) << c.path;
    EXPECT_NE(complaint.find("MODE13_FONT: " + c.path + " " + c.reason), std::string::npos)
        << complaint;
    EXPECT_NE(complaint.find("using the packaged console font"), std::string::npos) << complaint;
  }
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST_F(NamedFont, AUsableFileIsTakenWithoutComplaint) {
  const std::filesystem::path good = dir_ / "good.psf";
  // Twelve pixels need two bytes a row, hence 32 bytes a glyph and 64 for two. The width also
  // tells this font from the 8-pixel packaged one.
  Psf2Header wide;
  wide.width = 12;
  wide.glyph_size = 32;
  WriteTestFile(good, Psf2(wide, 64));
  setenv("MODE13_FONT", good.c_str(), 1);
  testing::internal::CaptureStderr();
  const std::optional<PsfFont> font = PsfFont::LoadDefault();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Width(), 12);
}

}  // namespace
}  // namespace mode13
