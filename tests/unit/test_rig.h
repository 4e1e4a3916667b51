#pragma once
// A fresh editor on a headless machine for one test: keys come from a script,
// the clock is virtual, files live in a private temporary directory. The host
// may be a ScriptHost subclass that also records what the display showed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {

std::filesystem::path MakeTestDirectory();
void RemoveTestDirectory(const std::filesystem::path& dir);
// The steps of a script that a test expects to be valid.
std::vector<ScriptStep> TestScriptSteps(const std::string& script);
void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadTestFile(const std::filesystem::path& path);

template <class HostT>
class BasicTestRig {
 public:
  explicit BasicTestRig(const std::string& script = "", ScriptHostOptions options = {},
                        FileReadLimits read_limits = {})
      : dir_(MakeTestDirectory()),
        host_(TestScriptSteps(script), options),
        machine_(host_, DosFiles(dir_, read_limits)),
        editor_(std::make_unique<Editor>(machine_)) {
    editor_->SpeedFactor = 2500;
    editor_->MousePresent = options.mouse;
    machine_.SetMode(kGraphicsMode);
  }
  ~BasicTestRig() { RemoveTestDirectory(dir_); }
  BasicTestRig(const BasicTestRig&) = delete;
  BasicTestRig& operator=(const BasicTestRig&) = delete;

  Editor& editor() { return *editor_; }
  Machine& machine() { return machine_; }
  HostT& host() { return host_; }
  const HostT& host() const { return host_; }
  const std::filesystem::path& dir() const { return dir_; }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteTestFile(dir_ / name, bytes);
  }
  std::vector<uint8_t> ReadFile(const std::string& name) const { return ReadTestFile(dir_ / name); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

 private:
  std::filesystem::path dir_;
  HostT host_;
  Machine machine_;
  std::unique_ptr<Editor> editor_;
};

using TestRig = BasicTestRig<ScriptHost>;

}  // namespace mode13
