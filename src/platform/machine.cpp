/*
 * Carries the editor's calls to the emulated devices and to the host. Calls to the host here go
 * through HostCall, which cancels the keyboard polls still to be served by the machine, so the
 * next poll reaches the host again. Printed text goes to the console and the transcript, and also
 * to standard output until graphics mode is first entered; from then on it is collected instead.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/draw.h"
#include "platform/program_end.h"

namespace mode13 {

Machine::Machine(Host& host, DosFiles files) : host_(host), files_(std::move(files)) {
  console_.SetCursorVisible(true);
}

void Machine::SetMode(int mode) {
  mode_ = mode;
  console_.Clear();
  ClearBuffer(vram_);
  if (mode == kGraphicsMode) {
    dac_.LoadDefault();
    ever_in_graphics_ = true;
    since_graphics_.clear();
  } else {
    console_.SetCursorVisible(false);
  }
}

void Machine::Print(std::string_view text) {
  console_.Write(text);
  transcript_.append(text);
  // The flag is never reset, so a return to text mode does not resume direct output.
  if (ever_in_graphics_) {
    since_graphics_.append(text);
  } else {
    std::fputs(Cp437GlyphsToUtf8(text).c_str(), stdout);
  }
}

void Machine::EndLine() {
  console_.NewLine();
  transcript_.push_back('\n');
  if (ever_in_graphics_) {
    since_graphics_.push_back('\n');
  } else {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Machine::ShowStatus(const HostStatus& status) {
  // Nothing has been shown at first, so even a default status reaches the host once.
  if (status_shown_ == status) return;
  status_shown_ = status;
  HostCall().ShowStatus(status);
}

Key Machine::ReadKey() {
  // The poll comes before the empty test because the host pushes its keys during it.
  Poll();
  if (keys_.empty()) return Key{};
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void Machine::DiscardKeys() {
  // Bypasses Poll, since a poll served by the machine would leave typed keys with the host, to
  // arrive after the clearing. Passing false keeps the host from idling.
  HostCall().PollKeyboard(*this, false);
  keys_.clear();
}

void Machine::PushKey(const Key& key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(key);
}

void Machine::PushRepeatedKey(const Key& key) {
  if (keys_.empty()) keys_.push_back(key);
}

int Machine::MouseReset() {
  const int buttons = HostCall().MouseButtonCount();
  if (buttons > 0) {
    // Forgets held buttons and unread presses before the pointer is centred.
    mouse_ = MouseState{};
    MouseMoveTo(320, 100);
  }
  return buttons;
}

bool Machine::ReadButton(bool held, uint8_t bit) {
  const bool pressed = held || (mouse_.unread_presses & bit);
  // Clearing the bit makes a finished click read true once, then false; a held button keeps
  // reading true.
  mouse_.unread_presses &= static_cast<uint8_t>(~bit);
  return pressed;
}

void Machine::MouseMoveTo(int x, int y) {
  mouse_.x = x < 0 ? 0 : (x > 639 ? 639 : x);
  mouse_.y = y < 0 ? 0 : (y > 199 ? 199 : y);
  HostCall().OnMouseMoved(mouse_.x, mouse_.y);
}

float Machine::Clock() {
  // Comes before the time is read, so that time the host lets pass here counts in the result.
  HostCall().OnClockRead(*this);
  return static_cast<float>(ClockSeconds(TickAt(HostCall().MicrosSinceMidnight())));
}

bool Machine::ClockReached(const ClockDeadline& deadline) {
  return WaitingFor(deadline, deadline.Reached(Clock()));
}

bool Machine::ClockPassed(const ClockDeadline& deadline) {
  return WaitingFor(deadline, deadline.Passed(Clock()));
}

bool Machine::WaitingFor(const ClockDeadline& deadline, bool come) {
  if (!come) HostCall().WaitsForTick(deadline.FirstTickReaching());
  return come;
}

void Machine::WaitForTicks(int64_t ticks) {
  const int64_t now = HostCall().MicrosSinceMidnight();
  // Measured from the start of the current tick, so a wait of 1 usually lasts less than a full
  // tick. The cap ends a wait begun late in the day at midnight.
  const int64_t then = std::min(TickStart(TickAt(now) + ticks), kMicrosPerDay);
  HostCall().Wait(*this, static_cast<double>(then - now) / 1000.0);
}

void Machine::Delay(int units, int speed_factor) {
  // Multiplying as double avoids int overflow. 10 units at factor 500 make 5000 iterations, a wait
  // of 2 ms; a zero or negative product returns without calling the host.
  const double iterations = std::floor(static_cast<double>(units) * speed_factor);
  if (iterations < 1) return;
  HostCall().Wait(*this, iterations / 2500.0);
}

void Machine::PlayTone(double frequency, double ticks) {
  if (frequency < 37) {
    throw MachineError(machine_error::kIllegalFunctionCall, "tone frequency below 37 Hz");
  }
  HostCall().QueueTone(frequency, ticks);
}

}  // namespace mode13
