// A file dropped onto the display loads from the main loop as F3 with that
// name would, the question about the current picture included.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "imagefile/picture_fixtures.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Hands over one dropped file at the main loop's first look.
class DroppingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  std::string TakeDroppedFile() override { return std::exchange(dropped, ""); }
  void ShowStatus(const HostStatus& status) override { shown = status; }
  std::string dropped = "caf\u00e9.bmp";
  HostStatus shown;  // what the title shows last
};

fixture::Bytes Picture(uint8_t colour) {
  return fixture::MakeBmp(4, 2, fixture::Bytes(8, colour));
}

// Runs the main loop until the script's idle end.
void RunMainLoop(Editor& editor) {
  try {
    MainLoop(editor);
  } catch (const ProgramEnd&) {
  }
}

TEST(DroppedFile, LoadsLikeF3WhenNoPictureIsLoaded) {
  BasicTestRig<DroppingHost> rig;
  rig.WriteFile("caf\u00e9.bmp", Picture(7));
  RunMainLoop(rig.editor());
  EXPECT_TRUE(rig.editor().ImageLoaded);
  EXPECT_EQ(rig.editor().CurrentFileName, "CAF\x82.BMP") << "the name in code page 437";
  EXPECT_EQ(rig.editor().ScreenBuffer[0], 7);
  EXPECT_EQ(rig.editor().UndoBuffer[0], 7) << "the undo image is the loaded picture";
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
}

TEST(DroppedFile, TheTitleNamesItWithoutAnotherKey) {
  BasicTestRig<DroppingHost> rig;
  rig.WriteFile("caf\u00e9.bmp", Picture(7));
  RunMainLoop(rig.editor());
  const std::string name = rig.machine().Files().NameOnDisk("CAF\x82.BMP");
  ASSERT_FALSE(name.empty());
  EXPECT_NE(rig.host().shown.text.find(name), std::string::npos) << rig.host().shown.text;
}

TEST(DroppedFile, AsksBeforeTheCurrentPictureIsLost) {
  struct Case {
    const char* answer;
    uint8_t colour_after;
  };
  for (const Case& c : {Case{"wait 100 n", 3}, Case{"wait 100 y", 7}}) {
    BasicTestRig<DroppingHost> rig(c.answer);
    rig.WriteFile("caf\u00e9.bmp", Picture(7));
    rig.editor().ImageLoaded = true;
    rig.editor().ScreenBuffer.fill(3);
    RunMainLoop(rig.editor());
    EXPECT_NE(rig.machine().Transcript().find("Current image will be lost"), std::string::npos);
    EXPECT_EQ(rig.editor().ScreenBuffer[0], c.colour_after) << c.answer;
  }
}

}  // namespace
}  // namespace mode13
