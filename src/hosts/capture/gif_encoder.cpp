/*
 * Appends the pieces of a GIF89a file to the caller's byte vector, in the order header, images,
 * trailer. AppendGifImage writes the control block, the descriptor and any local table, then hands
 * the indices to GifLzwCoder::Append. That method turns them into codes, and CodeWriter packs the
 * codes into bytes and length-prefixed sub-blocks in the same vector. With a GifLzwRace the growth
 * of the vector is watched along the way, and a false result means that the coding gave up or came
 * out too long.
 */
#include "hosts/capture/gif_encoder.h"

#include <algorithm>
#include <cstring>

namespace mode13 {
namespace {

constexpr int kMaxCode = 4095;

// Low byte first, as GIF stores its words: 320 (0x140) becomes 40 01. Bits above the 16th are
// dropped.
void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutPalette(std::vector<uint8_t>& out, const GifPalette& palette, int entries = 256) {
  for (int i = 0; i < entries; ++i) out.insert(out.end(), palette[i].begin(), palette[i].end());
}

// Rounds up to the next whole power: 5 gives 3, 8 gives 3, and 1 gives 0.
int Log2(int size) {
  int bits = 0;
  while ((1 << bits) < size) ++bits;
  return bits;
}

// Packs codes into sub-blocks as they come.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

  // Counts the bytes that have reached the vector, not those waiting in block_, so in mid-coding
  // the size grows by whole sub-blocks of 256 bytes with their length.
  size_t Size() const { return out_.size(); }

  void Put(int code, int bits) {
    // Fewer than 8 bits are left over from the last call and a code has at most 12, so the 32-bit
    // accumulator cannot overflow.
    accumulator_ |= static_cast<uint32_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(static_cast<uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      count_ -= 8;
    }
  }

  // The last partial byte is filled up with zero bits, and the zero length at the end tells the
  // reader that no sub-block follows.
  void Finish() {
    if (count_ > 0) Byte(static_cast<uint8_t>(accumulator_ & 0xFF));
    if (block_length_ > 0) Flush();
    out_.push_back(0);
  }

 private:
  void Byte(uint8_t value) {
    block_[block_length_++] = value;
    // A block is written the moment it is full, since its length must fit one byte. The check in
    // Finish keeps an empty one from being written, as its zero length would read as the end.
    if (block_length_ == 255) Flush();
  }
  void Flush() {
    out_.push_back(static_cast<uint8_t>(block_length_));
    out_.insert(out_.end(), block_, block_ + block_length_);
    block_length_ = 0;
  }

  std::vector<uint8_t>& out_;
  uint32_t accumulator_ = 0;
  int count_ = 0;
  uint8_t block_[255];
  int block_length_ = 0;
};

}  // namespace

void AppendGifHeader(std::vector<uint8_t>& out, int width, int height, uint8_t aspect,
                     const GifPalette& global, bool loop_forever) {
  const char signature[] = "GIF89a";
  out.insert(out.end(), signature, signature + 6);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0xF7);  // a global table of 256 colours of 8 bits each
  out.push_back(0);     // background index
  out.push_back(aspect);
  PutPalette(out, global);
  if (!loop_forever) return;
  const char netscape[] = "NETSCAPE2.0";
  out.insert(out.end(), {0x21, 0xFF, 11});
  out.insert(out.end(), netscape, netscape + 11);
  out.insert(out.end(), {3, 1, 0, 0, 0});  // loop count 0: for ever
}

// 5 colours need a table of 8. A single colour still gets 2 entries, the smallest table the
// descriptor can express.
int GifTableSize(int colours) {
  return 1 << std::max(1, Log2(colours));
}

int GifCodeSize(int table_size) {
  return std::max(2, Log2(table_size));
}

bool AppendGifImage(std::vector<uint8_t>& out, const GifImage& image, GifLzwCoder& coder,
                    GifLzwRace* race) {
  // Taken before the control block, so that the race's header counts everything ahead of the LZW
  // data: 18 bytes without a local table, 30 with one of 4 colours.
  if (race) race->from = out.size();
  const bool transparent = image.transparent >= 0;
  out.insert(out.end(), {0x21, 0xF9, 4});
  out.push_back(static_cast<uint8_t>(1 << 2 | (transparent ? 1 : 0)));
  PutWord(out, std::clamp(image.delay, 0, 65535));
  out.push_back(static_cast<uint8_t>(transparent ? image.transparent : 0));
  out.push_back(0);
  out.push_back(0x2C);
  PutWord(out, image.x);
  PutWord(out, image.y);
  PutWord(out, image.width);
  PutWord(out, image.height);
  // The low three bits hold the exponent less one: 4 entries give 0x81, 256 give 0x87. local_size
  // must be a power of two, or the table stored would be shorter than the one announced.
  out.push_back(image.local ? static_cast<uint8_t>(0x80 | (Log2(image.local_size) - 1)) : 0);
  if (image.local) PutPalette(out, *image.local, image.local_size);
  return coder.Append(out, image.pixels, image.code_size, race);
}

