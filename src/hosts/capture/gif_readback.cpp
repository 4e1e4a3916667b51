/*
 * Parses a GIF of the encoder's shape into a ReadGif and writes one back. ReadBackGif walks the
 * file block by block: a control block fills in the delay and transparency of the image to come,
 * and the descriptor and its data complete it. WriteGifBack codes the pixels anew through the
 * encoder's functions. PackedColours stands apart and resolves a picture's indices to colours.
 */
#include "hosts/capture/gif_readback.h"

#include <cstring>

#include "imagefile/byte_source.h"
#include "imagefile/gif_lzw.h"

namespace mode13 {

std::optional<ReadGif> ReadBackGif(const std::vector<uint8_t>& bytes) {
  // 13 bytes of signature and screen fields, then 256 colours of 3 bytes. The test of 0x87 below
  // asks for a global table of exactly that size.
  constexpr size_t kHeader = 13 + 768;
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), "GIF89a", 6) != 0 ||
      (bytes[10] & 0x87) != 0x87)
    return std::nullopt;
  ByteSource in(bytes);
  ReadGif gif;
  gif.width = in.U16At(6);
  gif.height = in.U16At(8);
  gif.aspect = bytes[12];
  in.Seek(13);
  for (auto& colour : gif.global)
    for (auto& component : colour) component = in.Byte();
  ReadGifImage image;
  // Running out of bytes between blocks is a normal end and leaves trailer false. Whatever follows
  // a trailer is not read.
  while (in.Position() < bytes.size()) {
    const uint8_t introducer = in.Byte();
    if (introducer == 0x3B) {
      gif.trailer = true;
      break;
    }
    if (introducer == 0x21) {
      const uint8_t label = in.Byte();
      if (label == 0xF9) {
        // The skipped bytes are the block's length and, below, its terminator. The fields between
        // have fixed places.
        in.Skip(1);
        const bool transparent = in.Byte() & 1;
        image.delay = in.Word();
        const uint8_t index = in.Byte();
        image.transparent = transparent ? index : -1;
        in.Skip(1);
        continue;
      }
      // The length is looked at in place, as the loop below reads it again. The name itself is not
      // compared: an application block starting with 11 bytes counts as the loop block.
      if (label == 0xFF) gif.loops = in.U8At(in.Position()) == 11;
      for (uint8_t length = in.Byte(); length != 0; length = in.Byte()) {
        if (in.Position() >= bytes.size()) return std::nullopt;
        in.Skip(length);
      }
      continue;
    }
    if (introducer != 0x2C) return std::nullopt;
    image.x = in.Word();
    image.y = in.Word();
    image.width = in.Word();
    image.height = in.Word();
    const uint8_t flags = in.Byte();
    if (flags & 0x80) {
      GifPalette local{};
      // Undoes the encoder's exponent: 1 gives 4 entries, 7 gives 256.
      image.local_size = 2 << (flags & 7);
      for (int i = 0; i < image.local_size; ++i)
        for (auto& component : local[i]) component = in.Byte();
      image.local = local;
    }
    const int minimum = in.Byte();
    image.code_size = minimum;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    if (minimum < 2 || minimum > 8 || count == 0 || in.Position() > bytes.size())
      return std::nullopt;
    // The buffer is kSlack bytes longer than the picture while decoding and is cut back to count
    // afterwards, so that pixels holds exactly width * height indices.
    image.pixels.assign(count + GifLzw::kSlack, 0);
    GifLzw lzw(in, minimum);
    size_t produced = 0;
    if (lzw.Read(image.pixels.data(), count, produced) != GifLzw::Event::kPixels)
      return std::nullopt;
    // The loop expects a block introducer next, so what remains of the image data has to be passed
    // first.
    lzw.SkipRest();
    image.pixels.resize(count);
    gif.images.push_back(std::move(image));
    // Starts afresh, so that a delay, a transparent index or a local table does not carry over to
    // the next image.
    image = ReadGifImage{};
  }
  return gif;
}

std::vector<uint8_t> WriteGifBack(const ReadGif& gif) {
  std::vector<uint8_t> out;
  AppendGifHeader(out, gif.width, gif.height, gif.aspect, gif.global, gif.loops);
  GifLzwCoder coder;
  for (const ReadGifImage& image : gif.images) {
    AppendGifImage(out,
                   {image.x, image.y, image.width, image.height, image.pixels,
                    image.local ? &*image.local : nullptr, image.delay, image.transparent,
                    image.local_size, image.code_size},
                   coder);
  }
  if (gif.trailer) AppendGifTrailer(out);
  return out;
}

// Red ends up in the top byte of the three: 255, 128, 0 becomes 0xFF8000.
std::vector<uint32_t> PackedColours(const IndexedImage& image) {
  std::vector<uint32_t> colours;
  colours.reserve(image.pixels.size());
  for (uint8_t i : image.pixels) {
    colours.push_back(uint32_t{image.palette[i][0]} << 16 | image.palette[i][1] << 8 |
                      image.palette[i][2]);
  }
  return colours;
}

}  // namespace mode13
