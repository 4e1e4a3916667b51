#include "hosts/web/web_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "hosts/audio/tone_synth.h"
#include "hosts/display/screen_text.h"
#include "hosts/display/window_title.h"
#include "hosts/input/dom_keys.h"
#include "hosts/input/pointer.h"
#include "hosts/pacing/wake_time.h"
#include "hosts/web/web_shim.h"
#include "platform/machine.h"

namespace mode13 {
namespace {

constexpr int64_t kFrameInterval = 1'000'000'000 / 60;  // nanoseconds
// Waits shorter than this are spun out: a browser's timers are late by a few
// milliseconds, more than a short wait lasts.
constexpr int64_t kShortestTimedWait = 8'000'000;
// How long an idle editor that does not watch the clock sleeps at most: the
// next input event wakes it anyway.
constexpr int64_t kLongestIdleSleepMicros = 1'000'000;

// A gap between the editor's calls that shows it working: three steps of the
// page's clock. Browsers count it in coarse steps (0.1 or 1 ms) unless the
// page is isolated from other sites, and a moment's gap that straddles a step
// reads as a whole step.
int64_t BusyGapForTheClock() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  int64_t step = 1'000'000;
  for (int changes = 0; changes < 4 && Clock::now() - start < std::chrono::milliseconds(20);) {
    const Clock::time_point now = Clock::now();
    if (now == last) continue;
    step = std::min<int64_t>(step, std::chrono::nanoseconds(now - last).count());
    last = now;
    ++changes;
  }
  return std::clamp<int64_t>(3 * step, IdleDetector::kBusyGap, 3'000'000);
}

std::optional<PsfFont> ReadFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return PsfFont::Parse(bytes);
}

std::vector<uint8_t> Rgba(const RgbImage& image) {
  std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0, j = 0; i < image.rgb.size(); i += 3, j += 4) {
    rgba[j] = image.rgb[i];
    rgba[j + 1] = image.rgb[i + 1];
    rgba[j + 2] = image.rgb[i + 2];
    rgba[j + 3] = 255;
  }
  return rgba;
}

}  // namespace

WebHost::WebHost(const WebHostOptions& options)
    : options_(options), display_(mode13_web_start() != 0), idle_(BusyGapForTheClock()) {
  font_ = ReadFont(options.font_path);
  if (!font_) std::fprintf(stderr, "mode13: no console font, text is shown as blocks\n");
}

int64_t WebHost::MicrosSinceMidnight() {
  return clock_.MicrosSinceMidnight();
}

void WebHost::PollKeyboard(Machine& machine, bool buffer_empty) {
  const int64_t now = NowNanos();
  idle_.Enter(now);
  idle_.KeyboardPolled();
  Service(machine, now);
  const bool sleep = buffer_empty && machine.KeyBufferEmpty() && idle_.Idle() && display_;
  const int64_t done = NowNanos();
  idle_.Leave(done);
  if (sleep) SleepWhileIdle(machine, done);
}

void WebHost::OnClockRead(Machine& machine) {
  clock_watched_ = true;
  const int64_t now = NowNanos();
  idle_.Enter(now);
  idle_.ClockRead();
  Service(machine, now);
  idle_.Leave(NowNanos());
}

void WebHost::Wait(Machine& machine, double milliseconds) {
  const int64_t start = NowNanos();
  idle_.Enter(start);
  const int64_t deadline = start + static_cast<int64_t>(milliseconds * 1e6);
  for (int64_t now = start; now < deadline; now = NowNanos()) {
    Service(machine, now);
    const int64_t left = deadline - NowNanos();
    if (left >= kShortestTimedWait && display_) {
      Yield(machine, static_cast<int>(std::min<int64_t>((left - kShortestTimedWait / 2) / 1'000'000,
                                                        kFrameInterval / 1'000'000)));
    }
  }
  idle_.Slept(start, NowNanos());
}

void WebHost::QueueTone(double frequency, double ticks) {
  // A full queue drains as it plays (on the page's clock where the audio
  // clock stands still); no tone waits longer than it lasts, so a page whose
  // sound has stopped never holds the editor for more than the tones' time.
  const double seconds = ToneSeconds(ticks);
  const int64_t start = NowNanos();
  while (mode13_web_tone(frequency, seconds) == 0) {
    if (NowNanos() - start > static_cast<int64_t>(seconds * 1e9)) return;
    mode13_web_sleep(2);
  }
}

void WebHost::OnMouseMoved(int x, int y) {
  pointer_.ProgramMove({x, y});
}

std::string WebHost::TakeDroppedFile() {
  return std::exchange(dropped_, {});
}

void WebHost::ShowStatus(const HostStatus& status) {
  if (!display_) return;
  mode13_web_title(WindowTitle(status.text).c_str());
  mode13_web_unsaved(status.unsaved ? 1 : 0);  // the page asks before it is left
}

void WebHost::Finish(Machine& machine, int status, const std::string& last_text) {
  redraw_ = true;
  PresentIfChanged(machine, NowNanos());
  mode13_web_ended(status, last_text.c_str());
}

