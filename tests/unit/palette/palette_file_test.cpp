/*
 * Tests the palette file format by itself, then SavePalette and LoadPalette through their prompts,
 * and last both from within the palette editor. A file is a nine-byte signature followed by red,
 * green and blue for 256 entries, 777 bytes in all. Colour bytes pass through the format and the
 * bank whole, while the colour table shows only their low six bits, so the loading tests compare
 * the two separately. Failed runs must leave the shown colours as they were and the directory
 * without a new file.
 */
#include "palette/palette_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/messages.h"
#include "editor/palette_ports.h"
#include "palette/palette_editor.h"
#include "palette_rig.h"
#include "special_files.h"

namespace mode13 {
namespace {

const std::vector<uint8_t> kSignatureBytes = {0x50, 0x41, 0x4C, 0x45, 0x54, 0x54, 0x45, 0x0A, 0x1A};

// A palette file: the given signature, then colour byte i = (7i + 3) mod 256
// (intensities above 63 included), `size` bytes in all.
std::vector<uint8_t> PaletteFile(const std::vector<uint8_t>& signature, size_t size) {
  // The final resize cuts the signature itself when size is below nine: size 8 gives all but its
  // last byte, and size 0 an empty file.
  std::vector<uint8_t> bytes = signature;
  for (size_t i = 0; bytes.size() < size; ++i) bytes.push_back(static_cast<uint8_t>(7 * i + 3));
  bytes.resize(size);
  return bytes;
}

size_t Count(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PaletteFileFormat, DecodesOnlyAWholeFileWithTheExactSignature) {
  // The limit is 9 + 3 * 256 = 777 bytes. One byte less is refused, while extra bytes at the end
  // are accepted.
  for (size_t size = 0; size <= 800; ++size) {
    const std::vector<uint8_t> bytes = PaletteFile(kSignatureBytes, size);
    EXPECT_EQ(DecodePaletteFile(bytes).has_value(), size >= 777) << size << " bytes";
  }
  for (size_t at = 0; at < kSignatureBytes.size(); ++at) {
    // Tries the lowest bit, the bit that separates capitals from small letters in ASCII, and the
    // highest bit. A comparison that ignored case or the top bit would let one of them through.
    for (uint8_t flip : {0x01, 0x20, 0x80}) {
      std::vector<uint8_t> bytes = PaletteFile(kSignatureBytes, 777);
      bytes[at] ^= flip;
      EXPECT_FALSE(DecodePaletteFile(bytes)) << "byte " << at << " ^ " << int{flip};
    }
  }
  EXPECT_FALSE(
      DecodePaletteFile(PaletteFile({'p', 'a', 'l', 'e', 't', 't', 'e', 0x0A, 0x1A}, 777)));
}

TEST(PaletteFileFormat, TakesEveryColourByteUnchangedAndRoundTrips) {
  const std::vector<uint8_t> bytes = PaletteFile(kSignatureBytes, 800);
  const std::optional<PaletteColours> colours = DecodePaletteFile(bytes);
  ASSERT_TRUE(colours);
  EXPECT_TRUE(std::equal(colours->begin(), colours->end(), bytes.begin() + 9));
  auto bank = std::make_unique<PaletteBank>();
  StorePaletteColours(*colours, *bank, 3);
  // Red of entry 0 is colour byte 0, value 3, and green is byte 1, value 10. Red of entry 255 is
  // byte 765: 5358 mod 256 = 238, which is above 63 and shows that nothing is masked.
  EXPECT_EQ((*bank)(3, 1, 0), 3);
  EXPECT_EQ((*bank)(3, 2, 0), 10);
  EXPECT_EQ((*bank)(3, 1, 255), static_cast<uint8_t>(7 * 765 + 3));
  const PaletteFileBytes encoded = EncodePaletteFile(*bank, 3);
  // The comparison covers the 777 encoded bytes only; the 23 extra bytes of the input are not
  // written back.
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), bytes.begin()));
}

