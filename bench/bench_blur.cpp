// Blur and smart blur over the whole screen. Smart blur is measured against
// the same filter with a plain 256-entry palette search for every pixel; both
// must give the same picture, which main checks before timing anything.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "imagefile/bmp_reader.h"
#include "ops/blur.h"
#include "palette/palette_builders.h"
#include "editor/palette_ports.h"
#include "platform/dac.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "still_host.h"

namespace mode13 {
namespace {

enum class Picture { kSmooth, kNoise, kSample };

// The plasma of the sample pictures, as the BMP reader shows it.
bool ShowSample(Editor& editor) {
  std::ifstream in(std::string(MODE13_SOURCE_DIR) + "/samples/plasma.bmp", std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return DecodeBmp(editor.machine, bytes, 0, 0) == 0;
}

// A smooth picture over a palette of three colour ramps (what blur is meant
// for), noise over random colours (the most distinct averages), or a sample
// picture.
void Show(Editor& editor, Picture picture) {
  if (picture == Picture::kSample) {
    if (!ShowSample(editor)) throw std::runtime_error("samples/plasma.bmp could not be read");
    return;
  }
  std::mt19937 random(1);
  Dac& dac = editor.machine.GetDac();
  for (int entry = 0; entry < 256; ++entry) {
    const int level = entry % 86 * 63 / 85;
    if (picture == Picture::kNoise) {
      SetDacEntry(dac, entry, random() % 64, random() % 64, random() % 64);
    } else {
      SetDacEntry(dac, entry, entry < 86 ? level : 0, entry >= 86 && entry < 172 ? level : 20,
                  entry >= 172 ? level : 40);
    }
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const double wave = std::sin(x / 23.0) + std::sin(y / 17.0) + std::sin((x + y) / 41.0);
      const int smooth = static_cast<int>((wave + 3) / 6 * 255.99);
      PutPixel(x, y, picture == Picture::kNoise ? random() % 256 : smooth, editor.ScreenBuffer);
    }
  }
}

struct Bench {
  StillHost host;
  Machine machine{host, DosFiles(std::filesystem::temp_directory_path())};
  Editor editor{machine};
  Frame picture{};

  explicit Bench(Picture kind) {
    machine.SetMode(kGraphicsMode);
    Show(editor, kind);
    picture = editor.ScreenBuffer;
  }
};

// The filter of SmartBlurRect with NearestColor searched afresh for every pixel.
void PlainSmartBlur(Editor& editor) {
  Frame& frame = editor.ScreenBuffer;
  const auto search = [&](int r, int g, int b) {
    return NearestColor(editor.Bank, kScratchPalette, r, g, b);
  };
  for (int offset = 0; offset < kFrameSize; ++offset) {
    frame[offset] =
        static_cast<uint8_t>(SmartBlurColour(frame, editor.Bank, kScratchPalette, offset, search));
  }
}

void SmartBlurOurs(benchmark::State& state, Picture kind) {
  Bench bench(kind);
  for (auto _ : state) {
    CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
    SmartBlurRect(bench.editor, 0, 0, 319, 199);
    benchmark::DoNotOptimize(bench.editor.ScreenBuffer.data());
  }
}

void SmartBlurPlainSearch(benchmark::State& state, Picture kind) {
  Bench bench(kind);
  ReadDacToPalette(bench.editor, kScratchPalette);
  for (auto _ : state) {
    CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
    PlainSmartBlur(bench.editor);
    benchmark::DoNotOptimize(bench.editor.ScreenBuffer.data());
  }
}

void BlurPass(benchmark::State& state) {
  Bench bench(Picture::kSmooth);
  for (auto _ : state) {
    BlurRect(bench.editor, 0, 0, 319, 199);
    benchmark::DoNotOptimize(bench.editor.ScreenBuffer.data());
  }
}

BENCHMARK_CAPTURE(SmartBlurOurs, smooth, Picture::kSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurPlainSearch, smooth, Picture::kSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurOurs, sample, Picture::kSample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurPlainSearch, sample, Picture::kSample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurOurs, noise, Picture::kNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurPlainSearch, noise, Picture::kNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurPass)->Unit(benchmark::kMillisecond);

bool SameSmartBlur(Picture kind) {
  Bench ours(kind), plain(kind);
  SmartBlurRect(ours.editor, 0, 0, 319, 199);
  ReadDacToPalette(plain.editor, kScratchPalette);
  PlainSmartBlur(plain.editor);
  return ours.editor.ScreenBuffer == plain.editor.ScreenBuffer;
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  using mode13::Picture;
  for (Picture kind : {Picture::kSmooth, Picture::kSample, Picture::kNoise}) {
    if (!mode13::SameSmartBlur(kind)) {
      std::fprintf(stderr, "smart blur differs from the plain search\n");
      return 1;
    }
  }
  std::printf("smart blur matches the plain search on every picture\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
