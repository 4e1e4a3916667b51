#pragma once
// The tones of a recording as the speaker plays them: each starts when it is
// queued or when the one before it ends, whichever is later, and the square
// waves are those of the window's audio (ToneSynth, 44,100 samples a second),
// stored as 8-bit mono WAV (the two levels of a square wave and silence need
// no more, and an hour takes half the room).
#include <cstdint>
#include <vector>

#include "hosts/audio/tone_synth.h"

namespace mode13 {

constexpr int kToneTrackRate = 44100;

class ToneTrack {
 public:
  ToneTrack() : synth_(kToneTrackRate) {}

  // A tone queued `micros` after the recording started; appends the samples
  // that are final by then.
  void Queue(int64_t micros, double frequency, double ticks, std::vector<uint8_t>& out);
  // The recording ends `micros` after its start: the samples up to then and
  // those of the tones still queued.
  void Finish(int64_t micros, std::vector<uint8_t>& out);

  uint64_t Samples() const { return synth_.SamplesPlayed(); }

 private:
  // Plays on up to sample `until`; with `drain` also what is queued.
  void Play(uint64_t until, std::vector<uint8_t>& out);

  ToneSynth synth_;
};

// The 44-byte header of a WAV file of `samples` 8-bit mono samples.
std::vector<uint8_t> WavHeader(uint64_t samples);

}  // namespace mode13
