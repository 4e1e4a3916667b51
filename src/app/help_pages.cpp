/*
 * Holds the help texts as constant data and hands them out as views, without copying. The key
 * summary is one table of rows. The command pages lie end to end in a second table and carry no
 * stored number: a page's number follows from how many end markers come before it, so a lookup
 * walks the table from the start and counts. The views point at data that lives as long as the
 * program, so a caller may keep them and has nothing to free. Nothing here changes at run time, so
 * calls may come in any order.
 */
#include "app/help_pages.h"

#include <algorithm>
#include <iterator>

namespace mode13 {
namespace {

// Rows 1-24 are each followed by a line break, row 25 is the prompt.
constexpr std::string_view kHelpScreen[] = {
    "------------------------------- HELP ------------------------------------",
    "  F1     = Help                          Palettes:",
    "                                          0   = Original",
    "  F3     = Load BMP/PCX/GIF image         1   = Black & white",
    "  F4     = Save BMP image                 2   = Invert",
    "  Ctrl+R = Reload current image           3   = 50% intensity",
    "                                          4   = Calculated firey",
    "                                          5   = Predefined firey",
    "  Esc = Quit                              6-9 = User definable",
    "",
    " Commands:                                In Palette-editor:",
    "  S = Scramble                                  M = Show palette map",
    "  B = Blur (nice in sequential palette)       C,# = Copy palette #",
    "  X = Mirror in x-axis                          G = Grab color from screen",
    "  Y = Mirror in y-axis                        +/- = Change color index",
    "  P = Edit current palette (6-9)     keypad 7,8,9 = Increase R,G,B value",
    "  U = Undo last edit                 keypad 4,5,6 = Set R,G,B to default",
    "  C = Capture rectangle              keypad 1,2,3 = Decrease R,G,B value",
    "  V = Paste rectangle                           S = Save palette to disk",
    "  Z = Zoom any rectangle                        L = Load palette from disk",
    "  D = Zoom fixed rectangle",
    "  H = Unzoom image (resolution will be lost)",
    "  Ctrl+B = Smart blur (very slow)",
    "",
    "Press ESC to leave help, or option key to get more info",
};
// The table takes its size from its initialiser, and this check ties it to the row count the
// header promises. A lost comma would join two neighbouring literals into one row without a syntax
// error, leaving 24 rows, and the build stops here instead. The count matters to PrintHelpScreen
// in help.cpp, which ends every line but the last: 25 rows give 24 line breaks and fill a 25-row
// console exactly. Only the number of rows is checked, so a new text must be kept within 80
// characters by hand.
static_assert(std::size(kHelpScreen) == kHelpScreenRows);

// The pages one after another, each closed by its end marker. Text bytes are
// code page 437: the keypad diagram of the palette editor page draws with the
// box characters, and 18h and 19h are the arrow glyphs.
// clang-format off
constexpr std::string_view kHelpPages[] = {
    // Page 1.
    "----------------------------- SCRAMBLE ----------------------------------",
    "",
    "   The scramble function will reduce the resolution of the image by",
    "   simply drawing a box instead of a pixel.",
    "",
    "   You will be asked to enter the size of this box (a value of 1 will",
    "   not scramble the image at all, default value is 5).",
    "",
    "   You can choose to scramble the entire screen or a specified portion.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort the scramble function while pressing Return or the",
    "   middle mouse button will start the scramble.",
    "   As soon the scramble starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 2.
    "------------------------------- BLUR ------------------------------------",
    "",
    "   The blur function will soften edges by replacing a pixel with",
    "   the mean value of its neighbours' index.",
    "   This will only look good when using a sequential palette like",
    "   predefined palette 5. For other palettes I could write a (slower)",
    "   replacement.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort the blur function while pressing Return or the",
    "   middle mouse button will start the blur.",
    "   As soon the blur starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 3.
    "---------------------------- SMART BLUR ---------------------------------",
    "",
    "   The smart blur function will soften edges by replacing a pixel with",
    "   the mean value of its neighbours' RGB values.",
    "   This function is very slow, but gives good results in any palette.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort the smart blur function while pressing Return or",
    "   the middle mouse button will start the smart blur.",
    "   As soon the smart blur starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 4.
    "---------------------------- X MIRROR -----------------------------------",
    "",
    "   This function will flip the image over the x-axis in the middle of",
    "   the screen, resulting in an upsidedown image.",
    "",
    "   Each time a random effect will be used to display the flipped image.",
    kHelpPageEnd,
    // Page 5.
    "---------------------------- Y MIRROR -----------------------------------",
    "",
    "   This function will flip the image over the y-axis in the middle of",
    "   the screen, resulting in a mirrorred image.",
    "",
    "   Each time a random effect will be used to display the flipped image.",
    kHelpPageEnd,
    // Page 6.
    "------------------------- PALETTE EDITOR --------------------------------",
    "",
    "   You can only edit palettes 6-9. To edit a predefined palette, press C",
    "   (in palette editor) and the number of the palette to copy.",
    "   Use the + and - keys to increase/decrease the current color index",
    "   to edit. You can also choose a color on the screen by pressing G and",
    "   moving the mouse until you found the right color (only with mouse).",
    "   Or pick a color from the map (after pressing M). You can save a",
    "   palette to disk with S and load it with L.",
    "   The real edit still has to be done:",
    "",
    // The keypad diagram, as it shows:
    //             Red   Green   Blue
    //           ┌──────┬──────┬──────┐
    //           │ 7    │ 8 ↑  │ 9    │  Increase
    //           ├──────┼──────┼──────┤
    //           │ 4 <- │ 5    │ 6 -> │  Restore default
    //           ├──────┼──────┼──────┤
    //           │ 1    │ 2 ↓  │ 3    │  Decrease
    //           └──────┴──────┴──────┘
    "            Red   Green   Blue",
    "          \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "          \xB3 7    \xB3 8 \x18  \xB3 9    \xB3  Increase",
    "          \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
    "          \xB3 4 <- \xB3 5    \xB3 6 -> \xB3  Restore default",
    "          \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
    "          \xB3 1    \xB3 2 \x19  \xB3 3    \xB3  Decrease",
    "          \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
    "",
    "   To leave the editor without keeping the current palette press",
    "   Escape, to save the new palette press Return.",
    kHelpPageEnd,
    // Page 7.
    "------------------------------ UNDO -------------------------------------",
    "",
    "   You can undo the last edit function by pressing U. An undo image",
    "   will be created before starting the scramble, blur, paste, zoom,",
    "   double, half or undo function. The X and Y mirror function can be",
    "   undone by choosing that function again.",
    kHelpPageEnd,
    // Page 8.
    "------------------------------ COPY -------------------------------------",
    "",
    "   This function will copy a selected part of the image to a buffer.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort the copy function while pressing Return or the",
    "   middle mouse button will copy the selected part to the buffer.",
    kHelpPageEnd,
    // Page 9.
    "------------------------------ PASTE ------------------------------------",
    "",
    "   This function will copy the buffer contents to the screen.",
    "",
    "   Move the rectangle with the arrow keys or the mouse. If you press P",
    "   or hold the middle mouse button, you'll get a preview. As soon as",
    "   you press any key or release the middle mouse button you can move it",
    "   to another place. When you press Return or the left mouse button the",
    "   buffer will be pasted. Escape or the right mouse button will abort",
    "   the paste function.",
    "   When you paste the buffer, the old undo image is overwritten.",
    "",
    "   Why the letter 'V' I hear you ask... It's because Windows' edit keys",
    "   are Ctrl+C to copy and Ctrl+V to paste.",
    kHelpPageEnd,
    // Page 10.
    "------------------------------ ZOOM -------------------------------------",
    "",
    "   This function will fit a selected portion of the image to the screen.",
    "   If necessary, the image will be stretched to fit the screen.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort the zoom function while pressing Return or the",
    "   middle mouse button will zoom the selected rectangle.",
    "   As soon the zoom starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 11.
    "----------------------------- DOUBLE ------------------------------------",
    "",
    "   This function will enlarge a selected portion of the screen to",
    "   double size.",
    "",
    "   Move the rectangle with the arrow keys or the mouse. When you press",
    "   Return or the left mouse button the selected portion will be zoomed.",
    "   Escape or the right mouse button will abort the double function.",
    "   As soon the zoom starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 12.
    "------------------------------ HALF -------------------------------------",
    "",
    "   This function will shrink the screen to half size. The original",
    "   resolution will be lost (so zooming back in, will display the image",
    "   as if it was scrambled).",
    "",
    "   Move the rectangle with the arrow keys or the mouse. When you press",
    "   Return or the left mouse button the image will be displayed in the",
    "   rectangle. Escape or the right mouse button will abort the shrink",
    "   function.",
    "   As soon the shrink starts, the old undo image is overwritten.",
    kHelpPageEnd,
    // Page 13.
    "------------------------------- LOAD ------------------------------------",
    "",
    "   This is the first thing you need to do before you can actually edit.",
    "   You can load the following images:",
    "",
    "   * PCX image   - 256 color, must be 320 wide",
    "   * BMP image   - 256 color, max. 320x200",
    "   * GIF image   - 256 color, topleft 320x200 part will be displayed",
    "                   (interlaced, animated, transparant is ok)",
    "",
    "   Most of the time you'll need to convert your image to 320x200x256",
    "   format for compatibility. This is because all routines take advantage",
    "   of the easy access of videomode 13H (which is 320x200x256).",
    kHelpPageEnd,
    // Page 14.
    "------------------------------- SAVE ------------------------------------",
    "",
    "   Any image on the screen can be saved to BMP format. You can choose to",
    "   save the entire screen or a specified rectangle.",
    "",
    "   When setting the rectangle, use arrow keys to move top-left corner",
    "   and shift + arrow keys to move the lower-right corner. If you have",
    "   a mouse you can use the left mouse button to set the top-left corner",
    "   and the right mouse button to set the lower-right corner. Pressing",
    "   Escape will abort saving while pressing Return or the middle mouse",
    "   button saves the selected part.",
    kHelpPageEnd,
    // Page 15.
    "------------------------------ RELOAD -----------------------------------",
    "",
    "   Press Ctrl + R to quickly reload the current image when it becomes",
    "   messed up.",
    kHelpPageEnd,
    // Page 16.
    "------------------------ PREDEFINED PALETTES ----------------------------",
    "",
    "   The predefined palettes (0-5) cannot be edited.",
    "",
    "   0: Original palette that was stored with the image",
    "   1: Calculated black & white palette",
    "   2: Inverted palette",
    "   3: 50% intensity palette",
    "   4: Calculated firey palette",
    "   5: Sequential firey palette",
    "",
    "   Method:",
    "   1: NR = NG = NB = T / 3",
    "   2: NR = 63 - OR, NG = 63 - OG, NB = 63 - OB",
    "   3: NR = OR / 2, NG = OG / 2, NB = OB / 2",
    "   4: NR = MIN(63, T), NG = MIN(63, T-63), NB = MIN(63, T-127)",
    "   5: Palette runs from black to red to yellow to white.",
    "",
    "   NR = New red, OR = Old red (same for green and blue), T = OR+OG+OB",
    kHelpPageEnd,
};
// clang-format on

}  // namespace

// PrintHelpScreen takes the row count from the size of this view and leaves the last row without a
// line break, so the prompt must remain the last entry. Unlike the pages, the summary has no end
// marker, and the '#' in its palette copy row is ordinary text.
std::span<const std::string_view> HelpScreen() {
  return kHelpScreen;
}

// Pages count from 1 in the order the table stores them. The key table in help.cpp relies on that
// order: 'B' maps to 2 and Ctrl+B to 3, so a page inserted before these would shift the later
// numbers, and the key table would have to change with it. The "Page" notes between the texts are
// for readers only; the search never sees them. The result includes the closing marker, at which
// ShowHelpTopic stops before printing it.
std::span<const std::string_view> HelpPage(int page) {
  // The span gives the search a size and subspan, so the result is a window into the stored table.
  // The size follows the initialiser, so added lines or pages need no change here.
  const std::span<const std::string_view> all = kHelpPages;
  // Index of the current page's title line. It is 0 for page 1 and afterwards lies just past an
  // end marker.
  size_t begin = 0;
  // number is the page that starts at begin, and the two must advance together. The loop ends by
  // running out of lines, not by comparing with kHelpPageCount, so the table alone decides how
  // many pages exist. Each round moves begin forward by at least one line, even for a page holding
  // nothing but its marker, so the search ends for every value of page.
  for (int number = 1; begin < all.size(); ++number) {
    // Moves end to the marker that closes this page. The bound is tested before the line is read,
    // since all[all.size()] lies outside the table. The comparison takes the whole line, so a '#'
    // inside a longer text does not end a page, but a text line of just '#' would. For page 1 end
    // stops at 17, after 17 lines of text, blank ones included.
    size_t end = begin;
    while (end < all.size() && all[end] != kHelpPageEnd) ++end;
    // end is the marker's index, so end + 1 makes the length include it. Page 2 starts at 18 and
    // has its marker at 33, which gives subspan(18, 16): 15 lines of text and the marker. The min
    // matters only if the last page lacks its marker: end then equals the table's size, and
    // without the cap the window would reach one entry too far, which subspan does not permit.
    if (number == page) return all.subspan(begin, std::min(end + 1, all.size()) - begin);
    // Steps over the marker, so that the next page opens with its title: after page 1 this is 17 +
    // 1 = 18. After the last page begin equals the table's size, or would be one above it without
    // a closing marker. The loop condition rejects both because it tests for less-than, not for
    // inequality.
    begin = end + 1;
  }
  // Reached when the table ends before the number matches: 0 and negative numbers never match
  // because counting starts at 1, and 17 is past the last page. A caller can loop over the empty
  // span without a check. ShowHelpTopic would print nothing for it and still wait for a key, so
  // ShowHelp calls it only for a non-zero page.
  return {};
}

}  // namespace mode13
