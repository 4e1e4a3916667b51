#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace mode13 {
namespace {

// Every byte from the blank on has a UTF-8 form that leads back to it, so a
// name crosses to the disk and back unchanged.
TEST(Cp437Text, EveryPrintableByteRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 0x20; byte < 0x100; ++byte) all.push_back(static_cast<char>(byte));
  const std::string utf8 = Cp437TextToUtf8(all);
  EXPECT_EQ(Utf8TextToCp437(utf8), all);
  EXPECT_EQ(Cp437TextToUtf8("caf\x82"), "café");
  EXPECT_EQ(Cp437TextToUtf8("\xE1\xFF"), "ß\u00A0");
}

TEST(Cp437Text, Utf8WithoutACodePage437FormIsRefused) {
  const struct {
    std::string utf8;
    std::optional<std::string> cp437;
    bool is_utf8;
  } cases[] = {
      {"né.pal", std::string("n\x82.pal"), true},
      {"Ä½", std::string("\x8E\xAB"), true},
      {"日本", std::nullopt, true},
      {"\xC3", std::nullopt, false},          // cut short
      {"\xC0\xAE", std::nullopt, false},      // an overlong '.'
      {"\xED\xA0\x80", std::nullopt, false},  // a surrogate
      {"\xE9t\xE9", std::nullopt, false},     // Latin-1, not UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8TextToCp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(IsUtf8(c.utf8), c.is_utf8) << c.utf8;
  }
}

TEST(Cp437Text, OnlyAsciiLettersAreUpperCased) {
  EXPECT_EQ(AsciiUpper("caf\x82 \x84.bmp"), "CAF\x82 \x84.BMP");
  EXPECT_EQ(AsciiUpper("az{}@[`"), "AZ{}@[`");
}

}  // namespace
}  // namespace mode13
