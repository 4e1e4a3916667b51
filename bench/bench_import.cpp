// The import against its yardsticks. Quality: on pictures ImageMagick makes
// at build time, each fitted to the screen as the import fits it, the mean
// CIEDE2000 error (and PSNR in linear RGB) of our 256 colours of 6 bits
// against libimagequant told to give 6-bit colours (min_posterization 2) and
// ImageMagick's -colors 256, both as the screen shows them (each colour
// rounded to the DAC's 6 bits): without dithering per pixel, with dithering
// after a 3 x 3 blur in linear light (how the eye sees a dither). Speed (ROW
// lines): quantizing a 320 x 200 picture against libimagequant, and a
// 4000 x 3000 JPEG from file to screen against ImageMagick's convert doing the
// same; peak memory of --convert against the decoded picture's size. All of
// it on one core with one thread each, ours being single-threaded.
#include <libimagequant.h>
#include <sched.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "colour_metrics.h"
#include "convert/convert_picture.h"
#include "convert/fit.h"
#include "convert/quantize.h"
#include "ratio_table.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each picture is fitted once by FitFile, and the resulting Scaled goes to Ours, Liq and Magick,
// which hand back RGB bytes in the same layout so that Score can hold them against the fitted
// source. QualityTable prints those scores. SpeedRows times the same quantizers and then whole
// conversions, starting other programs through Run. main first restarts the program pinned to one
// core, so the figures come from the second start.
const fs::path kPictures = MODE13_BENCH_PICTURES;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Scaled {
  int width = 0, height = 0;
  Bytes rgb;
};

// Decoding, planning and scaling are the import's own functions, so the quantizers all start from
// the picture the import would quantize. A picture that can't be decoded ends the program, as a
// missing row would change the counts that QualityTable prints.
Scaled FitFile(const fs::path& path) {
  const Bytes file = ReadFile(path);
  convert::DecodeResult decoded = convert::DecodePicture(file);
  if (!decoded.picture) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), decoded.error.c_str());
    std::exit(1);
  }
  const convert::FittedPicture fitted = convert::FitToScreen(
      *decoded.picture, convert::PlanFit(decoded.picture->width, decoded.picture->height));
  return {fitted.width, fitted.height, fitted.rgb};
}

// Goes to the nearest 6-bit level and back through the same Shown that Ours uses, so the
// yardsticks' colours lose the same precision before scoring.
uint8_t OnScreen(uint8_t v8) {
  return convert::Shown(convert::Nearest6(v8));
}

// Quantize gives a palette index for each pixel; looking it up and widening the 6-bit colour
// restores 3 bytes a pixel in the order of s.rgb, the layout Score compares.
Bytes Ours(const Scaled& s, Dither dither) {
  convert::QuantizeOptions options;
  options.dither = dither;
  const convert::Quantized q = convert::Quantize(s.rgb, s.width, s.height, options);
  Bytes out;
  for (uint8_t i : q.indices) {
    const convert::Rgb6 c = q.palette[i];
    out.insert(out.end(), {convert::Shown(c.r), convert::Shown(c.g), convert::Shown(c.b)});
  }
  return out;
}

Bytes Liq(const Scaled& s, bool dither) {
  // The RGBA entry point wants 4 bytes a pixel, hence the opaque alpha of 255. The image refers to
  // this buffer without copying it, so rgba has to outlive liq_image_destroy.
  Bytes rgba;
  for (size_t i = 0; i < s.rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {s.rgb[i], s.rgb[i + 1], s.rgb[i + 2], 255});
  }
  liq_attr* attr = liq_attr_create();
  liq_set_max_colors(attr, 256);
  liq_set_min_posterization(attr, 2);
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), s.width, s.height, 0);
  liq_result* result = nullptr;
  Bytes out;
  if (liq_image_quantize(image, attr, &result) == LIQ_OK) {
    // Has to come before remapping, which is the step that applies the dither.
    liq_set_dithering_level(result, dither ? 1.0f : 0.0f);
    Bytes indices(static_cast<size_t>(s.width) * s.height);
    liq_write_remapped_image(result, image, indices.data(), indices.size());
    // Fetched after remapping, which can still refine the colours. The palette belongs to result,
    // so it must be read before liq_result_destroy.
    const liq_palette* palette = liq_get_palette(result);
    for (uint8_t i : indices) {
      const liq_color c = palette->entries[i];
      out.insert(out.end(), {OnScreen(c.r), OnScreen(c.g), OnScreen(c.b)});
    }
    liq_result_destroy(result);
  }
  liq_image_destroy(image);
  liq_attr_destroy(attr);
  return out;
}

