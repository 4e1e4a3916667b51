#include "test_rig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace mode13 {
namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mode13-unit.XXXXXX").string();
  return std::filesystem::path(mkdtemp(pattern.data()));
}

std::vector<ScriptStep> StepsOf(const std::string& script) {
  ParsedScript parsed = ParseScript(script);
  EXPECT_FALSE(parsed.error) << parsed.error->Message();
  return parsed.steps;
}

}  // namespace

TestRig::TestRig(const std::string& script, ScriptHostOptions options)
    : dir_(MakeTempDir()),
      host_(StepsOf(script), options),
      machine_(host_, DosFiles(dir_)),
      editor_(std::make_unique<Editor>(machine_)) {
  editor_->SpeedFactor = 2500;
  editor_->MousePresent = options.mouse;
  machine_.SetMode(kGraphicsMode);
}

TestRig::~TestRig() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TestRig::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> TestRig::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mode13
