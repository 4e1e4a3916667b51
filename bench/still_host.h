#pragma once
// A host with no display, no input and no time, so that a benchmark measures
// only the editor's own work.
#include "platform/host.h"

namespace mode13 {

class StillHost : public Host {
 public:
  bool HasDisplay() override { return true; }
  int MouseButtonCount() override { return 0; }
  void PollKeyboard(Machine&, bool) override {}
  void OnClockRead(Machine&) override {}
  int64_t MicrosSinceMidnight() override { return 0; }
  void Wait(Machine&, double) override {}
  void QueueTone(double, double) override {}
};

}  // namespace mode13
