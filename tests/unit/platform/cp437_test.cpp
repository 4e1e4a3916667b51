#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mode13 {
namespace {

// Each length of sequence at both ends of its range, written and read back.
TEST(Utf8, EveryLengthIsWrittenAndReadAtTheEndsOfItsRange) {
  const struct {
    char32_t c;
    std::string utf8;
  } cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string written;
    AppendUtf8(written, c.c);
    EXPECT_EQ(written, c.utf8) << std::hex << static_cast<uint32_t>(c.c);
    const std::string text = c.utf8 + "z";
    size_t at = 0;
    EXPECT_EQ(DecodeUtf8(text, at), c.c) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(at, c.utf8.size()) << std::hex << static_cast<uint32_t>(c.c);
  }
}

// What is not UTF-8 gives nothing and moves one byte on, so that a reader
// resumes at the next byte, which may start a good sequence.
TEST(Utf8, AMalformedSequenceGivesNothingAndMovesOneByte) {
  const char* cases[] = {
      "\x80",              // a continuation byte first
      "\xC3",              // cut short at the end
      "\xE2\x82(",         // cut short by an ASCII byte
      "\xC1\xBF",          // overlong two bytes
      "\xE0\x9F\xBF",      // overlong three bytes
      "\xF0\x8F\xBF\xBF",  // overlong four bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // a lead byte no sequence has
      "\xFF",
  };
  for (const std::string text : cases) {
    size_t at = 0;
    EXPECT_EQ(DecodeUtf8(text, at), std::nullopt) << text;
    EXPECT_EQ(at, 1u) << text;
    EXPECT_FALSE(IsUtf8(text)) << text;
  }
  size_t at = 1;
  EXPECT_EQ(DecodeUtf8("\xE2\xC3\xA9", at), U'\u00E9');
}

// A character's byte as text: the inverse of Cp437TextToUtf8, so the screen's
// glyphs for control bytes and what code page 437 lacks have none.
TEST(Cp437Text, ACharacterHasABytePreciselyWhenTheTextHasIt) {
  const struct {
    char32_t c;
    std::optional<uint8_t> byte;
  } cases[] = {
      {U'\t', 0x09},
      {U'A', 0x41},
      {0x7F, 0x7F},
      {U'\u00C7', 0x80},
      {U'\u00A0', 0xFF},
      {U'\u2591', 0xB0},
      {U'\u263A', std::nullopt},
      {U'\u20AC', std::nullopt},
      {0x1F600, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ByteFor(c.c), c.byte) << std::hex << static_cast<uint32_t>(c.c);
  }
}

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

// The screen's glyphs and plain text part below 32 and at 127: there the
// screen shows smileys, arrows and a house, and text has its control characters.
TEST(Cp437Text, GlyphsAndTextDifferOnlyAtTheControlBytes) {
  EXPECT_EQ(Cp437GlyphsToUtf8("\xDA\xC4\xBF\x18\x19\x7F"), "┌─┐↑↓⌂");
  EXPECT_EQ(Cp437GlyphsToUtf8(std::string("A\n\0\x01", 4)), "A\n ☺");
  EXPECT_EQ(Cp437TextToUtf8("\xDA\x18\x01\x7F"), "┌\x18\x01\x7F");
  std::string printable;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte != 0x7F) printable.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(Cp437GlyphsToUtf8(printable), Cp437TextToUtf8(printable));
}

// One conversion, three answers for what has no code page 437 byte: nothing
// (names on disk), the name's bytes (names from the host or a script: a name
// with one such character is kept whole), or left out (typed text, which also
// leaves out control characters).
TEST(Cp437Text, Utf8BecomesCodePage437InThreeWays) {
  const struct {
    std::string utf8;
    std::optional<std::string> exact;
    std::string name;
    std::string typed;
  } cases[] = {
      {"café.bmp", std::string("caf\x82.bmp"), "caf\x82.bmp", "caf\x82.bmp"},
      {"日本é.gif", std::nullopt, "日本é.gif", "\x82.gif"},
      {"a\tb", std::string("a\tb"), "a\tb", "ab"},
      {"\xE9t\xE9", std::nullopt, "\xE9t\xE9", "t"},  // Latin-1, not UTF-8
      {"€ ß", std::nullopt, "€ ß", " \xE1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8TextToCp437(c.utf8), c.exact) << c.utf8;
    EXPECT_EQ(HostNameToCp437(c.utf8), c.name) << c.utf8;
    EXPECT_EQ(TypedTextToCp437(c.utf8), c.typed) << c.utf8;
  }
}

TEST(Cp437Text, OnlyAsciiLettersAreUpperCasedOrFolded) {
  EXPECT_EQ(AsciiUpper("caf\x82 \x84.bmp"), "CAF\x82 \x84.BMP");
  EXPECT_EQ(AsciiUpper("az{}@[`"), "AZ{}@[`");
  static_assert(EqualIgnoringAsciiCase("Dummy", "dUMMY"));
  EXPECT_TRUE(EqualIgnoringAsciiCase("caf\x82.BMP", "CAF\x82.bmp"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("caf\x82", "caf\x90"));  // é and É are other letters
  EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("a", "ab"));
}

}  // namespace
}  // namespace mode13
