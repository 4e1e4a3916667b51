/*
 * Turns display states and tones into a GIF and a WAV, either on the caller's thread or through a
 * queue that one worker empties. Frame and Tone build events for Post; Work takes them off in
 * order, and Handle passes them to the GIF encoder, the tone track or Finish. The files, the
 * encoder, failure_ and finished_ belong to the handling side. mutex_ guards the queue, its frame
 * count and stopped_, the copy of finished_ that the caller's side reads while the worker runs.
 */
#include "hosts/capture/recorder.h"

#include <utility>

namespace mode13 {
namespace {

constexpr int64_t kMicrosPerCenti = 10000;

// Rounds down to whole megabytes: 268,435,456 gives "256 MB", while 1,048,575 is still given in
// bytes.
std::string Megabytes(uint64_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

Recorder::Recorder(CaptureFile gif, CaptureFile wav, const PsfFont* font, int64_t start_micros,
                   RecorderOptions options)
    : gif_(std::move(gif)),
      wav_(std::move(wav)),
      font_(font),
      start_micros_(start_micros),
      options_(options) {
  // The header goes in first with a count of 0, so that samples follow its 44 bytes; Finish
  // rewrites it with the real count. The worker starts only afterwards, because from then on it is
  // the one using the files.
  std::vector<uint8_t> header = WavHeader(0);
  WriteWav(header);
  if (options_.threaded) worker_ = std::thread([this] { Work(); });
}

Recorder::~Recorder() {
  // Destroying a joinable std::thread ends the program, so a worker still running is stopped and
  // joined here.
  if (worker_.joinable() || (!options_.threaded && !finished_)) Stop(start_micros_);
}

void Recorder::Frame(const Machine& machine, bool cursor_lit, int64_t micros) {
  if (last_ && last_->Shows(machine, cursor_lit)) return;
  last_ = std::make_unique<DisplayState>(DisplayState::Of(machine, cursor_lit));
  Event event;
  event.micros = micros;
  // A second copy: last_ stays with the caller for the next comparison, while this one moves to
  // the handling side.
  event.state = std::make_unique<DisplayState>(*last_);
  Post(std::move(event));
}

void Recorder::Tone(double frequency, double ticks, int64_t micros) {
  Event event;
  event.kind = Event::Kind::kTone;
  event.micros = micros;
  event.frequency = frequency;
  event.ticks = ticks;
  Post(std::move(event));
}

void Recorder::Post(Event event) {
  if (!options_.threaded) {
    if (!finished_) Handle(event);
    return;
  }
  std::unique_lock lock(mutex_);
  if (stopped_) return;
  if (event.kind == Event::Kind::kFrame) {
    if (options_.wait_when_full) {
      // stopped_ is part of the condition so that a recording that fails meanwhile releases the
      // caller.
      changed_.wait(lock, [&] { return queued_states_ < options_.queue_states || stopped_; });
    } else if (queued_states_ >= options_.queue_states) {
      // The worker is behind: the newest state stands for the last one waiting.
      for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        if (it->kind == Event::Kind::kFrame) {
          it->state = std::move(event.state);
          // The later time is kept, so the waiting frame never moves back. queued_states_ stays as
          // it is: with a bound of 8, a ninth state overwrites the eighth.
          it->micros = std::max(it->micros, event.micros);
          return;
        }
      }
    }
    ++queued_states_;
  }
  queue_.push_back(std::move(event));
  changed_.notify_all();
}

bool Recorder::Stopped() const {
  if (!options_.threaded) return finished_;
  std::lock_guard lock(mutex_);
  return stopped_;
}

std::string Recorder::Stop(int64_t micros) {
  Event event;
  event.kind = Event::Kind::kStop;
  event.micros = micros;
  if (options_.threaded && worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Queued directly, not through Post, which drops events once stopped_ is set: the worker
      // returns only on kStop, and the join below would otherwise wait forever.
      queue_.push_back(std::move(event));
      changed_.notify_all();
    }
    worker_.join();
  } else if (!finished_) {
    Handle(event);
  }
  return failure_;
}

void Recorder::Work() {
  for (;;) {
    Event event;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !queue_.empty(); });
      event = std::move(queue_.front());
      queue_.pop_front();
      if (event.kind == Event::Kind::kFrame) --queued_states_;
      changed_.notify_all();
    }
    // Handled without the lock, so that encoding does not hold up Post. After a failure the loop
    // goes on discarding events until kStop comes.
    if (!finished_) Handle(event);
    if (finished_) {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      changed_.notify_all();
    }
    if (event.kind == Event::Kind::kStop) return;
  }
}

void Recorder::Handle(Event& event) {
  switch (event.kind) {
    case Event::Kind::kFrame:
      HandleFrame(*event.state, event.micros);
      return;
    case Event::Kind::kTone: {
      std::vector<uint8_t> samples;
      track_.Queue(event.micros - start_micros_, event.frequency, event.ticks, samples);
      WriteWav(samples);
      return;
    }
    case Event::Kind::kStop:
      Finish(event.micros);
      return;
  }
}

