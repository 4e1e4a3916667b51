#pragma once
// The browser host: the emulated PC in a web page's canvas, with the page's
// keyboard, mouse, Web Audio and clock. The program runs on the page's only
// thread, so wherever a desktop host would sleep (an idle editor's empty
// polls, waits) this one gives the thread back to the browser until the next
// input event, cursor blink or, for an editor that reads the clock, clock
// tick; a computing editor gives it back
// about 60 times a second so that the page shows its progress and stays
// responsive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/capture/host_capture.h"
#include "hosts/display/display_frames.h"
#include "hosts/display/letterbox.h"
#include "hosts/display/psf_font.h"
#include "hosts/display/render.h"
#include "hosts/input/key_translation.h"
#include "hosts/input/mouse_buttons.h"
#include "hosts/input/pointer.h"
#include "hosts/pacing/host_clock.h"
#include "hosts/pacing/pacer.h"
#include "platform/host.h"

namespace mode13 {

struct WebHostOptions {
  bool square_pixels = false;
  bool mouse = true;
  std::string font_path = "/font/Uni2-VGA16.psf";
  std::string capture_folder = "/files";
};

class WebHost : public Host, private PacingHost {
 public:
  explicit WebHost(const WebHostOptions& options);

  bool HasDisplay() override { return display_; }
  int MouseButtonCount() override { return options_.mouse ? 3 : 0; }
  void PollKeyboard(Machine& machine, bool buffer_empty) override {
    pacer_.PollKeyboard(machine, buffer_empty);
  }
  void OnClockRead(Machine& machine) override { pacer_.OnClockRead(machine); }
  int64_t MicrosSinceMidnight() override { return pacer_.MicrosSinceMidnight(); }
  void Wait(Machine& machine, double milliseconds) override { pacer_.Wait(machine, milliseconds); }
  void QueueTone(double frequency, double ticks) override;
  void OnMouseMoved(int x, int y) override;
  std::string TakeDroppedFile() override;
  void WaitsForCommand() override { pacer_.WaitsForCommand(); }
  void WaitsForTick(int64_t tick) override { pacer_.WaitsForTick(tick); }
  void ShowStatus(const HostStatus& status) override;

  // Shows the last screen and tells the page that the program has ended.
  void Finish(Machine& machine, int status, const std::string& last_text);

 private:
  // What the pacer asks of the page.
  int64_t NowNanos() override { return clock_.NowNanos(); }
  int64_t MicrosSinceMidnight(int64_t now) override { return clock_.MicrosSinceMidnight(now); }
  Presented Present(Machine& machine, int64_t now) override;
  // Gives the browser a turn of its event loop, then takes its events.
  void TakeEvents(Machine& machine) override { Sleep(machine, 0); }
  void Sleep(Machine& machine, int64_t nanoseconds) override;
  bool MaySleep() override { return display_ && dropped_.empty(); }

  void TakePageEvents(Machine& machine);
  void OnKey(Machine& machine, const int32_t* numbers, const char* code);
  void Show(const RgbImage& frame, const PixelRegion& changed);
  void Capture(Machine& machine, CaptureKey key);
  // The work's title, and the capture's beside it while it has something to say.
  void RefreshTitle(bool status_changed);
  // Gives the page the text screen's rows for a screen reader when they changed.
  void MirrorText(Machine& machine);

  WebHostOptions options_;
  bool display_ = false;
  std::optional<PsfFont> font_;
  std::unique_ptr<HostCapture> capture_;  // after the font it draws text with
  HostStatus status_;
  std::string capture_title_;
  KeyStream keys_;
  MouseButtons buttons_;  // on the host clock's milliseconds
  PointerFollow pointer_;
  DisplayFrames frames_;
  std::vector<uint8_t> rgba_;  // the frame shown, as the canvas takes it
  int rgba_width_ = 0;
  int rgba_height_ = 0;
  PictureRect placement_;
  HostClock clock_;
  Pacer pacer_;
  bool redraw_ = false;
  std::string dropped_;
  std::string text_shown_;
};

}  // namespace mode13
