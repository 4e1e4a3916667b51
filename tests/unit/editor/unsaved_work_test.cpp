// Unsaved work: what closing the window would lose. Editing commands that
// change the picture and kept palette edits set it; loads and saves of the
// whole picture, and palette files holding the kept colours, clear it. The
// host hears of it with the status.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "imagefile/picture_fixtures.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

class StatusHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void ShowStatus(const HostStatus& status) override { last = status; }
  HostStatus last;
};

constexpr const char* kLoad = "F3 \"pic.bmp\" Enter wait 500 ";

TEST(UnsavedWork, FollowsEditsLoadsAndSaves) {
  const struct {
    std::string keys;
    bool picture;
    bool palette6;
    bool palette7;
    const char* written = nullptr;  // a file the session must have saved
  } cases[] = {
      {"", false, false, false},
      {"7 wait 100 2 wait 100 C wait 100 Esc wait 100", false, false, false},  // no edit
      {"X wait 500", true, false, false},
      {"X wait 500 U wait 500", true, false, false},  // an undo is an edit too
      {"X wait 500 F4 wait 1 E \"out.bmp\" Enter wait 5000", false, false, false, "out.bmp"},
      {"X wait 500 F4 wait 1 R \"part.bmp\" Enter wait 20 Right wait 20 Enter wait 5000", true,
       false, false, "part.bmp"},  // a part of the screen saved
      {"X wait 500 Ctrl+R wait 500", false, false, false},
      {"X wait 500 F3 wait 100 y \"pic.bmp\" Enter wait 500", false, false, false},
      // The palette editor: a kept change, one left with Escape, one kept
      // unchanged, one saved to a file and kept, one changed after its save.
      {"7 wait 100 P wait 100 Home wait 100 Enter wait 100", false, false, true},
      {"7 wait 100 P wait 100 Home wait 100 Esc wait 100", false, false, false},
      {"7 wait 100 P wait 100 Home wait 100 End wait 100 Enter wait 100", false, false, false},
      {"7 wait 100 P wait 100 Home wait 100 S \"a.pal\" Enter wait 5000 Enter wait 100", false,
       false, false, "a.pal"},
      {"7 wait 100 P wait 100 S \"b.pal\" Enter wait 5000 Home wait 100 Enter wait 100", false,
       false, true},
      {"7 wait 100 P wait 100 I wait 100 Enter wait 100", false, false, true},
      // A reload puts the picture's colours into palette 6 again.
      {"6 wait 100 P wait 100 Home wait 100 Enter wait 100", false, true, false},
      {"6 wait 100 P wait 100 Home wait 100 Enter wait 100 Ctrl+R wait 500", false, false, false},
  };
  for (const auto& c : cases) {
    BasicTestRig<StatusHost> rig(kLoad + c.keys);
    rig.WriteFile("pic.bmp", fixture::MakeBmp(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}));
    try {
      MainLoop(rig.editor());
    } catch (const ProgramEnd&) {
    }
    const UnsavedWork& unsaved = rig.editor().Unsaved;
    EXPECT_EQ(unsaved.picture, c.picture) << c.keys;
    EXPECT_EQ(unsaved.palettes[6], c.palette6) << c.keys;
    EXPECT_EQ(unsaved.palettes[7], c.palette7) << c.keys;
    if (c.written) {
      EXPECT_TRUE(rig.FileExists(c.written)) << c.keys;
    }
    EXPECT_EQ(rig.host().last.unsaved, c.picture || c.palette6 || c.palette7) << c.keys;
  }
}

// The edit in progress in the palette editor counts before it is kept.
TEST(UnsavedWork, AnEditInProgressIsReported) {
  BasicTestRig<StatusHost> rig(std::string(kLoad) + "7 wait 100 P wait 100 Home wait 100");
  rig.WriteFile("pic.bmp", fixture::MakeBmp(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}));
  try {
    MainLoop(rig.editor());
  } catch (const ProgramEnd&) {
  }
  EXPECT_FALSE(rig.editor().Unsaved.Any());
  EXPECT_TRUE(rig.host().last.unsaved);
}

}  // namespace
}  // namespace mode13