void Recorder::HandleFrame(const DisplayState& state, int64_t micros) {
  const uint8_t aspect = options_.square_pixels ? 0 : kGifAspect5To6;
  // The first state sets the size: 320 x 200 for graphics, 640 x 400 for text. Only text coming
  // into the small size needs Widen; graphics in a large recording is drawn at the large size.
  if (!animation_) {
    const bool graphics = state.mode == kGraphicsMode;
    animation_.emplace(graphics ? kScreenWidth : 2 * kScreenWidth,
                       graphics ? kScreenHeight : 2 * kScreenHeight, aspect);
  } else if (state.mode != kGraphicsMode && animation_->Width() == kScreenWidth && !Widen()) {
    return;
  }
  const IndexedImage image =
      RecordedImage(state, font_, animation_->Width(), animation_->Height());
  std::vector<uint8_t> bytes;
  // Hundredths of a second are counted from the start, not from the previous frame, so rounding
  // does not add up: 25,000 microseconds in gives 2.
  animation_->Show(image, (micros - start_micros_) / kMicrosPerCenti, bytes);
  WriteGif(bytes);
}

bool Recorder::Widen() {
  std::optional<std::vector<uint8_t>> written = gif_.ReadAll();
  if (!written) {
    Fail("cannot read the recording back: " + gif_.Error());
    return false;
  }
  std::optional<std::vector<uint8_t>> doubled = DoubleGif(*written);
  if (!doubled) {
    Fail("cannot widen the recording");
    return false;
  }
  // Checked before anything is overwritten, so a failure up to here leaves the old frames for
  // Finish to close with a trailer.
  if (doubled->size() + 1 > options_.limit_bytes) {
    Fail("the recording reached " + Megabytes(options_.limit_bytes));
    return false;
  }
  if (!gif_.WriteAt(0, *doubled)) {
    // What was there is partly overwritten: nothing valid can be kept.
    gif_.Truncate(0);
    Fail("cannot write the recording: " + gif_.Error());
    return false;
  }
  // Only once the file holds the doubled frames, so that encoder and file agree on the size.
  animation_->Double();
  return true;
}

bool Recorder::WriteGif(const std::vector<uint8_t>& bytes) {
  if (finished_ || bytes.empty()) return !finished_;
  // The extra byte keeps room for the GIF trailer, which Finish may still have to append.
  if (gif_.Size() + bytes.size() + 1 > options_.limit_bytes) {
    Fail("the recording reached " + Megabytes(options_.limit_bytes));
    return false;
  }
  const uint64_t good = gif_.Size();
  if (!gif_.Append(bytes)) {
    gif_.Truncate(good);
    Fail("cannot write the recording: " + gif_.Error());
    return false;
  }
  return true;
}

bool Recorder::WriteWav(std::vector<uint8_t>& samples) {
  if (finished_ || samples.empty()) return !finished_;
  if (wav_.Size() + samples.size() > options_.limit_bytes) {
    Fail("the sound reached " + Megabytes(options_.limit_bytes));
    return false;
  }
  if (!wav_.Append(samples)) {
    Fail("cannot write the sound: " + wav_.Error());
    return false;
  }
  // Counted only after a successful append, less the 44 header bytes; the header's own write gives
  // 0.
  wav_samples_ = wav_.Size() - 44;
  return true;
}

void Recorder::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  if (!finished_) Finish(-1);
}

void Recorder::Finish(int64_t micros) {
  // Fail passes -1: no end time is known, so neither the animation nor the track is played out.
  const bool early = micros < 0;
  std::vector<uint8_t> bytes;
  if (!early) {
    if (animation_) animation_->Finish((micros - start_micros_) / kMicrosPerCenti, bytes);
    std::vector<uint8_t> samples;
    track_.Finish(micros - start_micros_, samples);
    WriteWav(samples);
  }
  // Set only after the last samples are written, since WriteWav refuses them once this is true.
  finished_ = true;
  if (early || bytes.empty()) {
    bytes.clear();
    // The frames written so far, and the trailer; a file without a frame is
    // no GIF, and is emptied.
    if (gif_.Size() > 0 && animation_) AppendGifTrailer(bytes);
  }
  const uint64_t good = gif_.Size();
  // If the closing bytes do not fit or cannot be written, the file goes back to its last good
  // length and gets a bare trailer instead.
  if (!bytes.empty() && (gif_.Size() + bytes.size() > options_.limit_bytes || !gif_.Append(bytes))) {
    gif_.Truncate(good);
    std::vector<uint8_t> trailer;
    AppendGifTrailer(trailer);
    if (!gif_.Append(trailer) && failure_.empty()) failure_ = "cannot write the recording: " + gif_.Error();
    if (failure_.empty()) failure_ = "the recording reached " + Megabytes(options_.limit_bytes);
  }
  wav_.WriteAt(0, WavHeader(wav_samples_));
  if (!gif_.Close() && failure_.empty()) failure_ = "cannot write the recording: " + gif_.Error();
  if (!wav_.Close() && failure_.empty()) failure_ = "cannot write the sound: " + wav_.Error();
}

}  // namespace mode13