void WebHost::Service(Machine& machine, int64_t now) {
  if (!display_ || now - last_turn_ < kFrameInterval) return;
  last_turn_ = now;
  PresentIfChanged(machine, now);
  Yield(machine, 0);
  idle_.Exclude(NowNanos() - now);
}

void WebHost::Yield(Machine& machine, int milliseconds) {
  mode13_web_sleep(std::max(milliseconds, 0));
  last_turn_ = NowNanos();  // the browser just had its turn
  TakeEvents(machine);
}

void WebHost::SleepWhileIdle(Machine& machine, int64_t now) {
  // What the editor drew before it went back to polling is shown first; a new
  // picture means it is not idle after all.
  if (!PresentIfChanged(machine, now)) {
    // Only an editor that reads the clock can see its next tick.
    int64_t wake =
        clock_watched_ ? MicrosToNextTick(MicrosSinceMidnight()) : kLongestIdleSleepMicros;
    clock_watched_ = false;
    if (machine.Mode() == kTextMode && machine.Console().CursorVisible()) {
      wake = std::min(wake, MicrosToNextBlink(now / 1000));
    }
    Yield(machine, static_cast<int>((wake + 999) / 1000));
  }
  idle_.Slept(now, NowNanos());
}

void WebHost::TakeEvents(Machine& machine) {
  buttons_.ForgetStale(machine.Mouse(), NowNanos() / 1'000'000);
  if (options_.mouse) pointer_.BeginIntake(machine.Mouse());
  int32_t numbers[web_event::kNumbers] = {};
  char text[256];
  for (;;) {
    const int kind = mode13_web_next_event(numbers, text, sizeof text);
    if (kind == web_event::kNone) return;
    switch (kind) {
      case web_event::kKey:
        OnKey(machine, numbers, text);
        break;
      case web_event::kMouseMove:
        if (options_.mouse) {
          pointer_.RealMove(machine.Mouse(), DriverFromWindow(placement_, numbers[0], numbers[1]));
        }
        break;
      case web_event::kMouseButton: {
        if (!options_.mouse) break;
        // The page numbers the buttons 0 left, 1 middle, 2 right.
        constexpr int kFromPage[] = {MouseButtons::kLeft, MouseButtons::kMiddle,
                                     MouseButtons::kRight};
        if (numbers[0] < 0 || numbers[0] >= 3) break;
        buttons_.Set(machine.Mouse(), kFromPage[numbers[0]], numbers[1] != 0,
                     NowNanos() / 1'000'000);
        break;
      }
      case web_event::kResize:
        redraw_ = true;
        break;
      case web_event::kDrop:
        dropped_ = text;
        break;
      default:
        break;
    }
  }
}

void WebHost::OnKey(Machine& machine, const int32_t* numbers, const char* code) {
  namespace e = web_event;
  DomKeyEvent event;
  event.code = code;
  event.character = static_cast<char32_t>(numbers[1]);
  event.mods.shift = numbers[0] & e::kShift;
  event.mods.ctrl = numbers[0] & e::kCtrl;
  event.mods.alt = numbers[0] & e::kAlt;
  event.mods.numlock = numbers[0] & e::kNumLock;
  for (const Key& key : KeysFromDom(keys_, event)) machine.PushKey(key);
}

bool WebHost::PresentIfChanged(Machine& machine, int64_t now) {
  MirrorText(machine);
  const bool cursor_lit = CursorBlinkOn(now / 1000);
  const DisplayUpdate update = shown_.Update(machine, cursor_lit);
  if (update.change == DisplayChange::kPicture) {
    // Both phases of the cursor at once: blinking then costs no drawing.
    const PsfFont* font = font_ ? &*font_ : nullptr;
    frame_ = RenderDisplay(machine, font, false, true);
    rgba_dark_ = Rgba(frame_);
    const bool blinks = machine.Mode() == kTextMode && machine.Console().CursorVisible();
    rgba_lit_ = blinks ? Rgba(RenderDisplay(machine, font, true, true)) : rgba_dark_;
  }
  if (update.change == DisplayChange::kNone && !redraw_) return false;
  redraw_ = false;
  Show(cursor_lit ? rgba_lit_ : rgba_dark_);
  const bool progress = update.change == DisplayChange::kPicture && !update.repeat;
  if (progress) idle_.DisplayChanged();
  return progress;
}

void WebHost::Show(const std::vector<uint8_t>& rgba) {
  int32_t size[2] = {1, 1};
  mode13_web_canvas_size(size);
  placement_ = FitPicture(size[0], size[1], options_.square_pixels);
  mode13_web_show(rgba.data(), frame_.width, frame_.height, placement_.x, placement_.y,
                  placement_.w, placement_.h);
}

void WebHost::MirrorText(Machine& machine) {
  if (!display_) return;
  std::string text = ScreenText(machine);
  if (text == text_shown_) return;
  text_shown_ = std::move(text);
  mode13_web_text(text_shown_.c_str());
}

}  // namespace mode13
