// The page's two timed commands without the page: smart blur of the whole
// screen and the decoding of a GIF, through a host that does nothing. Built
// natively and for WebAssembly (run by Node), it tells how much of the page's
// time is the engine's and how much the page's own (its event loop, frames,
// and the unwinding that lets the program wait). Prints one JSON line.
// usage: engine_kernels PICTURE.bmp ANIMATION.gif
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "editor/editor.h"
#include "imagefile/bmp_reader.h"
#include "imagefile/gif_reader.h"
#include "ops/blur.h"
#include "platform/machine.h"
#include "still_host.h"

namespace mode13 {
namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The best of 7 rounds of `runs` runs, in ms a run.
double BestMs(int runs, const std::function<void()>& run) {
  double best = 1e30;
  for (int round = 0; round < 7; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) run();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / runs);
  }
  return best;
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  using namespace mode13;
  if (argc != 3) {
    std::fprintf(stderr, "usage: engine_kernels PICTURE.bmp ANIMATION.gif\n");
    return 2;
  }
  StillHost host;
  Machine machine{host, DosFiles(std::filesystem::temp_directory_path())};
  Editor editor{machine};
  machine.SetMode(kGraphicsMode);
  const std::vector<uint8_t> bmp = ReadFile(argv[1]);
  const std::vector<uint8_t> gif = ReadFile(argv[2]);
  if (DecodeBmp(machine, bmp, 0, 0) != kReadOk) {
    std::fprintf(stderr, "engine_kernels: %s is not a picture the editor reads\n", argv[1]);
    return 1;
  }
  const Frame picture = editor.ScreenBuffer;
  const double blur = BestMs(50, [&] {
    editor.ScreenBuffer = picture;
    SmartBlurRect(editor, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  });
  const double decode = BestMs(10, [&] { DecodeGif(machine, gif, 0, 0); });
  std::printf("{\"blur\": %.4f, \"gif\": %.4f}\n", blur, decode);
  return 0;
}
