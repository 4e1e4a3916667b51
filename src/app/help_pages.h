#pragma once
// The texts of the help: the one-screen key summary and the sixteen pages about
// the commands, as code page 437 bytes exactly as they appear on the text screen.
#include <span>
#include <string_view>

namespace mode13 {

inline constexpr int kHelpScreenRows = 25;
inline constexpr int kHelpPageCount = 16;
// Closes every stored page; never shown.
inline constexpr std::string_view kHelpPageEnd = "#";

// The 25 rows of the key summary, filling the 80 x 25 console.
std::span<const std::string_view> HelpScreen();

// The stored lines of page 1-16: the title line first, kHelpPageEnd last.
// Empty for any other number.
std::span<const std::string_view> HelpPage(int page);

}  // namespace mode13
