#pragma once
// The captures a host offers: screenshots and recordings, into a folder with
// names that never overwrite (mode13-0001.png, mode13-0002.gif + .wav) or to
// the names a script gives. Each result is a message for the user: what was
// written, or why nothing was (the host shows it in its title and on standard
// error). The host hands over every frame it presents and every tone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "hosts/capture/recorder.h"

namespace mode13 {

struct CaptureOptions {
  std::filesystem::path folder = ".";
  bool square_pixels = false;
  bool nine_dot_cells = true;  // text screenshots as the window draws them
  bool sharp_copy = false;     // screenshots also as mode13-NNNN-4x3.png, 1280 x 960
  RecorderOptions recorder;
};

struct CaptureResult {
  bool ok = false;
  std::string message;  // "mode13-0001.png written", "cannot write ...: Permission denied"
};

class CaptureSession {
 public:
  // `font` draws text screens and must outlive the session.
  CaptureSession(CaptureOptions options, const PsfFont* font)
      : options_(std::move(options)), font_(font) {}
  ~CaptureSession();

  // To the next free name, or to `path`.
  CaptureResult Screenshot(const Machine& machine, bool cursor_lit,
                           const std::optional<std::filesystem::path>& path = {});
  CaptureResult StartRecording(const Machine& machine, bool cursor_lit, int64_t micros,
                               const std::optional<std::filesystem::path>& path = {});
  CaptureResult StopRecording(int64_t micros);
  CaptureResult ToggleRecording(const Machine& machine, bool cursor_lit, int64_t micros);

  bool Recording() const { return recorder_ != nullptr; }
  // Microseconds since the recording started, by the host's clock.
  int64_t RecordingFor(int64_t micros) const {
    return recorder_ ? micros - recorder_->StartMicros() : 0;
  }

  // Where a host presents a frame, and where it queues a tone.
  void OnFrame(const Machine& machine, bool cursor_lit, int64_t micros);
  void OnTone(double frequency, double ticks, int64_t micros);

  // A recording that stopped by itself (size limit, full disk): its result, once.
  std::optional<CaptureResult> TakeStopped(int64_t micros);

 private:
  CaptureResult Finished(int64_t micros);

  CaptureOptions options_;
  const PsfFont* font_;
  std::unique_ptr<Recorder> recorder_;
  std::filesystem::path recording_;
};

// "● REC m:ss" while recording, else the last result for a few seconds after
// it came ("" when none): what a window title shows beside the work.
class CaptureTitle {
 public:
  static constexpr int64_t kShownMicros = 4'000'000;
  void Result(const CaptureResult& result, int64_t micros) {
    message_ = result.message;
    since_ = micros;
  }
  std::string Text(const CaptureSession& session, int64_t micros) const;

 private:
  std::string message_;
  int64_t since_ = 0;
};

}  // namespace mode13
