#include "hosts/sdl/sdl_window.h"

#include <cstdio>

#include "hosts/sdl/sdl_host.h"

namespace mode13 {
namespace {

constexpr const char* kTitle = "mode13";

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlHostOptions& options) {
  const int width = 320 * options.scale;
  const int height = (options.square_pixels ? 200 : 240) * options.scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
  if (!window) {
    std::fprintf(stderr, "mode13: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  // No vsync: presenting must never hold up a computing editor.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "mode13: cannot draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 160, 100);
  SDL_ShowCursor(SDL_DISABLE);  // the editor draws its own markers
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, options.square_pixels));
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

bool SdlWindow::EnsureTexture(int width, int height) {
  if (texture_ && width == texture_w_ && height == texture_h_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width,
                               height);
  texture_w_ = texture_ ? width : 0;
  texture_h_ = texture_ ? height : 0;
  return texture_ != nullptr;
}

void SdlWindow::Show(const RgbImage& image) {
  if (!EnsureTexture(image.width, image.height)) return;
  SDL_UpdateTexture(texture_, nullptr, image.rgb.data(), image.width * 3);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const PictureRect r = FitPicture(out_w, out_h, square_pixels_);
  const SDL_Rect destination{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::HasFocus() const {
  return SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS;
}

PictureRect SdlWindow::Placement() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return FitPicture(w, h, square_pixels_);
}

void SdlWindow::WarpPointer(WindowPoint point) {
  SDL_WarpMouseInWindow(window_, point.x, point.y);
}

}  // namespace mode13
