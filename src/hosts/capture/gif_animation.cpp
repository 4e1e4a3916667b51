#include "hosts/capture/gif_animation.h"

#include <algorithm>
#include <array>

#include "imagefile/byte_source.h"
#include "imagefile/gif_lzw.h"

namespace mode13 {
namespace {

constexpr int64_t kMergeCentis = 2;
constexpr int64_t kMaxDelay = 65535;

uint32_t Packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | c[1] << 8 | c[2]; }

bool SameLook(const IndexedImage& a, const IndexedImage& b) {
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.palette[a.pixels[i]] != b.palette[b.pixels[i]]) return false;
  }
  return true;
}

}  // namespace

void GifAnimation::Show(const IndexedImage& frame, int64_t centis, std::vector<uint8_t>& out) {
  if (!started_) {
    started_ = true;
    global_ = frame.palette;
    canvas_.assign(static_cast<size_t>(width_) * height_, 0);
    AppendGifHeader(out, width_, height_, aspect_, global_, true);
  }
  if (pending_) {
    if (SameLook(*pending_, frame)) return;
    if (centis - pending_at_ >= kMergeCentis) {
      Emit(*pending_, centis - pending_at_, out);
      pending_at_ = centis;
    }
  } else {
    pending_at_ = centis;
  }
  pending_ = frame;
}

void GifAnimation::Finish(int64_t centis, std::vector<uint8_t>& out) {
  if (!started_) return;
  if (pending_) Emit(*pending_, std::max(centis - pending_at_, kMergeCentis), out);
  pending_.reset();
  AppendGifTrailer(out);
}

void GifAnimation::Double() {
  width_ *= 2;
  height_ *= 2;
  if (!started_) return;
  std::vector<uint32_t> doubled(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      doubled[static_cast<size_t>(y) * width_ + x] = canvas_[(y / 2) * (width_ / 2) + x / 2];
  }
  canvas_ = std::move(doubled);
  if (pending_) pending_ = DoubledImage(*pending_);
}

void GifAnimation::Emit(const IndexedImage& frame, int64_t delay, std::vector<uint8_t>& out) {
  // The rectangle of pixels whose colour changes.
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  std::vector<uint32_t> colours(frame.pixels.size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const size_t i = static_cast<size_t>(y) * width_ + x;
      colours[i] = Packed(frame.palette[frame.pixels[i]]);
      if (colours[i] == canvas_[i] && emitted_) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
  }
  if (x0 >= x1) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // nothing new: one pixel that stays
  const int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> plain(static_cast<size_t>(w) * h);
  std::array<bool, 256> used{};
  bool any_unchanged = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y0 + y) * width_ + x0 + x;
      plain[static_cast<size_t>(y) * w + x] = frame.pixels[i];
      if (colours[i] != canvas_[i] || !emitted_) {
        used[frame.pixels[i]] = true;
      } else {
        any_unchanged = true;
      }
    }
  }
  const GifPalette* local = frame.palette == global_ ? nullptr : &frame.palette;
  GifImage image{x0, y0, w, h, plain, local, 0, -1};
  std::vector<uint8_t> best;
  auto code = [&](std::vector<uint8_t>& into) {
    for (int64_t left = delay; left > 0 || into.empty();) {
      image.delay = static_cast<int>(std::min(left, kMaxDelay));
      left -= image.delay;
      AppendGifImage(into, image);
      // A longer pause goes on in frames of one transparent pixel.
      image = GifImage{0, 0, 1, 1, std::span<const uint8_t>(plain.data(), 1), nullptr, 0, plain[0]};
    }
  };
  code(best);
  const auto unused = std::find(used.begin(), used.end(), false);
  if (any_unchanged && unused != used.end()) {
    const int transparent = static_cast<int>(unused - used.begin());
    std::vector<uint8_t> holes = plain;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y0 + y) * width_ + x0 + x;
        if (colours[i] == canvas_[i] && emitted_) holes[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(transparent);
      }
    }
    image = GifImage{x0, y0, w, h, holes, local, 0, transparent};
    std::vector<uint8_t> other;
    code(other);
    if (other.size() < best.size()) best.swap(other);
  }
  out.insert(out.end(), best.begin(), best.end());
  canvas_ = std::move(colours);
  emitted_ = true;
}

