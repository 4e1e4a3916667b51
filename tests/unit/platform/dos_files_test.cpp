#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  std::vector<uint8_t> bytes;
  EXPECT_EQ(files.ReadAll("PICS/SUNSET.BMP", bytes), 0);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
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

TEST(DosFiles, CreateWritesToTheExistingEntryOfAnyCase) {
  TestRig rig;
  rig.WriteFile("Out.BMP", {9, 9, 9, 9});
  DosFile file;
  ASSERT_EQ(rig.machine().Files().Create("OUT.bmp", file), 0);
  const uint8_t byte = 5;
  ASSERT_EQ(file.Write(&byte, 1), 0);
  file.Close();
  EXPECT_EQ(rig.ReadFile("Out.BMP"), (std::vector<uint8_t>{5}));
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
