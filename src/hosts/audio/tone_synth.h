#pragma once
// The PC speaker's background tone queue as a sample generator: square waves
// played one after another, silence when the queue is empty. A duration is in
// clock ticks of 1/18.2 s and counts to a resolution of 1/32 tick, as the
// speaker's timer played it. The queue holds 32 tones, like the note buffer of
// the background music it models; the caller waits when it is full.
// The audio thread calls Fill; the owner guards the synth with the device lock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/machine.h"

namespace mode13 {

// Seconds that `ticks` of tone last, counted in 1/32 ticks.
inline double ToneSeconds(double ticks) {
  return std::round(std::max(ticks, 0.0) * 32.0) / 32.0 * kSecondsPerTick;
}

class ToneSynth {
 public:
  static constexpr size_t kCapacity = 32;
  static constexpr int16_t kAmplitude = 6000;

  explicit ToneSynth(int sample_rate) : rate_(sample_rate) {}

  // Samples that `ticks` of tone last.
  int64_t DurationSamples(double ticks) const { return std::llround(ToneSeconds(ticks) * rate_); }

  // Queues a tone; false (and nothing queued) when the queue is full.
  bool Push(double frequency, double ticks) {
    if (queue_.size() >= kCapacity) return false;
    queue_.push_back({frequency, DurationSamples(ticks)});
    return true;
  }

  size_t Pending() const { return queue_.size(); }
  // Samples produced so far, silence included.
  uint64_t SamplesPlayed() const { return played_; }
  // Samples of silence produced since the last tone ended (0 while one plays).
  uint64_t SilentSamples() const { return silent_; }

  // The next `count` samples.
  void Fill(int16_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = NextSample();
    played_ += static_cast<uint64_t>(count);
  }

 private:
  struct Tone {
    double frequency;
    int64_t samples_left;
    int64_t position = 0;
  };

  int16_t NextSample() {
    while (!queue_.empty() && queue_.front().samples_left <= 0) queue_.pop_front();
    if (queue_.empty()) {
      ++silent_;
      return 0;
    }
    silent_ = 0;
    Tone& tone = queue_.front();
    --tone.samples_left;
    const int64_t position = tone.position++;
    // Above half the sample rate a square wave only aliases: play silence, as
    // the ear would hear it.
    if (tone.frequency * 2 >= rate_) return 0;
    // Counted from the tone's start, so rounding never builds up.
    const auto half_periods = static_cast<int64_t>(2.0 * position * tone.frequency / rate_);
    return half_periods % 2 == 0 ? kAmplitude : -kAmplitude;
  }

  int rate_;
  std::deque<Tone> queue_;
  uint64_t played_ = 0;
  uint64_t silent_ = 0;
};

}  // namespace mode13
