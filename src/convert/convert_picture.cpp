/*
 * Turns a picture file's bytes, or an already decoded picture, into a screen picture of palette
 * and indices, and encodes that as a BMP. ConvertPicture decodes and hands over to ConvertDecoded,
 * which plans the fit and takes one of two paths: an indexed picture that fits keeps its indices,
 * any other is fitted as RGB and quantized. Two separate checks sort files by extension and, for
 * BMP, by header.
 */
#include "convert/convert_picture.h"

#include <algorithm>
#include <string_view>

#include "convert/fit.h"
#include "convert/palette_build.h"
#include "convert/quantize.h"
#include "imagefile/bmp_reader.h"
#include "platform/frame.h"

namespace mode13::convert {
namespace {

// Full alpha returns the byte untouched, sparing it a round trip through linear light; alpha 0
// multiplies to 0, so the entry turns black whatever its colour.
Rgb6 OverBlack(const std::array<uint8_t, 4>& c) {
  auto channel = [&](uint8_t v) {
    return c[3] == 255 ? v : LinearToSrgb(SrgbToLinear(v) * c[3] / 255.0f);
  };
  return RoundToDac(channel(c[0]), channel(c[1]), channel(c[2]));
}

// An indexed picture that fits keeps its indices and its palette's order.
ScreenPicture TakeIndexed(const DecodedPicture& picture) {
  ScreenPicture screen{picture.width, picture.height, {}, picture.indices};
  // One entry out for each entry in, even where two round to the same DAC colour, so the copied
  // indices stay valid.
  for (const auto& entry : picture.palette) screen.palette.push_back(OverBlack(entry));
  return screen;
}

}  // namespace

Converted ConvertDecoded(const DecodedPicture& picture, const ConvertOptions& options) {
  Converted out;
  const FitPlan plan = PlanFit(picture.width, picture.height);
  if (plan.kind == FitKind::kAsIs && picture.Indexed()) {
    out.screen = TakeIndexed(picture);
    out.exact = true;
  } else {
    const FittedPicture fitted = FitToScreen(picture, plan);
    QuantizeOptions quantize;
    quantize.dither = options.dither;
    // Around a scaled picture the screen must be black; one that is placed
    // as it is keeps colour 0 around it, as the readers do.
    quantize.black_at_zero =
        plan.kind != FitKind::kAsIs && (plan.width < kScreenWidth || plan.height < kScreenHeight);
    Quantized q = Quantize(fitted.rgb, fitted.width, fitted.height, quantize);
    // Averaging mixes colours, so a reduced or scaled picture is not exact even if the quantizer
    // kept every colour it was given.
    out.exact = q.exact && plan.kind == FitKind::kAsIs;
    out.screen = {fitted.width, fitted.height, std::move(q.palette), std::move(q.indices)};
  }
  out.bmp = EncodeScreenBmp(out.screen);
  return out;
}

Converted ConvertPicture(std::span<const uint8_t> file, const ConvertOptions& options) {
  DecodeResult decoded = DecodePicture(file, options.max_pixels);
  if (!decoded.picture) {
    Converted out;
    out.error = decoded.error;
    return out;
  }
  return ConvertDecoded(*decoded.picture, options);
}

bool PictureExtension(const std::string& extension) {
  constexpr std::string_view kExtensions[] = {"BMP", "PCX", "GIF", "PNG", "JPG", "JPEG",
                                              "TGA", "PNM", "PPM", "PGM", "PSD"};
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) !=
         std::end(kExtensions);
}

bool ReadersTake(const std::string& extension, std::span<const uint8_t> file) {
  if (extension == "PCX" || extension == "GIF") return true;
  // The bytes matter for BMP alone: one that fails the header check is left to the import.
  return extension == "BMP" && CheckBmpHeader(file) == kReadOk;
}

}  // namespace mode13::convert