// Starts args[0], found on PATH, waits for it and returns its peak resident memory, in kilobytes
// on Linux, or -1 unless it exited with 0.
int Run(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    // execvp wants char pointers ended by a null one. They borrow the strings of args, which stay
    // in place until exec replaces the child.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails. _exit skips flushing the stdio buffers that fork copied, which
    // would print the parent's pending output twice.
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child; getrusage for children would give the largest peak
  // of those waited for so far.
  wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? static_cast<int>(usage.ru_maxrss) : -1;
}

Bytes Magick(const Scaled& s, bool dither) {
  // The process number keeps two benchmarks running at once from sharing files. Calls within one
  // process reuse the names, so they must not overlap.
  const fs::path in =
      fs::temp_directory_path() / ("mode13-bench-" + std::to_string(getpid()) + ".png");
  const fs::path out = in.string() + ".out.png";
  stbi_write_png(in.c_str(), s.width, s.height, 3, s.rgb.data(), s.width * 3);
  // PNG24: asks for plain 24-bit RGB instead of a palette file. The input is a PNG too, which is
  // lossless, so convert quantizes exactly the pixels of s.
  Run({"convert", in.string(), "-dither", dither ? "FloydSteinberg" : "None", "-colors", "256",
       "PNG24:" + out.string()});
  int w = 0, h = 0, n = 0;
  const Bytes png = ReadFile(out);
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
  Bytes result;
  if (pixels && w == s.width && h == s.height) {
    for (int i = 0; i < w * h * 3; ++i) result.push_back(OnScreen(pixels[i]));
  }
  stbi_image_free(pixels);
  // Otherwise a later call whose convert failed would read this call's picture. Removing a file
  // that doesn't exist is not an error.
  fs::remove(in);
  fs::remove(out);
  return result;
}

struct Scores {
  bench::Quality plain, dithered;
};

Scores Score(const Scaled& s, const Bytes& plain, const Bytes& dithered) {
  const std::vector<float> want = bench::LinearPicture(s.rgb);
  Scores scores;
  // Compare takes its pixel count from want and indexes the other picture with it, so a picture of
  // another size must not get there.
  if (plain.size() == s.rgb.size())
    scores.plain = bench::Compare(want, bench::LinearPicture(plain));
  if (dithered.size() == s.rgb.size()) {
    // Both sides are blurred; blurring just the dithered one would count the detail lost to the
    // blur as quantizing error.
    scores.dithered =
        bench::Compare(bench::Blurred(want, s.width, s.height),
                       bench::Blurred(bench::LinearPicture(dithered), s.width, s.height));
  }
  return scores;
}

constexpr const char* kQualityPictures[] = {
    "import-rose.png",       "import-wizard.png",   "import-logo.png",   "import-netscape.png",
    "import-plasma.png",     "import-gradient.png", "import-radial.png", "import-photo.png",
    "import-hald.png",       "import-granite.png",  "import-big.jpg",    "import-hopper.png",
    "import-harvesters.png",
};

void QualityTable() {
  std::printf(
      "QUALITY\t| picture | on screen | ours | libimagequant | ImageMagick | ours dithered "
      "| libimagequant dithered | ImageMagick dithered | PSNR ours / liq / IM (dB) |\n");
  std::printf("QUALITY\t|---|---|---:|---:|---:|---:|---:|---:|---|\n");
  int rows = 0, not_worse_than_liq = 0, better_than_magick = 0;
  for (const char* name : kQualityPictures) {
    const Scaled s = FitFile(kPictures / name);
    const Scores ours = Score(s, Ours(s, Dither::kNone), Ours(s, Dither::kDiffusion));
    const Scores liq = Score(s, Liq(s, false), Liq(s, true));
    const Scores magick = Score(s, Magick(s, false), Magick(s, true));
    std::printf(
        "QUALITY\t| %s | %d x %d | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.1f / %.1f / %.1f "
        "|\n",
        name, s.width, s.height, ours.plain.delta_e, liq.plain.delta_e, magick.plain.delta_e,
        ours.dithered.delta_e, liq.dithered.delta_e, magick.dithered.delta_e, ours.plain.psnr,
        liq.plain.psnr, magick.plain.psnr);
    ++rows;
    // Adds 1 if both the plain and the dithered mean hold. A tie counts here but not in the
    // ImageMagick tally: 2.0 against 2.0 is no worse, yet not better.
    not_worse_than_liq +=
        ours.plain.delta_e <= liq.plain.delta_e && ours.dithered.delta_e <= liq.dithered.delta_e;
    better_than_magick += ours.plain.delta_e < magick.plain.delta_e &&
                          ours.dithered.delta_e < magick.dithered.delta_e;
  }
  std::printf(
      "QUALITY\tmean CIEDE2000 (lower is better): ours no worse than libimagequant on %d of %d "
      "pictures, better than ImageMagick on %d of %d (dithered and not)\n",
      not_worse_than_liq, rows, better_than_magick, rows);
}

