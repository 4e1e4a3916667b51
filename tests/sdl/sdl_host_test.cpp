// The window host driven through SDL's event queue, as the window system
// would feed it, with SDL's dummy video driver (asked for by name, so that
// the host accepts it as a display).
#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/machine.h"
#include "platform/program_end.h"

namespace mode13 {
namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  static SdlHostOptions DummyDisplay() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No display for a message box either: the close dialog fails at once
    // instead of waiting for a click.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return {};
  }

  void SetUp() override { ASSERT_TRUE(host_.HasDisplay()) << SDL_GetError(); }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  void PushDrop(Uint32 type, const char* text) {
    SDL_Event event{};
    event.type = type;
    event.drop.file = SDL_strdup(text);  // the host takes it over, as from SDL
    Push(event);
  }

  void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 100;
    event.button.y = 100;
    Push(event);
  }

  void PushKey(SDL_Keycode sym, SDL_Scancode scancode, bool repeat, const char* text) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    Push(event);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
    Push(typed);
  }

  // Polls the keyboard, as the editor does, until the host has taken every
  // queued event.
  void PollUntilHandled() {
    for (int tries = 0; tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      machine_.KeyAvailable();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) return;
    }
    FAIL() << "the host left events in the queue";
  }

  SdlHost host_{DummyDisplay()};
  Machine machine_{host_, DosFiles("/nonexistent")};
};

TEST_F(SdlHostTest, ADroppedFileIsHandedOverOnce) {
  PushDrop(SDL_DROPFILE, "/home/user/pictures/sunset one.pcx");
  PollUntilHandled();
  EXPECT_EQ(host_.TakeDroppedFile(), "/home/user/pictures/sunset one.pcx");
  PollUntilHandled();
  EXPECT_EQ(host_.TakeDroppedFile(), "");
}

TEST_F(SdlHostTest, OfSeveralDroppedFilesTheLastCountsAndTextIsNoFile) {
  PushDrop(SDL_DROPFILE, "/tmp/first.bmp");
  PushDrop(SDL_DROPFILE, "/tmp/second.gif");
  PushDrop(SDL_DROPTEXT, "some words");
  PollUntilHandled();
  EXPECT_EQ(host_.TakeDroppedFile(), "/tmp/second.gif");
  EXPECT_EQ(host_.TakeDroppedFile(), "");
  PushDrop(SDL_DROPTEXT, "/tmp/text.bmp");
  PollUntilHandled();
  EXPECT_EQ(host_.TakeDroppedFile(), "");
}

// A tap: press and release arrive together, before the program looks.
TEST_F(SdlHostTest, AClickWithinOneBatchIsSeenOnce) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  PollUntilHandled();
  EXPECT_TRUE(machine_.LeftButton());
  EXPECT_FALSE(machine_.LeftButton());
  EXPECT_TRUE(machine_.RightButton());
  EXPECT_TRUE(machine_.RightButton());  // still held
  EXPECT_FALSE(machine_.MiddleButton());
}

// A click that nothing read while it was fresh (the program was not watching
// the mouse) must not act later, when a loop that watches it begins.
TEST_F(SdlHostTest, AClickNobodyReadIsForgotten) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PollUntilHandled();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);  // any later event
  PollUntilHandled();
  EXPECT_FALSE(machine_.LeftButton());
  EXPECT_TRUE(machine_.RightButton());
}

// A key held over a slow command: its repeats do not queue up behind it.
TEST_F(SdlHostTest, RepeatsOfAHeldKeyQueueOnlyIntoAnEmptyBuffer) {
  PushKey(SDLK_x, SDL_SCANCODE_X, false, "x");
  for (int i = 0; i < 5; ++i) PushKey(SDLK_x, SDL_SCANCODE_X, true, "x");
  PollUntilHandled();
  EXPECT_EQ(machine_.ReadKey(), CharKey('x'));
  EXPECT_FALSE(machine_.KeyAvailable());
  for (int i = 0; i < 5; ++i) PushKey(SDLK_x, SDL_SCANCODE_X, true, "x");
  PollUntilHandled();
  EXPECT_EQ(machine_.ReadKey(), CharKey('x'));
  EXPECT_FALSE(machine_.KeyAvailable());
  // Keys typed one by one all count.
  for (const char* text : {"a", "b", "c"}) PushKey(SDLK_a, SDL_SCANCODE_A, false, text);
  PollUntilHandled();
  std::string typed;
  while (machine_.KeyAvailable()) typed += machine_.ReadKey();
  EXPECT_EQ(typed, "abc");
}

// The window manager's close ends the program at once with nothing unsaved;
// with unsaved work it asks first, and a dialog that cannot be shown (the
// dummy driver has none) keeps the work. A signal (SDL_QUIT) always ends it.
TEST_F(SdlHostTest, ClosingTheWindowAsksOnlyWithUnsavedWork) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const struct {
    bool unsaved;
    SDL_Event event;
    bool ends;
  } cases[] = {
      {false, close, true},
      {true, close, false},
      {true, quit, true},
  };
  for (const auto& c : cases) {
    host_.ShowStatus({"palette 0", c.unsaved});
    Push(c.event);
    if (c.event.type == SDL_WINDOWEVENT) Push(quit);  // as SDL sends it for the last window
    bool ended = false;
    try {
      PollUntilHandled();
    } catch (const ProgramEnd& end) {
      ended = true;
      EXPECT_EQ(end.exit_status, 0);
    }
    EXPECT_EQ(ended, c.ends) << c.unsaved << " " << c.event.type;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

}  // namespace
}  // namespace mode13
