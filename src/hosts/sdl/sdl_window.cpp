/*
 * Opens the window and draws frames into its surface by hand. Show fits the picture into the
 * surface, rebuilds the scaling tables when a size has changed, scales the affected pixels into a
 * scratch buffer, converts them to the surface's format and presents them. Between calls it keeps
 * the sizes those tables were made for, and fresh_, which ToggleFullscreen sets and a completed
 * Show clears, to choose between a full and a partial draw.
 */
#include "hosts/sdl/sdl_window.h"

#include <cstdio>

#include "hosts/display/start_size.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/x11_title.h"

namespace mode13 {
namespace {

constexpr const char* kTitle = "mode13";

bool SamePlace(const PictureRect& a, const PictureRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlHostOptions& options) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};  // unknown: as asked
  const Size size = StartingWindowSize(options.scale, options.square_pixels, {usable.w, usable.h});
  const int width = size.w;
  const int height = size.h;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window's own pixels, shared with the window system: presenting a
  // few changed pixels is then a small copy, not a whole frame drawn again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
  if (!window) {
    std::fprintf(stderr, "mode13: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  if (!SDL_GetWindowSurface(window)) {
    std::fprintf(stderr, "mode13: cannot draw in the window: %s\n", SDL_GetError());
    // No SdlWindow owns the window yet, so this path has to destroy it itself.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // Smaller, the text screen would lose rows or columns.
  const Size least = MinimumPictureSize();
  // Without square pixels the picture is 4:3, so the least height follows from the width: 640 wide
  // would need 480.
  SDL_SetWindowMinimumSize(window, least.w, options.square_pixels ? least.h : least.w * 3 / 4);
  SDL_ShowCursor(SDL_DISABLE);  // the editor draws its own markers
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, options.square_pixels, options.scaling));
}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
}

void SdlWindow::Show(const RgbImage& image, const PixelRegion& changed) {
  // Asked for anew each time, because SDL drops the old surface when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || image.width <= 0 || image.height <= 0) return;
  const PictureRect picture = FitPicture(surface->w, surface->h, square_pixels_);
  // The tables in taps_ fit one pair of image and picture sizes; a change in either puts them out
  // of date.
  const bool resized = surface->w != surface_w_ || surface->h != surface_h_ ||
                       !SamePlace(picture, picture_) || taps_.source_w != image.width ||
                       taps_.source_h != image.height;
  if (resized) {
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    picture_ = picture;
    taps_ = MakeScaleTaps(image.width, image.height, picture.w, picture.h, scaling_);
  }
  const bool whole = fresh_ || resized;
  const PixelRegion region =
      whole ? PixelRegion{0, 0, picture.w, picture.h} : AffectedOutput(taps_, changed);
  if (region.Empty()) return;
  ScaleRegion(image, taps_, region, pixels_);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Blackens the bars around the picture too. A partial draw stays inside the picture and leaves
  // them alone.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int w = region.x1 - region.x0;
  const int h = region.y1 - region.y0;
  // From picture to surface coordinates: with the picture at x 40, a region starting at x0 10
  // lands at 50.
  const SDL_Rect rect{picture.x + region.x0, picture.y + region.y0, w, h};
  auto* target = static_cast<uint8_t*>(surface->pixels) + rect.y * surface->pitch +
                 rect.x * surface->format->BytesPerPixel;
  // pixels_ holds the region alone, its rows packed without gaps, hence the source pitch of w * 4
  // bytes; the target steps by the surface's own pitch.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, pixels_.data(), w * 4, surface->format->format,
                    target, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  fresh_ = false;
}

void SdlWindow::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  fresh_ = true;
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

void SdlWindow::SetTitle(const std::string& utf8) {
  SDL_SetWindowTitle(window_, utf8.c_str());  // SDL's own record, and the title elsewhere
  // Comes after SDL's call, so that on X11 these properties are the ones that stand.
  SetX11Title(window_, utf8);
}

}  // namespace mode13
