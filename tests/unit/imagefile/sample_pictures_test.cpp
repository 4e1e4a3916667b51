// The pictures shipped in samples/ load as a new user would see them.
#include <gtest/gtest.h>

#include <map>

#include "imagefile/gif_reader.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Remembers the screen by virtual time whenever a clock read finds it changed
// (looked at once per virtual millisecond).
class FrameRecordingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void OnClockRead(Machine& machine) override {
    ScriptHost::OnClockRead(machine);
    if (Now() - looked_ < 1000) return;
    looked_ = Now();
    if (shown_.empty() || shown_.rbegin()->second != machine.Screen()) shown_[Now()] = machine.Screen();
  }
  const std::map<int64_t, Frame>& Shown() const { return shown_; }

 private:
  std::map<int64_t, Frame> shown_;
  int64_t looked_ = 0;
};

TEST(SamplePictures, TheAnimatedSamplePlaysItsFrames) {
  BasicTestRig<FrameRecordingHost> rig;
  rig.WriteFile("bounce.gif", ReadTestFile(std::string(MODE13_SOURCE_DIR) + "/samples/bounce.gif"));
  const int64_t start = rig.host().Now();
  ASSERT_EQ(ReadGif(rig.editor(), "BOUNCE.GIF", 0, 0), kReadOk);

  // The file has 25 frames 40 ms apart; each is seen while the next one waits.
  const auto& shown = rig.host().Shown();
  ASSERT_GE(shown.size(), 20u) << "frames seen during the delays";
  EXPECT_GE(rig.host().Now() - start, 900'000) << "virtual microseconds the animation took";
  const auto early = shown.lower_bound(start + 200'000);
  const auto late = shown.lower_bound(start + 500'000);
  ASSERT_NE(late, shown.end());
  EXPECT_NE(early->second, late->second) << "the screen at 0.2 s and at 0.5 s";
}

}  // namespace
}  // namespace mode13