TEST(SavePalette, WritesTheColoursOnShowToA777ByteFile) {
  PaletteRig rig("\"my.pal\" Enter");
  rig.LoadPicture();
  // Changes the colour table but not the bank, so the file can match only if the colours are taken
  // from the display. Entry 3 lands at bytes 18 to 20 as 1, 2, 60.
  SetDacEntry(rig.machine().GetDac(), 3, 1, 2, 60);
  const DacTable shown = rig.machine().GetDac().Table();
  const Frame picture = rig.editor().ScreenBuffer;
  SavePalette(rig.editor());
  // The name is used as typed: no extension added, no case changed.
  ASSERT_TRUE(std::filesystem::exists(rig.dir() / "my.pal"));
  const std::vector<uint8_t> file = rig.ReadFile("my.pal");
  ASSERT_EQ(file.size(), 777u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 9), kSignatureBytes);
  for (int entry = 0; entry < 256; ++entry) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(file[9 + 3 * entry + c], shown[entry][c]) << entry;
  }
  EXPECT_EQ(rig.machine().Transcript(),
            "*** SAVE PALETTE ***\n\nEnter filename: my.pal\nPalette was saved succesfully.\n");
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_EQ(rig.machine().GetDac().Table(), shown);
  // Saving also brings the working copy up to date with the colours on show, entry 3 included.
  EXPECT_EQ(BankPalette(rig.editor().Bank, kScratchPalette), shown);
  EXPECT_EQ(rig.editor().ScreenBuffer, picture);
}

TEST(SavePalette, AsksAgainForTheNameOfAnExistingFile) {
  // The second name differs from the existing file only in case and is refused as well, so three
  // prompts appear.
  PaletteRig rig("\"OLD.PAL\" Enter \"old.pal\" Enter \"NEW.PAL\" Enter");
  rig.LoadPicture();
  rig.WriteFile("OLD.PAL", {1, 2, 3});
  SavePalette(rig.editor());
  EXPECT_EQ(rig.ReadFile("OLD.PAL"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(rig.ReadFile("NEW.PAL").size(), 777u);
  EXPECT_EQ(Count(rig.machine().Transcript(), msg::kEnterFilename), 3u);
  EXPECT_EQ(Count(rig.machine().Transcript(), "\n"), 6u);  // title, blank, three names, result
}

// Every failure to write is reported, paused on for two seconds, and changes
// nothing else; an empty name returns at once without a message.
TEST(SavePalette, ReportsFilesThatCannotBeWritten) {
  // A null message means a quiet return. NODIR does not exist, so the file cannot be created
  // there. *.PAL matches nothing, since the directory holds only SUB, and so gets past the check
  // for taken names and fails at the save.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"\"NODIR/X.PAL\" Enter", "Error while saving palette"},
      {"\"SUB\" Enter Enter", nullptr},  // a directory's name is in use: asked again
      {"\"*.PAL\" Enter", "Error while saving palette"},
      {"Enter", nullptr},
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.script);
    rig.LoadPicture();
    std::filesystem::create_directory(rig.dir() / "SUB");
    const DacTable shown = rig.machine().GetDac().Table();
    const Frame picture = rig.editor().ScreenBuffer;
    const int64_t start = rig.host().Now();
    SavePalette(rig.editor());
    const std::string& transcript = rig.machine().Transcript();
    EXPECT_EQ(Count(transcript, "Error while saving palette"), c.message ? 1u : 0u) << c.script;
    EXPECT_EQ(Count(transcript, "succesfully"), 0u) << c.script;
    // Tested both ways: a reported error must hold for two seconds, and a quiet return must take
    // less.
    EXPECT_EQ(rig.host().Now() - start >= 2000000, c.message != nullptr) << c.script;
    // SUB is made for each case, so one entry means that no file was added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir()), {}), 1) << c.script;
    EXPECT_EQ(rig.machine().Mode(), kGraphicsMode) << c.script;
    EXPECT_EQ(rig.machine().GetDac().Table(), shown) << c.script;
    EXPECT_EQ(rig.editor().ScreenBuffer, picture) << c.script;
  }
}

// Like the name of a file, a name that holds anything else is asked again;
// nothing is written to it and nothing waits on it.
TEST(SavePalette, AsksAgainForANameHeldByAnythingButAFile) {
  for (const SpecialEntry& entry : kSpecialEntries) {
    PaletteRig rig(std::string("\"") + entry.name + "\" Enter \"new.pal\" Enter");
    rig.LoadPicture();
    MakeSpecialEntries(rig.dir());
    const BlockingGuard guard;
    SavePalette(rig.editor());
    EXPECT_EQ(Count(rig.machine().Transcript(), msg::kEnterFilename), 2u) << entry.what;
    EXPECT_EQ(rig.ReadFile("new.pal").size(), 777u) << entry.what;
  }
}