void SpeedRows(const RowArgs& args) {
  const Scaled photo = FitFile(kPictures / "import-photo.png");
  for (const bool dither : {false, true}) {
    RatioRow row;
    row.name = std::string("quantize 320 x 200 photo, ") + (dither ? "diffusion" : "no dither");
    row.yardstick = "libimagequant";
    std::tie(row.ours_ms, row.yardstick_ms) =
        AlternatedMedians([&] { Ours(photo, dither ? Dither::kDiffusion : Dither::kNone); },
                          [&] { Liq(photo, dither); }, args.repetitions);
    PrintRatioRow(row, "n/a");
  }
  const fs::path big = kPictures / "import-big.jpg";
  RatioRow row;
  row.name = "4000 x 3000 JPEG file to screen";
  row.yardstick = "ImageMagick convert -resize -colors 256";
  const fs::path out =
      fs::temp_directory_path() / ("mode13-bench-" + std::to_string(getpid()) + ".bmp");
  // ReadFile is inside the timed call because the yardstick reads the file as well. These runs are
  // long, so a sixth of the repetitions is used: the default 31 gives 5, while 12 gives 3 instead
  // of 2.
  std::tie(row.ours_ms, row.yardstick_ms) =
      AlternatedMedians([&] { convert::ConvertPicture(ReadFile(big), {}); },
                        [&] {
                          Run({"convert", big.string(), "-resize", "320x200", "-colors", "256",
                               "BMP3:" + out.string()});
                        },
                        std::max(3, args.repetitions / 6));
  fs::remove(out);
  PrintRatioRow(row, "n/a");
  std::printf(
      "QUALITY\t4000 x 3000 JPEG file to screen: %.0f ms on one core (goal: at most 300 ms)\n",
      row.ours_ms);
  // Run as a separate process so that the peak doesn't include what this benchmark itself has
  // allocated.
  const int peak_kb = Run({MODE13_BINARY, "--convert", big.string(), out.string()});
  fs::remove(out);
  // 36,000,000 bytes are 34.3 MB of 2^20 bytes; a peak of 102,400 KB is 100 MB and prints as 2.91
  // x.
  const double decoded_mb = 4000.0 * 3000 * 3 / (1 << 20);
  std::printf(
      "QUALITY\tpeak memory of mode13 --convert of it: %.1f MB, %.2f x the decoded picture's "
      "%.1f MB (goal: at most 3 x)\n",
      peak_kb / 1024.0, peak_kb / 1024.0 / decoded_mb, decoded_mb);
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  // libgomp reads its thread count when it is loaded: run again, pinned to
  // this core, with libimagequant's and ImageMagick's threads limited to one.
  if (!std::getenv("MODE13_BENCH_ONE_CORE")) {
    // The affinity survives execv and is inherited by forked children, so the convert processes
    // are held to this core too.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    // Marks the second start; without it the program would restart itself forever.
    setenv("MODE13_BENCH_ONE_CORE", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    // /proc/self/exe is this same binary however it was called. execv returns only on failure, so
    // the lines after it are the error path.
    execv("/proc/self/exe", argv);
    std::perror("bench_import: execv");
    return 1;
  }
  const mode13::RowArgs args = mode13::ReadRowArgs(argc, argv);
  mode13::QualityTable();
  mode13::SpeedRows(args);
  return 0;
}
