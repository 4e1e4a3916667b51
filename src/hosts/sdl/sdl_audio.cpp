#include "hosts/sdl/sdl_audio.h"

#include <cstdio>

namespace mode13 {
namespace {

constexpr int kSampleRate = 44100;
constexpr Uint16 kBufferSamples = 512;  // about 12 ms of latency
constexpr Uint64 kStallMilliseconds = 1000;
// Silence kept playing before the device closes: tones that follow each
// other closely (the confirmation pairs, a dialog's beeps) share one opening.
constexpr int kSilenceBeforeCloseMilliseconds = 2000;

}  // namespace

SdlAudio::~SdlAudio() {
  CloseDevice();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenDevice() {
  if (device_ != 0) return true;
  if (failed_) return false;
  if (!subsystem_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "mode13: no sound (%s)\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "mode13: no sound (%s)\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  rate_ = have.freq;
  synth_ = std::make_unique<ToneSynth>(rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  synth_.reset();
}

void SdlAudio::CloseWhenSilent() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  const bool silent =
      synth_->Pending() == 0 && synth_->SilentSamples() * 1000 >=
                                    static_cast<uint64_t>(rate_) * kSilenceBeforeCloseMilliseconds;
  SDL_UnlockAudioDevice(device_);
  if (silent) CloseDevice();
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudio*>(self)->synth_->Fill(reinterpret_cast<int16_t*>(stream),
                                             length / static_cast<int>(sizeof(int16_t)));
}

bool SdlAudio::TryPush(double frequency, double ticks, uint64_t& samples_played) {
  SDL_LockAudioDevice(device_);
  const bool queued = synth_->Push(frequency, ticks);
  samples_played = synth_->SamplesPlayed();
  SDL_UnlockAudioDevice(device_);
  return queued;
}

void SdlAudio::Queue(double frequency, double ticks) {
  if (!OpenDevice()) return;
  // A full queue drains as it plays. A device that has stopped playing would
  // hold the editor for ever: after a second without progress the tone is dropped.
  uint64_t played = 0;
  uint64_t progress = 0;
  Uint64 progress_time = SDL_GetTicks64();
  while (!TryPush(frequency, ticks, played)) {
    const Uint64 now = SDL_GetTicks64();
    if (played != progress) {
      progress = played;
      progress_time = now;
    } else if (now - progress_time > kStallMilliseconds) {
      return;
    }
    SDL_Delay(1);
  }
}

}  // namespace mode13
