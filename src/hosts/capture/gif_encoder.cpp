#include "hosts/capture/gif_encoder.h"

#include <algorithm>
#include <cstring>

namespace mode13 {
namespace {

constexpr int kMinimumCodeSize = 8;
constexpr int kClearCode = 1 << kMinimumCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kMaxCode = 4095;
// Open addressing over (prefix code, next index) pairs; a power of two well
// above the 4096 codes keeps the probes short.
constexpr int kHashSize = 1 << 14;

void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutPalette(std::vector<uint8_t>& out, const GifPalette& palette) {
  for (const auto& colour : palette) out.insert(out.end(), colour.begin(), colour.end());
}

// Packs codes into sub-blocks as they come.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Put(int code, int bits) {
    accumulator_ |= static_cast<uint32_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(static_cast<uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      count_ -= 8;
    }
  }

  void Finish() {
    if (count_ > 0) Byte(static_cast<uint8_t>(accumulator_ & 0xFF));
    if (block_length_ > 0) Flush();
    out_.push_back(0);
  }

 private:
  void Byte(uint8_t value) {
    block_[block_length_++] = value;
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

void AppendGifImage(std::vector<uint8_t>& out, const GifImage& image) {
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
  out.push_back(image.local ? 0x87 : 0);
  if (image.local) PutPalette(out, *image.local);
  AppendGifLzw(out, image.pixels);
}

void AppendGifTrailer(std::vector<uint8_t>& out) { out.push_back(0x3B); }

void AppendGifLzw(std::vector<uint8_t>& out, std::span<const uint8_t> pixels) {
  out.push_back(kMinimumCodeSize);
  CodeWriter writer(out);
  std::vector<int32_t> keys(kHashSize, -1);
  std::vector<uint16_t> codes(kHashSize);
  int bits = kMinimumCodeSize + 1;
  int next = kEndCode + 1;
  writer.Put(kClearCode, bits);
  if (pixels.empty()) {
    writer.Put(kEndCode, bits);
    writer.Finish();
    return;
  }
  // A code is written with the width the decoder will read it at: the
  // decoder adds its table entry one code later than the encoder does.
  auto put = [&](int code) {
    writer.Put(code, bits);
    if (next > (1 << bits) - 1 && bits < 12) ++bits;
  };
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const int c = pixels[i];
    const int32_t key = prefix << 8 | c;
    uint32_t slot = (static_cast<uint32_t>(key) * 2654435761u) >> (32 - 14);
    while (keys[slot] != -1 && keys[slot] != key) slot = (slot + 1) & (kHashSize - 1);
    if (keys[slot] == key) {
      prefix = codes[slot];
      continue;
    }
    put(prefix);
    prefix = c;
    if (next > kMaxCode - 1) {
      writer.Put(kClearCode, bits);
      std::fill(keys.begin(), keys.end(), -1);
      bits = kMinimumCodeSize + 1;
      next = kEndCode + 1;
    } else {
      keys[slot] = key;
      codes[slot] = static_cast<uint16_t>(next++);
    }
  }
  put(prefix);
  writer.Put(kEndCode, bits);
  writer.Finish();
}

}  // namespace mode13
