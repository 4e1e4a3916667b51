/*
 * Runs the editor in a web page, which it reaches through the mode13_web_ calls. Present mirrors
 * the screen's text, feeds the capture and passes changed pixels to Show; Sleep gives the page
 * time and then drains its event queue into the machine's keys and mouse. Show records where the
 * picture lies on the canvas, and mouse moves are translated with that placement. redraw_ links
 * the two paths: a resize event sets it, and the next frame shown clears it.
 */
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

// A gap between the editor's calls that shows it working: three steps of the
// page's clock. Browsers count it in coarse steps (0.1 or 1 ms) unless the
// page is isolated from other sites, and a moment's gap that straddles a step
// reads as a whole step.
int64_t BusyGapForTheClock() {
  using Clock = std::chrono::steady_clock;
  // Watches the clock for up to four changes or 20 ms and keeps the smallest one, since a delay in
  // the loop can make a single change span several steps.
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
  // A step of 1 ms gives the upper limit of 3 ms; a very fine clock would give next to nothing, so
  // kBusyGap is the floor.
  return std::clamp<int64_t>(3 * step, IdleDetector::kBusyGap, 3'000'000);
}

std::optional<PsfFont> ReadFont(const std::string& path) {
  // A file that cannot be opened is not reported here: it reads as no bytes, and Parse gets an
  // empty vector.
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return PsfFont::Parse(bytes);
}

// Copies the region of the image into an RGBA buffer of the same size.
void CopyRgba(const RgbImage& image, const PixelRegion& region, std::vector<uint8_t>& rgba) {
  // x1 and y1 are exclusive, and rgba must already have room for the whole image. In an image 320
  // wide, pixel (2, 1) has index 322, so it is read from byte 966 and written at byte 1288.
  for (int y = region.y0; y < region.y1; ++y) {
    const size_t row = static_cast<size_t>(y) * image.width;
    for (int x = region.x0; x < region.x1; ++x) {
      const size_t i = (row + x) * 3, j = (row + x) * 4;
      rgba[j] = image.rgb[i];
      rgba[j + 1] = image.rgb[i + 1];
      rgba[j + 2] = image.rgb[i + 2];
      rgba[j + 3] = 255;
    }
  }
}

}  // namespace

WebHost::WebHost(const WebHostOptions& options)
    : options_(options),
      display_(mode13_web_start() != 0),
      pacer_(*this, BrowserPacingRules(), BusyGapForTheClock()) {
  // Loaded before the capture is made, which is handed a pointer to the font inside font_.
  font_ = ReadFont(options.font_path);
  if (!font_) std::fprintf(stderr, "mode13: no console font, text is shown as blocks\n");
  CaptureOptions capture;
  capture.folder = options.capture_folder;
  capture.square_pixels = options.square_pixels;
  capture.recorder.threaded = false;  // the page has one thread
  capture_ = std::make_unique<HostCapture>(capture, font_ ? &*font_ : nullptr);
}

void WebHost::QueueTone(double frequency, double ticks) {
  // A full queue drains as it plays (on the page's clock where the audio
  // clock stands still); no tone waits longer than it lasts, so a page whose
  // sound has stopped never holds the editor for more than the tones' time.
  const double seconds = ToneSeconds(ticks);
  const int64_t start = NowNanos();
  // The capture hears of the tone before the page does, so it is told even of a tone that is
  // dropped below.
  capture_->OnTone(frequency, ticks, start / 1000);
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
  status_ = status;
  RefreshTitle(true);
  if (display_) mode13_web_unsaved(status.unsaved ? 1 : 0);  // the page asks before it is left
}

void WebHost::RefreshTitle(bool status_changed) {
  if (!display_) return;
  std::optional<std::string> capture = capture_->TitleChange(NowNanos() / 1000);
  // The page learns of a recording's start or end only along with a change of the capture's title.
  // The title is kept, so that a later status change can be joined with it again.
  if (capture) {
    capture_title_ = *capture;
    mode13_web_recording(capture_->Recording());
  }
  if (capture || status_changed)
    mode13_web_title(TitleWithCapture(WindowTitle(status_.text), capture_title_).c_str());
}

void WebHost::Capture(Machine& machine, CaptureKey key) {
  // One clock reading serves both the cursor's blink and the time stamp, so the two agree.
  const int64_t micros = NowNanos() / 1000;
  capture_->Press(key, machine, CursorBlinkOn(micros), micros);
  RefreshTitle(false);
}

void WebHost::Finish(Machine& machine, int status, const std::string& last_text) {
  // Asks for the last screen to be drawn even if nothing changed since the previous frame. The
  // order matters: the frame can still reach the capture before that is finished, and the title is
  // refreshed before the page is told of the end.
  redraw_ = true;
  Present(machine, NowNanos());
  capture_->Finish(NowNanos() / 1000);
  RefreshTitle(false);
  mode13_web_ended(status, last_text.c_str());
}

