#pragma once
// The headless host: no window, no audio, a virtual clock, keys and mouse from
// a script. A key is delivered only when the editor polls an empty keyboard
// buffer; every empty poll advances the clock by 1 ms and every clock read by
// 1 us. Once the script is used up and the editor has waited 10 virtual
// seconds, the run ends as if the machine were switched off.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/capture/capture_session.h"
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
  // Records the whole run to this GIF (and the tones to the .wav beside it).
  std::string record;
  bool square_pixels = false;
  // Called whenever the clock moves, with the time and the index of the next
  // script step: lets a test change the world (the files on disk) at a chosen
  // moment of a run, such as a picture's frame delay or a prompt's answer.
  std::function<void(int64_t now_micros, size_t next_step)> on_clock_advance;
};

class ScriptHost : public Host {
 public:
  ScriptHost(std::vector<ScriptStep> steps, ScriptHostOptions options = {});

  bool HasDisplay() override { return true; }
  int MouseButtonCount() override { return options_.mouse ? 3 : 0; }
  void PollKeyboard(Machine& machine, bool buffer_empty) override;
  void OnClockRead(Machine& machine) override {
    Observe(machine);
    Advance(options_.clock_read_micros);
  }
  int64_t MicrosSinceMidnight() override { return now_ % kMicrosPerDay; }
  void Wait(Machine& machine, double milliseconds) override;
  void QueueTone(double frequency, double ticks) override;

  // Ends a recording still running; false when a capture of the run failed
  // (each failure was reported on standard error).
  bool FinishCapture();

  const std::vector<Tone>& Tones() const { return tones_; }
  int64_t Now() const { return now_; }
  bool ScriptDone() const { return next_ >= steps_.size(); }

  // Writes screen.png, vram.bin, dac.bin, text.txt, mode.txt, tones.txt and
  // transcript.txt; returns false when one could not be written.
  bool WriteDump(const Machine& machine, const std::string& directory) const;
  static bool WriteShot(const Machine& machine, const std::string& path);

  static constexpr int64_t kIdleLimitMicros = 10LL * 1000000;

 private:
  void Advance(int64_t micros) {
    now_ += micros;
    if (options_.on_clock_advance) options_.on_clock_advance(now_, next_);
  }
  // Applies steps up to the next key or wait; returns true when a key was delivered.
  bool Deliver(Machine& machine);
  // Hands the display to a recording, once a virtual millisecond at most, as
  // a window presents frames while the editor runs.
  void Observe(Machine& machine, bool now = false);
  void RunCapture(Machine& machine, const ScriptStep& step);
  std::unique_ptr<CaptureSession> NewSession();
  // Both sessions; either may be null.
  std::array<CaptureSession*, 2> Sessions() const { return {whole_.get(), capture_.get()}; }
  void Report(const CaptureResult& result);

  std::vector<ScriptStep> steps_;
  ScriptHostOptions options_;
  size_t next_ = 0;
  int64_t now_;
  int64_t wait_until_ = 0;
  int64_t idle_since_ = -1;
  MouseButtons buttons_;  // on the virtual clock's milliseconds
  std::vector<Tone> tones_;
  std::optional<PsfFont> font_;
  // The whole run's recording (--record), and the script's captures.
  std::unique_ptr<CaptureSession> whole_;
  std::unique_ptr<CaptureSession> capture_;
  bool record_started_ = false;
  int64_t observed_ = -1;
  bool capture_failed_ = false;
};

}  // namespace mode13
