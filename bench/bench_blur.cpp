// Blur and smart blur over the whole screen. Smart blur is measured against
// the same filter with a plain 256-entry palette search for every pixel, and
// blur against a bare loop of its filter. main times each pair alternately,
// checks that the timed runs gave the same picture and prints one ROW line per
// picture; the Google Benchmark runs follow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "editor/editor.h"
#include "editor/palette_ports.h"
#include "imagefile/bmp_reader.h"
#include "ops/blur.h"
#include "palette/palette_builders.h"
#include "platform/dac.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "ratio_table.h"
#include "still_host.h"

namespace mode13 {
namespace {

enum class Picture { kSmooth, kSample, kNoise, kNoiseDefaultColours };

struct PictureCase {
  const char* name;
  Picture kind;
};
constexpr PictureCase kPictures[] = {
    {"smooth, three ramps", Picture::kSmooth},
    {"samples/plasma.bmp", Picture::kSample},
    {"noise, random palette", Picture::kNoise},
    {"noise, default colours", Picture::kNoiseDefaultColours},
};

// The plasma of the sample pictures, as the BMP reader shows it.
bool ShowSample(Editor& editor) {
  std::ifstream in(std::string(MODE13_SOURCE_DIR) + "/samples/plasma.bmp", std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return DecodeBmp(editor.machine, bytes, 0, 0) == 0;
}

// A smooth picture over a palette of three colour ramps (what blur is meant
// for), noise over random colours (the most distinct averages), noise over the
// colours of mode 13h (duplicates, greys and a hue wheel), or a sample picture.
void Show(Editor& editor, Picture picture) {
  if (picture == Picture::kSample) {
    if (!ShowSample(editor)) throw std::runtime_error("samples/plasma.bmp could not be read");
    return;
  }
  const bool noise = picture != Picture::kSmooth;
  std::mt19937 random(1);
  Dac& dac = editor.machine.GetDac();
  for (int entry = 0; entry < 256; ++entry) {
    const int level = entry % 86 * 63 / 85;
    if (picture == Picture::kNoise) {
      SetDacEntry(dac, entry, random() % 64, random() % 64, random() % 64);
    } else if (picture == Picture::kSmooth) {
      SetDacEntry(dac, entry, entry < 86 ? level : 0, entry >= 86 && entry < 172 ? level : 20,
                  entry >= 172 ? level : 40);
    }
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const double wave = std::sin(x / 23.0) + std::sin(y / 17.0) + std::sin((x + y) / 41.0);
      const int smooth = static_cast<int>((wave + 3) / 6 * 255.99);
      PutPixel(x, y, noise ? random() % 256 : smooth, editor.ScreenBuffer);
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
    ReadDacToPalette(editor, kScratchPalette);
  }
};

// The filter of SmartBlurRect with NearestColor searched afresh for every
// pixel, on the palette that Bench read into ScratchPalette.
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

// The filter of BlurRect over the whole screen as a bare loop: no working
// copy, no progress bar.
void PlainBlur(Frame& frame) {
  for (int offset = 0; offset < kFrameSize; ++offset) {
    const int own = frame[offset];
    const int right = offset + 1 < kFrameSize ? frame[offset + 1] : own;
    const int left = offset > 0 ? frame[offset - 1] : own;
    const int up = offset >= kScreenWidth ? frame[offset - kScreenWidth] : own;
    const int down = offset + kScreenWidth < kFrameSize ? frame[offset + kScreenWidth] : own;
    frame[offset] = static_cast<uint8_t>((right + left + up + down) / 4);
  }
}

void RunOurSmartBlur(Bench& bench) {
  CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
  SmartBlurRect(bench.editor, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
}
void RunPlainSmartBlur(Bench& bench) {
  CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
  PlainSmartBlur(bench.editor);
}
void RunOurBlur(Bench& bench) {
  CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
  BlurRect(bench.editor, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
}
void RunPlainBlur(Bench& bench) {
  CopyBuffer(bench.picture, bench.editor.ScreenBuffer);
  PlainBlur(bench.editor.ScreenBuffer);
}

// Ours and the yardstick on separate editors showing the same picture, timed
// alternately; `equal` compares what the timed runs left on the screens.
template <typename Ours, typename Yardstick>
RatioRow Compare(const std::string& name, const char* yardstick, Picture kind, Ours&& ours,
                 Yardstick&& plain, int repetitions) {
  Bench our_bench(kind), plain_bench(kind);
  RatioRow row{name, 0, yardstick, 0, false};
  std::tie(row.ours_ms, row.yardstick_ms) =
      AlternatedMedians([&] { ours(our_bench); }, [&] { plain(plain_bench); }, repetitions);
  row.equal = our_bench.editor.ScreenBuffer == plain_bench.editor.ScreenBuffer;
  return row;
}

bool PrintRatioRows(int repetitions) {
  bool all_equal = true;
  const auto print = [&](const RatioRow& row) {
    PrintRatioRow(row);
    all_equal = all_equal && row.equal;
  };
  for (const PictureCase& picture : kPictures) {
    print(Compare(std::string("smart blur ") + picture.name, "256-entry search", picture.kind,
                  RunOurSmartBlur, RunPlainSmartBlur, repetitions));
  }
  print(Compare("blur pass, smooth", "bare loop", Picture::kSmooth, RunOurBlur, RunPlainBlur,
                repetitions * 5));
  return all_equal;
}

void SmartBlurOurs(benchmark::State& state, Picture kind) {
  Bench bench(kind);
  for (auto _ : state) {
    RunOurSmartBlur(bench);
    benchmark::DoNotOptimize(bench.editor.ScreenBuffer.data());
  }
}

void SmartBlurPlainSearch(benchmark::State& state, Picture kind) {
  Bench bench(kind);
  for (auto _ : state) {
    RunPlainSmartBlur(bench);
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
BENCHMARK_CAPTURE(SmartBlurOurs, noise_default, Picture::kNoiseDefaultColours)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmartBlurPlainSearch, noise_default, Picture::kNoiseDefaultColours)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BlurPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  const bool equal = mode13::PrintRatioRows(51);
  if (!equal) std::fprintf(stderr, "blur differs from its yardstick\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return equal ? 0 : 1;
}
