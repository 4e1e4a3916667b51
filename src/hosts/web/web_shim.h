#pragma once
// What the page's script (web_shim.js) offers the web host: the canvas, the
// queue of input events, a way to give the thread back to the browser, and
// square-wave tones. Only the web host calls these.
#include <cstdint>

namespace mode13::web_event {
// Kinds of input event, as the script numbers them.
constexpr int kNone = 0;
constexpr int kKey = 1;          // numbers: modifier bits, the key's character; text: its code
constexpr int kMouseMove = 2;    // numbers: x, y in canvas pixels
constexpr int kMouseButton = 3;  // numbers: button (0 left, 1 middle, 2 right), 1 when pressed
constexpr int kResize = 4;       // the canvas changed size or lost its contents
constexpr int kDrop = 5;         // text: the name of a file dropped onto the display
constexpr int kCapture = 6;      // numbers: 1 a screenshot, 2 start or stop a recording
constexpr int kNumbers = 4;
// Modifier bits of a key event.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8;
constexpr int kRepeat = 16;  // the keyboard's auto-repeat
}  // namespace mode13::web_event

extern "C" {
// Starts taking the page's events; false when the page has no canvas.
int mode13_web_start(void);
// The oldest waiting event into `numbers` and `text` (NUL-terminated); its
// kind, kNone when none waits.
int mode13_web_next_event(int32_t* numbers, char* text, int text_size);
// The canvas's size in its own pixels.
void mode13_web_canvas_size(int32_t* width_height);
// Shows a width x height RGBA image in the rectangle (x, y, w, h) of the
// canvas, black around it: scaled up by whole factors to at least the
// rectangle's size with nearest sampling, then smoothly down to it. Only the
// image's pixels in [x0, x1) x [y0, y1) differ from the image shown last
// (unless the canvas lost its contents or changed size).
void mode13_web_show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h, int x0,
                     int y0, int x1, int y1);
// Gives the thread to the browser for up to `milliseconds` (0: one turn of its
// event loop); a new input event ends the wait early. Suspends the program.
void mode13_web_sleep(int milliseconds);
// Queues a square-wave tone: 1 when queued, 0 when 32 are still to play, -1
// when the page has no sound (yet: browsers start it on the first key or click).
int mode13_web_tone(double frequency, double seconds);
// A recording began (1) or ended (0).
void mode13_web_recording(int recording);
// Sets the page's title (UTF-8).
void mode13_web_title(const char* text);
// The text screen's rows (UTF-8 lines; "" in graphics mode), for the page to
// offer to a screen reader.
void mode13_web_text(const char* text);
// Whether the editor holds unsaved work (the page warns before it is left).
void mode13_web_unsaved(int unsaved);
// The program has ended with `status`; `text` is what it printed last.
void mode13_web_ended(int status, const char* text);
}
