#pragma once
// A fresh editor on a headless machine for one test: keys come from a script,
// the clock is virtual, files live in a private temporary directory.
#include <filesystem>
#include <memory>
#include <string>

#include "app/editor.h"
#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {

class TestRig {
 public:
  explicit TestRig(const std::string& script = "", ScriptHostOptions options = {});
  ~TestRig();

  Editor& editor() { return *editor_; }
  Machine& machine() { return machine_; }
  ScriptHost& host() { return host_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Writes a file into the rig's directory.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> ReadFile(const std::string& name) const;

 private:
  std::filesystem::path dir_;
  ScriptHost host_;
  Machine machine_;
  std::unique_ptr<Editor> editor_;
};

}  // namespace mode13
