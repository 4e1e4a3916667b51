#pragma once
// A recording in progress: display states and tones go in on the editor's
// thread (a copy of the state, nothing more), and a worker turns them into
// the GIF and the WAV beside it. The queue is bounded: when the worker falls
// behind, the newest state replaces the last one waiting, so the editor is
// never held up (a headless run, whose clock is virtual, waits instead, so
// that the same script gives the same bytes). A recording that would pass
// its size limit, or meets a write error, stops by itself and keeps a valid
// GIF of the frames written.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hosts/capture/capture_file.h"
#include "hosts/capture/display_state.h"
#include "hosts/capture/gif_animation.h"
#include "hosts/capture/tone_track.h"

namespace mode13 {

struct RecorderOptions {
  uint64_t limit_bytes = 256ull << 20;  // each file
  bool square_pixels = false;
  bool threaded = true;         // false: encode on the caller's thread (the page has one)
  bool wait_when_full = false;  // true: deterministic, for the virtual clock
  size_t queue_states = 8;
};

class Recorder {
 public:
  // `font` (for text screens) must outlive the recorder.
  Recorder(CaptureFile gif, CaptureFile wav, const PsfFont* font, int64_t start_micros,
           RecorderOptions options);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The display at `micros` (the host's clock); nothing when it shows the same.
  void Frame(const Machine& machine, bool cursor_lit, int64_t micros);
  void Tone(double frequency, double ticks, int64_t micros);
  // Ends at `micros` and finishes both files; "" when all went well, else why
  // the recording stopped early or could not be finished.
  std::string Stop(int64_t micros);
  // The recording stopped by itself (the worker says why in Stop).
  bool Stopped() const;

  int64_t StartMicros() const { return start_micros_; }

 private:
  struct Event {
    enum class Kind { kFrame, kTone, kStop } kind = Kind::kFrame;
    int64_t micros = 0;
    std::unique_ptr<DisplayState> state;
    double frequency = 0;
    double ticks = 0;
  };

  void Post(Event event);
  void Work();
  void Handle(Event& event);
  void HandleFrame(const DisplayState& state, int64_t micros);
  // Appends to the GIF within the limit; false (the recording stopped) if not.
  bool WriteGif(const std::vector<uint8_t>& bytes);
  bool WriteWav(std::vector<uint8_t>& samples);
  // Doubles what is written when a text screen comes into a 320 x 200 recording.
  bool Widen();
  void Fail(const std::string& why);
  void Finish(int64_t micros);

  // Worker side.
  CaptureFile gif_;
  CaptureFile wav_;
  const PsfFont* font_;
  const int64_t start_micros_;
  const RecorderOptions options_;
  std::optional<GifAnimation> animation_;
  ToneTrack track_;
  uint64_t wav_samples_ = 0;
  bool finished_ = false;
  std::string failure_;

  // Editor side.
  std::unique_ptr<DisplayState> last_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Event> queue_;
  size_t queued_states_ = 0;
  bool stopped_ = false;  // guarded: the worker finished early
  std::thread worker_;
};

}  // namespace mode13
