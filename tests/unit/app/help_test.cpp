/*
 * Drives ShowHelp with scripted keys and compares the text console, the transcript and the
 * graphics state with what the help should leave. The expected summary comes from HelpScreen,
 * while the expected page titles and line counts stand in a table that two tests share. Help that
 * is never left ends with ProgramEnd once the script is used up, so the screen can be read while
 * the help is still open. Tests that leave with Esc call ShowHelp directly and check the return to
 * graphics mode.
 */
#include "app/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_pages.h"
#include "platform/cp437.h"
#include "platform/dac.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// The console rows, as code page 437 bytes.
std::vector<std::string> ConsoleRows(const Machine& machine) {
  // RowText gives an empty string for an untouched row, so the result compares directly with
  // SummaryRows, which must hold kTextRows entries for the two to be equal.
  std::vector<std::string> rows;
  for (int r = 0; r < kTextRows; ++r) rows.push_back(machine.Console().RowText(r));
  return rows;
}

std::vector<std::string> SummaryRows() {
  std::vector<std::string> rows;
  for (std::string_view row : HelpScreen()) rows.emplace_back(row);
  return rows;
}

// Everything the summary puts into the transcript: line breaks after rows 1-24.
std::string SummaryTranscript() {
  // The break after the last row is taken off again: printed on the bottom row it would scroll the
  // first summary row away.
  std::string text;
  for (std::string_view row : HelpScreen()) text.append(row).push_back('\n');
  text.pop_back();
  return text;
}

// Runs the help until the script is used up while the help still waits for a key.
void RunHelpUntilScriptEnds(TestRig& rig) {
  // A ShowHelp that returns fails here, and so does one that has already switched back to graphics
  // when the script ends.
  EXPECT_THROW(ShowHelp(rig.editor()), ProgramEnd);
  EXPECT_EQ(rig.machine().Mode(), kTextMode);
}

// One key and the page it opens. shown_lines counts the title but not the end marker, so HelpPage
// returns one line more: 18 for the 17 of SCRAMBLE.
struct PageCase {
  const char* key;  // script token
  int page;
  const char* title;
  int shown_lines;
};

// Letters appear in both cases because either must open the page, and several digits share page
// 16. Digits outside that page's range, such as 6, belong to the test of unmapped keys.
constexpr PageCase kPageCases[] = {
    {"S", 1, "----------------------------- SCRAMBLE ----------------------------------", 17},
    {"s", 1, "----------------------------- SCRAMBLE ----------------------------------", 17},
    {"B", 2, "------------------------------- BLUR ------------------------------------", 15},
    {"Ctrl+B", 3, "---------------------------- SMART BLUR ---------------------------------", 13},
    {"X", 4, "---------------------------- X MIRROR -----------------------------------", 6},
    {"y", 5, "---------------------------- Y MIRROR -----------------------------------", 6},
    {"P", 6, "------------------------- PALETTE EDITOR --------------------------------", 22},
    {"U", 7, "------------------------------ UNDO -------------------------------------", 6},
    {"C", 8, "------------------------------ COPY -------------------------------------", 10},
    {"V", 9, "------------------------------ PASTE ------------------------------------", 14},
    {"Z", 10, "------------------------------ ZOOM -------------------------------------", 12},
    {"d", 11, "----------------------------- DOUBLE ------------------------------------", 9},
    {"H", 12, "------------------------------ HALF -------------------------------------", 11},
    {"F3", 13, "------------------------------- LOAD ------------------------------------", 13},
    {"F4", 14, "------------------------------- SAVE ------------------------------------", 11},
    {"Ctrl+R", 15, "------------------------------ RELOAD -----------------------------------", 4},
    {"0", 16, "------------------------ PREDEFINED PALETTES ----------------------------", 19},
    {"3", 16, "------------------------ PREDEFINED PALETTES ----------------------------", 19},
    {"5", 16, "------------------------ PREDEFINED PALETTES ----------------------------", 19},
};

