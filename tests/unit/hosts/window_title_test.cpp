#include "hosts/display/window_title.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "imagefile/picture_fixtures.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(WindowTitle, ShowsTheFileThePaletteAndTheEntry) {
  const struct {
    WorkStatus status;
    const char* title;
  } cases[] = {
      {{"", 0, -1, {}, ""}, "mode13 \u2014 palette 0"},
      {{"sunset.pcx", 5, -1, {}, ""}, "mode13 \u2014 sunset.pcx \u2014 palette 5"},
      {{"sunset.pcx", 7, 17, {63, 20, 0}, ""},
       "mode13 \u2014 sunset.pcx \u2014 palette 7 \u2014 entry 17: 63 20 0"},
      {{"caf\u00e9.bmp", 9, 255, {0, 0, 0}, ""},
       "mode13 \u2014 caf\u00e9.bmp \u2014 palette 9 \u2014 entry 255: 0 0 0"},
      {{"sunset.pcx", 0, -1, {}, "huge.png: picture too large"},
       "mode13 \u2014 sunset.pcx \u2014 palette 0 \u2014 huge.png: picture too large"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitle(c.status), c.title);
}

// A headless host that keeps every title the window would have shown.
class TitleHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void ShowStatus(const WorkStatus& status) override { titles.push_back(WindowTitle(status)); }
  std::vector<std::string> titles;
};

// A session: the name as the directory spells it once the picture is loaded,
// the palette as keys put it on show, the entry and its colour while the
// palette editor steps through them and changes them; the screen never shows
// any of it, and an unchanged status is not sent again.
TEST(WindowTitle, FollowsASession) {
  BasicTestRig<TitleHost> rig(
      "F3 \"pic.bmp\" Enter wait 500 6 wait 500 P wait 1200 + wait 600 Home wait 600 Enter wait "
      "500 "
      "3 wait 500");
  const fixture::Rgb second = fixture::TableColour(1);
  rig.WriteFile("Pic.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  EXPECT_THROW(MainLoop(rig.editor()), ProgramEnd);
  const std::string entry1 = "entry 1: " + std::to_string(second[0] >> 2) + " " +
                             std::to_string(second[1] >> 2) + " " + std::to_string(second[2] >> 2);
  const std::string raised = "entry 1: " + std::to_string((second[0] >> 2) + 1) + " " +
                             std::to_string(second[1] >> 2) + " " + std::to_string(second[2] >> 2);
  const fixture::Rgb first = fixture::TableColour(0);
  const std::string entry0 = "entry 0: " + std::to_string(first[0] >> 2) + " " +
                             std::to_string(first[1] >> 2) + " " + std::to_string(first[2] >> 2);
  const std::string file = "mode13 \u2014 Pic.bmp \u2014 ";
  const std::vector<std::string> expected = {
      "mode13 \u2014 palette 0",
      file + "palette 0",
      file + "palette 6",
      file + "palette 6 \u2014 " + entry0,
      file + "palette 6 \u2014 " + entry1,
      file + "palette 6 \u2014 " + raised,
      file + "palette 6",
      file + "palette 3",
  };
  EXPECT_EQ(rig.host().titles, expected);
  for (const char* word : {"Pic", "palette", "entry"}) {
    EXPECT_EQ(rig.machine().Transcript().find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace mode13
