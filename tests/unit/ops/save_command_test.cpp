/*
 * Drives SaveImageCommand through whole runs scripted as key and mouse steps, and judges each by
 * what it leaves: the transcript, the tones, the files in the rig's directory and the display.
 * LoadPicture sets up a known screen and colour table, and SaveAndExpectPictureBack wraps a run so
 * that success, refusal, failure and cancel all meet the same rule that the picture returns.
 * Pauses are measured on the scripted host's clock. Each case builds its own rig, since a run uses
 * up the script and may leave files behind.
 */
#include "ops/save_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dac.h"
#include "special_files.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// A loaded picture: a pattern on the screen and colours unlike the defaults.
void LoadPicture(TestRig& rig) {
  rig.editor().ImageLoaded = true;
  // The byte cast wraps the pattern: position 320 gives 746, stored as 234, so rows 0 and 1 start
  // with different values.
  for (int i = 0; i < kFrameSize; ++i)
    rig.editor().ScreenBuffer[i] = static_cast<uint8_t>(i * 7 / 3);
  for (int i = 0; i < 256; ++i) SetDacEntry(rig.machine().GetDac(), i, 63 - i / 4, i / 4, i % 64);
}

std::vector<double> Frequencies(TestRig& rig) {
  std::vector<double> frequencies;
  for (const Tone& tone : rig.host().Tones()) frequencies.push_back(tone.frequency);
  return frequencies;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs F4 over a loaded picture and checks that the picture and its colours
// are back on show afterwards, whatever happened.
void SaveAndExpectPictureBack(TestRig& rig) {
  // The picture is loaded first, then screen and colours are copied by value, and only then does
  // the command run. References would follow the command's changes and compare the display with
  // itself.
  LoadPicture(rig);
  const auto screen = std::make_unique<Frame>(rig.editor().ScreenBuffer);
  const DacTable colours = rig.machine().GetDac().Table();
  SaveImageCommand(rig.editor());
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_TRUE(rig.editor().ScreenBuffer == *screen);
  EXPECT_TRUE(rig.machine().GetDac().Table() == colours);
}

TEST(SaveImageCommand, SavesTheEntireScreenUnderTheNameAsCompleted) {
  // Completion adds .BMP when nothing follows the last dot, so "pic." becomes "pic..BMP"; a typed
  // extension keeps its spelling and does not change the format. At the question Enter counts as
  // E, a small e is shown as a capital, and x and F4 leave no trace in the transcript.
  const struct {
    const char* script;
    const char* file;
  } cases[] = {
      {"E \"pic\" Enter", "pic.BMP"},
      {"Enter \"pic.\" Enter", "pic..BMP"},
      {"e \"pic.pcx\" Enter", "pic.pcx"},
      {"x F4 E \"Mixed.Bmp\" Enter", "Mixed.Bmp"},
  };
  for (const auto& c : cases) {
    TestRig rig(c.script);
    SaveAndExpectPictureBack(rig);
    const std::string transcript = rig.machine().Transcript();
    EXPECT_TRUE(Contains(transcript,
                         "*** SAVE IMAGE ***\nSave entire screen or rectangle (E/r)? E\n"
                         "Image will be saved to BMP format\nEnter filename: "))
        << transcript;
    EXPECT_TRUE(Contains(transcript, "Image succesfully saved to " + std::string(c.file) + "\n"))
        << transcript;
    // 54 header bytes, 256 colours of 4 bytes and 320 * 200 one-byte pixels: 54 + 1024 + 64000 =
    // 65078.
    EXPECT_EQ(rig.ReadFile(c.file).size(), 65078u) << c.file;
    EXPECT_EQ(Frequencies(rig), (std::vector<double>{1000, 1600})) << c.script;
  }
}

TEST(SaveImageCommand, TheFileHoldsTheColoursOnShowWhenF4WasPressed) {
  TestRig rig("E \"pic\" Enter");
  SaveAndExpectPictureBack(rig);
  const std::vector<uint8_t> file = rig.ReadFile("pic.BMP");
  ASSERT_EQ(file.size(), 65078u);
  for (int i = 0; i < 256; ++i) {
    // Colour entries start at byte 54 and are stored blue, green, red. Six-bit components are
    // shifted up by two, so entry 10, at byte 94, holds blue 40, green 8 and red 244.
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    EXPECT_EQ(file[at + 2], (63 - i / 4) << 2) << i;
    EXPECT_EQ(file[at + 1], (i / 4) << 2) << i;
    EXPECT_EQ(file[at], (i % 64) << 2) << i;
  }
}

TEST(SaveImageCommand, RefusesNamesOfExistingFilesUntilANewOneIsTyped) {
  // Typed names meet existing files without regard to case and with wildcards: pic is completed to
  // pic.BMP and meets PIC.BMP. A refusal asks only for the name again, so the script types fresh
  // without a second E.
  const struct {
    const char* existing;
    const char* typed;
  } cases[] = {{"PIC.BMP", "pic"}, {"shot1.bmp", "shot?.bmp"}, {"a.gif", "*.GIF"}};
  for (const auto& c : cases) {
    TestRig rig(std::string("E \"") + c.typed + "\" Enter \"fresh\" Enter");
    rig.WriteFile(c.existing, {1, 2, 3});
    SaveAndExpectPictureBack(rig);
    std::string shown = c.typed;
    if (shown == "pic") shown += ".BMP";
    EXPECT_TRUE(
        Contains(rig.machine().Transcript(),
                 "File " + shown + " already exists... Choose another name.\nEnter filename: "))
        << rig.machine().Transcript();
    EXPECT_EQ(rig.ReadFile(c.existing), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(rig.ReadFile("fresh.BMP").size(), 65078u);
  }
}

// A name that holds anything is taken: writing onto a FIFO or a device would
// block or lose the picture.
TEST(SaveImageCommand, RefusesNamesHeldByAnythingButAFile) {
  for (const SpecialEntry& entry : kSpecialEntries) {
    // The expected message holds entry.name unchanged, so the names in this list need an extension
    // of their own; completion would otherwise add .BMP and alter the text.
    TestRig rig(std::string("E \"") + entry.name + "\" Enter \"fresh\" Enter");
    MakeSpecialEntries(rig.dir());
    const BlockingGuard guard;
    SaveAndExpectPictureBack(rig);
    EXPECT_TRUE(
        Contains(rig.machine().Transcript(),
                 "File " + std::string(entry.name) + " already exists... Choose another name.\n"))
        << entry.what << ": " << rig.machine().Transcript();
    EXPECT_EQ(rig.ReadFile("fresh.BMP").size(), 65078u) << entry.what;
  }
}

// A save that fails when its data reaches the disk says so and leaves nothing
// behind, so the name stays free for the next try.
TEST(SaveImageCommand, ADiskThatFillsUpGivesTheErrorAndNoFile) {
  // Each room is smaller than its file: 61440 of 65078 bytes for the screen, then 1024 and 0 of
  // 1086 for a rectangle of two by two pixels. The write therefore fails near the end or at the
  // first byte.
  const struct {
    const char* script;
    rlim_t room;
  } cases[] = {
      {"E \"pic\" Enter", 61440},
      {"R \"pic\" Enter mouse 0 0 press right wait 20 release right wait 20 Enter", 1024},
      {"R \"pic\" Enter mouse 0 0 press right wait 20 release right wait 20 Enter", 0},
  };
  for (const auto& c : cases) {
    TestRig rig(c.script);
    {
      const FileSizeLimit limit(c.room);
      SaveAndExpectPictureBack(rig);
    }
    EXPECT_TRUE(Contains(rig.machine().Transcript(), "Error while saving image\n"))
        << c.room << ": " << rig.machine().Transcript();
    EXPECT_FALSE(Contains(rig.machine().Transcript(), "succesfully")) << c.room;
    EXPECT_EQ(Frequencies(rig), (std::vector<double>{40})) << c.room;
    EXPECT_TRUE(std::filesystem::is_empty(rig.dir())) << c.room;
  }
}

// A file, or a link to one, that takes the name while the rectangle is being
// placed (after the name was found free) fails the save: what it holds, or
// what the link points to, is never overwritten.
TEST(SaveImageCommand, ANameTakenDuringThePlacementFailsTheSave) {
  const std::string answered = "R \"victim\" Enter";
  // Counts the script steps up to the accepted name. The hook waits until the script is past them,
  // so the name is still free when the command checks it.
  const size_t placement = TestScriptSteps(answered).size();
  const struct {
    const char* what;
    bool link;
  } cases[] = {{"a file", false}, {"a link to a file", true}};
  for (const auto& c : cases) {
    // Set only after the rig exists, because the hook has to go into the rig's constructor. If the
    // hook runs earlier, its step test returns before dir is used. Declared ahead of the rig, dir
    // also outlives it.
    std::filesystem::path dir;
    ScriptHostOptions options;
    options.on_clock_advance = [&](int64_t, size_t next_step) {
      // The hook may run many times but must create the name once, as a second create_symlink
      // would throw. exists follows links, so the link's target has to be written first.
      if (next_step <= placement || std::filesystem::exists(dir / "victim.BMP")) return;
      WriteTestFile(dir / "important.txt", {'k', 'e', 'e', 'p'});
      if (c.link) {
        std::filesystem::create_symlink(dir / "important.txt", dir / "victim.BMP");
      } else {
        WriteTestFile(dir / "victim.BMP", {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
      }
    };
    TestRig rig(answered + " mouse 0 0 press right wait 20 release right wait 20 Enter", options);
    dir = rig.dir();
    SaveAndExpectPictureBack(rig);
    const std::string& transcript = rig.machine().Transcript();
    EXPECT_TRUE(Contains(transcript, "Error while saving image\n")) << c.what << ": " << transcript;
    EXPECT_FALSE(Contains(transcript, "succesfully")) << c.what;
    EXPECT_EQ(Frequencies(rig), (std::vector<double>{40})) << c.what;
    EXPECT_EQ(rig.ReadFile("important.txt"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'})) << c.what;
    // The entry must still be what the hook put there: clearing up after the failed save may not
    // remove the link or turn it into a file.
    EXPECT_EQ(std::filesystem::is_symlink(dir / "victim.BMP"), c.link) << c.what;
    if (!c.link) {
      EXPECT_EQ(rig.ReadFile("victim.BMP").size(), 8u) << c.what;
    }
  }
}

TEST(SaveImageCommand, AnEmptyNameEndsSilently) {
  TestRig rig("R \"old\" Enter Enter");
  rig.WriteFile("old.BMP", {1});
  SaveAndExpectPictureBack(rig);
  EXPECT_TRUE(Frequencies(rig).empty());
  const std::string transcript = rig.machine().Transcript();
  EXPECT_TRUE(Contains(transcript, "(E/r)? R\n"));
  EXPECT_FALSE(Contains(transcript, "succesfully"));
  EXPECT_FALSE(Contains(transcript, "not saved"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir()), {}), 1);
}

TEST(SaveImageCommand, FailuresAndCancelsSoundTheErrorToneAndSaveNothing) {
  // The pattern q*.bmp matches nothing in the empty directory, so it passes the check for taken
  // names and fails only at the save. The second name lacks its directory. The third run is given
  // up with Esc during the placement.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"E \"q*.bmp\" Enter", "Error while saving image\n"},
      {"E \"nodir/pic\" Enter", "Error while saving image\n"},
      {"R \"pic\" Enter wait 700 Esc", "Image not saved\n"},
  };
  for (const auto& c : cases) {
    TestRig rig(c.script);
    SaveAndExpectPictureBack(rig);
    EXPECT_TRUE(Contains(rig.machine().Transcript(), c.message)) << rig.machine().Transcript();
    EXPECT_EQ(Frequencies(rig), (std::vector<double>{40})) << c.script;
    EXPECT_TRUE(std::filesystem::is_empty(rig.dir())) << c.script;
  }
}

TEST(SaveImageCommand, SavesTheRectangleThatTheUserPlaced) {
  TestRig rig("R \"part\" Enter mouse 0 0 press right wait 20 release right wait 20 Enter");
  SaveAndExpectPictureBack(rig);
  const std::vector<uint8_t> file = rig.ReadFile("part.BMP");
  ASSERT_EQ(file.size(), 1086u);
  const uint8_t* pixels = &file[1078];
  const Frame& screen = rig.editor().ScreenBuffer;
  // Rows are stored from the bottom up and padded to four bytes. Bytes 0 and 1 are screen row 1
  // (234 and 237), and row 0 (0 and 2) starts at byte 4, not 2. That makes the file 1078 + 2 * 4 =
  // 1086 bytes.
  EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[4], pixels[5]}),
            (std::vector<int>{screen[320], screen[321], screen[0], screen[1]}));
  EXPECT_TRUE(Contains(rig.machine().Transcript(), "Image succesfully saved to part.BMP\n"));
}

TEST(SaveImageCommand, AKeyEndsTheClosingPauseAndIsUsedUp) {
  for (const bool key : {true, false}) {
    TestRig rig(key ? "E \"pic\" Enter wait 500 x" : "E \"pic\" Enter");
    LoadPicture(rig);
    SaveImageCommand(rig.editor());
    // Measured from the clock's default start, so the times include typing the name as well as the
    // pause of about four seconds.
    const int64_t start = ScriptHostOptions{}.start_micros;
    if (key) {
      EXPECT_LT(rig.host().Now() - start, 1000000);
    } else {
      EXPECT_GT(rig.host().Now() - start, 3900000);  // the clock moves in 55 ms ticks
    }
    EXPECT_TRUE(rig.machine().KeyBufferEmpty());
    EXPECT_TRUE(rig.host().ScriptDone());
  }
}

TEST(SaveImageCommand, WithoutAPictureSaysSoAndReturnsToABlackScreen) {
  TestRig rig("wait 100 x");
  SaveImageCommand(rig.editor());
  // Comparing the whole text shows that neither the question nor the name prompt appears without a
  // picture. The x in the script ends the pause.
  EXPECT_EQ(rig.machine().Transcript(), "*** SAVE IMAGE ***\nNo image on screen\n");
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  const Frame& screen = rig.editor().ScreenBuffer;
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_TRUE(Frequencies(rig).empty());
  EXPECT_TRUE(std::filesystem::is_empty(rig.dir()));
  EXPECT_TRUE(rig.host().ScriptDone());
}

}  // namespace
}  // namespace mode13
