#pragma once
// The host connects the emulated PC to the world: a window and real time, or a
// script and a virtual clock. Its surface is deliberately small.
#include <cstdint>
#include <cstdio>
#include <string>

namespace mode13 {

class Machine;

// What the program tells its host about the user's work; the emulated screen
// never shows it.
struct HostStatus {
  std::string text;      // a line to show beside the display (a window's title), UTF-8
  bool unsaved = false;  // closing the display would lose work: ask first
  bool operator==(const HostStatus&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // The VGA check: whether a display can be shown.
  virtual bool HasDisplay() = 0;
  // Buttons of the mouse, 0 when there is none.
  virtual int MouseButtonCount() = 0;
  // Called on every keyboard poll. The host moves its input into the machine;
  // on an empty poll (`buffer_empty`) it may idle briefly.
  virtual void PollKeyboard(Machine& machine, bool buffer_empty) = 0;
  // Called on every clock read, so that loops watching only the clock still
  // see time pass and the screen presented.
  virtual void OnClockRead(Machine& machine) = 0;
  // Microseconds since local midnight.
  virtual int64_t MicrosSinceMidnight() = 0;
  // Lets `milliseconds` of time pass, keeping the display up to date.
  virtual void Wait(Machine& machine, double milliseconds) = 0;
  // Queues a square-wave tone; `ticks` are 1/18.2 s clock ticks.
  virtual void QueueTone(double frequency, double ticks) = 0;
  // The program moved the mouse to (x, y) in driver units.
  virtual void OnMouseMoved(int /*x*/, int /*y*/) {}
  // A file the user dropped onto the display since the last call (its path
  // as the host's file system spells it), or "" when none was.
  virtual std::string TakeDroppedFile() { return {}; }
  // The editor's main loop waits for the next command (called between its
  // polls): until a key or a drop comes, it has nothing to compute.
  virtual void WaitsForCommand() {}
  // The editor waits for input or for its clock to reach tick `tick` (see
  // ClockDeadline::FirstTickReaching): until then its next keyboard poll can
  // see nothing new but input, and a host may sleep past the ticks before it.
  virtual void WaitsForTick(int64_t /*tick*/) {}
  // A one-line message for the user beside the display (UTF-8); the standard
  // error by default.
  virtual void ReportNotice(const std::string& line) {
    std::fprintf(stderr, "mode13: %s\n", line.c_str());
  }
  // The status changed.
  virtual void ShowStatus(const HostStatus& /*status*/) {}
};

}  // namespace mode13
