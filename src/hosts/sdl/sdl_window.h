#pragma once
// The window: a resizable SDL window that shows the display letterboxed in
// its picture area, scaled sharp or nearest, and toggles full screen. It
// draws into the window's own surface with the shared scaling code and
// presents only the window pixels that changed, so a blinking marker costs
// the window system a few pixels rather than a frame.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/display/letterbox.h"
#include "hosts/display/render.h"
#include "hosts/display/scaling.h"

namespace mode13 {

struct SdlHostOptions;

class SdlWindow {
 public:
  // The window, or nullptr (with the reason on stderr) when none can be opened.
  static std::unique_ptr<SdlWindow> Open(const SdlHostOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the image. Only the image pixels in `changed` differ from the image
  // shown last, unless the window is drawn afresh anyway (the first frame, a
  // new size of window or image, or after Invalidate).
  void Show(const RgbImage& image, const PixelRegion& changed);
  // The window lost its contents: the next Show draws all of it.
  void Invalidate() { fresh_ = true; }
  void ToggleFullscreen();
  bool HasFocus() const;
  // The picture area in window coordinates, as mouse events give them.
  PictureRect Placement() const;
  void WarpPointer(WindowPoint point);
  void SetTitle(const std::string& utf8);
  SDL_Window* Handle() const { return window_; }

 private:
  SdlWindow(SDL_Window* window, bool square_pixels, Scaling scaling)
      : window_(window), square_pixels_(square_pixels), scaling_(scaling) {}

  SDL_Window* window_;
  bool square_pixels_;
  Scaling scaling_;
  bool fresh_ = true;
  int surface_w_ = 0;
  int surface_h_ = 0;
  PictureRect picture_;
  ScaleTaps taps_;
  std::vector<uint32_t> pixels_;  // the window pixels being redrawn
};

}  // namespace mode13
