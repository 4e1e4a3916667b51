// The GIF reader on arbitrary bytes, at the load command's placement and at another.
#include <cstddef>
#include <cstdint>

#include "fuzz_rig.h"
#include "imagefile/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  mode13::FuzzRig rig;
  mode13::DecodeGif(rig.machine, bytes, 0, 0);
  mode13::DecodeGif(rig.machine, bytes, mode13::FuzzPlacement(size, 97),
                    mode13::FuzzPlacement(size, 61));
  return 0;
}