void WebHost::Sleep(Machine& machine, int64_t nanoseconds) {
  // Whole milliseconds, rounded up: a sleep that ends early is spun out.
  if (display_) mode13_web_sleep(static_cast<int>((nanoseconds + 999'999) / 1'000'000));
  TakePageEvents(machine);
}

void WebHost::TakePageEvents(Machine& machine) {
  // Before the new events, so that only clicks from earlier batches are judged. The time is in
  // milliseconds, as in the call to Set below; the two must use the same unit.
  buttons_.ForgetStale(machine.Mouse(), NowNanos() / 1'000'000);
  if (options_.mouse) pointer_.BeginIntake(machine.Mouse());
  // What these hold depends on the kind of event: modifier flags and a character for a key, a
  // position for a move, a button and its state for a click. text carries the key's code or the
  // dropped file's path.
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
          // Read against the picture area of the last frame shown, as Show left it in placement_.
          pointer_.RealMove(machine.Mouse(), DriverFromWindow(placement_, numbers[0], numbers[1]));
        }
        break;
      case web_event::kMouseButton: {
        if (!options_.mouse) break;
        // The page numbers the buttons 0 left, 1 middle, 2 right.
        constexpr int kFromPage[] = {MouseButtons::kLeft, MouseButtons::kMiddle,
                                     MouseButtons::kRight};
        // Other buttons are ignored, which also keeps the index within the table.
        if (numbers[0] < 0 || numbers[0] >= 3) break;
        buttons_.Set(machine.Mouse(), kFromPage[numbers[0]], numbers[1] != 0,
                     NowNanos() / 1'000'000);
        break;
      }
      case web_event::kResize:
        // The new canvas size is not read here but in Show, so a frame has to be drawn for the
        // placement to follow.
        redraw_ = true;
        break;
      case web_event::kDrop:
        dropped_ = text;
        break;
      case web_event::kCapture:
        Capture(machine, numbers[0] == 2 ? CaptureKey::kRecord : CaptureKey::kScreenshot);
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
  const CaptureKey capture =
      CaptureKeyFor(event.code == "F5", event.mods.ctrl, event.mods.alt, event.mods.shift);
  // Returns before the key is translated, so the editor never receives a capture key.
  if (capture != CaptureKey::kNone) return Capture(machine, capture);
  // As in the window: the keyboard's auto-repeat fills only an empty buffer.
  const bool repeated = numbers[0] & e::kRepeat;
  for (const Key& key : KeysFromDom(keys_, event)) {
    if (repeated) {
      machine.PushRepeatedKey(key);
    } else {
      machine.PushKey(key);
    }
  }
}

Presented WebHost::Present(Machine& machine, int64_t now) {
  if (!display_) return {};
  // Done before the check for a frame to show, so the text keeps up even when no picture is sent.
  MirrorText(machine);
  const FrameUpdate update =
      frames_.Update(machine, font_ ? &*font_ : nullptr, now / 1000, true, redraw_);
  if (update.display_changed) capture_->OnFrame(machine, CursorBlinkOn(now / 1000), now / 1000);
  RefreshTitle(false);
  if (!update.show) return {};
  // Cleared only once a frame is going out: a redraw asked for earlier outlasts calls that show
  // nothing.
  redraw_ = false;
  Show(*update.frame, update.changed);
  return {true, update.progress};
}

void WebHost::Show(const RgbImage& frame, const PixelRegion& changed) {
  PixelRegion region = changed;
  // The buffer keeps the earlier frame, so normally only the changed region is copied. A new size
  // starts it from zeros, and then the whole frame must be copied: 320 x 200 pixels take 256,000
  // bytes.
  if (frame.width != rgba_width_ || frame.height != rgba_height_) {
    rgba_width_ = frame.width;
    rgba_height_ = frame.height;
    rgba_.assign(static_cast<size_t>(frame.width) * frame.height * 4, 0);
    region = {0, 0, frame.width, frame.height};
  }
  CopyRgba(frame, region, rgba_);
  int32_t size[2] = {1, 1};
  mode13_web_canvas_size(size);
  placement_ = FitPicture(size[0], size[1], options_.square_pixels);
  mode13_web_show(rgba_.data(), frame.width, frame.height, placement_.x, placement_.y, placement_.w,
                  placement_.h, region.x0, region.y0, region.x1, region.y1);
}

void WebHost::MirrorText(Machine& machine) {
  if (!display_) return;
  std::string text = ScreenText(machine);
  // Compared with the text sent last, so the page is called only when it differs.
  if (text == text_shown_) return;
  text_shown_ = std::move(text);
  mode13_web_text(text_shown_.c_str());
}

}  // namespace mode13
