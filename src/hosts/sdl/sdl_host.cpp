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
  CaptureOptions capture;
  capture.square_pixels = options.square_pixels;
  capture.sharp_copy = options.capture_4x3;
  capture_ = std::make_unique<HostCapture>(capture, font_ ? &*font_ : nullptr);
  SDL_StartTextInput();
}

SdlHost::~SdlHost() {
  if (capture_) capture_->Finish(NowNanos() / 1000);
  audio_.reset();
  window_.reset();
  if (video_) SDL_Quit();
}

void SdlHost::QueueTone(double frequency, double ticks) {
  if (capture_) capture_->OnTone(frequency, ticks, NowNanos() / 1000);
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
  status_ = status;
  RefreshTitle(true);
}

void SdlHost::RefreshTitle(bool status_changed) {
  if (!window_ || !capture_) return;
  std::optional<std::string> capture = capture_->TitleChange(NowNanos() / 1000);
  if (capture) capture_title_ = *capture;
  if (capture || status_changed)
    window_->SetTitle(TitleWithCapture(WindowTitle(status_.text), capture_title_));
}

void SdlHost::TakeEvents(Machine& machine) {
  if (!window_) return;
  mouse_.ForgetStaleClicks(machine.Mouse());
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(machine, event);
}

void SdlHost::Sleep(Machine& machine, int64_t nanoseconds) {
  // SDL waits in whole milliseconds; the rest of a short sleep is the thread's.
  const int64_t milliseconds = nanoseconds / 1'000'000;
  if (!window_ || milliseconds == 0) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    return;
  }
  SDL_Event event;
  if (!SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds))) return;
  HandleEvent(machine, event);
  TakeEvents(machine);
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
      if (const CaptureKey key =
              CaptureKeyFor(event.key.keysym.scancode == SDL_SCANCODE_F5,
                            event.key.keysym.mod & KMOD_CTRL, event.key.keysym.mod & KMOD_ALT,
                            event.key.keysym.mod & KMOD_SHIFT);
          key != CaptureKey::kNone) {
        keyboard_.Consumed();
        const int64_t micros = NowNanos() / 1000;
        // Held down, the key would fill the folder: one capture a press.
        if (!event.key.repeat) capture_->Press(key, machine, CursorBlinkOn(micros), micros);
        RefreshTitle(false);
        return;
      }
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

Presented SdlHost::Present(Machine& machine, int64_t now) {
  if (!window_) return {};
  // The text screen's cells have 9 dots where the window has room for them.
  const bool nine_dots = NineDotCellsFit(window_->Placement().w);
  const FrameUpdate update =
      frames_.Update(machine, font_ ? &*font_ : nullptr, now / 1000, nine_dots, redraw_);
  if (update.display_changed) capture_->OnFrame(machine, CursorBlinkOn(now / 1000), now / 1000);
  RefreshTitle(false);
  if (!update.show) return {};
  if (redraw_) window_->Invalidate();
  redraw_ = false;
  window_->Show(*update.frame, update.changed);
  return {true, update.progress};
}

}  // namespace mode13
