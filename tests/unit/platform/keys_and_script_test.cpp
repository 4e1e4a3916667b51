#include <gtest/gtest.h>

#include <string>

#include "hosts/script/script.h"
#include "platform/keys.h"

namespace mode13 {
namespace {

TEST(Keys, NamesGiveTheirBiosStrings) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"F1", ExtendedKey(59)}, {"F4", ExtendedKey(62)},    {"F12", ExtendedKey(134)},
      {"Up", ExtendedKey(72)}, {"KP5", ExtendedKey(76)},   {"Esc", CharKey(27)},
      {"Enter", CharKey(13)},  {"Shift+Up", CharKey('8')}, {"Shift+Left", CharKey('4')},
      {"Ctrl+B", CharKey(2)},  {"Ctrl+r", CharKey(18)},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  EXPECT_FALSE(KeyFromName("Shift+F1"));
  EXPECT_FALSE(KeyFromName("Bogus"));
  // The code of ';' is 59, the same number F1 carries as an extended key, so only the extra byte
  // separates them.
  EXPECT_NE(*KeyFromName("F1"), CharKey(';'));  // an extended key is two bytes
}

TEST(Keys, UpperKeyChangesOnlyLetters) {
  EXPECT_EQ(UpperKey("s"), "S");
  EXPECT_EQ(UpperKey(CharKey(2)), CharKey(2));
  // The second byte of an extended key is a code, not a letter, even when it equals 'b'.
  EXPECT_EQ(UpperKey(ExtendedKey('b')), ExtendedKey('b'));
}

TEST(Script, TokensBecomeSteps) {
  const ParsedScript script = ParseScript(
      "# comment\nF3 \"pic a.bmp\" Enter  # trailing\nwait 250 mouse 319 199 press left release "
      "middle +");
  ASSERT_FALSE(script.error);
  // F3, nine characters of quoted text, Enter, four commands (wait, mouse, press, release) and
  // '+'. The quoted text fills steps 1 to 9, which puts its space at 4 and wait at 11. A wrong
  // size stops the test before the indexing below.
  ASSERT_EQ(script.steps.size(), 1u + 9u + 1u + 4u + 1u);
  EXPECT_EQ(script.steps[0].key, ExtendedKey(61));
  EXPECT_EQ(script.steps[4].key, " ");
  EXPECT_EQ(script.steps[11].kind, ScriptStep::Kind::kWait);
  EXPECT_EQ(script.steps[11].a, 250);
  EXPECT_EQ(script.steps[12].kind, ScriptStep::Kind::kMouse);
  EXPECT_EQ(script.steps[12].a, 319);
  EXPECT_EQ(script.steps[13].kind, ScriptStep::Kind::kPress);
  EXPECT_EQ(script.steps[14].button, MouseButton::kMiddle);
  EXPECT_EQ(script.steps[15].key, "+");
}

TEST(Script, UnknownTokensAreReportedWithTheirLine) {
  const struct {
    const char* text;
    int line;
    const char* token;
  } cases[] = {
      {"Esc\n\nJump", 3, "Jump"},
      {"wait soon", 1, "wait"},
      {"mouse 320 5", 1, "mouse"},
      {"press thumb", 1, "press"},
      {"\"unterminated", 1, "\"unterminated"},
  };
  for (const auto& c : cases) {
    const ParsedScript script = ParseScript(c.text);
    ASSERT_TRUE(script.error) << c.text;
    EXPECT_EQ(script.error->line, c.line) << c.text;
    EXPECT_EQ(script.error->token, c.token) << c.text;
  }
}

// A script's quoted text is UTF-8 and types code page 437 characters; text
// with a character that has none is typed as its bytes, whole, as a name on
// disk that has no code page 437 form is matched.
TEST(Script, QuotedUtf8TextTypesCodePage437Characters) {
  const struct {
    const char* script;
    std::string keys;
  } cases[] = {
      {"\"café.bmp\"", "caf\x82.bmp"},
      {"\"Ä½\"", "\x8E\xAB"},
      {"\"日\"", "\xE6\x97\xA5"},
      {"\"\xE9\"", "\xE9"},
      {"\"日é\"", "日é"},
  };
  for (const auto& c : cases) {
    const ParsedScript script = ParseScript(c.script);
    ASSERT_FALSE(script.error) << c.script;
    std::string keys;
    for (const ScriptStep& step : script.steps) keys += step.key;
    EXPECT_EQ(keys, c.keys) << c.script;
  }
}

}  // namespace
}  // namespace mode13
