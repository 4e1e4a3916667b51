#pragma once
// The window: a resizable SDL window titled "mode13" that shows the display
// letterboxed with nearest sampling, and toggles full screen.
#include <SDL.h>

#include <memory>

#include "hosts/display/render.h"
#include "hosts/display/letterbox.h"

namespace mode13 {

struct SdlHostOptions;

class SdlWindow {
 public:
  // The window, or nullptr (with the reason on stderr) when none can be opened.
  static std::unique_ptr<SdlWindow> Open(const SdlHostOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the image into the picture area and presents the frame.
  void Show(const RgbImage& image);
  void ToggleFullscreen();
  bool HasFocus() const;
  // The picture area in window coordinates, as mouse events give them.
  PictureRect Placement() const;
  void WarpPointer(WindowPoint point);

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool square_pixels)
      : window_(window), renderer_(renderer), square_pixels_(square_pixels) {}
  bool EnsureTexture(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
  bool square_pixels_;
};

}  // namespace mode13
