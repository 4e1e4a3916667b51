// The speaker's device is opened on a worker thread: a tone never waits for a
// device to open, and without one the tones are dropped. SDL's dummy audio
// driver plays in real time without a sound card.
#include "hosts/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <thread>

namespace mode13 {
namespace {

using std::chrono::milliseconds;

// Polls `condition` for up to 10 s.
template <class Condition>
bool Eventually(Condition condition) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (condition()) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

SDL_AudioDeviceID OpenDummy(const SDL_AudioSpec& want) {
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// A sound server that takes its time: the device opens only when the test
// lets it, after every tone was queued; the queue's 32 places overflow
// meanwhile, and the tones beyond them are dropped instead of waiting.
TEST_F(SdlAudioTest, AToneNeverWaitsForTheDeviceToOpen) {
  std::promise<void> server_answers;
  std::shared_future<void> answered = server_answers.get_future().share();
  std::promise<void> opening;
  SdlAudio audio([&](const SDL_AudioSpec& want) {
    opening.set_value();
    answered.wait();
    return OpenDummy(want);
  });
  auto queued = std::async(std::launch::async, [&] {
    for (int i = 0; i < 2 * static_cast<int>(ToneSynth::kCapacity); ++i) audio.Queue(440.0, 1.0);
  });
  const bool returned = queued.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  opening.get_future().wait();  // the worker is inside the open
  EXPECT_FALSE(audio.DeviceOpen());
  server_answers.set_value();
  EXPECT_TRUE(returned) << "the tones waited for the device";
  EXPECT_TRUE(Eventually([&] { return audio.DeviceOpen(); }));
}

TEST_F(SdlAudioTest, WithoutADeviceTheTonesAreDropped) {
  int opened = 0;
  SdlAudio audio([&](const SDL_AudioSpec&) {
    ++opened;
    return SDL_AudioDeviceID{0};
  });
  for (int i = 0; i < 3 * static_cast<int>(ToneSynth::kCapacity); ++i) audio.Queue(440.0, 1.0);
  EXPECT_FALSE(audio.DeviceOpen());
  audio.Queue(440.0, 1.0);
  EXPECT_TRUE(Eventually([&] { return opened == 1; }));
}

// The device is open while tones play and closes after a stretch of silence.
TEST_F(SdlAudioTest, TheDeviceClosesInSilence) {
  SdlAudio audio;
  audio.Queue(440.0, 1.0);
  ASSERT_TRUE(Eventually([&] { return audio.DeviceOpen(); }));
  EXPECT_TRUE(Eventually([&] { return !audio.DeviceOpen(); }));
}

}  // namespace
}  // namespace mode13