TEST(HelpPages, EveryPageHasItsTitleLineCountAndEndMarker) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.title);
    const auto lines = HelpPage(c.page);
    // Must stop the test on a mismatch, since front() and back() need a page that is not empty.
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.shown_lines) + 1);
    EXPECT_EQ(lines.front(), c.title);
    EXPECT_EQ(lines.back(), kHelpPageEnd);
    // Leaves out the last line, because the marker may stand only there. Adding to i instead of
    // subtracting from size() avoids an unsigned wrap.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 73u) << lines[i];
      EXPECT_NE(lines[i], kHelpPageEnd);
    }
  }
  // Pages count from 1, so 0 and the number after the last page are the nearest invalid ones; both
  // give an empty page.
  EXPECT_TRUE(HelpPage(0).empty());
  EXPECT_TRUE(HelpPage(kHelpPageCount + 1).empty());
}

TEST(ShowHelp, EachOptionKeyScrollsItsPageInBelowTheSummarysLastRows) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.key);
    // The wait lets the key arrive after the help has started; a key that is already waiting by
    // then is dropped.
    TestRig rig(std::string("wait 1 ") + c.key);
    RunHelpUntilScriptEnds(rig);
    const std::vector<std::string> rows = ConsoleRows(rig.machine());
    const std::vector<std::string> summary = SummaryRows();
    // With 25 rows and the 17 lines of SCRAMBLE the title lands on row 7, the page ends on row 23
    // and row 24 stays empty. Rows 0 to 6 then show summary rows 18 to 24.
    const int title_row = kTextRows - 1 - c.shown_lines;
    ASSERT_GE(title_row, 0);
    EXPECT_EQ(rows[title_row], c.title);
    EXPECT_EQ(rows[kTextRows - 1], "") << "the row under the page stays empty";
    // The summary scrolled up by the page plus the row its title moved to.
    for (int r = 0; r < title_row; ++r) EXPECT_EQ(rows[r], summary[r + c.shown_lines + 1]);
  }
}

// The longest page in the table: 22 lines put the title on row 2, so just two summary rows survive
// above it.
TEST(ShowHelp, ThePaletteEditorPageLeavesTheEmptyRowAndThePromptAboveIt) {
  TestRig rig("wait 1 P");
  RunHelpUntilScriptEnds(rig);
  const std::vector<std::string> rows = ConsoleRows(rig.machine());
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "Press ESC to leave help, or option key to get more info");
  EXPECT_EQ(rows[2], "------------------------- PALETTE EDITOR --------------------------------");
  const std::string keypad[] = {
      "            Red   Green   Blue",
      "          ┌──────┬──────┬──────┐",
      "          │ 7    │ 8 ↑  │ 9    │  Increase",
      "          ├──────┼──────┼──────┤",
      "          │ 4 <- │ 5    │ 6 -> │  Restore default",
      "          ├──────┼──────┼──────┤",
      "          │ 1    │ 2 ↓  │ 3    │  Decrease",
      "          └──────┴──────┴──────┘",
  };
  // The console holds code page 437 bytes, so the rows are converted before they are compared with
  // the UTF-8 box drawing and arrows.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Cp437GlyphsToUtf8(rows[13 + i]), keypad[i]);
  EXPECT_EQ(rows[23], "   Escape, to save the new palette press Return.");
}

TEST(ShowHelp, TheSummaryFillsTheScreenWhereverTheOutputPositionWas) {
  struct Start {
    int breaks;        // line breaks printed before the help
    std::string text;  // then this text
  };
  // The starts cover an untouched screen, a position halfway down, and a screen that has already
  // scrolled with the cursor left in the middle of a row.
  const Start starts[] = {{0, ""}, {12, ""}, {30, "Are you sure you want to quit (y/n)? "}};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.breaks);
    TestRig rig;
    for (int i = 0; i < start.breaks; ++i) rig.machine().EndLine();
    rig.machine().Print(start.text);
    RunHelpUntilScriptEnds(rig);
    EXPECT_EQ(ConsoleRows(rig.machine()), SummaryRows());
    EXPECT_FALSE(rig.machine().Console().CursorVisible());
  }
}

