#pragma once
// The speaker: the tone queue played in the background on an SDL audio
// device. A worker thread of its own opens the device when tones are queued
// and closes it after a stretch of silence, so that a program that plays
// nothing (or runs with /Q) never keeps a sound device busy, and the editor
// never waits for a device to open: opening may block on a sound server.
// Without a device the tones are dropped and the editor runs on.
#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "hosts/audio/tone_synth.h"

namespace mode13 {

class SdlAudio {
 public:
  // Opens a device for `want` (the callback included); 0 when there is none.
  using DeviceOpener = std::function<SDL_AudioDeviceID(const SDL_AudioSpec& want)>;

  // `open` defaults to SDL's default output device.
  explicit SdlAudio(DeviceOpener open = nullptr);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Queues a tone and returns. While the queue is full and a device plays it,
  // waits for room, as the speaker's queue did; with no device playing (one
  // still opening, or none) a tone that finds the queue full is dropped.
  void Queue(double frequency, double ticks);
  // Whether a device is open (for tests).
  bool DeviceOpen();

 private:
  static void Callback(void* self, Uint8* stream, int length);
  // The worker: opens the device for queued tones, closes it in silence.
  void Run();
  SDL_AudioDeviceID OpenDevice();

  DeviceOpener open_;
  bool subsystem_ = false;  // the worker's: SDL's audio subsystem is up
  std::mutex mutex_;        // guards everything below
  std::condition_variable wake_worker_;
  std::condition_variable played_;  // the device took samples
  ToneSynth synth_;
  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;  // no device could be opened: stay silent
  bool stop_ = false;
  std::thread worker_;  // started by the first tone
};

}  // namespace mode13
