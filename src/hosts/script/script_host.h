#pragma once
// The headless host: no window, no audio, a virtual clock, keys and mouse from
// a script. A key is delivered only when the editor polls an empty keyboard
// buffer; every empty poll advances the clock by 1 ms and every clock read by
// 1 us. Once the script is used up and the editor has waited 10 virtual
// seconds, the run ends as if the machine were switched off.
#include <string>
#include <vector>

#include "hosts/input/mouse_buttons.h"
#include "hosts/script/script.h"
#include "platform/bios_clock.h"
#include "platform/host.h"

namespace mode13 {

struct Tone {
  double frequency;
  double ticks;
};

struct ScriptHostOptions {
  bool mouse = true;
  int64_t start_micros = 10LL * 3600 * 1000000;  // 10:00 in the morning
  int64_t clock_read_micros = 1;
};

class ScriptHost : public Host {
 public:
  ScriptHost(std::vector<ScriptStep> steps, ScriptHostOptions options = {});

  bool HasDisplay() override { return true; }
  int MouseButtonCount() override { return options_.mouse ? 3 : 0; }
  void PollKeyboard(Machine& machine, bool buffer_empty) override;
  void OnClockRead(Machine&) override { Advance(options_.clock_read_micros); }
  int64_t MicrosSinceMidnight() override { return now_ % kMicrosPerDay; }
  void Wait(Machine&, double milliseconds) override {
    Advance(static_cast<int64_t>(milliseconds * 1000.0));
  }
  void QueueTone(double frequency, double ticks) override { tones_.push_back({frequency, ticks}); }

  const std::vector<Tone>& Tones() const { return tones_; }
  int64_t Now() const { return now_; }
  bool ScriptDone() const { return next_ >= steps_.size(); }

  // Writes screen.png, vram.bin, dac.bin, text.txt, mode.txt, tones.txt and
  // transcript.txt; returns false when one could not be written.
  bool WriteDump(const Machine& machine, const std::string& directory) const;
  static bool WriteShot(const Machine& machine, const std::string& path);

  static constexpr int64_t kIdleLimitMicros = 10LL * 1000000;

 private:
  void Advance(int64_t micros) { now_ += micros; }
  // Applies steps up to the next key or wait; returns true when a key was delivered.
  bool Deliver(Machine& machine);

  std::vector<ScriptStep> steps_;
  ScriptHostOptions options_;
  size_t next_ = 0;
  int64_t now_;
  int64_t wait_until_ = 0;
  int64_t idle_since_ = -1;
  MouseButtons buttons_;  // on the virtual clock's milliseconds
  std::vector<Tone> tones_;
};

}  // namespace mode13
