/*
 * Renders queued tones to 8-bit samples and builds the WAV header for them. Queue and Finish turn
 * times into sample positions and let Play run the synth up to there, so the synth's own count of
 * samples played is the track's clock and times should not run backwards.
 */
#include "hosts/capture/tone_track.h"

#include <algorithm>

namespace mode13 {
namespace {

constexpr int kChunk = 4096;

// Times before the start count as 0; 500,000 microseconds give sample 22,050.
uint64_t SampleAt(int64_t micros) {
  return static_cast<uint64_t>(std::max<int64_t>(micros, 0)) * kToneTrackRate / 1000000;
}

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void ToneTrack::Play(uint64_t until, std::vector<uint8_t>& out) {
  int16_t samples[kChunk];
  while (synth_.SamplesPlayed() < until) {
    const int n = static_cast<int>(std::min<uint64_t>(until - synth_.SamplesPlayed(), kChunk));
    synth_.Fill(samples, n);
    // 8-bit WAV is unsigned with silence at 128: -32768 becomes 0 and 32767 becomes 255.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(128 + samples[i] / 256));
  }
}

void ToneTrack::Queue(int64_t micros, double frequency, double ticks, std::vector<uint8_t>& out) {
  Play(SampleAt(micros), out);
  // The host waits while its queue is full; so does the track.
  while (!synth_.Push(frequency, ticks)) Play(synth_.SamplesPlayed() + kChunk, out);
}

void ToneTrack::Finish(int64_t micros, std::vector<uint8_t>& out) {
  Play(SampleAt(micros), out);
  while (synth_.Pending() > 0 && synth_.SilentSamples() == 0) Play(synth_.SamplesPlayed() + 1, out);
}

std::vector<uint8_t> WavHeader(uint64_t samples) {
  // Capped so that the 32-bit size below, 36 more than the data, cannot wrap. For 1,000 samples
  // the two size fields hold 1,036 and 1,000.
  const auto data = static_cast<uint32_t>(std::min<uint64_t>(samples, 0xFFFFFFFFu - 36));
  std::vector<uint8_t> out;
  auto text = [&](const char* four) { out.insert(out.end(), four, four + 4); };
  text("RIFF");
  PutLittle(out, 36 + data, 4);
  text("WAVE");
  text("fmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // PCM
  PutLittle(out, 1, 2);  // mono
  PutLittle(out, kToneTrackRate, 4);
  PutLittle(out, kToneTrackRate, 4);  // bytes a second
  PutLittle(out, 1, 2);               // bytes a sample
  PutLittle(out, 8, 2);               // bits a sample
  text("data");
  PutLittle(out, data, 4);
  return out;
}

}  // namespace mode13
