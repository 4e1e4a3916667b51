#pragma once
// The window's title on X11, set as properties. SDL converts a title through
// the C library's character locale, and the program runs in the "C" one (a
// switch of the process-wide locale would race the audio thread), where SDL
// sets no title with any but ASCII characters.
#include <SDL.h>

#include <string>

namespace mode13 {

// Sets _NET_WM_NAME to the UTF-8 title and WM_NAME (Latin-1 text by its
// rules) to its ASCII characters with '?' for each other one. False when the
// window is no X11 window: SDL's own title then stands.
bool SetX11Title(SDL_Window* window, const std::string& utf8);

// The title for WM_NAME: each non-ASCII character of the UTF-8 text as '?'.
std::string AsciiTitle(const std::string& utf8);

}  // namespace mode13
