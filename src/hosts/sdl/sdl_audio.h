#pragma once
// The speaker: the tone queue played in the background on an SDL audio
// device. Without a device the tones are dropped and the editor runs on.
#include <SDL.h>

#include <memory>

#include "hosts/audio/tone_synth.h"

namespace mode13 {

class SdlAudio {
 public:
  // Opens the default output device; without one, prints a warning and stays silent.
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Playing() const { return device_ != 0; }
  // Queues a tone; waits while the queue is full, as the speaker's queue did.
  void Queue(double frequency, double ticks);

 private:
  static void Callback(void* self, Uint8* stream, int length);
  bool TryPush(double frequency, double ticks, uint64_t& samples_played);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneSynth> synth_;
};

}  // namespace mode13
