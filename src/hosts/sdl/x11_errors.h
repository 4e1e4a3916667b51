#pragma once
// Errors of the X server's protocol are not fatal. Xlib's default handler
// ends the process with status 1, and SDL sends requests the editor cannot
// order against the window's end (a wake-up event to a window that is
// already gone, seen on a loaded machine at quit): the picture would be lost
// for a request that did not matter. The handler is the process's, as Xlib
// keeps one for all connections.
#include <cstdint>

namespace mode13 {

// Installs the handler that reports an error on stderr and lets the program
// go on; harmless without X. Called before SDL starts: SDL's own handler
// passes errors on to the one it found, and puts that one back when it quits.
void KeepX11ErrorsNonFatal();

// How many protocol errors the handler has let pass (for tests).
uint64_t X11ErrorsPassed();

}  // namespace mode13
