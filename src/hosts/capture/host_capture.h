#pragma once
// Capture as a window or a page offers it: Ctrl+F5 takes a screenshot and
// Ctrl+Alt+F5 starts or stops a recording (the editor never sees these keys;
// Ctrl+Shift+F5 too, for desktops whose X server switches virtual consoles
// with Ctrl+Alt+F5 and never passes it on),
// the files go to the working folder under names that never overwrite, and
// the title shows "● REC m:ss" while recording and the last result for a few
// seconds after. Failures are also written to standard error. The host hands
// over its presented frames and its tones, and its clock in microseconds.
#include <cstdint>
#include <optional>
#include <string>

#include "hosts/capture/capture_session.h"

namespace mode13 {

enum class CaptureKey { kNone, kScreenshot, kRecord };

// The capture a key press asks for: F5 with Ctrl, and with Alt (or Shift)
// for a recording.
constexpr CaptureKey CaptureKeyFor(bool f5, bool ctrl, bool alt, bool shift) {
  if (!f5 || !ctrl) return CaptureKey::kNone;
  return alt || shift ? CaptureKey::kRecord : CaptureKey::kScreenshot;
}

class HostCapture {
 public:
  HostCapture(CaptureOptions options, const PsfFont* font) : session_(std::move(options), font) {}

  // Screenshot or record start/stop; the result is in the title.
  CaptureResult Press(CaptureKey key, const Machine& machine, bool cursor_lit, int64_t micros);
  void OnFrame(const Machine& machine, bool cursor_lit, int64_t micros);
  void OnTone(double frequency, double ticks, int64_t micros) {
    session_.OnTone(frequency, ticks, micros);
  }
  // The text to show after the work's title ("" for none) when it changed
  // since the last call; also notices a recording that stopped by itself.
  std::optional<std::string> TitleChange(int64_t micros);
  // Finishes a recording still running (the program ends).
  void Finish(int64_t micros);

  bool Recording() const { return session_.Recording(); }
  CaptureSession& Session() { return session_; }

 private:
  void Show(const CaptureResult& result, int64_t micros);

  CaptureSession session_;
  CaptureTitle title_;
  std::string shown_;
};

// The window title with the capture's text after the work's.
std::string TitleWithCapture(const std::string& title, const std::string& capture);

}  // namespace mode13
