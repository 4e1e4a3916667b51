#pragma once
// The window host: the emulated PC in an SDL2 window, with the real keyboard,
// mouse, speaker and clock. Frames are presented while the editor polls for
// input, at most about 60 a second and only when the display changed. An
// editor that only polls sleeps until the next window event, clock tick or
// cursor blink.
#include <memory>
#include <optional>
#include <string>

#include "hosts/capture/host_capture.h"
#include "hosts/display/display_frames.h"
#include "hosts/display/psf_font.h"
#include "hosts/pacing/host_clock.h"
#include "hosts/pacing/pacer.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_keyboard.h"
#include "hosts/sdl/sdl_mouse.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/host.h"

namespace mode13 {

struct SdlHostOptions {
  int scale = 3;
  bool fullscreen = false;
  bool square_pixels = false;
  Scaling scaling = Scaling::kSharp;
  bool mouse = true;
  bool capture_4x3 = false;  // screenshots also as a 1280 x 960 picture of the monitor
};

class SdlHost : public Host, private PacingHost {
 public:
  explicit SdlHost(const SdlHostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool HasDisplay() override { return window_ != nullptr; }
  int MouseButtonCount() override { return mouse_.ButtonCount(); }
  void PollKeyboard(Machine& machine, bool buffer_empty) override {
    pacer_.PollKeyboard(machine, buffer_empty);
  }
  void OnClockRead(Machine& machine) override { pacer_.OnClockRead(machine); }
  int64_t MicrosSinceMidnight() override { return pacer_.MicrosSinceMidnight(); }
  void Wait(Machine& machine, double milliseconds) override { pacer_.Wait(machine, milliseconds); }
  void QueueTone(double frequency, double ticks) override;
  void OnMouseMoved(int x, int y) override;
  // The last file dropped onto the window, once.
  std::string TakeDroppedFile() override;
  void WaitsForCommand() override { pacer_.WaitsForCommand(); }
  void WaitsForTick(int64_t tick) override { pacer_.WaitsForTick(tick); }
  void ShowStatus(const HostStatus& status) override;

 private:
  // What the pacer asks of the window.
  int64_t NowNanos() override { return clock_.NowNanos(); }
  int64_t MicrosSinceMidnight(int64_t now) override { return clock_.MicrosSinceMidnight(now); }
  Presented Present(Machine& machine, int64_t now) override;
  void TakeEvents(Machine& machine) override;
  void Sleep(Machine& machine, int64_t nanoseconds) override;
  bool MaySleep() override { return window_ && dropped_.empty(); }

  void HandleEvent(Machine& machine, const SDL_Event& event);
  // The window manager asked the window to close: ends the program, asking
  // first when there is unsaved work.
  void CloseRequested();
  // The work's title, and the capture's beside it while it has something to say.
  void RefreshTitle(bool status_changed);

  bool video_ = false;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlAudio> audio_;
  SdlKeyboard keyboard_;
  SdlMouse mouse_;
  std::optional<PsfFont> font_;
  DisplayFrames frames_;
  std::unique_ptr<HostCapture> capture_;  // after the font it draws text with
  HostStatus status_;
  std::string capture_title_;
  HostClock clock_;
  Pacer pacer_{*this, PacingRules{}};
  bool redraw_ = false;  // the window lost its contents
  std::string dropped_;  // a dropped file's path, until taken
  bool unsaved_ = false;  // as the editor last reported
  bool close_requested_ = false;  // the window manager asked the window to close
};

}  // namespace mode13
