#include "convert/import_load.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/convert_file.h"
#include "convert_fixtures.h"
#include "editor/work_status.h"
#include "hosts/display/window_title.h"
#include "imagefile/load_command.h"
#include "imagefile/picture_fixtures.h"
#include "platform/dac.h"
#include "test_rig.h"

namespace mode13 {
namespace {

class ImportHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  void ShowStatus(const HostStatus& status) override { title = WindowTitle(status.text); }
  void ReportNotice(const std::string& line) override { notices.push_back(line); }
  std::string title;
  std::vector<std::string> notices;
};

struct ImportRig : BasicTestRig<ImportHost> {
  explicit ImportRig(const std::string& script = "") : BasicTestRig<ImportHost>(script) {
    std::filesystem::create_directory(dir() / "converted");
    editor().Import.folder = "CONVERTED";
  }
  std::vector<std::string> Converted() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir() / "converted")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

bool PaletteZeroIsOnShow(Editor& editor) {
  for (int entry = 0; entry < 256; ++entry) {
    int rgb[3];
    GetDacEntry(editor.machine.GetDac(), entry, rgb[0], rgb[1], rgb[2]);
    for (int c = 0; c < 3; ++c) {
      if (editor.Bank(0, c + 1, entry) != rgb[c]) return false;
    }
  }
  return true;
}

// A photo-like PNG becomes the picture exactly as its converted BMP loaded
// with F3 would: the undo image, palette 0, the title with the PNG's name,
// and Ctrl+R reads the converted file again.
TEST(LoadOrImport, AConvertedPictureIsLoadedAsF3LoadsItsBmp) {
  ImportRig rig;
  rig.WriteFile("Photo.png", fixture::EncodePng(64, 40, 3, fixture::ManyColours(64, 40)));
  Editor& editor = rig.editor();
  LoadOrImport(editor, "Photo.png");
  ASSERT_TRUE(editor.ImageLoaded);
  EXPECT_EQ(editor.CurrentFileName, "CONVERTED/PHOTO.BMP");
  EXPECT_EQ(rig.Converted(), std::vector<std::string>{"Photo.bmp"});
  EXPECT_EQ(editor.ScreenBuffer, editor.UndoBuffer);
  EXPECT_TRUE(PaletteZeroIsOnShow(editor));
  ReportWorkStatus(editor);
  EXPECT_EQ(rig.host().title, "mode13 \u2014 Photo.png \u2014 palette 0");
  const Frame loaded = editor.ScreenBuffer;
  // The screen beside the 64 x 40 picture is colour 0, as the readers leave it.
  EXPECT_EQ(loaded[FrameOffset(64, 0)], 0);
  editor.ScreenBuffer.fill(7);
  ReloadImage(editor);
  EXPECT_EQ(editor.ScreenBuffer, loaded);
  EXPECT_TRUE(rig.host().notices.empty());
}

// What F3's readers take goes to them; nothing is converted.
TEST(LoadOrImport, PicturesTheReadersTakeAreNotConverted) {
  ImportRig rig;
  rig.WriteFile("pic.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  LoadOrImport(rig.editor(), "pic.bmp");
  EXPECT_EQ(rig.editor().CurrentFileName, "PIC.BMP");
  EXPECT_TRUE(rig.Converted().empty());
}

// A file too large for the copy made when it is opened is read whole at once:
// it converts to the same BMP, and the readers' check gives the same answer.
TEST(ConvertFile, AFileReadInPiecesConvertsLikeACopy) {
  TestRig rig;
  rig.WriteFile("photo.png", fixture::EncodePng(64, 40, 3, fixture::ManyColours(64, 40)));
  rig.WriteFile("pic.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  const DosFiles copied(rig.dir());
  const DosFiles pieces(rig.dir(), FileReadLimits{.whole_file = 0, .piece = 7});
  EXPECT_EQ(convert::ConvertFile(copied, "photo.png", "copied.bmp", {}), "");
  EXPECT_EQ(convert::ConvertFile(pieces, "photo.png", "pieces.bmp", {}), "");
  EXPECT_EQ(rig.ReadFile("pieces.bmp"), rig.ReadFile("copied.bmp"));
  for (const DosFiles* files : {&copied, &pieces}) {
    EXPECT_TRUE(NeedsImport(*files, "photo.png"));
    EXPECT_FALSE(NeedsImport(*files, "pic.bmp"));
  }
}

// A picture that cannot be converted: one notice, the title says why, the
// picture and the work stay, nothing is written.
TEST(LoadOrImport, AFailureLeavesThePictureAndTheWork) {
  ImportRig rig;
  rig.WriteFile("pic.bmp", fixture::MakeBmp(2, 2, {0, 1, 1, 0}));
  rig.WriteFile("huge.png", fixture::PngHeaderOnly(30000, 30000));
  Editor& editor = rig.editor();
  LoadOrImport(editor, "pic.bmp");
  const Frame screen = editor.ScreenBuffer;
  LoadOrImport(editor, "huge.png");
  EXPECT_EQ(editor.ScreenBuffer, screen);
  EXPECT_EQ(editor.CurrentFileName, "PIC.BMP");
  ASSERT_EQ(rig.host().notices.size(), 1u);
  EXPECT_EQ(rig.host().notices[0],
            "huge.png: picture too large (30000 x 30000; at most 64 megapixels)");
  EXPECT_EQ(rig.host().title,
            "mode13 \u2014 pic.bmp \u2014 palette 0 \u2014 " + rig.host().notices[0]);
  EXPECT_TRUE(rig.Converted().empty());
  EXPECT_EQ(rig.machine().Transcript().find("LOAD IMAGE"),
            rig.machine().Transcript().rfind("LOAD IMAGE"));
}

// A second import of the same name asks as F3 asks and takes a new file name:
// a converted file is never overwritten.
TEST(LoadOrImport, ASecondImportTakesAFreshName) {
  ImportRig rig("y");
  rig.WriteFile("a.png", fixture::EncodePng(4, 4, 3, std::vector<uint8_t>(48, 200)));
  LoadOrImport(rig.editor(), "a.png");
  LoadOrImport(rig.editor(), "a.png");
  EXPECT_EQ(rig.Converted(), (std::vector<std::string>{"a-2.bmp", "a.bmp"}));
  EXPECT_EQ(rig.editor().CurrentFileName, "CONVERTED/A-2.BMP");
}

}  // namespace
}  // namespace mode13
