// GIF decoding, ours against giflib on the same bytes: a 320 x 200 picture and a
// 1920 x 1200 one, both 256 colours of plasma with some noise so that LZW has
// strings of every length to build. The bytes are made here with giflib's
// encoder. Ours draws onto the emulated screen (the big picture reduced by 6),
// giflib decodes into its raster; main checks that both give the same pixels
// before timing anything.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "imagefile/gif_reader.h"
#include "platform/dac.h"
#include "platform/machine.h"
#include "still_host.h"

namespace mode13 {
namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Plasma waves scaled to the picture, with one pixel in six jittered.
Picture MakePlasma(int width, int height) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  std::mt19937 random(7);
  const double scale = 320.0 / width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = x * scale, v = y * scale;
      const double wave = std::sin(u / 23.0) + std::sin(v / 17.0) + std::sin((u + v) / 41.0) +
                          std::sin(std::hypot(u - 160, v - 100) / 13.0);
      int value = static_cast<int>((wave + 4) / 8 * 255.99);
      if (random() % 6 == 0) value += static_cast<int>(random() % 9) - 4;
      picture.pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
  }
  return picture;
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

GifColorType TableColour(int index) {
  return GifColorType{static_cast<GifByteType>(index), static_cast<GifByteType>(255 - index),
                      static_cast<GifByteType>(index * 7 % 256)};
}

std::vector<uint8_t> EncodeGif(const Picture& picture) {
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendBytes, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen failed");
  ColorMapObject* colours = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) colours->Colors[i] = TableColour(i);
  bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, colours) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(picture.width));
  for (int y = 0; ok && y < picture.height; ++y) {
    std::memcpy(line.data(), &picture.pixels[static_cast<size_t>(y) * picture.width], line.size());
    ok = EGifPutLine(gif, line.data(), picture.width) == GIF_OK;
  }
  GifFreeMapObject(colours);
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("encoding failed");
  return bytes;
}

struct MemoryInput {
  const std::vector<uint8_t>* bytes;
  size_t position = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const size_t left = input->bytes->size() - input->position;
  const size_t n = std::min(left, static_cast<size_t>(count));
  std::memcpy(into, input->bytes->data() + input->position, n);
  input->position += n;
  return static_cast<int>(n);
}

// giflib's decoder over the bytes; `raster` gets the first image's pixels.
bool DecodeWithGiflib(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* raster) {
  MemoryInput input{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadBytes, &error);
  if (gif == nullptr) return false;
  const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1;
  if (ok && raster != nullptr) {
    const SavedImage& image = gif->SavedImages[0];
    const size_t size = static_cast<size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
    raster->assign(image.RasterBits, image.RasterBits + size);
  }
  DGifCloseFile(gif, &error);
  return ok;
}

struct Bench {
  StillHost host;
  Machine machine{host, DosFiles(std::filesystem::temp_directory_path())};
  Picture picture;
  std::vector<uint8_t> bytes;

  Bench(int width, int height) : picture(MakePlasma(width, height)), bytes(EncodeGif(picture)) {
    machine.SetMode(kGraphicsMode);
  }
};

void DecodeOurs(benchmark::State& state, int width, int height) {
  Bench bench(width, height);
  for (auto _ : state) {
    if (DecodeGif(bench.machine, bench.bytes, 0, 0) != kReadOk) {
      state.SkipWithError("our reader refused the picture");
      break;
    }
    benchmark::DoNotOptimize(bench.machine.Screen().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.bytes.size()));
}

void DecodeGiflib(benchmark::State& state, int width, int height) {
  Bench bench(width, height);
  for (auto _ : state) {
    if (!DecodeWithGiflib(bench.bytes, nullptr)) {
      state.SkipWithError("giflib refused the picture");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.bytes.size()));
}

BENCHMARK_CAPTURE(DecodeOurs, 320x200, 320, 200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeGiflib, 320x200, 320, 200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeOurs, 1920x1200, 1920, 1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeGiflib, 1920x1200, 1920, 1200)->Unit(benchmark::kMicrosecond);

// Our DAC holds the colour table's 6-bit values.
bool SameColours(Machine& machine) {
  for (int i = 0; i < 256; ++i) {
    int red = 0, green = 0, blue = 0;
    GetDacEntry(machine.GetDac(), i, red, green, blue);
    const GifColorType colour = TableColour(i);
    if (red != colour.Red / 4 || green != colour.Green / 4 || blue != colour.Blue / 4) return false;
  }
  return true;
}

// Both decoders give the generated pixels: the small picture one for one, the
// big one as screen pixel (x, y) = the last of its 6 x 6 block, picture pixel
// (6x + 5, 6y + 5).
bool SamePixels(int width, int height) {
  Bench bench(width, height);
  std::vector<uint8_t> raster;
  if (DecodeGif(bench.machine, bench.bytes, 0, 0) != kReadOk) return false;
  if (!SameColours(bench.machine)) return false;
  if (!DecodeWithGiflib(bench.bytes, &raster) || raster != bench.picture.pixels) return false;
  const int f = width / kScreenWidth;
  const Frame& screen = bench.machine.Screen();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const size_t at = static_cast<size_t>(y * f + f - 1) * width + (x * f + f - 1);
      if (screen[FrameOffset(x, y)] != raster[at]) return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{1920, 1200}}) {
    if (!mode13::SamePixels(width, height)) {
      std::fprintf(stderr, "the decoders differ on the %d x %d picture\n", width, height);
      return 1;
    }
  }
  std::printf("both decoders give the same pixels on both pictures\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
