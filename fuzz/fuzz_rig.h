#pragma once
// A headless machine in graphics mode for one fuzz input. Clock reads advance
// the virtual clock by a millisecond, so that GIF frame delays pass quickly.
#include <cstddef>
#include <cstdint>
#include <span>

#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {

inline ScriptHostOptions FuzzHostOptions() {
  ScriptHostOptions options;
  options.clock_read_micros = 1000;
  return options;
}

struct FuzzRig {
  FuzzRig() { machine.SetMode(kGraphicsMode); }

  ScriptHost host{{}, FuzzHostOptions()};
  Machine machine{host, DosFiles("/nonexistent")};
};

// A placement derived from the input's length, so that inputs also try
// pictures placed off the top-left corner, negative placements included.
inline int FuzzPlacement(size_t size, int modulus) {
  return static_cast<int>(size % static_cast<size_t>(modulus)) - modulus / 2;
}

}  // namespace mode13
