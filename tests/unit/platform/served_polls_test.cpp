#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace mode13 {
namespace {

// A host that records which of its calls the machine made.
class CountingHost : public Host {
 public:
  bool HasDisplay() override { return calls.push_back("display"), true; }
  int MouseButtonCount() override { return calls.push_back("buttons"), 0; }
  void PollKeyboard(Machine&, bool) override { calls.push_back("poll"); }
  void OnClockRead(Machine&) override { calls.push_back("clock"); }
  int64_t MicrosSinceMidnight() override { return 0; }
  void Wait(Machine&, double) override { calls.push_back("wait"); }
  void QueueTone(double, double) override { calls.push_back("tone"); }
  void OnMouseMoved(int, int) override { calls.push_back("mouse"); }
  void ShowStatus(const HostStatus&) override { calls.push_back("status"); }
  std::vector<std::string> calls;
};

// The polls a host lets the machine serve never reach it and are counted for
// it; a key already waiting is still seen; any other call to the host ends them.
TEST(ServedPolls, AreAnsweredByTheMachineUntilAnyOtherCallToTheHost) {
  const struct {
    const char* what;
    std::function<void(Machine&)> call;
  } others[] = {
      {"a clock read", [](Machine& m) { m.Clock(); }},
      {"a tone", [](Machine& m) { m.PlayTone(440, 1); }},
      {"a wait", [](Machine& m) { m.Delay(10, 1); }},
      {"a wait for the clock", [](Machine& m) { m.WaitForTicks(1); }},
      {"the mouse moved", [](Machine& m) { m.MouseMoveTo(10, 10); }},
      {"the status", [](Machine& m) { m.ShowStatus({"x", true}); }},
      {"the host asked directly", [](Machine& m) { m.GetHost().HasDisplay(); }},
  };
  for (const auto& other : others) {
    CountingHost host;
    Machine machine(host, DosFiles(std::filesystem::temp_directory_path()));
    machine.ServePolls(3);
    EXPECT_FALSE(machine.KeyAvailable()) << other.what;
    machine.PushKey(CharKey('a'));
    EXPECT_TRUE(machine.KeyAvailable()) << other.what;
    EXPECT_EQ(machine.ReadKey(), CharKey('a')) << other.what;
    EXPECT_TRUE(host.calls.empty()) << other.what;
    EXPECT_EQ(machine.TakeServedPolls(), 3) << other.what;
    EXPECT_EQ(machine.TakeServedPolls(), 0) << other.what;

    machine.ServePolls(100);
    machine.KeyAvailable();
    other.call(machine);
    host.calls.clear();
    machine.KeyAvailable();
    EXPECT_EQ(host.calls, std::vector<std::string>{"poll"}) << other.what << " ends the serving";
    EXPECT_EQ(machine.TakeServedPolls(), 1) << other.what;
  }
}

}  // namespace
}  // namespace mode13