// A palette whose bytes do not all reach the disk is not saved: the error
// message, and no file (or none of its own: a file that was there stays).
TEST(SavePalette, ADiskThatFillsUpGivesTheErrorAndNoFile) {
  // With room for 776 bytes only the last byte is missing, and that must count as a failure just
  // as much as writing nothing.
  for (const rlim_t room : {rlim_t{0}, rlim_t{776}}) {
    PaletteRig rig("\"full.pal\" Enter");
    rig.LoadPicture();
    {
      const FileSizeLimit limit(room);
      SavePalette(rig.editor());
    }
    EXPECT_EQ(Count(rig.machine().Transcript(), "Error while saving palette"), 1u) << room;
    EXPECT_EQ(Count(rig.machine().Transcript(), "succesfully"), 0u) << room;
    EXPECT_TRUE(std::filesystem::is_empty(rig.dir())) << room;
  }
}

TEST(LoadPalette, PutsTheFileOnShowAndKeepsItsBytesInTheWorkingCopy) {
  for (size_t size : {777u, 800u}) {
    PaletteRig rig("\"IN.PAL\" Enter");
    rig.LoadPicture();
    const std::vector<uint8_t> file = PaletteFile(kSignatureBytes, size);
    rig.WriteFile("IN.PAL", file);
    const Frame picture = rig.editor().ScreenBuffer;
    LoadPalette(rig.editor());
    const DacTable scratch = BankPalette(rig.editor().Bank, kScratchPalette);
    const DacTable& shown = rig.machine().GetDac().Table();
    for (int entry = 0; entry < 256; ++entry) {
      for (int c = 0; c < 3; ++c) {
        // The working copy keeps the byte as read, while the colour table drops its upper two
        // bits. Red of entry 3 is 66 in the file, 66 in the working copy and 2 on show.
        ASSERT_EQ(scratch[entry][c], file[9 + 3 * entry + c]) << size << ", entry " << entry;
        ASSERT_EQ(shown[entry][c], file[9 + 3 * entry + c] & 63) << size << ", entry " << entry;
      }
    }
    EXPECT_EQ(rig.machine().Transcript(),
              "*** LOAD PALETTE ***\n\nEnter filename: IN.PAL\nPalette was loaded succesfully.\n");
    EXPECT_EQ(rig.editor().ScreenBuffer, picture);
    EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  }
}

TEST(LoadPalette, RefusesFilesThatAreNotWholePaletteFiles) {
  const std::vector<uint8_t> lower = {'p', 'a', 'l', 'e', 't', 't', 'e', 0x0A, 0x1A};
  // The cases are a signature in the wrong case, a file one byte short, a signature without
  // colours, a signature cut short and an empty file. The text must call each of them no palette
  // file, not a read error.
  const struct {
    std::vector<uint8_t> file;
    const char* name;
  } cases[] = {
      {PaletteFile(lower, 777), "IN.PAL"},
      {PaletteFile(kSignatureBytes, 776), "IN.PAL"},
      {PaletteFile(kSignatureBytes, 9), "IN.PAL"},
      {PaletteFile(kSignatureBytes, 8), "IN.PAL"},
      {{}, "IN.PAL"},
  };
  for (const auto& c : cases) {
    PaletteRig rig(std::string("\"") + c.name + "\" Enter");
    rig.LoadPicture();
    rig.WriteFile("IN.PAL", c.file);
    const DacTable shown = rig.machine().GetDac().Table();
    const int64_t start = rig.host().Now();
    LoadPalette(rig.editor());
    const std::string where = std::to_string(c.file.size()) + " bytes, name " + c.name;
    EXPECT_EQ(Count(rig.machine().Transcript(), "Not a palette file.\n"), 1u) << where;
    EXPECT_GE(rig.host().Now() - start, 2000000) << where;
    EXPECT_EQ(rig.machine().GetDac().Table(), shown) << where;
    // The working copy matches the display, so no bytes of the refused file got into it.
    EXPECT_EQ(BankPalette(rig.editor().Bank, kScratchPalette), shown) << where;
  }
}

