#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "special_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(DosFiles, NamesMatchIgnoringCaseComponentByComponent) {
  TestRig rig;
  std::filesystem::create_directory(rig.dir() / "Pics");
  rig.WriteFile("Pics/sunset.bmp", {1, 2, 3});
  DosFiles& files = rig.machine().Files();
  EXPECT_TRUE(files.FindFirst("PICS\\SUNSET.BMP"));
  EXPECT_TRUE(files.FindFirst("pics/Sunset.Bmp"));
  EXPECT_TRUE(files.FindFirst("PICS\\SUN*.?MP"));
  EXPECT_FALSE(files.FindFirst("PICS\\MOON.BMP"));
  EXPECT_FALSE(files.FindFirst("PICS"));  // a directory is not an ordinary file
  FileReader reader;
  EXPECT_EQ(files.OpenReader("PICS/SUNSET.BMP", reader), 0);
  EXPECT_EQ(std::vector<uint8_t>(reader.Whole().begin(), reader.Whole().end()),
            (std::vector<uint8_t>{1, 2, 3}));
}

TEST(DosFiles, OpeningNeverExpandsWildcardsAndFailuresArePositive) {
  TestRig rig;
  rig.WriteFile("a.pcx", {0});
  DosFiles& files = rig.machine().Files();
  DosFile file;
  EXPECT_GT(files.OpenRead("A.P*", file), 0);
  EXPECT_EQ(files.OpenRead("missing.pcx", file), file_error::kFileNotFound);
  EXPECT_GT(files.Create("x?.bmp", file), 0);
  EXPECT_GT(files.Create("nodir/x.bmp", file), 0);
  EXPECT_EQ(files.OpenRead("A.PCX", file), 0);
}

// A create makes a new file or fails: a file, or a link to one, that holds the
// name in any case (one that appeared after the caller's check included) is
// neither truncated nor followed, and stays as it was.
TEST(DosFiles, CreateNeverTouchesAnEntryThatHoldsTheName) {
  TestRig rig;
  rig.WriteFile("Out.BMP", {9, 9, 9, 9});
  rig.WriteFile("precious.txt", {7, 7});
  std::filesystem::create_symlink(rig.dir() / "precious.txt", rig.dir() / "link.bmp");
  DosFiles& files = rig.machine().Files();
  for (const char* name : {"OUT.bmp", "Out.BMP", "LINK.BMP"}) {
    DosFile file;
    EXPECT_EQ(files.Create(name, file), file_error::kPathFileAccess) << name;
    EXPECT_FALSE(file.IsOpen()) << name;
  }
  EXPECT_EQ(rig.ReadFile("Out.BMP"), (std::vector<uint8_t>{9, 9, 9, 9}));
  EXPECT_EQ(rig.ReadFile("precious.txt"), (std::vector<uint8_t>{7, 7}));
  EXPECT_TRUE(std::filesystem::is_symlink(rig.dir() / "link.bmp"));
}

