#pragma once
// Ending the program unwinds to main through this one exception type, so that
// windows, audio and files are closed properly.
#include <stdexcept>
#include <string>

namespace mode13 {

struct ProgramEnd {
  int exit_status = 0;
};

// An unexpected failure of the machine; the main loop shows it on the
// fatal-error screen with its error number.
class MachineError : public std::runtime_error {
 public:
  MachineError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

// Error numbers of failures that are not file errors.
namespace machine_error {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOutOfMemory = 7;
}  // namespace machine_error

}  // namespace mode13
