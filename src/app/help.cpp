#include "app/help.h"

#include <span>
#include <string_view>

#include "editor/dialogs.h"
#include "app/help_pages.h"

namespace mode13 {
namespace {

struct TopicKey {
  char code;     // one-byte key when scan is 0
  uint8_t scan;  // extended key when non-zero
  int page;
};

constexpr int kPalettesPage = 16;

constexpr TopicKey kTopicKeys[] = {
    {0, scan::kF3, 13},
    {0, scan::kF4, 14},
    {'S', 0, 1},
    {'P', 0, 6},
    {'X', 0, 4},
    {'Y', 0, 5},
    {'B', 0, 2},
    {kCtrlB, 0, 3},
    {'C', 0, 8},
    {'V', 0, 9},
    {'U', 0, 7},
    {'Z', 0, 10},
    {'D', 0, 11},
    {'H', 0, 12},
    {kCtrlR, 0, 15},
    {'0', 0, kPalettesPage},
    {'1', 0, kPalettesPage},
    {'2', 0, kPalettesPage},
    {'3', 0, kPalettesPage},
    {'4', 0, kPalettesPage},
    {'5', 0, kPalettesPage},
};

// Prints the summary from the output position. Its 25 rows scroll it into
// place over whatever was on the console; the prompt ends without a line break.
void PrintHelpScreen(Editor& editor) {
  const std::span<const std::string_view> rows = HelpScreen();
  for (size_t i = 0; i < rows.size(); ++i) {
    editor.machine.Print(rows[i]);
    if (i + 1 < rows.size()) editor.machine.EndLine();
  }
}

}  // namespace

int HelpPageForKey(const Key& key) {
  for (const TopicKey& topic : kTopicKeys) {
    const Key wanted = topic.scan != 0 ? ExtendedKey(topic.scan) : CharKey(topic.code);
    if (key == wanted) return topic.page;
  }
  return 0;
}

void ShowHelpTopic(Editor& editor, int page) {
  for (std::string_view line : HelpPage(page)) {
    if (line == kHelpPageEnd) break;
    editor.machine.Print(line);
    editor.machine.EndLine();
  }
  DiscardKeys(editor);
  WaitKey(editor);
}

void ShowHelp(Editor& editor) {
  EnterTextDialog(editor);
  for (;;) {
    PrintHelpScreen(editor);
    DiscardKeys(editor);
    const Key key = UpperKey(WaitKey(editor));
    if (key == CharKey(kEsc)) break;
    if (const int page = HelpPageForKey(key); page != 0) ShowHelpTopic(editor, page);
  }
  // Without a picture nothing was put aside, and the screen stays black.
  if (editor.ImageLoaded) {
    LeaveTextDialog(editor);
  } else {
    SetScreen(editor, kGraphicsMode);
  }
}

}  // namespace mode13
