#include "hosts/sdl/x11_errors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace mode13 {
namespace {

// Xlib calls the handler without a context pointer: the count is all it keeps.
std::atomic<uint64_t> errors_passed{0};

int ReportError(Display* /*display*/, XErrorEvent* error) {
  // The first few are told; a stream of them would only fill the terminal.
  if (errors_passed.fetch_add(1) < 3) {
    std::fprintf(stderr, "mode13: X error %d (request %d) ignored\n", error->error_code,
                 error->request_code);
  }
  return 0;
}

}  // namespace

void KeepX11ErrorsNonFatal() {
  XSetErrorHandler(&ReportError);
}

uint64_t X11ErrorsPassed() {
  return errors_passed.load();
}

}  // namespace mode13
