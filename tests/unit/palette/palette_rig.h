#pragma once
// A fresh editor with a "loaded picture" for the palette tests, on a headless
// host that also records what the display showed: a snapshot of the colour
// table and the screen whenever a key is delivered (the display just before
// the editor reads that key), and every change of a watched value over time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "hosts/script/script_host.h"
#include "platform/machine.h"
#include "test_rig.h"

namespace mode13 {

struct DisplaySnapshot {
  int64_t micros;
  DacTable dac;
  std::unique_ptr<Frame> screen;
};

struct WatchedValue {
  int64_t micros;
  uint32_t value;
};

class ProbeHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void PollKeyboard(Machine& machine, bool buffer_empty) override;
  void OnClockRead(Machine& machine) override;

  std::function<uint32_t(const Machine&)> watch;
  std::vector<WatchedValue> watched;
  std::vector<DisplaySnapshot> at_keys;

 private:
  void Sample(const Machine& machine);
};

class PaletteRig : public BasicTestRig<ProbeHost> {
 public:
  using BasicTestRig::BasicTestRig;

  // A picture of pixel (x + 3y) mod 256 in the default colours, read into the
  // bank as a load does, with `palette` on show.
  void LoadPicture(int palette = 6);
  // The picture LoadPicture draws.
  static int PicturePixel(int x, int y) { return (x + 3 * y) & 255; }

  // Every tone played, as "frequency ticks" lines.
  std::string Tones() const;
};

// An entry of a colour table packed as red << 16 | green << 8 | blue.
uint32_t PackedColour(const DacTable& dac, int entry);
uint32_t PackedColour(int red, int green, int blue);
DacTable BankPalette(const PaletteBank& bank, int palette);

}  // namespace mode13
