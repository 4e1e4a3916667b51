// The third-party picture corpus in tests/corpus: every BMP, PCX and GIF file
// there has a line in tests/corpus/expected.tsv saying what loading it must
// give. "shown" pictures must show the pixels and colours that Pillow decodes
// (tests/conformance/pil_oracle.py applies the editor's rules on top);
// "refused N" files must give reader result N; "loaded" files are accepted
// but Pillow refuses them, so only the result is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/editor.h"
#include "hosts/display/png_file.h"
#include "hosts/script/script_host.h"
#include "imagefile/bmp_reader.h"
#include "imagefile/gif_reader.h"
#include "imagefile/pcx_reader.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;

// Built from the source directory given at compile time, so the tests find the corpus from any
// working directory.
const fs::path kCorpus = fs::path(MODE13_SOURCE_DIR) / "tests" / "corpus";

struct Row {
  // Line number in the table, counting from 1; it also names the oracle's output for this picture.
  int line = 0;
  std::string path;
  std::string outcome;  // "shown", "loaded" or "refused"
  int code = 0;
  std::string note;
};

// A table that cannot be opened gives no rows, which the first test reports because no picture is
// then listed.
std::vector<Row> ReadTable() {
  std::ifstream in(kCorpus / "expected.tsv");
  std::vector<Row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Skipped lines still advance the line number, as the loop header counts them, so the numbers
    // stay those of the text file.
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Row row;
    row.line = line;
    std::getline(fields, row.path, '\t');
    std::string outcome;
    std::getline(fields, outcome, '\t');
    // No tab is given here, so the note takes the rest of the line, further tabs included.
    std::getline(fields, row.note);
    std::istringstream words(outcome);
    // "refused 3" gives the outcome "refused" and code 3; with no number behind the word, the code
    // stays 0.
    words >> row.outcome >> row.code;
    rows.push_back(row);
  }
  return rows;
}

bool IsPictureName(const fs::path& path) {
  const std::string extension = FileExtension(path.filename().string());
  return extension == "BMP" || extension == "PCX" || extension == "GIF";
}

// One file read by the reader of its extension on a fresh machine.
struct Loaded {
  // Members are built in the order of their declaration, which must stay host, machine, editor:
  // each is handed the one before it. The pointer named shown refers to a buffer inside the
  // object, so a copied Loaded would still point into the original.
  explicit Loaded(const std::string& path)
      : host({}, FastClock()), machine(host, DosFiles(kCorpus)), editor(machine) {
    machine.SetMode(kGraphicsMode);
    const std::string extension = FileExtension(path);
    if (extension == "PCX") {
      // ReadPcx puts the picture into the buffer it is given, so that buffer is compared instead
      // of the machine's screen.
      result = ReadPcx(editor, path, editor.ScratchBuffer);
      shown = &editor.ScratchBuffer;
    } else {
      result = extension == "BMP" ? ReadBmp(editor, path, 0, 0) : ReadGif(editor, path, 0, 0);
    }
  }
  static ScriptHostOptions FastClock() {
    ScriptHostOptions options;
    options.clock_read_micros = 1000;  // animations need not take their time here
    return options;
  }

  ScriptHost host;
  Machine machine;
  Editor editor;
  ReaderResult result = 0;
  const Frame* shown = &machine.Screen();
};

// Compares folder and table in both directions, so a new picture without a line fails as surely as
// a line whose picture is gone.
TEST(CorpusConformance, TheTableHasALineForEveryPicture) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && IsPictureName(entry.path())) {
      // Relative paths with forward slashes, the form in which the table must list them.
      files.insert(fs::relative(entry.path(), kCorpus).generic_string());
    }
  }
  // Without this check an empty folder and an empty table would agree and the test would pass.
  ASSERT_FALSE(files.empty()) << "no pictures in " << kCorpus;
  std::set<std::string> listed;
  for (const Row& row : ReadTable()) {
    // insert reports false when the path is already in the set, which reveals a repeated line.
    EXPECT_TRUE(listed.insert(row.path).second) << "line " << row.line << " repeats " << row.path;
    EXPECT_TRUE(row.outcome == "shown" || row.outcome == "loaded" || row.outcome == "refused")
        << "line " << row.line << ": " << row.outcome;
    // 0 is the result of a successful load, so a refused line must name another number.
    EXPECT_TRUE(row.outcome != "refused" || row.code != 0) << "line " << row.line;
  }
  for (const std::string& file : files) EXPECT_TRUE(listed.count(file)) << file << " is not listed";
  for (const std::string& path : listed) EXPECT_TRUE(files.count(path)) << path << " is not there";
}

TEST(CorpusConformance, RefusedAndLoadedFilesGiveTheirCodes) {
  for (const Row& row : ReadTable()) {
    if (row.outcome == "shown") continue;
    const Loaded loaded(row.path);
    EXPECT_EQ(loaded.result, row.outcome == "refused" ? row.code : 0)
        << row.path << " (" << row.note << ")";
  }
}

