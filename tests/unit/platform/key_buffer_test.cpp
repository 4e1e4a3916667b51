#include <gtest/gtest.h>

#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {
namespace {

// Typed keys fill the 15-key buffer; keys of the keyboard's auto-repeat go in
// only while it is empty, so a held key never queues work for later.
TEST(KeyBuffer, RepeatsGoOnlyIntoAnEmptyBuffer) {
  ScriptHost host({});
  Machine machine(host, DosFiles("/nonexistent"));
  machine.PushRepeatedKey(CharKey('x'));
  machine.PushRepeatedKey(CharKey('x'));
  EXPECT_EQ(machine.ReadKey(), CharKey('x'));
  EXPECT_TRUE(machine.KeyBufferEmpty());

  for (int i = 0; i < 20; ++i) machine.PushKey(CharKey(static_cast<char>('a' + i)));
  machine.PushRepeatedKey(CharKey('x'));
  std::string read;
  while (!machine.KeyBufferEmpty()) read += machine.ReadKey();
  EXPECT_EQ(read, "abcdefghijklmno");
}

}  // namespace
}  // namespace mode13
