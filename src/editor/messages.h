/*
 * Holds the editor's texts as inline constexpr views of string literals, so the files that include
 * them share one definition, and the characters last for the whole run. Several are fragments, not
 * sentences: a space at an end or an open parenthesis belongs to the text, because something else
 * is meant to stand beside it. Trimming one would run the words together.
 */
#pragma once
// Every message the editor prints, in one table, exactly as users see it.
#include <string_view>

namespace mode13::msg {

// Start-up and ending.
inline constexpr std::string_view kVgaLabel = "VGA card...............";
// Padded with dots to the width of the labels around it, so that the results line up in a column;
// a reworded label needs its dots adjusted.
inline constexpr std::string_view kMouseLabel = "Mouse..................";
inline constexpr std::string_view kMemoryLabel = "Data memory............";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kNotFound = "not found";
// Leaves a parenthesis open, which the text printed after it has to close.
inline constexpr std::string_view kNotEnough = "not enough  (";
inline constexpr std::string_view kAuthor = "Author: ";
inline constexpr std::string_view kPressF1 = "Press F1 for help";
inline constexpr std::string_view kTestingSpeed = "Testing computer speed...";
inline constexpr std::string_view kErrorOccurred = "An error occurred:";
inline constexpr std::string_view kPleaseReport =
    "Please report this errornumber and when it occurred (!) to the author.";
inline constexpr std::string_view kMailTo = "Mail to: ";
// QuitPrompt prints this without ending the line, so the last space keeps the cursor off the
// question mark. The keys named here must agree with those AskYesNo accepts.
inline constexpr std::string_view kQuitQuestion = "Are you sure you want to quit (y/n)? ";
// ShowBanner ends the line after this and draws the name below in letter art, which completes the
// sentence.
inline constexpr std::string_view kBannerIntro = "Image editor made by ";
inline constexpr std::string_view kNoImage = "No image on screen";
inline constexpr std::string_view kEnterFilename = "Enter filename: ";

// Loading.
inline constexpr std::string_view kLoadTitle = "*** LOAD IMAGE ***";
inline constexpr std::string_view kImageWillBeLost =
    "Current image will be lost, continue anyway? ";
// The space at the end separates the message from a name that follows it.
inline constexpr std::string_view kCouldNotFind = "Could not find image ";
inline constexpr std::string_view kUnknownFormat = "Unknown image format ";
inline constexpr std::string_view kUnableToDisplay = "Unable to display image...";
inline constexpr std::string_view kQuitting = "Quitting...";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kWrongPcxVersion = "Wrong PCX version";
inline constexpr std::string_view kNot256ColorPcx = "Not a 256 color PCX";
// The width is written out in the text and does not follow a change made elsewhere.
inline constexpr std::string_view kPcxTooSmall = "Image too small (must be 320 wide)";
inline constexpr std::string_view kPcxTooLarge = "Image too large";
inline constexpr std::string_view kPcxReadError = "Error reading PCX file";
inline constexpr std::string_view kWrongGifVersion = "Wrong GIF version";
inline constexpr std::string_view kBadScreenDescriptor = "Bad screen descriptor";
inline constexpr std::string_view kErrorInGif = "Error in GIF file";
inline constexpr std::string_view kCannotHandleGif = "Cannot handle this GIF file";

// Saving.
inline constexpr std::string_view kSaveTitle = "*** SAVE IMAGE ***";
// The capital is on E here but on R in kScrambleWhichPart, so the two questions are not
// interchangeable.
inline constexpr std::string_view kSaveWhichPart = "Save entire screen or rectangle (E/r)? ";
inline constexpr std::string_view kSavedAsBmp = "Image will be saved to BMP format";
inline constexpr std::string_view kFilePrefix = "File ";
// Completes kFilePrefix around a name: "File ", "A.BMP" and this give "File A.BMP already
// exists... Choose another name."
inline constexpr std::string_view kAlreadyExists = " already exists... Choose another name.";
inline constexpr std::string_view kImageNotSaved = "Image not saved";
inline constexpr std::string_view kErrorSavingImage = "Error while saving image";
inline constexpr std::string_view kImageSaved = "Image succesfully saved to ";

// Scramble.
inline constexpr std::string_view kScrambleTitle = "*** SCRAMBLE IMAGE ***";
inline constexpr std::string_view kScrambleWhichPart =
    "Scramble entire screen or rectangle (e/R)? ";
// The range and the default are part of the wording, so a change to the limits of a block has to
// be repeated here and in kBlockHeight.
inline constexpr std::string_view kBlockWidth = "X block width (1-20, default 3): ";
inline constexpr std::string_view kBlockHeight = "Y block height (1-20, default 3): ";

// Palette files.
inline constexpr std::string_view kSavePaletteTitle = "*** SAVE PALETTE ***";
inline constexpr std::string_view kLoadPaletteTitle = "*** LOAD PALETTE ***";
inline constexpr std::string_view kPaletteSaved = "Palette was saved succesfully.";
inline constexpr std::string_view kPaletteLoaded = "Palette was loaded succesfully.";
inline constexpr std::string_view kNotAPaletteFile = "Not a palette file.";
inline constexpr std::string_view kErrorSavingPalette = "Error while saving palette";
inline constexpr std::string_view kErrorLoadingPalette = "Error while loading palette";

}  // namespace mode13::msg