IndexedImage DoubledImage(const IndexedImage& image) {
  IndexedImage doubled{image.width * 2, image.height * 2,
                       std::vector<uint8_t>(image.pixels.size() * 4), image.palette};
  for (int y = 0; y < doubled.height; ++y) {
    for (int x = 0; x < doubled.width; ++x)
      doubled.pixels[static_cast<size_t>(y) * doubled.width + x] =
          image.pixels[static_cast<size_t>(y / 2) * image.width + x / 2];
  }
  return doubled;
}

std::optional<std::vector<uint8_t>> DoubleGif(const std::vector<uint8_t>& gif) {
  ByteSource in(gif);
  constexpr size_t kHeader = 13 + 768;
  if (gif.size() < kHeader || (gif[10] & 0x80) == 0) return std::nullopt;
  std::vector<uint8_t> out(gif.begin(), gif.begin() + kHeader);
  out[6] = static_cast<uint8_t>((in.U16At(6) * 2) & 0xFF);
  out[7] = static_cast<uint8_t>((in.U16At(6) * 2) >> 8);
  out[8] = static_cast<uint8_t>((in.U16At(8) * 2) & 0xFF);
  out[9] = static_cast<uint8_t>((in.U16At(8) * 2) >> 8);
  in.Seek(kHeader);
  GifImage image;
  GifPalette local;
  std::vector<uint8_t> pixels;
  while (in.Position() < gif.size()) {
    const uint8_t introducer = in.Byte();
    if (introducer == 0x21) {
      const uint8_t label = in.Byte();
      const size_t start = in.Position() - 2;
      if (label == 0xF9) {
        in.Skip(1);  // length 4
        image.transparent = (in.Byte() & 1) ? 0 : -1;
        image.delay = in.Word();
        if (image.transparent >= 0) image.transparent = in.Byte(); else in.Skip(1);
        in.Skip(1);
        continue;
      }
      for (uint8_t length = in.Byte(); length != 0 && in.Position() <= gif.size(); length = in.Byte())
        in.Skip(length);
      out.insert(out.end(), gif.begin() + start, gif.begin() + std::min(in.Position(), gif.size()));
    } else if (introducer == 0x2C) {
      image.x = in.Word();
      image.y = in.Word();
      image.width = in.Word();
      image.height = in.Word();
      const uint8_t flags = in.Byte();
      image.local = nullptr;
      if (flags & 0x80) {
        for (auto& colour : local)
          for (auto& component : colour) component = in.Byte();
        image.local = &local;
      }
      const int minimum = in.Byte();
      if (minimum > kGifMaxMinimumCodeSize || image.width == 0 || image.height == 0)
        return std::nullopt;
      pixels.assign(static_cast<size_t>(image.width) * image.height + GifLzw::kSlack, 0);
      GifLzw lzw(in, minimum);
      size_t produced = 0;
      const size_t count = static_cast<size_t>(image.width) * image.height;
      if (lzw.Read(pixels.data(), count, produced) != GifLzw::Event::kPixels) return std::nullopt;
      lzw.SkipRest();
      IndexedImage part{image.width, image.height,
                        std::vector<uint8_t>(pixels.begin(), pixels.begin() + count)};
      IndexedImage doubled = DoubledImage(part);
      GifImage twice = image;
      twice.x *= 2;
      twice.y *= 2;
      twice.width *= 2;
      twice.height *= 2;
      twice.pixels = doubled.pixels;
      AppendGifImage(out, twice);
      image = GifImage{};
    } else if (introducer == 0x3B) {
      AppendGifTrailer(out);
      break;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TimedFrame>& frames, uint8_t aspect) {
  std::vector<uint8_t> out;
  if (frames.empty()) return out;
  GifAnimation animation(frames[0].image.width, frames[0].image.height, aspect);
  int64_t at = 0;
  for (const TimedFrame& frame : frames) {
    animation.Show(frame.image, at, out);
    at += frame.delay;
  }
  animation.Finish(at, out);
  return out;
}

}  // namespace mode13
