#pragma once
// A picture to place rectangles over, and a rig that watches the screen while
// a placement loop runs. Every pixel of the picture lies in 1..250, and palette
// 0 is a grey ramp whose nearest white is entry 252 and nearest black entry 0,
// so outline and cursor pixels are told apart from the picture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "hosts/script/script_host.h"
#include "platform/machine.h"
#include "test_rig.h"

namespace mode13 {

constexpr int kTestLight = 252;
constexpr int kTestDark = 0;

inline int PatternPixel(int x, int y) {
  return 1 + (x * 7 + y * 13) % 250;
}

inline void ShowTestPicture(Editor& editor) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component)
      editor.Bank(0, component, entry) = entry / 4;
  }
  editor.CurrentPalette = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      editor.ScreenBuffer[FrameOffset(x, y)] = PatternPixel(x, y);
  }
}

inline std::unique_ptr<Frame> CopyOf(const Frame& frame) {
  return std::make_unique<Frame>(frame);
}

struct PixelChange {
  int64_t micros;
  int value;
};

// Records every change of one screen pixel, seen at each clock read and
// keyboard poll, and the whole screen just before each key is delivered.
class WatchingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;

  void PollKeyboard(Machine& machine, bool buffer_empty) override {
    ScriptHost::PollKeyboard(machine, buffer_empty);
    Sample(machine);
    if (buffer_empty && !machine.KeyBufferEmpty()) at_keys.push_back(CopyOf(machine.Screen()));
  }
  void OnClockRead(Machine& machine) override {
    ScriptHost::OnClockRead(machine);
    Sample(machine);
  }

  int watched_x = 0, watched_y = 0;
  std::vector<PixelChange> changes;
  std::vector<std::unique_ptr<Frame>> at_keys;

 private:
  void Sample(const Machine& machine) {
    const int value = machine.Screen()[FrameOffset(watched_x, watched_y)];
    if (changes.empty() || changes.back().value != value) changes.push_back({Now(), value});
  }
};

// The changes of a watched pixel while it blinked: without the picture's own
// value seen before the first blink and after the loop returned. True when
// they alternate between light and dark, starting with light.
inline bool BlinksLightDark(const std::vector<PixelChange>& changes,
                            std::vector<PixelChange>& blinks) {
  blinks.clear();
  for (const PixelChange& change : changes) {
    if (change.value == kTestLight || change.value == kTestDark) blinks.push_back(change);
  }
  for (size_t i = 0; i < blinks.size(); ++i) {
    if (blinks[i].value != (i % 2 == 0 ? kTestLight : kTestDark)) return false;
  }
  return !blinks.empty();
}

// An editor over the test picture on a watching host.
class PlacementRig : public BasicTestRig<WatchingHost> {
 public:
  explicit PlacementRig(const std::string& script, bool mouse = true,
                        int64_t start_micros = ScriptHostOptions{}.start_micros)
      : BasicTestRig(script, Options(mouse, start_micros)) {
    ShowTestPicture(editor());
  }

  void Watch(int x, int y) {
    host().watched_x = x;
    host().watched_y = y;
  }
  // The values the watched pixel took, in order.
  std::vector<int> WatchedValues() const {
    std::vector<int> values;
    for (const PixelChange& change : host().changes) values.push_back(change.value);
    return values;
  }

 private:
  static ScriptHostOptions Options(bool mouse, int64_t start_micros) {
    ScriptHostOptions options;
    options.mouse = mouse;
    options.start_micros = start_micros;
    return options;
  }
};

}  // namespace mode13
