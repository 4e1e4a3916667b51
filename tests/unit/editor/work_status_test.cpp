#include "editor/work_status.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/main_loop.h"
#include "imagefile/picture_fixtures.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(WorkStatus, ShowsTheFileThePaletteAndTheEntry) {
  const struct {
    WorkStatus status;
    const char* text;
  } cases[] = {
      {{"", 0, -1, {}, ""}, "palette 0"},
      {{"sunset.pcx", 5, -1, {}, ""}, "sunset.pcx \u2014 palette 5"},
      {{"sunset.pcx", 7, 17, {63, 20, 0}, ""},
       "sunset.pcx \u2014 palette 7 \u2014 entry 17: 63 20 0"},
      {{"caf\u00e9.bmp", 9, 255, {0, 0, 0}, ""},
       "caf\u00e9.bmp \u2014 palette 9 \u2014 entry 255: 0 0 0"},
      {{"sunset.pcx", 0, -1, {}, "huge.png: picture too large"},
       "sunset.pcx \u2014 palette 0 \u2014 huge.png: picture too large"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusText(c.status), c.text);
}

// A headless host that keeps every status the window would have shown, and
// hands over one dropped file when given one.
class StatusHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void ShowStatus(const HostStatus& status) override { statuses.push_back(status); }
  std::string TakeDroppedFile() override { return std::exchange(dropped, ""); }
  std::vector<HostStatus> statuses;
  std::string dropped;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const HostStatus& status : statuses) texts.push_back(status.text);
    return texts;
  }
};

void RunMainLoop(Editor& editor) {
  try {
    MainLoop(editor);
  } catch (const ProgramEnd&) {
  }
}

std::string EntryText(int entry, const fixture::Rgb& rgb, int red_step = 0) {
  return "entry " + std::to_string(entry) + ": " + std::to_string((rgb[0] >> 2) + red_step) + " " +
         std::to_string(rgb[1] >> 2) + " " + std::to_string(rgb[2] >> 2);
}

// A session: the name as the directory spells it once the picture is loaded,
// the palette as keys put it on show, the entry and its colour while the
// palette editor steps through them and changes them; the screen never shows
// any of it, and an unchanged status is not sent again.
TEST(WorkStatus, FollowsASession) {
  BasicTestRig<StatusHost> rig(
      "F3 \"pic.bmp\" Enter wait 500 6 wait 500 P wait 1200 + wait 600 Home wait 600 Enter wait "
      "500 3 wait 500");
  rig.WriteFile("Pic.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  RunMainLoop(rig.editor());
  const std::string file = "Pic.bmp \u2014 ";
  const std::vector<std::string> expected = {
      "palette 0",
      file + "palette 0",
      file + "palette 6",
      file + "palette 6 \u2014 " + EntryText(0, fixture::TableColour(0)),
      file + "palette 6 \u2014 " + EntryText(1, fixture::TableColour(1)),
      file + "palette 6 \u2014 " + EntryText(1, fixture::TableColour(1), 1),
      file + "palette 6",
      file + "palette 3",
  };
  EXPECT_EQ(rig.host().Texts(), expected);
  for (const char* word : {"Pic", "palette", "entry"}) {
    EXPECT_EQ(rig.machine().Transcript().find(word), std::string::npos) << word;
  }
}

// A dropped picture's name is shown as soon as it has loaded, not at the next
// key: here no key ever comes.
TEST(WorkStatus, ShowsADroppedPictureWhenItHasLoaded) {
  BasicTestRig<StatusHost> rig;
  rig.host().dropped = "caf\u00e9.BMP";
  rig.WriteFile("caf\u00e9.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  RunMainLoop(rig.editor());
  ASSERT_TRUE(rig.editor().ImageLoaded);
  const std::vector<std::string> expected = {"palette 0", "caf\u00e9.bmp \u2014 palette 0"};
  EXPECT_EQ(rig.host().Texts(), expected);
}

}  // namespace
}  // namespace mode13
