#include "platform/dac.h"

namespace mode13 {
namespace {

// The standard VGA mode 13h palette: 16 EGA colours, 16 greys, then 9 blocks of
// 24 hues (3 saturations x 3 intensities), then 8 blacks.
constexpr uint8_t kEga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                 {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                 {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// One hue ring: the 24 (r, g, b) steps between the levels lo and hi.
void FillRing(DacTable& table, int start, uint8_t lo, uint8_t m1, uint8_t mid, uint8_t m3,
              uint8_t hi) {
  const uint8_t up[5] = {lo, m1, mid, m3, hi};
  int i = start;
  for (int k = 0; k < 5; ++k) table[i++] = {up[k], lo, hi};   // blue to magenta
  for (int k = 3; k >= 0; --k) table[i++] = {hi, lo, up[k]};  // to red
  for (int k = 1; k < 5; ++k) table[i++] = {hi, up[k], lo};   // to yellow
  for (int k = 3; k >= 0; --k) table[i++] = {up[k], hi, lo};  // to green
  for (int k = 1; k < 5; ++k) table[i++] = {lo, hi, up[k]};   // to cyan
  for (int k = 3; k >= 1; --k) table[i++] = {lo, up[k], hi};  // back towards blue
}

}  // namespace

void Dac::LoadDefault() {
  for (int i = 0; i < 16; ++i) table_[i] = {kEga[i][0], kEga[i][1], kEga[i][2]};
  for (int i = 0; i < 16; ++i) table_[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  FillRing(table_, 32, 0, 16, 31, 47, 63);
  FillRing(table_, 56, 31, 39, 47, 55, 63);
  FillRing(table_, 80, 45, 49, 54, 58, 63);
  FillRing(table_, 104, 0, 7, 14, 21, 28);
  FillRing(table_, 128, 14, 17, 21, 24, 28);
  FillRing(table_, 152, 20, 22, 24, 26, 28);
  FillRing(table_, 176, 0, 4, 8, 12, 16);
  FillRing(table_, 200, 8, 10, 12, 14, 16);
  FillRing(table_, 224, 11, 12, 13, 15, 16);
  for (int i = 248; i < 256; ++i) table_[i] = {0, 0, 0};
  write_index_ = read_index_ = 0;
  write_component_ = read_component_ = 0;
}

void SetDacEntry(Dac& dac, int index, int red, int green, int blue) {
  dac.PortOut(kDacWriteIndexPort, static_cast<uint8_t>(index));
  dac.PortOut(kDacDataPort, static_cast<uint8_t>(red));
  dac.PortOut(kDacDataPort, static_cast<uint8_t>(green));
  dac.PortOut(kDacDataPort, static_cast<uint8_t>(blue));
}

void GetDacEntry(Dac& dac, int index, int& red, int& green, int& blue) {
  dac.PortOut(kDacReadIndexPort, static_cast<uint8_t>(index));
  red = dac.PortIn(kDacDataPort);
  green = dac.PortIn(kDacDataPort);
  blue = dac.PortIn(kDacDataPort);
}

}  // namespace mode13
