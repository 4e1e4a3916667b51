#include "hosts/sdl/x11_errors.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

namespace mode13 {
namespace {

// An event sent to a window that has gone, as SDL's wake-up event was at
// quit: the server answers BadWindow, and the program goes on (Xlib's default
// handler would end it with status 1). Needs an X server (ctest runs it under
// xvfb-run as sdl_x11.errors).
TEST(X11Errors, AnEventToAWindowThatHasGoneDoesNotEndTheProgram) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) GTEST_SKIP() << "no X display";
  KeepX11ErrorsNonFatal();
  const Window gone =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  const uint64_t before = X11ErrorsPassed();
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  EXPECT_EQ(X11ErrorsPassed(), before + 1);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace mode13
