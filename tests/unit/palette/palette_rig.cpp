#include "palette_rig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "palette/palette_builders.h"
#include "palette/palette_ports.h"

namespace mode13 {
namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mode13-palette.XXXXXX").string();
  return std::filesystem::path(mkdtemp(pattern.data()));
}

std::vector<ScriptStep> StepsOf(const std::string& script) {
  ParsedScript parsed = ParseScript(script);
  EXPECT_FALSE(parsed.error) << parsed.error->Message();
  return parsed.steps;
}

}  // namespace

void ProbeHost::Sample(const Machine& machine) {
  if (!watch) return;
  const uint32_t value = watch(machine);
  if (watched.empty() || watched.back().value != value) watched.push_back({Now(), value});
}

void ProbeHost::PollKeyboard(Machine& machine, bool buffer_empty) {
  Sample(machine);
  const bool was_empty = machine.KeyBufferEmpty();
  ScriptHost::PollKeyboard(machine, buffer_empty);
  if (was_empty && !machine.KeyBufferEmpty()) {
    at_keys.push_back({Now(), machine.GetDac().Table(), std::make_unique<Frame>(machine.Screen())});
  }
}

void ProbeHost::OnClockRead(Machine& machine) {
  Sample(machine);
  ScriptHost::OnClockRead(machine);
}

PaletteRig::PaletteRig(const std::string& script, ScriptHostOptions options)
    : dir_(MakeTempDir()),
      host_(StepsOf(script), options),
      machine_(host_, DosFiles(dir_)),
      editor_(std::make_unique<Editor>(machine_)) {
  editor_->SpeedFactor = 2500;
  editor_->MousePresent = options.mouse;
  machine_.SetMode(kGraphicsMode);
}

PaletteRig::~PaletteRig() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void PaletteRig::LoadPicture(int palette) {
  Editor& e = editor();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) e.ScreenBuffer[FrameOffset(x, y)] = PicturePixel(x, y);
  }
  e.ImageLoaded = true;
  DerivePredefinedPalettes(e);
  ApplyPalette(e, palette);
  e.CurrentPalette = palette;
}

void PaletteRig::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PaletteRig::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool PaletteRig::FileExists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

std::string PaletteRig::Tones() const {
  std::string text;
  for (const Tone& tone : host_.Tones()) {
    char line[48];
    std::snprintf(line, sizeof line, "%g %g\n", tone.frequency, tone.ticks);
    text += line;
  }
  return text;
}

uint32_t PackedColour(int red, int green, int blue) {
  return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue);
}

uint32_t PackedColour(const DacTable& dac, int entry) {
  return PackedColour(dac[entry][0], dac[entry][1], dac[entry][2]);
}

DacTable BankPalette(const PaletteBank& bank, int palette) {
  DacTable table{};
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      table[entry][component - 1] = bank(palette, component, entry);
    }
  }
  return table;
}

}  // namespace mode13
