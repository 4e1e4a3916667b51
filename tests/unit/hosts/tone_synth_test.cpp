#include "hosts/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <vector>

namespace mode13 {
namespace {

constexpr int kRate = 44100;

// Lengths of the runs of equal samples.
std::vector<int> Runs(const std::vector<int16_t>& samples) {
  std::vector<int> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || samples[i] != samples[i - 1]) runs.push_back(0);
    ++runs.back();
  }
  return runs;
}

std::vector<int16_t> Take(ToneSynth& synth, int count) {
  std::vector<int16_t> samples(count);
  synth.Fill(samples.data(), count);
  return samples;
}

TEST(ToneSynth, DurationsCountInThirtySecondsOfATick) {
  const ToneSynth synth(kRate);
  const struct {
    double ticks;
    double counted;
  } cases[] = {
      {0.3, 10.0 / 32},  // the confirmation tones: 0.3 tick plays 10/32
      {2, 2},            // the refusal tone
      {1.0 / 64, 1.0 / 32},
      {1.0 / 65, 0},
      {0, 0},
      {-3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(synth.DurationSamples(c.ticks), std::llround(c.counted * kSecondsPerTick * kRate))
        << c.ticks;
  }
}

TEST(ToneSynth, TonesPlayInTurnAsSquareWaves) {
  ToneSynth synth(kRate);
  ASSERT_TRUE(synth.Push(1000, 2));
  ASSERT_TRUE(synth.Push(441, 1));
  const int first = static_cast<int>(synth.DurationSamples(2));
  const int second = static_cast<int>(synth.DurationSamples(1));
  const std::vector<int16_t> samples = Take(synth, first + second + 500);
  // 1000 Hz: half periods of 22 or 23 samples at 44.1 kHz, alternating sign.
  for (int i = 0; i < first; ++i) ASSERT_NE(samples[i], 0) << i;
  const std::vector<int16_t> head(samples.begin(), samples.begin() + first);
  const std::vector<int> runs = Runs(head);
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_TRUE(runs[i] == 22 || runs[i] == 23) << "half period " << i << ": " << runs[i];
  }
  EXPECT_EQ(head.front(), ToneSynth::kAmplitude);
  // 441 Hz starts afresh with half periods of 50 samples.
  const std::vector<int16_t> next(samples.begin() + first, samples.begin() + first + second);
  EXPECT_EQ(next.front(), ToneSynth::kAmplitude);
  const std::vector<int> next_runs = Runs(next);
  for (size_t i = 0; i + 1 < next_runs.size(); ++i) EXPECT_EQ(next_runs[i], 50) << i;
  // Then silence, and the queue is empty.
  for (int i = first + second; i < static_cast<int>(samples.size()); ++i) ASSERT_EQ(samples[i], 0);
  EXPECT_EQ(synth.Pending(), 0u);
  EXPECT_EQ(synth.SamplesPlayed(), samples.size());
}

TEST(ToneSynth, QueueHoldsThirtyTwoTones) {
  ToneSynth synth(kRate);
  for (size_t i = 0; i < ToneSynth::kCapacity; ++i) ASSERT_TRUE(synth.Push(500, 0.5)) << i;
  EXPECT_FALSE(synth.Push(500, 0.5));
  EXPECT_EQ(synth.Pending(), ToneSynth::kCapacity);
  // Playing the first tone makes room for one more.
  Take(synth, static_cast<int>(synth.DurationSamples(0.5)) + 1);
  EXPECT_TRUE(synth.Push(500, 0.5));
  EXPECT_FALSE(synth.Push(500, 0.5));
}

TEST(ToneSynth, InaudiblyHighTonesAreSilentButLast) {
  ToneSynth synth(kRate);
  synth.Push(30000, 1);
  synth.Push(1000, 1);
  const int length = static_cast<int>(synth.DurationSamples(1));
  const std::vector<int16_t> samples = Take(synth, 2 * length);
  for (int i = 0; i < length; ++i) ASSERT_EQ(samples[i], 0) << i;
  EXPECT_NE(samples[length], 0);
}

// The host closes the audio device after a stretch of silence, so the count
// must start only when the last queued tone (an inaudible one included) ends.
TEST(ToneSynth, SilenceCountsFromTheEndOfTheLastTone) {
  ToneSynth synth(kRate);
  EXPECT_EQ(synth.SilentSamples(), 0u);
  Take(synth, 100);
  EXPECT_EQ(synth.SilentSamples(), 100u);
  synth.Push(30000, 1);
  synth.Push(1000, 1);
  const int length = static_cast<int>(synth.DurationSamples(1));
  Take(synth, 2 * length - 1);
  EXPECT_EQ(synth.SilentSamples(), 0u);
  Take(synth, 301);
  EXPECT_EQ(synth.SilentSamples(), 300u);
}

}  // namespace
}  // namespace mode13
