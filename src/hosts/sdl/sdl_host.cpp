#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "hosts/display/window_title.h"
#include "hosts/sdl/close_dialog.h"
#include "hosts/sdl/video_driver.h"
#include "hosts/sdl/x11_errors.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace mode13 {
namespace {

constexpr int64_t kPumpInterval = 1'000'000;  // nanoseconds
constexpr int64_t kFrameInterval = 1'000'000'000 / 60;

bool IsAltEnter(const SDL_Keysym& keysym) {
  return (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (keysym.mod & KMOD_ALT);
}

}  // namespace

SdlHost::SdlHost(const SdlHostOptions& options)
    : mouse_(options.mouse) {
  // Before SDL: it restores the handler it found when it quits, and the
  // error of a wake-up event sent at the end comes in when it closes.
  KeepX11ErrorsNonFatal();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "mode13: no display (%s)\n", SDL_GetError());
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (!VideoDriverShows(driver ? driver : "", requested ? requested : "")) {
    std::fprintf(stderr, "mode13: no display (SDL's %s video driver shows nothing)\n",
                 driver ? driver : "missing");
    SDL_Quit();
    return;
  }
  video_ = true;
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);  // before the window, which announces it takes drops
  window_ = SdlWindow::Open(options);
  if (!window_) return;
  font_ = PsfFont::LoadDefault();
  if (!font_) std::fprintf(stderr, "mode13: no console font found, text is shown as blocks\n");
  audio_ = std::make_unique<SdlAudio>();
  SDL_StartTextInput();
}

SdlHost::~SdlHost() {
  audio_.reset();
  window_.reset();
  if (video_) SDL_Quit();
}

int64_t SdlHost::MicrosSinceMidnight() {
  return clock_.MicrosSinceMidnight();
}

void SdlHost::PollKeyboard(Machine& machine, bool buffer_empty) {
  const int64_t now = NowNanos();
  idle_.Enter(now);
  idle_.KeyboardPolled();
  Service(machine, now);
  const bool sleep =
      buffer_empty && machine.KeyBufferEmpty() && dropped_.empty() && idle_.Idle() && window_;
  const int64_t done = NowNanos();
  idle_.Leave(done);
  if (sleep) SleepWhileIdle(machine, done);
}

void SdlHost::OnClockRead(Machine& machine) {
  const int64_t now = NowNanos();
  idle_.Enter(now);
  idle_.ClockRead();
  Service(machine, now);
  idle_.Leave(NowNanos());
}

void SdlHost::Wait(Machine& machine, double milliseconds) {
  const int64_t start = NowNanos();
  idle_.Enter(start);
  const int64_t deadline = start + static_cast<int64_t>(milliseconds * 1e6);
  for (int64_t now = start; now < deadline; now = NowNanos()) {
    Service(machine, now);
    const int64_t left = deadline - NowNanos();
    if (left >= 2'000'000 && window_) {
      SleepForEvent(machine, static_cast<int>(std::min<int64_t>(left / 1'000'000 - 1, 16)));
    } else if (left > 200'000) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(left - 100'000));
    }
  }
  idle_.Slept(start, NowNanos());
}

void SdlHost::QueueTone(double frequency, double ticks) {
  if (audio_) audio_->Queue(frequency, ticks);
}

std::string SdlHost::TakeDroppedFile() {
  return std::exchange(dropped_, {});
}

void SdlHost::OnMouseMoved(int x, int y) {
  if (window_) mouse_.OnProgramMove(*window_, x, y);
}

void SdlHost::ShowStatus(const HostStatus& status) {
  unsaved_ = status.unsaved;
  if (window_) window_->SetTitle(WindowTitle(status.text));
}

void SdlHost::Service(Machine& machine, int64_t now) {
  if (!window_) return;
  const bool pump = now - last_pump_ >= kPumpInterval;
  const bool frame = now - last_frame_ >= kFrameInterval;
  if (!pump && !frame) return;
  if (pump) {
    last_pump_ = now;
    PumpEvents(machine);
  }
  if (frame) {
    last_frame_ = now;
    PresentIfChanged(machine, now);
  }
  idle_.Exclude(NowNanos() - now);
}