// A file that exists but cannot be opened or read says so, not that it holds
// no palette. The tests may run as root, whom permissions do not stop: the
// read fails for real on a link to this process's memory at address 0.
TEST(LoadPalette, AFileThatCannotBeReadGivesTheReadError) {
  // Both names must find mem.pal, the first by ignoring case and the second as a pattern. The
  // failure then comes from reading and not from a missing file.
  for (const char* name : {"MEM.PAL", "*.PAL"}) {
    PaletteRig rig(std::string("\"") + name + "\" Enter");
    rig.LoadPicture();
    std::filesystem::create_symlink("/proc/self/mem", rig.dir() / "mem.pal");
    const DacTable shown = rig.machine().GetDac().Table();
    const int64_t start = rig.host().Now();
    LoadPalette(rig.editor());
    EXPECT_EQ(Count(rig.machine().Transcript(), "Error while loading palette\n"), 1u) << name;
    EXPECT_EQ(Count(rig.machine().Transcript(), "Not a palette file."), 0u) << name;
    EXPECT_GE(rig.host().Now() - start, 2000000) << name;
    EXPECT_EQ(rig.machine().GetDac().Table(), shown) << name;
    EXPECT_EQ(BankPalette(rig.editor().Bank, kScratchPalette), shown) << name;
  }
}

TEST(LoadPalette, AsksAgainForAMissingFileAndAnEmptyNameReturnsAtOnce) {
  // A directory does not count as a file to load, so SUB is asked again just like the missing
  // name. The last Enter gives the empty name.
  PaletteRig rig("\"NONE.PAL\" Enter \"SUB\" Enter Enter");
  rig.LoadPicture();
  std::filesystem::create_directory(rig.dir() / "SUB");
  const DacTable shown = rig.machine().GetDac().Table();
  const int64_t start = rig.host().Now();
  LoadPalette(rig.editor());
  EXPECT_EQ(Count(rig.machine().Transcript(), msg::kEnterFilename), 3u);
  EXPECT_EQ(Count(rig.machine().Transcript(), "."), 1u);  // the one in NONE.PAL: no message
  // Shorter than the two seconds for which messages stay up, so no message can have been waited
  // on.
  EXPECT_LT(rig.host().Now() - start, 2000000);
  EXPECT_EQ(rig.machine().GetDac().Table(), shown);
}

TEST(LoadPalette, AKeyEndsTheMessagePause) {
  // The x comes 100 ms into the pause, which would otherwise last at least two seconds. The
  // finished script shows that the pause took the key.
  PaletteRig rig("\"IN.PAL\" Enter wait 100 x");
  rig.LoadPicture();
  rig.WriteFile("IN.PAL", PaletteFile(kSignatureBytes, 777));
  const int64_t start = rig.host().Now();
  LoadPalette(rig.editor());
  EXPECT_LT(rig.host().Now() - start, 1000000);
  EXPECT_TRUE(rig.host().ScriptDone());
}

// In the editor: saving writes unkept edits; after a load the middle keypad
// row restores the file's bytes as the colour table takes them.
TEST(PaletteEditorFiles, SaveWritesEditsAndLoadSetsTheRestoreValues) {
  // The wait of 2500 ms outlasts the pause on the result message. An earlier Esc would end that
  // pause instead of leaving the editor.
  PaletteRig rig("Home S \"E.PAL\" Enter wait 2500 Esc");
  rig.LoadPicture();
  const uint8_t red = rig.machine().GetDac().Table()[0][0];
  PaletteEditor(rig.editor());
  EXPECT_EQ(rig.ReadFile("E.PAL").at(9), red + 1);

  // The x ends the message pause. Home and both Ups then change red and green of entry 0, and Left
  // and KP5 restore them from the loaded bytes: 200 shows as 8 and 71 as 7. A restore from the
  // colours before the load would give other values.
  PaletteRig loader("L \"IN.PAL\" Enter x Home Left Up Up KP5 Esc");
  loader.LoadPicture();
  std::vector<uint8_t> file = PaletteFile(kSignatureBytes, 777);
  file[9] = 200;  // red of entry 0; the colour table shows 200 mod 64 = 8
  file[10] = 71;  // green: 7
  loader.WriteFile("IN.PAL", file);
  // The editor is left with Esc, so the loaded colours must not reach palette 6 in the bank.
  const DacTable bank6 = BankPalette(loader.editor().Bank, 6);
  PaletteEditor(loader.editor());
  const DacTable& shown = loader.machine().GetDac().Table();
  EXPECT_EQ(PackedColour(shown, 0), PackedColour(8, 7, file[11] & 63));
  for (int entry = 1; entry < 256; ++entry) {
    EXPECT_EQ(PackedColour(shown, entry),
              PackedColour(file[9 + 3 * entry] & 63, file[10 + 3 * entry] & 63,
                           file[11 + 3 * entry] & 63));
  }
  EXPECT_EQ(BankPalette(loader.editor().Bank, 6), bank6);
}

}  // namespace
}  // namespace mode13
