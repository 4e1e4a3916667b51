/*
 * Writes timed frames as an animated GIF that stores just the rectangle changed since the frame
 * before. Show holds each frame in pending_ until a different one arrives, because a GIF image
 * carries its own duration, and Emit then codes it in several ways and appends the smallest.
 * canvas_ holds the colours a viewer has on screen after the last emitted frame, and every
 * comparison of pixels in Emit is against it. Finish must come last, to write the held frame and
 * the trailer. Bytes are appended to the caller's vector, so it can be drained between calls.
 */
#include "hosts/capture/gif_animation.h"

#include <algorithm>
#include <array>

#include "hosts/capture/gif_readback.h"

namespace mode13 {
namespace {

constexpr int64_t kMergeCentis = 2;
// The delay field of a GIF image has 16 bits.
constexpr int64_t kMaxDelay = 65535;

uint32_t Packed(const std::array<uint8_t, 3>& c) {
  return uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
}

// Colours are compared and not indices, so frames with different palettes can still look the same.
// Both images must have the same number of pixels.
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
    // pending_at_ stays as it is, so a repeated picture simply lasts longer.
    if (SameLook(*pending_, frame)) return;
    // A frame held for less than 2/100 s is replaced, and its successor takes over its start. With
    // A at 0, B at 1 and C at 5, A is dropped and B is emitted with a delay of 5.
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
  // Before the first Show there is no canvas to enlarge; the new size alone is enough.
  if (!started_) return;
  std::vector<uint32_t> doubled(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      doubled[static_cast<size_t>(y) * width_ + x] = canvas_[(y / 2) * (width_ / 2) + x / 2];
  }
  // Canvas and held frame grow together, so the next Emit compares pixels of the same size. Image
  // data already appended keeps its old size.
  canvas_ = std::move(doubled);
  if (pending_) pending_ = DoubledImage(*pending_);
}

void GifAnimation::Emit(const IndexedImage& frame, int64_t delay, std::vector<uint8_t>& out) {
  // The rectangle of pixels whose colour changes.
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  std::array<uint32_t, 256> packed;
  for (int i = 0; i < 256; ++i) packed[i] = Packed(frame.palette[i]);
  std::vector<uint32_t> colours(frame.pixels.size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const size_t i = static_cast<size_t>(y) * width_ + x;
      colours[i] = packed[frame.pixels[i]];
      // The canvas starts as zeros, which is also the value of black. Until a frame has been
      // emitted, every pixel therefore counts as changed, or black areas would be left out of the
      // first image.
      if (colours[i] == canvas_[i] && emitted_) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
  }
  // This happens when a brief change is merged away: with A emitted, B held at 10 and A back at
  // 11, A is emitted again. Its delay must still be written, so an image is needed.
  if (x0 >= x1) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // nothing new: one pixel that stays
  const int w = x1 - x0, h = y1 - y0;
  // The pixels of the rectangle, and which of them change.
  std::vector<uint8_t> plain(static_cast<size_t>(w) * h);
  std::vector<uint8_t> changes(plain.size());
  // Indices that changed pixels use; the full table must not pick one of these as transparent.
  std::array<bool, 256> used{};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y0 + y) * width_ + x0 + x;
      const size_t j = static_cast<size_t>(y) * w + x;
      plain[j] = frame.pixels[i];
      changes[j] = colours[i] != canvas_[i] || !emitted_;
      if (changes[j]) used[plain[j]] = true;
    }
  }
  const bool any_unchanged = std::find(changes.begin(), changes.end(), 0) != changes.end();

  // Candidates: every pixel stored, or the unchanged ones transparent; each
  // with the frame's colour table (local only when it is not the first
  // frame's) or with a small table of just the colours stored. The smallest
  // coding wins; the likely smaller come first, so that the others give up
  // early.
  struct Candidate {
    std::vector<uint8_t> pixels;
    GifPalette table;
    bool local = false;
    int local_size = 256;
    int code_size = 8;
    int transparent = -1;
  };
  std::vector<Candidate> candidates;
  const bool own_table = frame.palette != global_;
  for (const bool holes : {true, false}) {
    if (holes && !any_unchanged) continue;
    // The small table: the distinct colours stored, in order of their indices.
    std::array<bool, 256> stored{};
    for (size_t j = 0; j < plain.size(); ++j)
      if (!holes || changes[j]) stored[plain[j]] = true;
    // The limit also guarantees room for the transparent entry, as count reaches 129 at most.
    if (std::count(stored.begin(), stored.end(), true) <= 128) {
      Candidate small{{}, {}, true};
      std::array<int, 256> remap{};
      int count = 0;
      for (int index = 0; index < 256; ++index) {
        if (!stored[index]) continue;
        int entry = 0;
        while (entry < count && small.table[entry] != frame.palette[index]) ++entry;
        // Indices of equal colour share an entry. If 3, 7 and 9 are stored and 3 and 9 look alike,
        // they map to 0, 1 and 0, and the transparent entry becomes 2.
        if (entry == count) small.table[count++] = frame.palette[index];
        remap[index] = entry;
      }
      if (holes) small.transparent = count++;
      small.local_size = GifTableSize(count);
      small.code_size = GifCodeSize(small.local_size);
      small.pixels.resize(plain.size());
      for (size_t j = 0; j < plain.size(); ++j)
        small.pixels[j] =
            static_cast<uint8_t>(holes && !changes[j] ? small.transparent : remap[plain[j]]);
      candidates.push_back(std::move(small));
    }
    // The full table: a transparent index is one no changed pixel uses.
    const auto unused = std::find(used.begin(), used.end(), false);
    // With holes this candidate drops out when changed pixels use all 256 indices. Without holes
    // it is always added, so there is at least one candidate.
    if (!holes || unused != used.end()) {
      Candidate full{plain, frame.palette, own_table};
      if (holes) {
        full.transparent = static_cast<int>(unused - used.begin());
        for (size_t j = 0; j < plain.size(); ++j)
          if (!changes[j]) full.pixels[j] = static_cast<uint8_t>(full.transparent);
      }
      candidates.push_back(std::move(full));
    }
  }

  // Each candidate gives up as soon as it falls behind the best so far.
  std::vector<uint8_t> best;
  GifLzwRace race;
  size_t best_runs = SIZE_MAX;
  for (const Candidate& candidate : candidates) {
    // Runs of equal indices: a coding with clearly more of them (1/8) is
    // longer, and is not tried.
    size_t runs = 1;
    for (size_t j = 1; j < candidate.pixels.size(); ++j)
      runs += candidate.pixels[j] != candidate.pixels[j - 1];
    // With best_runs at 800 the bound is 800 + 100 + 64 = 964, so a candidate of 965 runs is
    // skipped.
    if (best_runs != SIZE_MAX && runs > best_runs + best_runs / 8 + 64) continue;
    std::vector<uint8_t> coded;
    GifImage image{x0,
                   y0,
                   w,
                   h,
                   candidate.pixels,
                   candidate.local ? &candidate.table : nullptr,
                   0,
                   candidate.transparent,
                   candidate.local_size,
                   candidate.code_size};
    // A delay of 100000 is stored as 65535 here, and the loop below adds one frame of 34465.
    image.delay = static_cast<int>(std::min(delay, kMaxDelay));
    race.limit = best.empty() ? SIZE_MAX : best.size();
    if (!AppendGifImage(coded, image, coder_, &race)) continue;
    // A longer pause goes on in frames of one transparent pixel.
    for (int64_t left = delay - image.delay; left > 0; left -= kMaxDelay) {
      // The pixel's index is also named as the transparent one, so it paints nothing whatever its
      // value.
      AppendGifImage(coded,
                     GifImage{0, 0, 1, 1, std::span<const uint8_t>(plain.data(), 1), nullptr,
                              static_cast<int>(std::min(left, kMaxDelay)), plain[0]},
                     coder_);
    }
    // The winner's pace, header and run count become the mark that later candidates are measured
    // against.
    if (best.empty() || coded.size() < best.size()) {
      best.swap(coded);
      race.rival.swap(race.pace);
      race.rival_header = race.header;
      best_runs = runs;
    }
  }
  out.insert(out.end(), best.begin(), best.end());
  // Transparent pixels already had the right colour on the canvas, so it now equals the whole
  // frame whichever candidate won.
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

