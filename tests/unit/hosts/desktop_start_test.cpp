// The working folder and picture of a start from the desktop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hosts/launch/menu_start.h"
#include "hosts/launch/user_dirs.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;

TEST(UserDirs, ReadsTheFilesTwoFormsAndIgnoresTheRest) {
  const fs::path home = "/home/ann";
  struct Case {
    const char* text;
    std::optional<fs::path> expected;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
      {"# comment\n  XDG_PICTURES_DIR = \"$HOME/Bilder\"\n", home / "Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"", fs::path("/srv/pics")},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", home / "My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", home / "B"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},    // not quoted
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},  // not closed
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},      // relative
      {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", std::nullopt},   // another variable
      {"XDG_PICTURES_DIRS=\"$HOME/x\"\n", std::nullopt},      // another key
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUserDir(c.text, "XDG_PICTURES_DIR", home), c.expected) << c.text;
  }
}

class DesktopStart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("mode13-desktop-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/.config");
    fs::create_directories(root_ / "elsewhere");
    environment_ = {root_ / "elsewhere", (root_ / "home").string(), ""};
  }
  void TearDown() override { fs::remove_all(root_); }
  void WriteUserDirs(const fs::path& config, const std::string& text) {
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }

  fs::path root_;
  DesktopEnvironment environment_;
};

TEST_F(DesktopStart, WithoutAFileThePicturesFolderWhenItExistsElseHome) {
  const fs::path home = root_ / "home";
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, home) << "no user-dirs.dirs";
  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, home) << "Pictures folder missing";
  fs::create_directory(home / "Bilder");
  const StartPlace place = DesktopStartPlace("", environment_);
  EXPECT_EQ(place.folder, home / "Bilder");
  EXPECT_EQ(place.picture, "");
  // $XDG_CONFIG_HOME moves the file; a relative one is ignored.
  WriteUserDirs(root_ / "config", "XDG_PICTURES_DIR=\"" + (root_ / "elsewhere").string() + "\"\n");
  environment_.config_home = (root_ / "config").string();
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, root_ / "elsewhere");
  environment_.config_home = "config";
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, home / "Bilder");
  // Without a usable home the folder the desktop gave stays.
  environment_.home = "";
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, root_ / "elsewhere");
  environment_.home = (root_ / "missing").string();
  EXPECT_EQ(DesktopStartPlace("", environment_).folder, root_ / "elsewhere");
}

TEST_F(DesktopStart, WithAFileItsFolderAndItsName) {
  fs::create_directories(root_ / "pics/q dir");
  struct Case {
    std::string file;
    fs::path folder;
    std::string picture;
  } cases[] = {
      {(root_ / "pics/q dir/Quux.gif").string(), root_ / "pics/q dir", "Quux.gif"},
      {"../pics/x.pcx", root_ / "elsewhere/../pics", "x.pcx"},  // relative to the given folder
      {(root_ / "pics").string(), root_, "pics"},               // a folder: the load says so
      // A missing folder: the name stays as it is, for the load to report.
      {(root_ / "gone/x.bmp").string(), root_ / "home", (root_ / "gone/x.bmp").string()},
      {"", root_ / "home", ""},
  };
  for (const Case& c : cases) {
    const StartPlace place = DesktopStartPlace(c.file, environment_);
    EXPECT_EQ(place.folder, c.folder) << c.file;
    EXPECT_EQ(place.picture, c.picture) << c.file;
  }
}

}  // namespace
}  // namespace mode13