void SdlHost::SleepWhileIdle(Machine& machine, int64_t now) {
  // What the editor drew before it went back to polling is shown first; a new
  // picture means it is not idle after all.
  last_frame_ = now;
  if (!PresentIfChanged(machine, now)) {
    int64_t wake = MicrosToNextTick(MicrosSinceMidnight());
    if (machine.Mode() == kTextMode && machine.Console().CursorVisible()) {
      wake = std::min(wake, MicrosToNextBlink(now / 1000));
    }
    SleepForEvent(machine, static_cast<int>((wake + 999) / 1000));
  }
  idle_.Slept(now, NowNanos());
}

void SdlHost::PumpEvents(Machine& machine) {
  mouse_.ForgetStaleClicks(machine.Mouse());
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(machine, event);
}

void SdlHost::SleepForEvent(Machine& machine, int milliseconds) {
  SDL_Event event;
  const bool woken = SDL_WaitEventTimeout(&event, std::max(milliseconds, 1));
  last_pump_ = NowNanos();  // waiting fetched the window's events
  if (!woken) return;
  HandleEvent(machine, event);
  PumpEvents(machine);
}

void SdlHost::HandleEvent(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // After the window manager's close (a window event first), the user
      // may be asked; an interrupt or a termination signal is like switching
      // the PC off.
      if (std::exchange(close_requested_, false)) {
        CloseRequested();
        return;
      }
      throw ProgramEnd{0};
    case SDL_KEYDOWN:
      if (IsAltEnter(event.key.keysym)) {
        keyboard_.Consumed();
        window_->ToggleFullscreen();
        redraw_ = true;
        return;
      }
      keyboard_.OnKeyDown(event.key, machine);
      return;
    case SDL_TEXTINPUT:
      keyboard_.OnText(event.text, machine);
      return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse_.OnEvent(event, *window_, machine.Mouse());
      return;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      // Several files at once: the last one counts. Dropped text is no file.
      if (event.type == SDL_DROPFILE && event.drop.file) dropped_ = event.drop.file;
      SDL_free(event.drop.file);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close_requested_ = true;  // SDL_QUIT follows
        return;
      }
      // Resized, uncovered or restored: draw the frame again.
      redraw_ = true;
      return;
    default:
      return;
  }
}

void SdlHost::CloseRequested() {
  // With nothing to lose the window closes at once, like switching the PC off.
  if (!unsaved_ || ConfirmCloseWithUnsavedWork(window_->Handle())) throw ProgramEnd{0};
  redraw_ = true;  // the dialog may have covered the window
}

bool SdlHost::PresentIfChanged(Machine& machine, int64_t now) {
  const bool cursor_lit = CursorBlinkOn(now / 1000);
  DisplayUpdate update = shown_.Update(machine, cursor_lit);
  const bool text = machine.Mode() == kTextMode;
  // The text screen's cells have 9 dots where the window has room for them.
  const bool nine_dots = NineDotCellsFit(window_->Placement().w);
  if (text && nine_dots != nine_dot_cells_) update.change = DisplayChange::kPicture;
  nine_dot_cells_ = nine_dots;
  if (update.change == DisplayChange::kPicture) {
    // Both phases of the cursor at once: blinking then costs no drawing.
    const PsfFont* font = font_ ? &*font_ : nullptr;
    frame_dark_ = RenderDisplay(machine, font, false, nine_dots);
    const bool blinks = text && machine.Console().CursorVisible();
    frame_lit_ = blinks ? RenderDisplay(machine, font, true, nine_dots) : frame_dark_;
  }
  if (update.change == DisplayChange::kNone && !redraw_) return false;
  if (redraw_) window_->Invalidate();
  redraw_ = false;
  const RgbImage& frame = cursor_lit ? frame_lit_ : frame_dark_;
  PixelRegion changed = update.region;
  if (text) {
    const int cell_w = frame.width / kTextColumns;
    const int cell_h = frame.height / kTextRows;
    changed = {changed.x0 * cell_w, changed.y0 * cell_h, changed.x1 * cell_w, changed.y1 * cell_h};
  }
  window_->Show(frame, changed);
  const bool progress = update.change == DisplayChange::kPicture && !update.repeat;
  if (progress) idle_.DisplayChanged();
  return progress;
}

}  // namespace mode13
