/*
 * Runs the image load and reload commands against a scripted test machine and checks the state
 * they leave: screen pixels, palette bank, DAC, undo image, video mode, transcript and tones. A
 * TestRig supplies the editor, the keys to be typed and a directory for picture files, which the
 * fixture encoders build from one generated pixel pattern. The helpers recompute that pattern or
 * compare palettes, so expected values come from the generator and not from stored files. Files
 * and before-and-after copies must be in place before the command runs. The final test passes
 * result codes straight to the message printer without a picture.
 */
#include "imagefile/load_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/messages.h"
#include "imagefile/gif_reader.h"
#include "imagefile/pcx_reader.h"
#include "palette/palette_builders.h"
#include "picture_fixtures.h"
#include "platform/cp437.h"
#include "platform/dac.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using fixture::Bytes;

// Values run from 0 to 250 and repeat. As 320 is not a multiple of 251, the next row starts at 320
// % 251 = 69, so a shifted or repeated row shows up in a comparison. A salt moves the sequence:
// with 9 the first pixel is 9.
Bytes Pixels(int width, int height, int salt = 0) {
  Bytes pixels;
  for (int i = 0; i < width * height; ++i) pixels.push_back(static_cast<uint8_t>((i + salt) % 251));
  return pixels;
}

// The same picture, 320 x 20, in each format.
Bytes PictureFile(const std::string& extension) {
  if (extension == "BMP") return fixture::MakeBmp(320, 20, Pixels(320, 20));
  if (extension == "PCX") return fixture::MakePcx(Pixels(320, 20));
  fixture::GifImage image = fixture::Area(0, 0, 320, 20);
  image.pixels = Pixels(320, 20);
  return fixture::GifBuilder(320, 200).Image(image).Finish();
}

// The first 6400 bytes must be the pattern and all the rest 0, so this suits a load onto a blank
// screen, not one that keeps an older picture below.
bool ShowsPicture(const Frame& screen) {
  const Bytes pixels = Pixels(320, 20);
  return std::equal(pixels.begin(), pixels.end(), screen.begin()) &&
         std::all_of(screen.begin() + 320 * 20, screen.end(), [](uint8_t p) { return p == 0; });
}

// Components count from 1 in the bank, hence the loop from 1 to 3.
bool SamePalette(const PaletteBank& bank, int a, int b) {
  for (int entry = 0; entry < 256; ++entry)
    for (int component = 1; component <= 3; ++component)
      if (bank(a, component, entry) != bank(b, component, entry)) return false;
  return true;
}

// The DAC table counts components from 0 and the bank from 1, so bank component 1 is compared with
// element 0.
bool PaletteIsDac(const PaletteBank& bank, int palette, const DacTable& dac) {
  for (int entry = 0; entry < 256; ++entry)
    for (int component = 1; component <= 3; ++component)
      if (bank(palette, component, entry) != dac[entry][component - 1]) return false;
  return true;
}

void ExpectTones(TestRig& rig, const std::vector<std::pair<double, double>>& expected) {
  // A wrong count leaves this helper here, before the loop could index past the recorded tones;
  // the calling test goes on.
  ASSERT_EQ(rig.host().Tones().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rig.host().Tones()[i].frequency, expected[i].first);
    EXPECT_EQ(rig.host().Tones()[i].ticks, expected[i].second);
  }
}

TEST(LoadImageCommand, LoadsEachFormatAndMakesItTheBaseOfLaterWork) {
  for (const std::string extension : {"BMP", "PCX", "GIF"}) {
    SCOPED_TRACE(extension);
    TestRig rig("\"pic." + extension + "\" Enter");
    Editor& editor = rig.editor();
    rig.WriteFile("pic." + extension, PictureFile(extension));
    // Seeds three values with different fates: palette 7 must survive the load, the 44 in palette
    // 6 must be overwritten by a copy of palette 0, and the current palette must go from 8 back to
    // 0.
    editor.Bank(7, 1, 5) = 33;
    editor.Bank(6, 2, 9) = 44;
    editor.CurrentPalette = 8;
    LoadImageCommand(editor);
    EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
    EXPECT_TRUE(ShowsPicture(editor.ScreenBuffer));
    EXPECT_TRUE(editor.ImageLoaded);
    EXPECT_EQ(editor.CurrentFileName, "PIC." + extension);
    EXPECT_EQ(editor.UndoBuffer, editor.ScreenBuffer);
    EXPECT_EQ(editor.CurrentPalette, 0);
    EXPECT_TRUE(PaletteIsDac(editor.Bank, 0, rig.machine().GetDac().Table()));
    // File colours have 8 bits per component and the DAC 6, so entry 200, with first component
    // 200, must arrive as 50.
    EXPECT_EQ(editor.Bank(0, 1, 200), fixture::TableColour(200)[0] >> 2);
    EXPECT_TRUE(SamePalette(editor.Bank, 0, 6));
    EXPECT_EQ(editor.Bank(7, 1, 5), 33) << "palettes 7 to 9 keep their colours";
    // Entry 17 of palette 0 has 4 as its first component and 54 as its third, so a plain copy of
    // it would fail this check.
    EXPECT_EQ(editor.Bank(1, 1, 17), editor.Bank(1, 3, 17)) << "palette 1 is grey";
    EXPECT_EQ(editor.Bank(2, 1, 17), 63 - editor.Bank(0, 1, 17)) << "palette 2 is inverted";
    ExpectTones(rig, {{1000, 0.3}, {1600, 0.3}});
  }
}

