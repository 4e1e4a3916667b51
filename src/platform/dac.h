#pragma once
// The VGA colour table (DAC): 256 entries of 6-bit red, green and blue behind
// port 3C8h (write index), 3C7h (read index) and 3C9h (data). The data port
// moves one component per access and advances the index after every third.
// Written values keep only their low 6 bits. Port 3DAh is the input status
// register whose bit 0 is set during blanking; the model alternates it on every
// read so that loops waiting for an edge always finish.
#include <array>
#include <cstddef>
#include <cstdint>

namespace mode13 {

constexpr uint16_t kDacReadIndexPort = 0x3C7;
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kInputStatusPort = 0x3DA;

using DacTable = std::array<std::array<uint8_t, 3>, 256>;

class Dac {
 public:
  Dac() { LoadDefault(); }

  // Inline: a colour table reaches the DAC a byte at a time, each after
  // waiting on the status register, so these are the emulator's hot path.
  void PortOut(uint16_t port, uint8_t value) {
    switch (port) {
      case kDacWriteIndexPort:
        write_index_ = value;
        write_component_ = 0;
        break;
      case kDacReadIndexPort:
        read_index_ = value;
        read_component_ = 0;
        break;
      case kDacDataPort:
        table_[write_index_][static_cast<size_t>(write_component_)] = value & 0x3F;
        if (++write_component_ == 3) {
          write_component_ = 0;
          ++write_index_;
        }
        break;
      default:
        break;
    }
  }
  uint8_t PortIn(uint16_t port) {
    if (port == kInputStatusPort) {
      blanking_ = !blanking_;
      return blanking_ ? 1 : 0;
    }
    if (port != kDacDataPort) return 0xFF;
    const uint8_t value = table_[read_index_][static_cast<size_t>(read_component_)];
    if (++read_component_ == 3) {
      read_component_ = 0;
      ++read_index_;
    }
    return value;
  }

  // The colours that a switch to mode 13h loads.
  void LoadDefault();
  const DacTable& Table() const { return table_; }
  DacTable& MutableTable() { return table_; }

 private:
  DacTable table_{};
  uint8_t write_index_ = 0;
  uint8_t read_index_ = 0;
  int write_component_ = 0;
  int read_component_ = 0;
  bool blanking_ = false;
};

// Entry access without retrace synchronisation, as the picture readers use it.
void SetDacEntry(Dac& dac, int index, int red, int green, int blue);
void GetDacEntry(Dac& dac, int index, int& red, int& green, int& blue);

}  // namespace mode13
