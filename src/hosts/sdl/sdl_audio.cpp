#include "hosts/sdl/sdl_audio.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "hosts/sdl/alsa_quiet.h"

namespace mode13 {
namespace {

using std::chrono::milliseconds;

constexpr int kSampleRate = 44100;      // SDL converts it to the device's own rate
constexpr Uint16 kBufferSamples = 512;  // about 12 ms of latency
constexpr milliseconds kStall{1000};
// Silence kept playing before the device closes: tones that follow each
// other closely (the confirmation pairs, a dialog's beeps) share one opening.
constexpr uint64_t kSilenceBeforeCloseSamples = 2 * kSampleRate;
constexpr milliseconds kSilenceCheck{100};

SDL_AudioDeviceID OpenDefaultDevice(const SDL_AudioSpec& want) {
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

SdlAudio::SdlAudio(DeviceOpener open)
    : open_(open ? std::move(open) : DeviceOpener(&OpenDefaultDevice)), synth_(kSampleRate) {}

SdlAudio::~SdlAudio() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_worker_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::DeviceOpen() {
  std::lock_guard lock(mutex_);
  return device_ != 0;
}

void SdlAudio::Queue(double frequency, double ticks) {
  if (!worker_.joinable()) worker_ = std::thread(&SdlAudio::Run, this);
  std::unique_lock lock(mutex_);
  if (failed_) return;
  // A device that has stopped playing would hold the editor for ever: after a
  // second without progress the tone is dropped.
  uint64_t progress = synth_.SamplesPlayed();
  auto progress_time = std::chrono::steady_clock::now();
  while (!synth_.Push(frequency, ticks)) {
    if (device_ == 0) return;
    played_.wait_for(lock, kStall / 10);
    const auto now = std::chrono::steady_clock::now();
    if (synth_.SamplesPlayed() != progress) {
      progress = synth_.SamplesPlayed();
      progress_time = now;
    } else if (now - progress_time > kStall) {
      return;
    }
  }
  lock.unlock();
  wake_worker_.notify_one();
}

SDL_AudioDeviceID SdlAudio::OpenDevice() {
  if (!subsystem_) {
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "mode13: no sound (%s)\n", SDL_GetError());
      return 0;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  const SDL_AudioDeviceID device = open_(want);
  if (device == 0) std::fprintf(stderr, "mode13: no sound (%s)\n", SDL_GetError());
  return device;
}

void SdlAudio::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (device_ == 0) {
      wake_worker_.wait(lock, [this] { return stop_ || synth_.Pending() > 0; });
      if (stop_) break;
      // SDL's device calls are made without our lock: the audio thread takes
      // it in the callback while SDL holds the device's own.
      lock.unlock();
      const SDL_AudioDeviceID device = OpenDevice();
      if (device != 0) SDL_PauseAudioDevice(device, 0);
      lock.lock();
      device_ = device;
      if (device == 0) {
        failed_ = true;
        break;
      }
      continue;
    }
    wake_worker_.wait_for(lock, kSilenceCheck, [this] { return stop_; });
    if (stop_ || synth_.Pending() > 0 || synth_.SilentSamples() < kSilenceBeforeCloseSamples) {
      continue;
    }
    const SDL_AudioDeviceID device = device_;
    device_ = 0;
    lock.unlock();
    SDL_CloseAudioDevice(device);
    lock.lock();
  }
  const SDL_AudioDeviceID device = device_;
  device_ = 0;
  lock.unlock();
  if (device != 0) SDL_CloseAudioDevice(device);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  {
    std::lock_guard lock(audio->mutex_);
    audio->synth_.Fill(reinterpret_cast<int16_t*>(stream),
                       length / static_cast<int>(sizeof(int16_t)));
  }
  audio->played_.notify_all();
}

}  // namespace mode13