TEST(ShowHelp, KeysOutsideTheMapOnlyPrintTheSummaryAgain) {
  for (const char* key : {"F1", "F2", "G", "6", "9", "Del", "Enter", "Ctrl+C", "Up", "Shift+Up"}) {
    SCOPED_TRACE(key);
    TestRig rig(std::string("wait 1 ") + key);
    RunHelpUntilScriptEnds(rig);
    // A key that ended the program itself would also satisfy the ProgramEnd check, so the second
    // summary is the proof that the help went on. No line break separates the two copies.
    EXPECT_EQ(rig.machine().Transcript(), SummaryTranscript() + SummaryTranscript());
    EXPECT_EQ(ConsoleRows(rig.machine()), SummaryRows());
  }
}

TEST(ShowHelp, EscOnAPageReturnsToTheSummaryAndASecondEscLeaves) {
  TestRig stays("wait 1 P wait 1 Esc");
  RunHelpUntilScriptEnds(stays);
  EXPECT_EQ(ConsoleRows(stays.machine()), SummaryRows());

  // Here ShowHelp has to return: the first Esc only closes the page, the second leaves the help.
  TestRig leaves("wait 1 P wait 1 Esc wait 1 Esc");
  ShowHelp(leaves.editor());
  EXPECT_EQ(leaves.machine().Mode(), kGraphicsMode);
}

TEST(ShowHelp, KeysWaitingBeforeTheHelpChooseNothing) {
  TestRig rig("wait 1 Esc");
  // Pushed before the help starts. Had it been accepted, the SCRAMBLE page would follow the
  // summary in the transcript.
  rig.machine().PushKey(CharKey('S'));
  ShowHelp(rig.editor());
  EXPECT_EQ(rig.machine().Transcript(), SummaryTranscript());
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
}

TEST(ShowHelp, LeavingBringsBackThePictureAndItsColoursExactly) {
  // Goes from page to page without Esc between them, so a save of the picture repeated at each
  // page would be noticed if it overwrote the first one.
  TestRig rig("wait 1 P wait 1 x wait 1 F3 wait 1 F4 wait 1 Ctrl+B wait 1 Esc wait 1 Esc");
  Editor& editor = rig.editor();
  editor.ImageLoaded = true;
  // Neighbouring pixels differ by 7 and each row starts at another value (pixel 320 holds 2241 mod
  // 256 = 193), so a shifted or partly restored picture does not compare equal.
  for (int i = 0; i < kFrameSize; ++i)
    editor.ScreenBuffer[i] = static_cast<uint8_t>(i * 7 + i / 320);
  // Components stay within the DAC's 0 to 63 and differ from each other: entry 100 becomes 36, 52,
  // 27.
  for (int entry = 0; entry < 256; ++entry) {
    SetDacEntry(rig.machine().GetDac(), entry, entry % 64, (entry * 5) % 64, 63 - entry % 64);
  }
  // Both are copies taken before the help runs, so nothing it does to the editor or the DAC can
  // change the expected values.
  const Frame picture = editor.ScreenBuffer;
  const DacTable colours = rig.machine().GetDac().Table();
  ShowHelp(editor);
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_EQ(editor.ScreenBuffer, picture);
  EXPECT_EQ(rig.machine().GetDac().Table(), colours);
}

TEST(ShowHelp, WithoutAPictureItReturnsToABlackScreenInTheDefaultColours) {
  TestRig rig("wait 1 S wait 1 Esc wait 1 Esc");
  Editor& editor = rig.editor();
  // Left-overs of an earlier command must not come back.
  editor.ScratchBuffer.fill(9);
  for (int entry = 0; entry < 256; ++entry) editor.Bank(kScratchPalette, 1, entry) = 33;
  ShowHelp(editor);
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  // Frame{} is all zeros, and a newly made Dac supplies the default colours to compare with.
  EXPECT_EQ(editor.ScreenBuffer, Frame{});
  EXPECT_EQ(rig.machine().GetDac().Table(), Dac().Table());
}

}  // namespace
}  // namespace mode13
