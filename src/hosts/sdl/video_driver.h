#pragma once
// Whether SDL's video driver shows anything. Without a display server SDL
// falls back to drivers that draw into memory only; a window there would wait
// for keys nobody can type. They count only when the user asked for them by
// name in SDL_VIDEODRIVER (a comma-separated list), as tests do.
#include <string_view>

#include "platform/cp437.h"

namespace mode13 {

namespace video_driver_detail {

constexpr bool Requested(std::string_view driver, std::string_view requested) {
  while (!requested.empty()) {
    const size_t comma = requested.find(',');
    if (EqualIgnoringAsciiCase(requested.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    requested.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace video_driver_detail

constexpr bool VideoDriverShows(std::string_view driver, std::string_view requested) {
  namespace d = video_driver_detail;
  const bool invisible =
      EqualIgnoringAsciiCase(driver, "offscreen") || EqualIgnoringAsciiCase(driver, "dummy");
  return !driver.empty() && (!invisible || d::Requested(driver, requested));
}

}  // namespace mode13
