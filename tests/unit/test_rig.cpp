/*
 * Implements the helpers that give a test its temporary directory, its parsed script steps and raw
 * file contents.
 */
#include "test_rig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace mode13 {

std::filesystem::path MakeTestDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mode13-unit.XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs the string's writable buffer.
  return std::filesystem::path(mkdtemp(pattern.data()));
}

void RemoveTestDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters because BasicTestRig
  // calls this from its destructor.
  std::filesystem::remove_all(dir, ec);
}

std::vector<ScriptStep> TestScriptSteps(const std::string& script) {
  ParsedScript parsed = ParseScript(script);
  // The message is evaluated only when the check fails, so the error is not dereferenced for a
  // valid script.
  EXPECT_FALSE(parsed.error) << parsed.error->Message();
  return parsed.steps;
}

void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadTestFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mode13
