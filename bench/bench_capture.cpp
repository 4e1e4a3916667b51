// Recording, ours against yardsticks on the same frames: the display states
// of each reveal effect and of continuous blur, taken on a virtual clock as
// the headless host takes them (10 s of each at most).
//   - capture cost on the editor's thread (a changed state handed to the
//     recorder) against presenting a frame (the picture rendered and scaled
//     the sharp way into the default 960 x 720 window);
//   - encode time of the whole recording against giflib's plain EGif of every
//     frame in full;
//   - file size (KB, not ms) against ImageMagick's convert -layers Optimize of
//     the same frames, run here.
// Every row checks that the frames are exact: each recorded frame, composited,
// equals a display state in order (0 differing pixels), the last the last.
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "hosts/capture/capture_file.h"
#include "hosts/capture/display_state.h"
#include "hosts/capture/gif_animation.h"
#include "hosts/capture/gif_readback.h"
#include "hosts/capture/recorder.h"
#include "hosts/display/scaling.h"
#include "imagefile/bmp_reader.h"
#include "ops/blur.h"
#include "ops/transitions.h"
#include "platform/machine.h"
#include "ratio_table.h"
#include "still_host.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
constexpr int64_t kLengthMicros = 10'000'000;

// A virtual clock like the headless host's, that keeps every changed display
// state with its time (once a millisecond at most), up to 10 s.
class TapHost : public Host {
 public:
  bool HasDisplay() override { return true; }
  int MouseButtonCount() override { return 0; }
  void PollKeyboard(Machine& machine, bool) override { Tick(machine, 1000); }
  void OnClockRead(Machine& machine) override { Tick(machine, 1); }
  int64_t MicrosSinceMidnight() override { return now_; }
  void Wait(Machine& machine, double milliseconds) override {
    Look(machine);
    now_ += static_cast<int64_t>(milliseconds * 1000);
  }
  void QueueTone(double, double) override {}

  void Look(Machine& machine) {
    if (now_ - looked_ < 1000 && looked_ >= 0) return;
    looked_ = now_;
    if (now_ >= kLengthMicros || (!states.empty() && states.back().Shows(machine, false))) return;
    states.push_back(DisplayState::Of(machine, false));
    times.push_back(now_);
  }
  void Tick(Machine& machine, int64_t micros) {
    Look(machine);
    now_ += micros;
  }
  bool Full() const { return now_ >= kLengthMicros; }
  void Advance(int64_t micros) { now_ += micros; }

  std::vector<DisplayState> states;
  std::vector<int64_t> times;

 private:
  int64_t now_ = 0;
  int64_t looked_ = -1;
};

struct Recording {
  std::string name;
  std::vector<IndexedImage> frames;
  std::vector<int64_t> centis;
};

Recording Take(const std::string& name, void (*run)(Editor&, TapHost&)) {
  TapHost host;
  Machine machine(host, DosFiles(fs::path(MODE13_SOURCE_DIR) / "samples"));
  Editor editor(machine);
  editor.SpeedFactor = 2500;
  machine.SetMode(kGraphicsMode);
  ReadBmp(editor, "PLASMA.BMP", 0, 0);
  run(editor, host);
  Recording recording{name, {}, {}};
  for (size_t i = 0; i < host.states.size(); ++i) {
    recording.frames.push_back(RecordedImage(host.states[i], nullptr, kScreenWidth, kScreenHeight));
    recording.centis.push_back(host.times[i] / 10000);
  }
  return recording;
}

// The effect again and again, between the picture and its mirror image.
template <int kEffect>
void Reveal(Editor& editor, TapHost& host) {
  while (!host.Full()) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        editor.ScratchBuffer[FrameOffset(x, y)] =
            editor.ScreenBuffer[FrameOffset(x, kScreenHeight - 1 - y)];
    kRevealEffects[kEffect](editor, editor.ScratchBuffer, editor.ScreenBuffer);
  }
}