// Returns the first interpreter that can import PIL, judged by an exit status of 0; nullopt makes
// the comparison test skip.
std::optional<std::string> PythonWithPillow() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const std::string probe = std::string(python) + " -c 'import PIL' > /dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty vector, which the caller's size check catches.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Differences between what the reader shows and what the oracle expects; on a
// difference both pictures are saved beside the expectation.
std::string Compare(const Loaded& loaded, const std::vector<uint8_t>& expect,
                    const fs::path& keep) {
  const Frame& shown = *loaded.shown;
  const DacTable& dac = loaded.machine.GetDac().Table();
  // A newly made Dac supplies the colours that hold where the picture sets none.
  const DacTable defaults = Dac().Table();
  std::ostringstream report;
  int pixels = 0;
  for (int i = 0; i < kFrameSize; ++i) {
    // Each difference is counted, but the position is written only for the first. Index 321, for
    // example, is pixel (1, 1).
    if (shown[static_cast<size_t>(i)] != expect[static_cast<size_t>(i)] && pixels++ == 0) {
      report << "pixel (" << i % kScreenWidth << ", " << i / kScreenWidth << ") is "
             << int{shown[static_cast<size_t>(i)]} << ", expected " << int{expect[size_t(i)]}
             << "; ";
    }
  }
  if (pixels) report << pixels << " pixels differ; ";
  DacTable expected_dac{};
  for (int entry = 0; entry < 256; ++entry) {
    // The expectation holds kFrameSize pixels, then 256 * 3 colour components, then one flag for
    // each of the 256 colours.
    const uint8_t flag = expect[kFrameSize + 768 + static_cast<size_t>(entry)];
    for (int c = 0; c < 3; ++c) {
      const uint8_t set = expect[kFrameSize + static_cast<size_t>(entry * 3 + c)];
      // Flag 0 expects the default colour and flag 1 the one from the oracle. With another flag
      // the expected value is copied from the actual one, so that entry cannot differ.
      expected_dac[entry][c] = flag == 0 ? defaults[entry][c] : flag == 1 ? set : dac[entry][c];
    }
    if (dac[entry] != expected_dac[entry]) report << "colour " << entry << " differs; ";
  }
  if (!report.str().empty()) {
    // Both pictures are drawn with their own colours, so a wrong colour table is visible even when
    // the pixels agree.
    Frame expected_screen;
    std::copy_n(expect.begin(), kFrameSize, expected_screen.begin());
    WritePng((keep.string() + ".actual.png"), RenderGraphics(shown, dac));
    WritePng((keep.string() + ".expected.png"), RenderGraphics(expected_screen, expected_dac));
    report << "pictures kept as " << keep.string() << ".{actual,expected}.png";
  }
  return report.str();
}

TEST(CorpusConformance, ShownPicturesMatchPillowsDecode) {
  const std::optional<std::string> python = PythonWithPillow();
  if (!python) GTEST_SKIP() << "python3 with Pillow (python3-pil) is not installed";
  std::string pattern = (fs::temp_directory_path() / "mode13-corpus.XXXXXX").string();
  // mkdtemp writes the chosen name over the XXXXXX in place, so the pattern has to be a modifiable
  // string.
  const fs::path out = mkdtemp(pattern.data());
  const std::string command =
      *python + " " + (fs::path(MODE13_SOURCE_DIR) / "tests/conformance/pil_oracle.py").string() +
      " " + kCorpus.string() + " " + (kCorpus / "expected.tsv").string() + " " + out.string();
  // A failed oracle does not end the test: the loop goes on and reports each picture whose
  // expectation is missing or incomplete.
  EXPECT_EQ(std::system(command.c_str()), 0) << "the oracle failed: " << command;
  bool all_match = true;
  for (const Row& row : ReadTable()) {
    if (row.outcome != "shown") continue;
    const fs::path expect_path = out / (std::to_string(row.line) + ".expect");
    const std::vector<uint8_t> expect = ReadBytes(expect_path);
    // Compare indexes the expectation without checking its length, so a wrong size must be turned
    // away here.
    if (expect.size() != kFrameSize + 768 + 256) {
      ADD_FAILURE() << row.path << ": no expectation from the oracle";
      all_match = false;
      continue;
    }
    const Loaded loaded(row.path);
    EXPECT_EQ(loaded.result, 0) << row.path;
    const std::string differences = Compare(loaded, expect, out / std::to_string(row.line));
    EXPECT_EQ(differences, "") << row.path << " (" << row.note << ")";
    all_match = all_match && loaded.result == 0 && differences.empty();
  }
  // After a mismatch the folder stays, because the saved pictures are in it.
  if (all_match) fs::remove_all(out);
}

}  // namespace
}  // namespace mode13
