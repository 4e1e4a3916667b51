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
#include <optional>
#include <string>
#include <vector>

#include "hosts/display/display_snapshot.h"
#include "hosts/display/letterbox.h"
#include "hosts/display/psf_font.h"
#include "hosts/display/render.h"
#include "hosts/input/key_translation.h"
#include "hosts/input/mouse_buttons.h"
#include "hosts/input/pointer.h"
#include "hosts/pacing/host_clock.h"
#include "hosts/pacing/idle_detector.h"
#include "platform/host.h"

namespace mode13 {

struct WebHostOptions {
  bool square_pixels = false;
  bool mouse = true;
  std::string font_path = "/font/Uni2-VGA16.psf";
};

class WebHost : public Host {
 public:
  explicit WebHost(const WebHostOptions& options);

  bool HasDisplay() override { return display_; }
  int MouseButtonCount() override { return options_.mouse ? 3 : 0; }
  void PollKeyboard(Machine& machine, bool buffer_empty) override;
  void OnClockRead(Machine& machine) override;
  int64_t MicrosSinceMidnight() override;
  void Wait(Machine& machine, double milliseconds) override;
  void QueueTone(double frequency, double ticks) override;
  void OnMouseMoved(int x, int y) override;
  std::string TakeDroppedFile() override;
  void ShowStatus(const HostStatus& status) override;

  // Shows the last screen and tells the page that the program has ended.
  void Finish(Machine& machine, int status, const std::string& last_text);

 private:
  int64_t NowNanos() const { return clock_.NowNanos(); }
  // Presents a frame and gives the browser a turn when a frame is due.
  void Service(Machine& machine, int64_t now);
  // Gives the browser the thread for up to `milliseconds`, then takes its events.
  void Yield(Machine& machine, int milliseconds);
  void TakeEvents(Machine& machine);
  void OnKey(Machine& machine, const int32_t* numbers, const char* code);
  // Shows what changed; true when the editor drew something new (not a
  // marker blinking back).
  bool PresentIfChanged(Machine& machine, int64_t now);
  void Show(const std::vector<uint8_t>& rgba);
  void SleepWhileIdle(Machine& machine, int64_t now);
  // Gives the page the text screen's rows for a screen reader when they changed.
  void MirrorText(Machine& machine);

  WebHostOptions options_;
  bool display_ = false;
  std::optional<PsfFont> font_;
  KeyStream keys_;
  MouseButtons buttons_;  // on the host clock's milliseconds
  PointerFollow pointer_;
  DisplaySnapshot shown_;
  RgbImage frame_;                  // the size of what is shown
  std::vector<uint8_t> rgba_dark_;  // the display with the cursor dark, and lit
  std::vector<uint8_t> rgba_lit_;
  PictureRect placement_;
  IdleDetector idle_;
  HostClock clock_;
  int64_t last_turn_ = 0;
  bool clock_watched_ = true;  // the editor read the clock since it last slept
  bool redraw_ = false;
  std::string dropped_;
  std::string text_shown_;
};

}  // namespace mode13
