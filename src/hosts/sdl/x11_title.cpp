/*
 * Writes a window's title straight into its X11 properties, once as UTF-8 and once reduced to
 * ASCII, and reports false where there is no X11 window.
 */
#include "hosts/sdl/x11_title.h"

#include <SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace mode13 {

std::string AsciiTitle(const std::string& utf8) {
  std::string ascii;
  for (unsigned char byte : utf8) {
    // The UTF-8 bytes 41 C3 B1 62 become "A?b": C3 gives the one '?', and B1 is skipped.
    if (byte < 0x80) {
      ascii += static_cast<char>(byte);
    } else if (byte >= 0xC0) {  // a lead byte; continuation bytes (80..BF) go with it
      ascii += '?';
    }
  }
  return ascii;
}

bool SetX11Title(SDL_Window* window, const std::string& utf8) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in info, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const auto set = [&](Atom property, Atom type, const std::string& text) {
    XChangeProperty(display, xwindow, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  };
  set(XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False),
      utf8);
  set(XA_WM_NAME, XA_STRING, AsciiTitle(utf8));
  // Xlib buffers requests; this sends them now.
  XFlush(display);
  return true;
#else
  (void)window;
  (void)utf8;
  return false;
#endif
}

}  // namespace mode13
