#include "hosts/capture/gif_animation.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "hosts/capture/gif_readback.h"

namespace mode13 {
namespace {

constexpr int64_t kMergeCentis = 2;
constexpr int64_t kMaxDelay = 65535;

// From this many pixels on, the codings of a rectangle are chosen by estimate
// instead of raced: on large rectangles they stay within a few per cent of
// each other to the end, so a race would code the frame up to four times.
constexpr size_t kEstimatedArea = 16384;

// A coding of a frame's rectangle.
struct Candidate {
  std::vector<uint8_t> pixels;
  GifPalette table;
  bool local = false;
  int local_size = 256;
  int code_size = 8;
  int transparent = -1;
  bool small = false;                // the table of just the colours stored
  std::array<uint8_t, 256> remap{};  // a frame index to the table's
  size_t runs = 0;                   // runs of equal indices
};

// Runs of equal indices.
size_t Runs(const std::vector<uint8_t>& pixels) {
  size_t runs = pixels.empty() ? 0 : 1;
  for (size_t j = 1; j < pixels.size(); ++j) runs += pixels[j] != pixels[j - 1];
  return runs;
}

// Runs of equal indices of the rectangle, with the unchanged pixels stored
// ([0]) or made transparent ([1]), as any coding that keeps the frame's
// distinct indices apart has them.
std::array<size_t, 2> Runs(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& changes) {
  std::array<size_t, 2> runs{};
  int last = -1, last_hole = -1;
  for (size_t j = 0; j < plain.size(); ++j) {
    const int hole = changes[j] ? plain[j] : 256;
    runs[0] += plain[j] != last;
    runs[1] += hole != last_hole;
    last = plain[j];
    last_hole = hole;
  }
  return runs;
}

// The mean width of the codes written between two clears, for indices of
// `code_size` bits: narrower indices start with narrower codes.
double MeanCodeBits(int code_size) {
  int bits = 0, count = 0;
  for (int code = (1 << code_size) + 2, width = code_size + 1; code < 4096; ++code, ++count) {
    if (code >= 1 << width && width < 12) ++width;
    bits += width;
  }
  return static_cast<double>(bits) / count;
}

// Keeps one table for each choice of holes. The small table and the full
// one code the same pixels relabelled, so the LZW data differs only by the
// width of the codes: about one code a run, each narrower with the small
// table by the difference of their mean widths. The full table wins when it
// needs no table of its own (`own_table` false) and that saving is less
// than the small table's bytes.
void KeepOneTable(std::vector<Candidate>& candidates, bool own_table) {
  for (const bool holes : {true, false}) {
    auto with_holes = [&](const Candidate& c) { return (c.transparent >= 0) == holes; };
    auto of = [&](bool small) {
      return std::find_if(candidates.begin(), candidates.end(),
                          [&](const Candidate& c) { return with_holes(c) && c.small == small; });
    };
    const auto small = of(true);
    if (small == candidates.end() || of(false) == candidates.end()) continue;
    const double saving =
        static_cast<double>(small->runs) * (MeanCodeBits(8) - MeanCodeBits(small->code_size)) / 8;
    const bool drop_small = !own_table && saving < 3.0 * small->local_size;
    std::erase_if(candidates,
                  [&](const Candidate& c) { return with_holes(c) && c.small == drop_small; });
  }
}

// Between unchanged pixels stored or made transparent, keeps the coding with
// fewer runs of equal indices.
void KeepFewerRuns(std::vector<Candidate>& candidates) {
  if (candidates.size() != 2 || candidates[0].runs == candidates[1].runs) return;
  const size_t fewer = std::min(candidates[0].runs, candidates[1].runs);
  std::erase_if(candidates, [&](const Candidate& c) { return c.runs != fewer; });
}

uint32_t Packed(const std::array<uint8_t, 3>& c) {
  return uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
}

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
  std::array<uint32_t, 256> packed;
  for (int i = 0; i < 256; ++i) packed[i] = Packed(frame.palette[i]);
  std::vector<uint32_t>& colours = colours_;
  colours.resize(frame.pixels.size());
  for (int y = 0; y < height_; ++y) {
    const size_t row = static_cast<size_t>(y) * width_;
    int first = -1, last = 0;  // the row's first change and the end of its last
    for (int x = 0; x < width_; ++x) {
      const uint32_t colour = packed[frame.pixels[row + x]];
      colours[row + x] = colour;
      if (emitted_ && colour == canvas_[row + x]) continue;
      if (first < 0) first = x;
      last = x + 1;
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x0 >= x1) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // nothing new: one pixel that stays
  const int w = x1 - x0, h = y1 - y0;
  // The pixels of the rectangle, and which of them change.
  std::vector<uint8_t> plain(static_cast<size_t>(w) * h);
  std::vector<uint8_t> changes(plain.size());
  std::array<bool, 256> used{};     // by the changed pixels
  std::array<bool, 256> in_rect{};  // by any pixel of the rectangle
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y0 + y) * width_ + x0 + x;
      const size_t j = static_cast<size_t>(y) * w + x;
      plain[j] = frame.pixels[i];
      changes[j] = colours[i] != canvas_[i] || !emitted_;
      in_rect[plain[j]] = true;
      if (changes[j]) used[plain[j]] = true;
    }
  }
  const bool any_unchanged = std::find(changes.begin(), changes.end(), 0) != changes.end();

  // Candidates: every pixel stored, or the unchanged ones transparent; each
  // with the frame's colour table (local only when it is not the first
  // frame's) or with a small table of just the colours stored. The smallest
  // coding wins; the likely smaller come first, so that the others give up
  // early. Their pixels are made only for those still in the running.
  std::vector<Candidate> candidates;
  const bool own_table = frame.palette != global_;
  for (const bool holes : {true, false}) {
    if (holes && !any_unchanged) continue;
    // The small table: the distinct colours stored, in order of their indices.
    const std::array<bool, 256>& stored = holes ? used : in_rect;
    if (std::count(stored.begin(), stored.end(), true) <= 128) {
      Candidate small{{}, {}, true};
      small.small = true;
      int count = 0;
      for (int index = 0; index < 256; ++index) {
        if (!stored[index]) continue;
        int entry = 0;
        while (entry < count && small.table[entry] != frame.palette[index]) ++entry;
        if (entry == count) small.table[count++] = frame.palette[index];
        small.remap[index] = static_cast<uint8_t>(entry);
      }
      if (holes) small.transparent = count++;
      small.local_size = GifTableSize(count);
      small.code_size = GifCodeSize(small.local_size);
      candidates.push_back(std::move(small));
    }
    // The full table: a transparent index is one no changed pixel uses.
    const auto unused = std::find(used.begin(), used.end(), false);
    if (!holes || unused != used.end()) {
      Candidate full{{}, frame.palette, own_table};
      std::iota(full.remap.begin(), full.remap.end(), 0);
      if (holes) full.transparent = static_cast<int>(unused - used.begin());
      candidates.push_back(std::move(full));
    }
  }

  const bool estimated = plain.size() >= kEstimatedArea;
  if (estimated) {
    const std::array<size_t, 2> runs = Runs(plain, changes);
    for (Candidate& candidate : candidates) candidate.runs = runs[candidate.transparent >= 0];
    KeepOneTable(candidates, own_table);
    KeepFewerRuns(candidates);
  }
  for (Candidate& candidate : candidates) {
    candidate.pixels.resize(plain.size());
    const bool holes = candidate.transparent >= 0;
    for (size_t j = 0; j < plain.size(); ++j)
      candidate.pixels[j] = holes && !changes[j] ? static_cast<uint8_t>(candidate.transparent)
                                                 : candidate.remap[plain[j]];
    if (!estimated) candidate.runs = Runs(candidate.pixels);
  }

  // Each candidate gives up as soon as it falls behind the best so far.
  std::vector<uint8_t> best;
  GifLzwRace race;
  size_t best_runs = SIZE_MAX;
  for (const Candidate& candidate : candidates) {
    // Runs of equal indices: a coding with clearly more of them (1/8) is
    // longer, and is not tried.
    const size_t runs = candidate.runs;
    if (best_runs != SIZE_MAX && runs > best_runs + best_runs / 8 + 64) continue;
    std::vector<uint8_t> coded;
    coded.reserve(plain.size() + plain.size() / 4 + 1024);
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
    image.delay = static_cast<int>(std::min(delay, kMaxDelay));
    race.limit = best.empty() ? SIZE_MAX : best.size();
    if (!AppendGifImage(coded, image, coder_, &race)) continue;
    // A longer pause goes on in frames of one transparent pixel.
    for (int64_t left = delay - image.delay; left > 0; left -= kMaxDelay) {
      AppendGifImage(coded,
                     GifImage{0, 0, 1, 1, std::span<const uint8_t>(plain.data(), 1), nullptr,
                              static_cast<int>(std::min(left, kMaxDelay)), plain[0]},
                     coder_);
    }
    if (best.empty() || coded.size() < best.size()) {
      best.swap(coded);
      race.rival.swap(race.pace);
      race.rival_header = race.header;
      best_runs = runs;
    }
  }
  out.insert(out.end(), best.begin(), best.end());
  canvas_.swap(colours);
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
