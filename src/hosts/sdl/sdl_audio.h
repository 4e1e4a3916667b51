#pragma once
// The speaker: the tone queue played in the background on an SDL audio
// device. The device is opened for the first tone and closed again after a
// stretch of silence, so a program that plays nothing (or runs with /Q) never
// keeps a sound device busy. Without a device the tones are dropped and the
// editor runs on.
#include <SDL.h>

#include <memory>

#include "hosts/audio/tone_synth.h"

namespace mode13 {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open() const { return device_ != 0; }
  // Queues a tone, opening the device when it is closed; waits while the
  // queue is full, as the speaker's queue did.
  void Queue(double frequency, double ticks);
  // Closes the device once the queue has been silent for a while.
  void CloseWhenSilent();

 private:
  static void Callback(void* self, Uint8* stream, int length);
  bool OpenDevice();
  void CloseDevice();
  bool TryPush(double frequency, double ticks, uint64_t& samples_played);

  bool subsystem_ = false;
  bool failed_ = false;  // no device could be opened: stay silent
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneSynth> synth_;
  int rate_ = 0;
};

}  // namespace mode13