// The name typed is code page 437 text for a UTF-8 name on disk, upper-cased
// in its ASCII letters only; trailing blanks are not part of it. A name on
// disk with no code page 437 form is found by its bytes.
TEST(LoadImageCommand, FindsNamesWithAccentsAndTrailingBlanks) {
  // The second expected name is split into two literals because a hex escape takes every hex digit
  // after it: written in one piece, the C of CODE would become part of \x8B.
  const struct {
    const char* on_disk;
    const char* typed;
    const char* current;
  } cases[] = {
      {"café.bmp", "café.bmp", "CAF\x82.BMP"},
      {"ünïcode.gif", "ünïCODE.gif",
       "\x81N\x8B"
       "CODE.GIF"},
      {"keep.pcx", "keep.pcx  ", "KEEP.PCX  "},
      {"日本.bmp", "日本.bmp", "日本.BMP"},
  };
  for (const auto& c : cases) {
    TestRig rig(std::string("\"") + c.typed + "\" Enter");
    const std::string on_disk = c.on_disk;
    // The extension after the last dot picks the encoder, upper-cased because PictureFile compares
    // with capitals: "keep.pcx" gives "PCX".
    rig.WriteFile(on_disk, PictureFile(AsciiUpper(on_disk.substr(on_disk.rfind('.') + 1))));
    LoadImageCommand(rig.editor());
    EXPECT_TRUE(ShowsPicture(rig.editor().ScreenBuffer)) << c.on_disk;
    EXPECT_EQ(rig.editor().CurrentFileName, c.current) << c.on_disk;
  }
}

TEST(LoadImageCommand, AnsweringNoKeepsThePictureAndItsColours) {
  TestRig rig("n");
  Editor& editor = rig.editor();
  // With an image already loaded the command asks first, so the script begins with an answer; the
  // tests that start without one go straight to the file name.
  editor.ImageLoaded = true;
  for (int i = 0; i < kFrameSize; ++i)
    editor.ScreenBuffer[static_cast<size_t>(i)] = uint8_t(i % 199);
  // Each component stays within the DAC's 0 to 63: entry 255 gets 63, 0 and 63.
  for (int i = 0; i < 256; ++i) SetDacEntry(rig.machine().GetDac(), i, i / 4, 63 - i / 4, i % 64);
  // The comparison needs copies made before the command; the frame's copy is held on the heap to
  // keep a whole screen off the stack.
  const auto screen = std::make_unique<Frame>(editor.ScreenBuffer);
  const DacTable colours = rig.machine().GetDac().Table();
  LoadImageCommand(editor);
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_EQ(editor.ScreenBuffer, *screen);
  EXPECT_EQ(rig.machine().GetDac().Table(), colours);
  EXPECT_EQ(editor.CurrentFileName, "");
  EXPECT_EQ(rig.host().Tones().size(), 0u);
}

TEST(LoadImageCommand, AnEmptyNameEndsTheProgram) {
  TestRig rig("Enter");
  // The program's end arrives as an exception, so the rig outlives it and its transcript can still
  // be read.
  EXPECT_THROW(LoadImageCommand(rig.editor()), ProgramEnd);
  const std::string& transcript = rig.machine().Transcript();
  EXPECT_NE(transcript.find("Enter filename: \nQuitting...\n" + std::string(msg::kBannerIntro)),
            std::string::npos)
      << transcript;
}

TEST(LoadImageCommand, APcxPictureOfFewerRowsShowsTheOldPictureBelowIt) {
  TestRig rig("y \"small.pcx\" Enter");
  Editor& editor = rig.editor();
  editor.ImageLoaded = true;
  editor.ScreenBuffer.fill(77);
  rig.WriteFile("small.pcx", fixture::MakePcx(Pixels(320, 20)));
  LoadImageCommand(editor);
  const Bytes pixels = Pixels(320, 20);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), editor.ScreenBuffer.begin()));
  // Row 20 is the first one below the picture and (319, 199) the last pixel of the screen, so both
  // ends of the untouched area are checked.
  EXPECT_EQ(editor.ScreenBuffer[FrameOffset(5, 20)], 77);
  EXPECT_EQ(editor.ScreenBuffer[FrameOffset(319, 199)], 77);
}

TEST(ReloadImage, WithoutAFileNameSoundsTheErrorToneOnly) {
  TestRig rig;
  rig.editor().ScreenBuffer.fill(5);
  ReloadImage(rig.editor());
  ExpectTones(rig, {{40, 2}});
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_EQ(rig.editor().ScreenBuffer[0], 5);
}

