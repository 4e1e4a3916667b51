/*
 * Turns script text into steps in two passes. The first cuts the text into tokens that remember
 * their line and whether they were quoted; the second walks them once, and a word that takes
 * arguments looks ahead and skips what it used. The first error ends the parse, and steps gathered
 * before it stay in the result, so a caller checks the error before running them.
 */
#include "hosts/script/script.h"

#include <cctype>
#include <charconv>

#include "platform/cp437.h"

namespace mode13 {
namespace {

struct Token {
  std::string text;
  int line = 0;
  bool quoted = false;
};

// A "#" on its own is a comment, so typing that key takes quotes. Inside a bare word neither "#"
// nor a quote mark is special: a#b is one token.
std::vector<Token> Tokenize(const std::string& text, std::optional<ScriptError>& error) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#' &&
               (i + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 1])) ||
                i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      Token token{"", line, true};
      ++i;
      while (i < text.size() && text[i] != '"' && text[i] != '\n') {
        // A backslash escapes just a quote or another backslash; before anything else it is kept
        // as typed, so \n gives two characters.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
          ++i;
        token.text.push_back(text[i++]);
      }
      // A string must close on the line it opened on; otherwise the error shows the opening quote
      // and the text read up to there.
      if (i >= text.size() || text[i] != '"') {
        error = ScriptError{line, "\"" + token.text};
        return tokens;
      }
      ++i;
      tokens.push_back(token);
    } else {
      Token token{"", line, false};
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
        token.text.push_back(text[i++]);
      tokens.push_back(token);
    }
  }
  return tokens;
}

// The whole token must be a number from 0 up to the largest int: "50" passes, while "5ms", "+5",
// "-5" and an overflowing value give nothing.
std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<MouseButton> ButtonName(const std::string& text) {
  if (text == "left") return MouseButton::kLeft;
  if (text == "right") return MouseButton::kRight;
  if (text == "middle") return MouseButton::kMiddle;
  return std::nullopt;
}

}  // namespace

std::string ScriptError::Message() const {
  return "script line " + std::to_string(line) + ": unknown token '" + token + "'";
}

ParsedScript ParseScript(const std::string& text) {
  ParsedScript script;
  const std::vector<Token> tokens = Tokenize(text, script.error);
  if (script.error) return script;
  auto fail = [&](const Token& token) {
    script.error = ScriptError{token.line, token.text};
    return script;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    // Tested before the words below, so "wait" in quotes types four letters instead of starting a
    // wait.
    if (token.quoted) {
      for (char c : HostNameToCp437(token.text))
        script.steps.push_back({ScriptStep::Kind::kKey, CharKey(c)});
      continue;
    }
    if (token.text == "wait") {
      std::optional<int> ms = i + 1 < tokens.size() ? Number(tokens[i + 1].text) : std::nullopt;
      // The error names the word and its line, not the argument that was missing or wrong.
      if (!ms) return fail(token);
      script.steps.push_back({ScriptStep::Kind::kWait, {}, *ms});
      ++i;
    } else if (token.text == "mouse") {
      std::optional<int> x = i + 1 < tokens.size() ? Number(tokens[i + 1].text) : std::nullopt;
      std::optional<int> y = i + 2 < tokens.size() ? Number(tokens[i + 2].text) : std::nullopt;
      if (!x || !y || *x > 319 || *y > 199) return fail(token);
      script.steps.push_back({ScriptStep::Kind::kMouse, {}, *x, *y});
      i += 2;
    } else if (token.text == "press" || token.text == "release") {
      std::optional<MouseButton> button =
          i + 1 < tokens.size() ? ButtonName(tokens[i + 1].text) : std::nullopt;
      if (!button) return fail(token);
      ScriptStep step;
      step.kind = token.text == "press" ? ScriptStep::Kind::kPress : ScriptStep::Kind::kRelease;
      step.button = *button;
      script.steps.push_back(step);
      ++i;
    } else if (token.text == "shot" || token.text == "record") {
      // The name is a bare word, like the number after "wait".
      if (i + 1 >= tokens.size() || tokens[i + 1].quoted) return fail(token);
      ScriptStep step;
      step.kind = token.text == "shot" ? ScriptStep::Kind::kShot : ScriptStep::Kind::kRecord;
      // The increment takes the name as well, so the loop does not read it again as a step.
      step.file = tokens[++i].text;
      script.steps.push_back(step);
    } else if (token.text == "stop") {
      ScriptStep step;
      step.kind = ScriptStep::Kind::kStop;
      script.steps.push_back(step);
    } else if (token.text.size() == 1) {
      // The size counts bytes, so a bare character encoded in several does not match here.
      script.steps.push_back({ScriptStep::Kind::kKey, CharKey(token.text[0])});
    } else if (std::optional<Key> key = KeyFromName(token.text)) {
      script.steps.push_back({ScriptStep::Kind::kKey, *key});
    } else {
      return fail(token);
    }
  }
  return script;
}

}  // namespace mode13
