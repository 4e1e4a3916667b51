#pragma once
// The PC of the early 1990s that the editor is written against: video memory,
// the DAC, the text console, the BIOS key buffer, the mouse driver, the clock,
// the speaker and DOS files. The editor calls it; a Host feeds it.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/bios_clock.h"
#include "platform/clock_deadline.h"
#include "platform/dac.h"
#include "platform/dos_files.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/text_console.h"

namespace mode13 {

constexpr int kTextMode = 3;
constexpr int kGraphicsMode = 0x13;
constexpr size_t kKeyBufferSize = 15;

struct MouseState {
  int x = 0;  // driver units 0..639
  int y = 0;  // 0..199
  bool left = false;
  bool right = false;
  bool middle = false;
  // Buttons pressed since the program last read them (kLeftButtonBit...): a
  // click that ends before the program looks still reads as pressed once.
  uint8_t unread_presses = 0;
};
constexpr uint8_t kLeftButtonBit = 1;
constexpr uint8_t kRightButtonBit = 2;
constexpr uint8_t kMiddleButtonBit = 4;

constexpr int64_t kDataMemoryBytes = 420 * 1024;

class Machine {
 public:
  Machine(Host& host, DosFiles files);

  // Any call to the host ends the polls it let the machine serve.
  Host& GetHost() { return HostCall(); }
  DosFiles& Files() { return files_; }

  // Video.
  Frame& Screen() { return vram_; }
  const Frame& Screen() const { return vram_; }
  int Mode() const { return mode_; }
  // The BIOS mode switch: clears the screen; 13h also loads the default colours;
  // mode 3 hides the cursor. The console's output position stays.
  void SetMode(int mode);
  Dac& GetDac() { return dac_; }
  const Dac& GetDac() const { return dac_; }
  void PortOut(uint16_t port, uint8_t value) { dac_.PortOut(port, value); }
  uint8_t PortIn(uint16_t port) { return dac_.PortIn(port); }

  // Text console.
  TextConsole& Console() { return console_; }
  const TextConsole& Console() const { return console_; }
  void Print(std::string_view text);
  void EndLine();
  // Everything printed, in order, line breaks as '\n' (code page 437 bytes).
  const std::string& Transcript() const { return transcript_; }
  // What was printed since the last switch to graphics mode, once the program
  // has been in graphics mode: it is repeated on the terminal at the end.
  const std::string& TextSinceGraphics() const { return since_graphics_; }
  bool EverInGraphics() const { return ever_in_graphics_; }

  // Keyboard.
  bool KeyAvailable() {
    Poll();
    return !keys_.empty();
  }
  Key ReadKey();
  // Drops the keys already waiting (typed so far); keys still to come are kept.
  void DiscardKeys();
  // Host side: a key arrives; the buffer holds 15 keys, further ones are dropped.
  void PushKey(const Key& key);
  // Host side: a key typed by the keyboard's auto-repeat. It is queued only
  // into an empty buffer, so that holding a key never leaves work queued for
  // after its release; a loop that takes keys as they come still sees them all.
  void PushRepeatedKey(const Key& key);
  bool KeyBufferEmpty() const { return keys_.empty(); }
  // Host side: the next `count` keyboard polls in a row are answered by the
  // machine alone (a computing loop polls between the host's samples of them,
  // and in a page a call out of the program is dear); any other call to the
  // host ends them. Served polls are counted until the host takes the count.
  void ServePolls(int64_t count) { polls_to_serve_ = count; }
  int64_t TakeServedPolls() { return std::exchange(polls_served_, 0); }

  // Mouse driver.
  int MouseReset();
  int MouseX() const { return mouse_.x; }
  int MouseY() const { return mouse_.y; }
  void MouseMoveTo(int x, int y);
  // A button reads as pressed while it is held, and once after a press that
  // was released before this read.
  bool LeftButton() { return ReadButton(mouse_.left, kLeftButtonBit); }
  bool RightButton() { return ReadButton(mouse_.right, kRightButtonBit); }
  bool MiddleButton() { return ReadButton(mouse_.middle, kMiddleButtonBit); }
  MouseState& Mouse() { return mouse_; }

  // Seconds since midnight in whole clock ticks.
  float Clock();
  // Whether the clock has reached (passed) the deadline, for a loop that
  // waits for it or for input: until then the host may sleep past the ticks.
  bool ClockReached(const ClockDeadline& deadline);
  bool ClockPassed(const ClockDeadline& deadline);
  // Lets time pass up to the start of the clock tick `ticks` ahead (1: the next).
  void WaitForTicks(int64_t ticks);
  // Waits units x speed_factor / 2500 ms.
  void Delay(int units, int speed_factor);

  void PlayTone(double frequency, double ticks);

  // Tells the host what the user works on, when that changed.
  void ShowStatus(const HostStatus& status);

  // Bytes of the emulated PC's data memory: the far heap from which the
  // program's frames come, what 640 KB of conventional memory leaves beside
  // DOS and the program itself. The host's own memory does not show through.
  int64_t FreeDataMemory() const { return kDataMemoryBytes; }

 private:
  bool ReadButton(bool held, uint8_t bit);
  // `come`: whether the deadline has come; until it has, the host learns its tick.
  bool WaitingFor(const ClockDeadline& deadline, bool come);
  void Poll() {
    if (polls_to_serve_ > 0) {
      --polls_to_serve_;
      ++polls_served_;
      return;
    }
    host_.PollKeyboard(*this, keys_.empty());
  }
  Host& HostCall() {
    polls_to_serve_ = 0;
    return host_;
  }

  Host& host_;
  DosFiles files_;
  Frame vram_{};
  Dac dac_;
  TextConsole console_;
  int mode_ = kTextMode;
  std::deque<Key> keys_;
  int64_t polls_to_serve_ = 0;
  int64_t polls_served_ = 0;
  MouseState mouse_;
  std::string transcript_;
  std::string since_graphics_;
  bool ever_in_graphics_ = false;
  std::optional<HostStatus> status_shown_;
};

}  // namespace mode13