void AppendGifImage(std::vector<uint8_t>& out, const GifImage& image) {
  GifLzwCoder coder;
  AppendGifImage(out, image, coder);
}

void AppendGifTrailer(std::vector<uint8_t>& out) {
  out.push_back(0x3B);
}

void AppendGifLzw(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, int code_size) {
  GifLzwCoder coder;
  coder.Append(out, pixels, code_size);
}

// Greedy LZW: the longest run already in the table is extended pixel by pixel, and its code goes
// out when the next pixel makes an unknown pair. With 8-bit indices, the pixels 5 5 5 give 256
// (clear), 5, then 258 (the new pair 5 5), then 257 (end).
bool GifLzwCoder::Append(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, int code_size,
                         GifLzwRace* race) {
  const int clear_code = 1 << code_size;
  const int end_code = clear_code + 1;
  codes_.resize(static_cast<size_t>(kMaxCode + 1) << code_size);
  for (const uint32_t entry : set_) codes_[entry] = 0;
  set_.clear();
  const size_t start = out.size();
  out.push_back(static_cast<uint8_t>(code_size));
  CodeWriter writer(out);
  // The limit is on the whole vector, including what was there before this image.
  const size_t limit = race ? race->limit : SIZE_MAX;
  uint32_t slack = 1024;
  if (race) {
    race->pace.clear();
    race->header = static_cast<uint32_t>(start - std::min(race->from, start));
    // A rival that spent 786 bytes ahead of its data against 18 here raises the slack from 1024 to
    // 1792.
    if (race->rival_header > race->header) slack += race->rival_header - race->header;
  }
  size_t checkpoint = GifLzwRace::kPaceStep;
  // Called only after a code is written, so a long run can pass more than one checkpoint. Each
  // call records one at most, and the calls after it catch up. If the rival had 16000 bytes at a
  // checkpoint, this coding may have 16000 + 1000 + slack.
  auto behind = [&](size_t i) {
    if (writer.Size() > limit) return true;
    if (!race || i < checkpoint) return false;
    checkpoint += GifLzwRace::kPaceStep;
    const size_t k = race->pace.size();
    const uint32_t bytes = static_cast<uint32_t>(writer.Size() - start);
    race->pace.push_back(bytes);
    return k < race->rival.size() && bytes > race->rival[k] + race->rival[k] / 16 + slack;
  };
  int bits = code_size + 1;
  int next = end_code + 1;
  writer.Put(clear_code, bits);
  if (pixels.empty()) {
    writer.Put(end_code, bits);
    writer.Finish();
    return writer.Size() <= limit;
  }
  // A code is written with the width the decoder will read it at: the
  // decoder adds its table entry one code later than the encoder does.
  auto put = [&](int code) {
    writer.Put(code, bits);
    if (next > (1 << bits) - 1 && bits < 12) ++bits;
  };
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    // The index fills the low code_size bits, so an index of 2^code_size or more would run into
    // the prefix and find the wrong entry.
    const uint32_t entry = static_cast<uint32_t>(prefix) << code_size | pixels[i];
    if (codes_[entry] != 0) {
      prefix = codes_[entry];
      continue;
    }
    put(prefix);
    if (behind(i)) return false;
    prefix = pixels[i];
    // All codes up to 4095 are taken. The clear code still goes out at the old width, and only
    // then do width and numbering start again, as they do in the decoder. The pair just met is not
    // stored.
    if (next > kMaxCode) {
      writer.Put(clear_code, bits);
      for (const uint32_t set : set_) codes_[set] = 0;
      set_.clear();
      bits = code_size + 1;
      next = end_code + 1;
    } else {
      codes_[entry] = static_cast<uint16_t>(next++);
      set_.push_back(entry);
    }
  }
  // The run still open has no following pixel to push it out. Going through put also widens the
  // end code when the decoder's table has grown by then.
  put(prefix);
  writer.Put(end_code, bits);
  writer.Finish();
  return writer.Size() <= limit;
}

}  // namespace mode13