// Names are code page 437 text: typed 0x82 is the 'é' of a UTF-8 name on
// disk. Only ASCII letters fold; a name with no code page 437 form is matched
// by its bytes.
TEST(DosFiles, NamesAreCodePage437TextAndUtf8OnDisk) {
  TestRig rig;
  rig.WriteFile("café.bmp", {1});
  rig.WriteFile("日本.gif", {2});
  DosFiles& files = rig.machine().Files();
  const struct {
    const char* pattern;
    bool found;
  } cases[] = {
      {"caf\x82.bmp", true}, {"CAF\x82.BMP", true},  {"CAF?.BMP", true},
      {"C*\x82.BMP", true},  {"CAF\x90.BMP", false},  // É is another letter
      {"café.bmp", true},    {"日本.GIF", true},     {"??.GIF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(files.FindFirst(c.pattern), c.found) << c.pattern;
  FileReader reader;
  ASSERT_EQ(files.OpenReader("CAF\x82.BMP", reader), 0);
  EXPECT_EQ(reader.Size(), 1u);

  DosFile file;
  ASSERT_EQ(files.Create("n\x82.pal", file), 0);
  ASSERT_EQ(file.FinishWrite(0), 0);
  EXPECT_TRUE(rig.FileExists("né.pal"));
  EXPECT_TRUE(files.NameInUse("N\x82.PAL"));
}

// As on DOS, "keep.bmp " is keep.bmp, in every component.
TEST(DosFiles, TrailingBlanksAreNotPartOfAName) {
  TestRig rig;
  std::filesystem::create_directory(rig.dir() / "pics");
  rig.WriteFile("pics/keep.bmp", {1, 2});
  DosFiles& files = rig.machine().Files();
  EXPECT_TRUE(files.FindFirst("pics/keep.bmp "));
  EXPECT_TRUE(files.FindFirst("PICS  \\KEEP.BMP   "));
  EXPECT_TRUE(files.NameInUse("pics/KEEP.BMP "));
  EXPECT_TRUE(files.FindFirst("pics/K*.BMP "));
  DosFile file;
  EXPECT_EQ(files.OpenRead("pics/keep.bmp ", file), 0);
  ASSERT_EQ(files.Create("new.bmp  ", file), 0);
  ASSERT_EQ(file.FinishWrite(0), 0);
  EXPECT_TRUE(rig.FileExists("new.bmp"));
  EXPECT_FALSE(rig.FileExists("new.bmp  "));
}

// A name to save under must hold nothing at all; only regular files are found
// for loading.
TEST(DosFiles, EveryKindOfEntryIsANameInUseButOnlyFilesAreFound) {
  TestRig rig;
  MakeSpecialEntries(rig.dir());
  rig.WriteFile("plain.bmp", {1});
  std::filesystem::create_symlink(rig.dir() / "plain.bmp", rig.dir() / "link.bmp");
  DosFiles& files = rig.machine().Files();
  for (const SpecialEntry& entry : kSpecialEntries) {
    EXPECT_TRUE(files.NameInUse(entry.name)) << entry.what;
    EXPECT_FALSE(files.FindFirst(entry.name)) << entry.what;
    const std::string upper = AsciiUpper(entry.name);
    EXPECT_TRUE(files.NameInUse(upper)) << entry.what << " as " << upper;
    EXPECT_TRUE(files.NameInUse(upper.substr(0, 3) + "*")) << entry.what << " by a wildcard";
  }
  EXPECT_TRUE(files.NameInUse("plain.bmp") && files.FindFirst("plain.bmp"));
  EXPECT_TRUE(files.NameInUse("LINK.BMP") && files.FindFirst("LINK.BMP"));
  EXPECT_FALSE(files.NameInUse("free.bmp") || files.FindFirst("free.bmp"));
  EXPECT_FALSE(files.NameInUse("FI*.PCX"));
}

// Nothing but a regular file is opened, and no open waits for a FIFO's other
// end; writing onto a link to a device writes nothing and leaves the link.
TEST(DosFiles, OnlyRegularFilesOpenAndNoOpenBlocks) {
  TestRig rig;
  MakeSpecialEntries(rig.dir());
  DosFiles& files = rig.machine().Files();
  const BlockingGuard guard;
  for (const SpecialEntry& entry : kSpecialEntries) {
    DosFile file;
    FileReader reader;
    EXPECT_GT(files.OpenRead(entry.name, file), 0) << entry.what;
    EXPECT_GT(files.OpenReader(entry.name, reader), 0) << entry.what;
    EXPECT_GT(files.Create(entry.name, file), 0) << entry.what;
    EXPECT_FALSE(file.IsOpen()) << entry.what;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(rig.dir() / "full.bmp"));
  EXPECT_TRUE(std::filesystem::is_fifo(rig.dir() / "fifo.bmp"));
  EXPECT_FALSE(std::filesystem::exists(rig.dir() / "target.bmp"));
}

// A failed write removes the file that this write made, and only that file:
// not one that took its name since.
TEST(DosFiles, AFailedWriteRemovesOnlyTheFileItCreated) {
  TestRig rig;
  DosFiles& files = rig.machine().Files();
  const uint8_t byte = 7;
  const struct {
    bool replaced;
    int error;
    bool kept;
  } cases[] = {
      {false, file_error::kNone, true},
      {false, file_error::kDiskFull, false},
      {true, file_error::kDiskFull, true},
  };
  for (const auto& c : cases) {
    const std::string where =
        std::string(c.replaced ? "replaced" : "new") + ", error " + std::to_string(c.error);
    std::filesystem::remove(rig.dir() / "out.bmp");
    DosFile file;
    ASSERT_EQ(files.Create("out.bmp", file), 0) << where;
    ASSERT_EQ(file.Write(&byte, 1), 0) << where;
    if (c.replaced) {
      std::filesystem::remove(rig.dir() / "out.bmp");
      rig.WriteFile("out.bmp", {4, 5});
    }
    EXPECT_EQ(file.FinishWrite(c.error), c.error) << where;
    EXPECT_EQ(rig.FileExists("out.bmp"), c.kept) << where;
  }
}

// A write that fails only when the data reaches the disk is a failure too.
TEST(DosFiles, WritesBeyondTheRoomOnDiskFail) {
  TestRig rig;
  DosFiles& files = rig.machine().Files();
  const std::vector<uint8_t> bytes(3000, 9);
  DosFile file;
  ASSERT_EQ(files.Create("big.bin", file), 0);
  {
    const FileSizeLimit limit(1000);
    EXPECT_EQ(file.FinishWrite(file.Write(bytes.data(), bytes.size())), file_error::kDiskFull);
  }
  EXPECT_FALSE(rig.FileExists("big.bin"));
}

// A large file is read in pieces: a 2 GB file costs the pieces that are
// read, not 2 GB.
TEST(FileReader, ReadsAHugeFileInPieces) {
  TestRig rig;
  const std::filesystem::path path = rig.dir() / "huge.gif";
  rig.WriteFile("huge.gif", {'G', 'I', 'F'});
  constexpr uintmax_t kSize = uintmax_t{2} << 30;
  std::filesystem::resize_file(path, kSize);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  FileReader reader;
  ASSERT_EQ(rig.machine().Files().OpenReader("HUGE.GIF", reader), 0);
  ASSERT_EQ(reader.Size(), kSize);
  EXPECT_TRUE(reader.Whole().empty());
  const std::span<const uint8_t> start = reader.Piece(0, 3);
  ASSERT_GE(start.size(), 3u);
  EXPECT_EQ(std::string(start.begin(), start.begin() + 3), "GIF");
  EXPECT_EQ(reader.Piece(kSize - 1, 1).size(), 1u);
  EXPECT_EQ(reader.Piece(kSize - 1, 1)[0], 0);
  EXPECT_TRUE(reader.Piece(kSize, 1).empty());
  EXPECT_FALSE(reader.Failed());
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at most";

  FileReader moved = std::move(reader);
  EXPECT_EQ(moved.Size(), kSize);
  EXPECT_EQ(reader.Size(), 0u);
  rig.WriteFile("empty.gif", {});
  ASSERT_EQ(rig.machine().Files().OpenReader("empty.gif", moved), 0);
  EXPECT_EQ(moved.Size(), 0u);
  EXPECT_TRUE(moved.Piece(0, 1).empty());
}

// A small file is copied when it is opened and never changes under its
// reader; a file read in pieces that shrinks reads as zeros where its bytes
// went, and the read has failed.
TEST(FileReader, AShrunkFileFailsTheReadAndASmallOneIsACopy) {
  TestRig rig;
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  rig.WriteFile("small.bin", bytes);
  rig.WriteFile("large.bin", bytes);
  FileReader small;
  ASSERT_EQ(rig.machine().Files().OpenReader("small.bin", small), 0);
  const DosFiles in_pieces(rig.dir(), FileReadLimits{.whole_file = 4, .piece = 2});
  FileReader large;
  ASSERT_EQ(in_pieces.OpenReader("large.bin", large), 0);
  EXPECT_EQ(large.Piece(0, 1).size(), 2u);

  std::filesystem::resize_file(rig.dir() / "small.bin", 0);
  std::filesystem::resize_file(rig.dir() / "large.bin", 3);
  EXPECT_EQ(std::vector<uint8_t>(small.Whole().begin(), small.Whole().end()), bytes);
  EXPECT_FALSE(small.Failed());
  const std::span<const uint8_t> piece = large.Piece(2, 4);
  EXPECT_EQ(std::vector<uint8_t>(piece.begin(), piece.end()), (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_TRUE(large.Failed());
}

TEST(Wildcards, MatchLikeDos) {
  EXPECT_TRUE(WildcardMatch("*.GIF", "anim.gif"));
  EXPECT_TRUE(WildcardMatch("A?C", "abc"));
  EXPECT_FALSE(WildcardMatch("A?C", "ac"));
  EXPECT_TRUE(WildcardMatch("*", ""));
  EXPECT_FALSE(WildcardMatch("*.BMP", "x.bmpx"));
  EXPECT_TRUE(WildcardMatch("*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaab"));
}

}  // namespace
}  // namespace mode13
