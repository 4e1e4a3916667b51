// The PCX reader on arbitrary bytes, decoding into an off-screen frame.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_rig.h"
#include "imagefile/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mode13::FuzzRig rig;
  auto target = std::make_unique<mode13::Frame>();
  mode13::DecodePcx(rig.machine, std::span<const uint8_t>(data, size), *target);
  return 0;
}