// Works on the indices without decoding colours: an image of 3 x 2 at (10, 5) becomes 6 x 4 at
// (20, 10). Gives nullopt when the GIF cannot be read back.
std::optional<std::vector<uint8_t>> DoubleGif(const std::vector<uint8_t>& gif) {
  std::optional<ReadGif> read = ReadBackGif(gif);
  if (!read) return std::nullopt;
  read->width *= 2;
  read->height *= 2;
  for (ReadGifImage& image : read->images) {
    IndexedImage part{image.width, image.height, std::move(image.pixels)};
    image.pixels = DoubledImage(part).pixels;
    image.x *= 2;
    image.y *= 2;
    image.width *= 2;
    image.height *= 2;
  }
  return WriteGifBack(*read);
}

std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TimedFrame>& frames, uint8_t aspect) {
  std::vector<uint8_t> out;
  if (frames.empty()) return out;
  // The first frame sets the size for the whole animation, so the others must match it.
  GifAnimation animation(frames[0].image.width, frames[0].image.height, aspect);
  int64_t at = 0;
  for (const TimedFrame& frame : frames) {
    // Durations become start times: delays of 5 and 10 show the frames at 0 and 5 and finish at
    // 15.
    animation.Show(frame.image, at, out);
    at += frame.delay;
  }
  animation.Finish(at, out);
  return out;
}

}  // namespace mode13