TEST(ReloadImage, ShowsTheNewPixelsWithTheColoursOfTheLastLoad) {
  TestRig rig("\"pic.bmp\" Enter");
  Editor& editor = rig.editor();
  rig.WriteFile("pic.bmp", fixture::MakeBmp(4, 4, Pixels(4, 4)));
  LoadImageCommand(editor);
  const DacTable loaded = rig.machine().GetDac().Table();
  // The load left palette 1 grey. Making it inverted gives it contents that a rebuild would
  // replace, so the check after the reload can tell the two apart.
  MakeInvertedPalette(editor.Bank, 0, 1);  // palettes 1 to 5 are not rebuilt
  // Loading set this component to 0 (1 >> 2). The 1 makes palette 6 differ from palette 0, so
  // their later equality proves a fresh copy.
  editor.Bank(6, 1, 1) = 1;
  editor.CurrentPalette = 6;
  Bytes changed = fixture::MakeBmp(4, 4, Pixels(4, 4, 9));
  // Bytes 54 to 1077 are the BMP's colour table, 256 entries of 4 bytes after 54 bytes of headers.
  // Inverting them gives the file new colours, which the reload must not take over.
  for (size_t at = 54; at < 1078; ++at) changed[at] = uint8_t(~changed[at]);
  rig.WriteFile("pic.bmp", changed);

  ReloadImage(editor);
  EXPECT_EQ(editor.ScreenBuffer[FrameOffset(0, 0)], 9);
  EXPECT_EQ(rig.machine().GetDac().Table(), loaded);
  EXPECT_TRUE(PaletteIsDac(editor.Bank, 0, loaded));
  EXPECT_TRUE(SamePalette(editor.Bank, 0, 6));
  EXPECT_EQ(editor.Bank(1, 1, 3), 63 - editor.Bank(0, 1, 3));
  EXPECT_EQ(editor.CurrentPalette, 0);
  EXPECT_EQ(editor.UndoBuffer, editor.ScreenBuffer);
}

TEST(ReloadImage, AFailedReadLeavesTheMessagesInTextModeAndTheUndoImage) {
  TestRig rig("\"pic.gif\" Enter");
  Editor& editor = rig.editor();
  rig.WriteFile("pic.gif", PictureFile("GIF"));
  LoadImageCommand(editor);
  const auto undo = std::make_unique<Frame>(editor.UndoBuffer);
  // The name stays in the editor while its file disappears, so the reload gets as far as reading
  // and fails there.
  std::filesystem::remove(rig.dir() / "pic.gif");
  ReloadImage(editor);
  EXPECT_EQ(rig.machine().Mode(), kTextMode);
  EXPECT_EQ(editor.UndoBuffer, *undo);
  EXPECT_EQ(editor.CurrentFileName, "PIC.GIF");
  const std::string& transcript = rig.machine().Transcript();
  // The two expected lines are 27 and 15 characters with their line ends, 42 together; only the
  // tail is compared because the first load has already written to the transcript.
  EXPECT_EQ(transcript.substr(transcript.size() - 42),
            "Unable to display image...\nFile not found\n");
  EXPECT_EQ(rig.host().Tones().back().frequency, 40);
}

TEST(ShowLoadError, PrintsTheMessageLineOfTheFormatAndCode) {
  // Codes have a meaning only together with the format: 3 is a colour-depth message for PCX and a
  // screen descriptor message for GIF. An empty line stands for a pair that prints nothing at all,
  // not even a line end.
  const struct {
    const char* extension;
    ReaderResult code;
    std::string_view line;
  } cases[] = {
      {"PCX", 1, msg::kFileNotFound},
      {"PCX", 2, msg::kWrongPcxVersion},
      {"PCX", 3, msg::kNot256ColorPcx},
      {"PCX", 4, msg::kPcxTooSmall},
      {"PCX", 5, msg::kPcxTooLarge},
      {"PCX", 6, msg::kPcxReadError},
      {"GIF", 1, msg::kFileNotFound},
      {"GIF", 2, msg::kWrongGifVersion},
      {"GIF", 3, msg::kBadScreenDescriptor},
      {"GIF", 4, msg::kErrorInGif},
      {"GIF", 5, msg::kCannotHandleGif},
      {"GIF", 6, ""},
      {"GIF", -1, ""},
      {"BMP", -1, ""},
      {"BMP", 2, ""},
      {"BMP", 64, ""},
      {"PCX", 0, ""},
      {"TXT", 2, ""},
  };
  for (const auto& c : cases) {
    // A new rig for each case keeps the transcript down to that one message.
    TestRig rig;
    ShowLoadError(rig.editor(), c.extension, c.code);
    const std::string expected = c.line.empty() ? "" : std::string(c.line) + "\n";
    EXPECT_EQ(rig.machine().Transcript(), expected) << c.extension << " " << c.code;
  }
}

}  // namespace
}  // namespace mode13