// A pass of the blur a frame, at 70 frames a second.
void Blur(Editor& editor, TapHost& host) {
  while (!host.Full()) {
    BlurRect(editor, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
    host.Look(editor.machine);
    host.Advance(1'000'000 / 70);
  }
}

std::vector<uint8_t> Ours(const Recording& r) {
  GifAnimation animation(kScreenWidth, kScreenHeight, kGifAspect5To6);
  std::vector<uint8_t> out;
  for (size_t i = 0; i < r.frames.size(); ++i) animation.Show(r.frames[i], r.centis[i], out);
  animation.Finish(r.centis.back() + 10, out);
  return out;
}

struct Output {
  std::vector<uint8_t> bytes;
};
int WriteBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Output*>(gif->UserData);
  out->bytes.insert(out->bytes.end(), data, data + count);
  return count;
}

// giflib's plain encoder: every frame in full, with its own colour map when
// the colours changed, and its delay.
std::vector<uint8_t> Giflib(const std::vector<TimedFrame>& frames) {
  Output out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
  auto map_of = [](const IndexedImage& image) {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i)
      map->Colors[i] = {image.palette[i][0], image.palette[i][1], image.palette[i][2]};
    return map;
  };
  ColorMapObject* global = map_of(frames[0].image);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0, global);
  for (const TimedFrame& frame : frames) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.delay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    ColorMapObject* local =
        frame.image.palette == frames[0].image.palette ? nullptr : map_of(frame.image);
    EGifPutImageDesc(gif, 0, 0, kScreenWidth, kScreenHeight, false, local);
    for (int y = 0; y < kScreenHeight; ++y)
      EGifPutLine(gif, const_cast<GifByteType*>(&frame.image.pixels[y * kScreenWidth]),
                  kScreenWidth);
    if (local) GifFreeMapObject(local);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global);
  return out.bytes;
}

// Differing pixels of the recorded frames against the states, each frame
// against the next state that equals it (in order), and the last against the
// last; SIZE_MAX when a frame matches no state. `shown` gets the states that
// the frames show, with the frames' delays.
size_t DifferingPixels(const Recording& r, const std::vector<uint8_t>& gif_bytes,
                       std::vector<TimedFrame>* shown = nullptr) {
  const std::optional<ReadGif> gif = ReadBackGif(gif_bytes);
  if (!gif) return SIZE_MAX;
  std::vector<uint32_t> canvas(kFrameSize, 0);
  size_t state = 0;
  std::vector<uint32_t> last;
  for (const ReadGifImage& image : gif->images) {
    const GifPalette& palette = image.local ? *image.local : gif->global;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t index = image.pixels[y * image.width + x];
        if (index == image.transparent) continue;
        const auto& c = palette[index];
        canvas[(image.y + y) * kScreenWidth + image.x + x] =
            uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
      }
    }
    while (state < r.frames.size() && PackedColours(r.frames[state]) != canvas) ++state;
    if (state == r.frames.size()) return SIZE_MAX;
    // A long pause goes on in further images of the same state.
    if (shown && !shown->empty() && last == canvas) {
      shown->back().delay += image.delay;
    } else if (shown) {
      shown->push_back({r.frames[state], image.delay});
    }
    last = canvas;
  }
  const std::vector<uint32_t> final_state = PackedColours(r.frames.back());
  size_t differing = 0;
  for (size_t i = 0; i < last.size(); ++i) differing += last[i] != final_state[i];
  return differing;
}

// ImageMagick's optimised animation of the same frames (giflib's file of
// them in full), looping forever as ours does.
size_t MagickSize(const std::vector<uint8_t>& full, const fs::path& dir) {
  const fs::path in = dir / "frames.gif", out = dir / "optimized.gif";
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(full.data()), full.size());
  const std::string command =
      "convert '" + in.string() + "' -loop 0 -layers Optimize '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return 0;
  return fs::file_size(out);
}

