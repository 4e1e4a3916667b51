#pragma once
// The window host: the emulated PC in an SDL2 window, with the real keyboard,
// mouse, speaker and clock. Frames are presented while the editor polls for
// input, at most about 60 a second and only when the display changed. An
// editor that only polls sleeps until the next window event, clock tick or
// cursor blink.
#include <memory>
#include <optional>
#include <string>

#include "hosts/display/psf_font.h"
#include "hosts/display/display_snapshot.h"
#include "hosts/pacing/host_clock.h"
#include "hosts/pacing/idle_detector.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_keyboard.h"
#include "hosts/sdl/sdl_mouse.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/pacing/wake_time.h"
#include "platform/host.h"

namespace mode13 {

struct SdlHostOptions {
  int scale = 3;
  bool fullscreen = false;
  bool square_pixels = false;
  Scaling scaling = Scaling::kSharp;
  bool mouse = true;
};

class SdlHost : public Host {
 public:
  explicit SdlHost(const SdlHostOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool HasDisplay() override { return window_ != nullptr; }
  int MouseButtonCount() override { return mouse_.ButtonCount(); }
  void PollKeyboard(Machine& machine, bool buffer_empty) override;
  void OnClockRead(Machine& machine) override;
  int64_t MicrosSinceMidnight() override;
  void Wait(Machine& machine, double milliseconds) override;
  void QueueTone(double frequency, double ticks) override;
  void OnMouseMoved(int x, int y) override;
  // The last file dropped onto the window, once.
  std::string TakeDroppedFile() override;
  void ShowStatus(const HostStatus& status) override;

 private:
  int64_t NowNanos() const { return clock_.NowNanos(); }
  // Fetches window events and presents a frame when they are due.
  void Service(Machine& machine, int64_t now);
  void PumpEvents(Machine& machine);
  void HandleEvent(Machine& machine, const SDL_Event& event);
  // The window manager asked the window to close: ends the program, asking
  // first when there is unsaved work.
  void CloseRequested();
  // Presents what changed; true when the editor changed the picture (more
  // than a marker blinking).
  bool PresentIfChanged(Machine& machine, int64_t now);
  // An idle editor's empty poll: sleeps until the editor could see a change.
  void SleepWhileIdle(Machine& machine, int64_t now);
  // Sleeps until a window event arrives or `milliseconds` have passed.
  void SleepForEvent(Machine& machine, int milliseconds);

  bool video_ = false;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlAudio> audio_;
  SdlKeyboard keyboard_;
  SdlMouse mouse_;
  std::optional<PsfFont> font_;
  DisplaySnapshot shown_;
  RgbImage frame_dark_;  // the display with the cursor dark, and lit
  RgbImage frame_lit_;
  bool nine_dot_cells_ = true;
  IdleDetector idle_;
  HostClock clock_;
  int64_t last_pump_ = 0;
  int64_t last_frame_ = 0;
  bool redraw_ = false;  // the window lost its contents
  std::string dropped_;  // a dropped file's path, until taken
  bool unsaved_ = false;  // as the editor last reported
  bool close_requested_ = false;  // the window manager asked the window to close
};

}  // namespace mode13
