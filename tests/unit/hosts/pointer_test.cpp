#include "hosts/input/pointer.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// Steps of one session: intakes of the host's events with real moves in
// them, and the program's own moves between them.
struct Step {
  enum Kind { kIntake, kReal, kProgram } kind;
  int x = 0, y = 0;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  int x, y;  // where the driver ends
};

TEST(PointerFollow, TheDriverFollowsTheRealPointerAndTheProgramUntilTheNextRealMove) {
  using S = Step;
  const Case cases[] = {
      {"a real move", {{S::kIntake}, {S::kReal, 100, 50}, {S::kIntake}}, 100, 50},
      // The program saw the real move (it placed the pointer there itself
      // later), then moved it by a key: its move stands.
      {"a program's move after a quiet intake",
       {{S::kIntake}, {S::kReal, 100, 50}, {S::kIntake}, {S::kProgram, 140, 60}, {S::kIntake}},
       140,
       60},
      // The program put back a position it read before the latest real move:
      // the next intake takes the real position again.
      {"a stale move right after a real move",
       {{S::kIntake},
        {S::kReal, 100, 50},
        {S::kIntake},
        {S::kReal, 120, 70},
        {S::kProgram, 100, 50},
        {S::kIntake}},
       120,
       70},
      // The program read the position several intakes before it put it back
      // (it drew in between), while the real pointer went on and stopped.
      {"a stale move after quiet intakes",
       {{S::kIntake},
        {S::kReal, 100, 50},
        {S::kIntake},
        {S::kReal, 120, 70},
        {S::kIntake},
        {S::kIntake},
        {S::kProgram, 100, 50},
        {S::kIntake}},
       120,
       70},
      {"a stale move onto where the pointer was at the program's previous move",
       {{S::kIntake},
        {S::kReal, 100, 50},
        {S::kReal, 110, 60},
        {S::kProgram, 110, 60},
        {S::kIntake},
        {S::kReal, 130, 80},
        {S::kIntake},
        {S::kProgram, 110, 60},
        {S::kIntake}},
       130,
       80},
      // A program holding the pointer back at an edge: its move stands while
      // the real pointer rests.
      {"a move held back twice",
       {{S::kIntake},
        {S::kReal, 600, 190},
        {S::kProgram, 560, 180},
        {S::kIntake},
        {S::kProgram, 560, 180},
        {S::kIntake},
        {S::kIntake}},
       560,
       180},
      {"the next real move wins",
       {{S::kIntake}, {S::kProgram, 320, 100}, {S::kIntake}, {S::kReal, 10, 10}, {S::kIntake}},
       10,
       10},
  };
  for (const Case& c : cases) {
    MouseState mouse;
    PointerFollow follow;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case S::kIntake:
          follow.BeginIntake(mouse);
          break;
        case S::kReal:
          follow.RealMove(mouse, {step.x, step.y});
          break;
        case S::kProgram:
          mouse.x = step.x;
          mouse.y = step.y;
          follow.ProgramMove({step.x, step.y});
          break;
      }
    }
    EXPECT_EQ(mouse.x, c.x) << c.what;
    EXPECT_EQ(mouse.y, c.y) << c.what;
  }
}

}  // namespace
}  // namespace mode13