// The editor thread's part of recording a frame, against presenting one.
void CaptureCost(const Recording& r, int repetitions, const fs::path& dir) {
  StillHost host;
  Machine a(host, DosFiles(dir)), b(host, DosFiles(dir));
  a.SetMode(kGraphicsMode);
  b.SetMode(kGraphicsMode);
  std::copy(r.frames[0].pixels.begin(), r.frames[0].pixels.end(), a.Screen().begin());
  std::copy(r.frames.back().pixels.begin(), r.frames.back().pixels.end(), b.Screen().begin());
  std::string error;
  fs::remove(dir / "cost.gif");
  fs::remove(dir / "cost.wav");
  RecorderOptions options;
  Recorder recorder(*CaptureFile::Create(dir / "cost.gif", error),
                    *CaptureFile::Create(dir / "cost.wav", error), nullptr, 0, options);
  int64_t at = 0;
  bool flip = false;
  const ScaleTaps taps = MakeScaleTaps(kScreenWidth, kScreenHeight, 960, 720, Scaling::kSharp);
  std::vector<uint32_t> window;
  const auto [ours, present] = AlternatedMedians(
      [&] {
        recorder.Frame(flip ? a : b, false, at += 30000);
        flip = !flip;
      },
      [&] {
        const RgbImage image = RenderGraphics(a.Screen(), a.GetDac().Table());
        ScaleRegion(image, taps, {0, 0, 960, 720}, window);
      },
      repetitions, 20);
  recorder.Stop(at);
  std::vector<uint8_t> bytes;
  std::ifstream in(dir / "cost.gif", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  PrintRatioRow({"capture a changed frame on the editor's thread", ours,
                 "presenting a frame (render, sharp scale to 960 x 720)", present,
                 ReadBackGif(bytes).has_value()});
  std::printf("capture cost %.4f ms a frame: %.2f %% of a 70 Hz frame\n", ours,
              ours / (1000.0 / 70) * 100);
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  using namespace mode13;
  const RowArgs args = ReadRowArgs(argc, argv);
  const fs::path dir =
      fs::temp_directory_path() / ("mode13-bench-capture-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const struct {
    const char* name;
    void (*run)(Editor&, TapHost&);
  } sources[] = {
      {"radar sweep", Reveal<0>},     {"closing frames", Reveal<1>},
      {"interlaced rows", Reveal<2>}, {"interlaced columns", Reveal<3>},
      {"diagonal sweep", Reveal<4>},  {"interlaced pixels", Reveal<5>},
      {"corner fans", Reveal<6>},     {"swinging line", Reveal<7>},
      {"continuous blur", Blur},
  };
  bool first = true;
  for (const auto& source : sources) {
    if (!args.only.empty() && std::string(source.name).find(args.only) == std::string::npos)
      continue;
    const Recording r = Take(source.name, source.run);
    if (first) CaptureCost(r, args.repetitions, dir);
    first = false;
    // The frames the recording shows, each in full with its delay: the
    // input of both encoders.
    std::vector<TimedFrame> shown;
    const size_t differing = DifferingPixels(r, Ours(r), &shown);
    const std::vector<uint8_t> ours = EncodeAnimatedGif(shown, kGifAspect5To6);
    const std::vector<uint8_t> giflib = Giflib(shown);
    std::vector<TimedFrame> again;
    const bool exact =
        differing == 0 && DifferingPixels(r, ours, &again) == 0 && again.size() == shown.size();
    const auto [ours_ms, giflib_ms] =
        AlternatedMedians([&] { EncodeAnimatedGif(shown, kGifAspect5To6); }, [&] { Giflib(shown); },
                          std::max(3, args.repetitions / 4));
    const std::string label = "record " + r.name + " (" + std::to_string(shown.size()) + " frames)";
    PrintRatioRow({label + " encode", ours_ms, "giflib EGif of full frames", giflib_ms, exact});
    const size_t magick = MagickSize(giflib, dir);
    PrintRatioRow({label + " size in KB", ours.size() / 1024.0, "convert -layers Optimize, KB",
                   magick / 1024.0, exact && magick > 0});
    std::printf(
        "%s: %zu states, %zu frames, %zu differing pixels, %zu bytes ours, %zu giflib, %zu "
        "ImageMagick\n",
        r.name.c_str(), r.frames.size(), shown.size(), differing, ours.size(), giflib.size(),
        magick);
  }
  fs::remove_all(dir);
  return 0;
}
