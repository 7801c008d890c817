#include "files/file_selector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_services.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"
#include "shot_text.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace files {
namespace {

using state::Config;

// The narrow window on the 640 x 480 screen (cells 8 x 16): columns 17..61, list rows 6..20
// with the text from column 19, the title on row 4, the buttons on row 22 split at column 39.
constexpr int kListColumn = 19;
constexpr int kFirstRow = 6;
constexpr int kCellHeight = 16;

// The pixel in the middle of a cell.
int CellX(int column) { return column * 8 + 4; }
int CellY(int row) { return row * kCellHeight + 8; }

class SelectorTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override { dir_ = testing_support::FreshTestDirectory("selector"); }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // A fresh program on the screen of mode, with drive C: and the further drives named, all on
  // new host directories. The pointer starts at (300, 300).
  void Begin(const std::string& script, const std::string& drives = "C", int16_t mode = 18,
             int16_t inputMode = 1) {
    Start(mode, script);
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    state::Run.InputMode = inputMode;
    state::Run.PointerX = 300;
    state::Run.PointerY = 300;
    Config.AdapterKind = mode == 16 ? 4 : 1;
    Config.MouseSpeed = 1;
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    state::Texts.DialogueText[179] = "files";
    state::Texts.DialogueText[180] = "bytes";
    state::Texts.DialogueText[181] = "free";
    state::Texts.DialogueText[190] = "Bytes free:";
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "E" + std::to_string(n);
    const std::filesystem::path root = dir_ / "drives";
    std::filesystem::remove_all(root);
    for (const char letter : drives) {
      std::filesystem::create_directories(root / std::string(1, letter));
      platform::DriveMapping& mapping = platform::Config.drives[static_cast<size_t>(letter - 'A')];
      mapping.hostDirectory = (root / std::string(1, letter)).string();
      mapping.freeLimit = 1048576;
    }
    platform::ResetDrives();
    BuildDriveList();
  }

  std::string Shot(const std::string& name) const { return (dir_ / (name + ".png")).string(); }

  static void PutFile(const std::string& path, const std::string& contents = "") {
    ASSERT_EQ(platform::WriteWholeFile(path, contents), platform::kDosOk) << path;
  }
  static void MakeDirectory(const std::string& path) {
    int16_t status = -1;
    platform::MakeDirectory(path, status);
    ASSERT_EQ(status, 0) << path;
  }

  // Runs the selector; directory and name come back as it leaves them.
  static int16_t Select(std::string& directory, std::string& name,
                        const std::string& extension = "OBY") {
    int16_t result = -9;
    SelectFile(directory, name, extension, "Open", result);
    return result;
  }

  host::Frame ReadShot(const std::string& name) const {
    host::Frame shot;
    EXPECT_TRUE(platform::ReadPng(Shot(name), shot)) << name;
    return shot;
  }

  std::filesystem::path dir_;
};

// The first 22 columns of a listed entry: base, extension, then "<DIR>" or the size.
std::string Listed(const std::string& base, const std::string& extension, const std::string& size) {
  std::string line = base;
  line.resize(10, ' ');
  line += extension;
  line.resize(15, ' ');
  return line + (size == "<DIR>" ? "<DIR>  " : std::string(7 - size.size(), ' ') + size);
}

// Keys that move down n entries and confirm.
std::string DownAndEnter(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Down\n";
  return keys + "key Enter";
}

// A mouse click with the left button at (x, y), for a pointer now at (fromX, fromY).
std::string Press(int fromX, int fromY, int x, int y) {
  return "mickeys " + std::to_string(x - fromX) + " " + std::to_string(y - fromY) +
         "\npress left\n";
}
std::string Click(int fromX, int fromY, int x, int y) {
  return Press(fromX, fromY, x, y) + "wait 1\nrelease\n";
}

TEST_F(SelectorTest, ListsDrivesThenSortedEntriesOfTheFilterAndASummary) {
  struct Case {
    const char* what;
    std::string directory;
    std::string filter;
    std::string keys;  // before the screenshot: one Enter for each message
    std::vector<std::string> rows;
    std::string title;
  } cases[] = {
      {"OBY in a sub-directory",
       "C:\\WORK",
       "OBY",
       "",
       {"[-A-]", "[-B-]", "[-C-]", Listed("..", "", "<DIR>"), Listed("PARTS", "", "<DIR>"),
        Listed("plan", "oby", "5"), "3 files, 5 bytes, 1048576 free"},
       "Open [C:\\WORK\\*.OBY]"},
      {"every file",
       "C:\\WORK",
       "*",
       "",
       {"[-A-]", "[-B-]", "[-C-]", Listed("..", "", "<DIR>"), Listed("PARTS", "", "<DIR>"),
        Listed("note", "txt", "12"), Listed("plan", "oby", "5"), "4 files, 17 bytes, 1048576 free"},
       "Open [C:\\WORK\\*.*]"},
      {"the root has no ..",
       "C:",
       "OBY",
       "",
       {"[-A-]", "[-B-]", "[-C-]", Listed("WORK", "", "<DIR>"), "1 files, 0 bytes, 1048576 free"},
       "Open [C:\\*.OBY]"},
      {"a drive that is not ready lists the drives alone",
       "A:",
       "OBY",
       "key Enter\nkey Enter\n",
       {"[-A-]", "[-B-]", "[-C-]", "0 files, 0 bytes, 0 free"},
       "Open [A:\\*.OBY]"},
      {"a write-protected disk is listed",
       "B:",
       "OBY",
       "",
       {"[-A-]", "[-B-]", "[-C-]", Listed("plan", "oby", "3"), "1 files, 3 bytes, 1048576 free"},
       "Open [B:\\*.OBY]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.keys + "shot " + Shot("list") + "\nkey Esc", "ABC");
    MakeDirectory("C:\\WORK");
    MakeDirectory("C:\\WORK\\PARTS");
    PutFile("C:\\WORK\\PLAN.OBY", "12345");
    PutFile("C:\\WORK\\NOTE.TXT", "123456789012");
    PutFile("B:\\PLAN.OBY", "123");
    platform::Config.drives[0].absent = true;
    platform::Config.drives[1].readOnly = true;
    platform::FillBox(0, 0, 639, 479, 5);
    const std::vector<uint8_t> before = platform::Video.pixels[0];

    std::string directory = c.directory, name = "OLD.OBY";
    EXPECT_EQ(Select(directory, name, c.filter), 2);
    // Cancelled: everything as it was.
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(name, "OLD.OBY");
    EXPECT_EQ(platform::Video.pixels[0], before);
    EXPECT_EQ(host_.PendingSteps(), 0u);

    const host::Frame shot = ReadShot("list");
    EXPECT_EQ(testing_support::TrimmedShotText(shot, kCellHeight, 4, 18, 43), c.title);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const std::string& row = c.rows[i];
      EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow + static_cast<int>(i),
                                          kListColumn, static_cast<int>(row.size()), i == 0),
                row);
    }
    EXPECT_EQ(testing_support::TrimmedShotText(shot, kCellHeight,
                                               kFirstRow + static_cast<int>(c.rows.size()), 18, 41),
              "");
  }
}

TEST_F(SelectorTest, WalksTheDirectoryTreeAndTheDrives) {
  // C: holds A (with B and X.OBY) and Y.OBY; B: holds Z.OBY. The drives come first: [-A-],
  // [-B-], [-C-].
  struct Case {
    const char* what;
    std::string start;
    std::string keys;
    std::string directory;
    std::string name;
  } cases[] = {
      {".. from C:\\A\\B", "C:\\A\\B", DownAndEnter(3) + "\n" + DownAndEnter(5), "C:\\A", "X.OBY"},
      {".. from C:\\A reaches the root", "C:\\A", DownAndEnter(3) + "\n" + DownAndEnter(4),
       "C:", "Y.OBY"},
      {"Enter on a sub-directory enters it", "C:", DownAndEnter(3) + "\n" + DownAndEnter(5),
       "C:\\A", "X.OBY"},
      {"a drive entry", "C:", DownAndEnter(1) + "\n" + DownAndEnter(3), "B:", "Z.OBY"},
      {"an empty directory is the start directory", "", DownAndEnter(4), "C:", "Y.OBY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.keys, "ABC");
    MakeDirectory("C:\\A");
    MakeDirectory("C:\\A\\B");
    PutFile("C:\\A\\X.OBY");
    PutFile("C:\\Y.OBY");
    PutFile("B:\\Z.OBY");
    std::string directory = c.start, name = "OLD";
    EXPECT_EQ(Select(directory, name), 1);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(host_.PendingSteps(), 0u);
  }
}

TEST_F(SelectorTest, ADriveEntryShowsItsDriveInTheTitle) {
  Begin("key Down\nkey Enter\nshot " + Shot("b") + "\nkey Esc", "ABC");
  std::string directory = "C:", name;
  EXPECT_EQ(Select(directory, name, "FON"), 2);
  EXPECT_EQ(directory, "C:");
  const std::string title = testing_support::TrimmedShotText(ReadShot("b"), kCellHeight, 4, 18, 43);
  EXPECT_EQ(title, "Open [B:\\*.FON]");
}

TEST_F(SelectorTest, PagesAndStepsThroughTheList) {
  // [-C-] and the files F01..F39: entry n + 1 is file n. The page shows 15 entries.
  struct Case {
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"PgDn", "F14.OBY"},                    // the first row goes to the last row
      {"PgDn\nPgDn", "F28.OBY"},              // a page on, the cursor on its row
      {"Down\nPgDn", "F15.OBY"},              // from a middle row: a page on
      {"PgDn\nPgDn\nPgDn", "F39.OBY"},        // not past the summary, the cursor pulled back
      {"PgDn\nPgDn\nPgDn\nPgDn", "F39.OBY"},  // nothing below the last entry
      {"PgDn\nPgDn\nPgUp", "F14.OBY"},        // the last row goes to the first row
      {"PgDn\nPgDn\nUp\nPgUp", "F13.OBY"},    // a page back, the cursor on its row
      {"PgDn\nDown\nDown\nPgUp", "F02.OBY"},  // Down on the last row scrolls by one
      {"Down\nDown\nPgUp\nDown", "F01.OBY"},  // at the top: to the first row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys;
    for (std::string rest = c.keys; !rest.empty();) {
      const size_t end = rest.find('\n');
      keys += "key " + rest.substr(0, end) + "\n";
      rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    Begin(keys + "key Enter");
    for (int n = 1; n <= 39; ++n) {
      PutFile("C:\\F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".OBY");
    }
    std::string directory = "C:", name;
    EXPECT_EQ(Select(directory, name), 1);
    EXPECT_EQ(name, c.chosen);
  }
}

TEST_F(SelectorTest, PageDownShowsTheLastEntryWithoutScrollingPastTheSummary) {
  // [-C-] and the files F01..: what the rows show after the keys, then Enter.
  struct Case {
    int files;
    std::string keys;
    const char* chosen;
    const char* firstRow;  // the start of the first list row
    int highlighted;       // the list row of the cursor
    int summaryRow;
  } cases[] = {
      {9, "key PgDn", "F09.OBY", "[-C-]", 9, 10},  // ten entries: no scrolling
      {39, "key PgDn\nkey PgDn\nkey PgDn", "F39.OBY", "f26", 13, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    Begin(c.keys + "\nshot " + Shot("page") + "\nkey Enter");
    for (int n = 1; n <= c.files; ++n) {
      PutFile("C:\\F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".OBY");
    }
    std::string directory = "C:", name;
    EXPECT_EQ(Select(directory, name), 1);
    EXPECT_EQ(name, c.chosen);
    const host::Frame shot = ReadShot("page");
    const std::string first = c.firstRow;
    EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow, kListColumn,
                                        static_cast<int>(first.size())),
              first);
    std::string chosen = c.chosen;
    chosen = std::string(1, 'f') + chosen.substr(1, 2);
    EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow + c.highlighted, kListColumn,
                                        3, true),
              chosen);
    EXPECT_EQ(testing_support::TrimmedShotText(shot, kCellHeight, kFirstRow + c.summaryRow,
                                               kListColumn, 39),
              std::to_string(c.files) + " files, 0 bytes, 1048576 free");
  }
}

TEST_F(SelectorTest, AHeldButtonOnAnArrowRepeatsTheMove) {
  // [-C-] and F01..F20.OBY; the pointer goes to the down arrow, the button stays down for a
  // number of ticks. A press shorter than the repeat delay moves one entry; a long hold goes on
  // to the last entry.
  struct Case {
    int ticks;
    const char* chosen;
  } cases[] = {{6, "F01.OBY"}, {400, "F20.OBY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    Begin(Press(300, 300, CellX(60), CellY(20)) + "wait " + std::to_string(c.ticks) +
              "\nrelease\nkey Enter",
          "C", 18, 2);
    for (int n = 1; n <= 20; ++n) {
      PutFile("C:\\F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".OBY");
    }
    std::string directory = "C:", name;
    EXPECT_EQ(Select(directory, name), 1);
    EXPECT_EQ(name, c.chosen);
  }
}

TEST_F(SelectorTest, TheMouseConfirmsCancelsEntersAndScrolls) {
  // C: holds the sub-directory SUB (with IN.OBY) and F01..F20.OBY: [-C-], SUB, f01 .. f20. The
  // scroll column is column 60, its arrows on rows 6 and 20.
  const int ok = CellX(50), cancel = CellX(28), buttons = CellY(22);
  const int scroll = CellX(60);
  struct Case {
    const char* what;
    std::string script;
    int16_t result;
    std::string directory;
    std::string name;
  } cases[] = {
      {"OK with a file highlighted", "key Down\nkey Down\n" + Press(300, 300, ok, buttons), 1,
       "C:", "F01.OBY"},
      {"OK with a sub-directory highlighted cancels", "key Down\n" + Press(300, 300, ok, buttons),
       2, "C:", "OLD"},
      {"Cancel", "key Down\nkey Down\n" + Press(300, 300, cancel, buttons), 2, "C:", "OLD"},
      {"a click on a sub-directory enters it",
       Click(300, 300, CellX(30), CellY(kFirstRow + 1)) + "key Down\nkey Down\nkey Enter", 1,
       "C:\\SUB", "IN.OBY"},
      {"a click on a file highlights it",
       Click(300, 300, CellX(30), CellY(kFirstRow + 4)) + "key Enter", 1, "C:", "F03.OBY"},
      {"a click below the last entry stops at it",
       "key Down\nkey Enter\n" + Click(300, 300, CellX(30), CellY(kFirstRow + 10)) + "key Enter", 1,
       "C:\\SUB", "IN.OBY"},
      {"a click outside the window is ignored",
       Click(300, 300, CellX(5), CellY(10)) + "key Down\nkey Down\nkey Enter", 1, "C:", "F01.OBY"},
      {"the bar between the arrows",
       Click(300, 300, scroll, CellY(12)) + "key Down\nkey Down\nkey Enter", 1, "C:", "F01.OBY"},
      {"the up arrow",
       "key Down\nkey Down\nkey Down\n" + Click(300, 300, scroll, CellY(kFirstRow)) + "key Enter",
       1, "C:", "F01.OBY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.script, "C", 18, 2);
    MakeDirectory("C:\\SUB");
    PutFile("C:\\SUB\\IN.OBY");
    for (int n = 1; n <= 20; ++n) {
      PutFile("C:\\F" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".OBY");
    }
    std::string directory = "C:", name = "OLD";
    EXPECT_EQ(Select(directory, name), c.result);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(host_.PendingSteps(), 0u);
  }
}

TEST_F(SelectorTest, DriverFilesAreListedWithTheirTitles) {
  Begin("shot " + Shot("drivers") + "\nkey Esc");
  const std::string laser = "[RDV]\r\n0001 Laser printer, 300 dpi\r\nmore\r\n";
  const std::string shortOne = "one line only";
  PutFile("C:\\LASER.RDV", laser);
  PutFile("C:\\SHORT.RDV", shortOne);
  PutFile("C:\\EMPTY.RDV");
  PutFile("C:\\PLAN.OBY");
  std::string directory = "C:", name;
  EXPECT_EQ(Select(directory, name, "RDV"), 2);
  // The wide window: the list from column 12.
  const host::Frame shot = ReadShot("drivers");
  EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow + 1, 12, 20),
            "empty     rdv       ");
  EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow + 2, 12, 38),
            "laser     rdv  Laser printer, 300 dpi ");
  EXPECT_EQ(testing_support::ShotText(shot, kCellHeight, kFirstRow + 3, 12, 20),
            "short     rdv       ");
  EXPECT_EQ(testing_support::TrimmedShotText(shot, kCellHeight, kFirstRow + 4, 12, 55),
            "3 files, " + std::to_string(laser.size() + shortOne.size()) + " bytes, 1048576 free");
}

TEST_F(SelectorTest, TooLittleStringSpaceRefusesWithMessage47) {
  // The narrow list is 41 characters wide: each entry is reckoned at 45 bytes, and 50 entries
  // must fit after the reserve of 5000.
  struct Case {
    int32_t stringSpace;
    bool refused;
  } cases[] = {{7227, true}, {7228, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stringSpace);
    Begin(c.refused ? "shot " + Shot("memory") + "\nkey Enter" : "key Esc");
    platform::Config.freeStringSpace = c.stringSpace;
    std::string directory = "C:", name = "OLD";
    EXPECT_EQ(Select(directory, name), 2);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(toolkit::Messages.LastShown, c.refused ? 47 : 0);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    if (!c.refused) continue;
    const std::string extra =
        testing_support::TrimmedShotText(ReadShot("memory"), kCellHeight, 13, 14, 29);
    EXPECT_EQ(extra, "Bytes free: " + std::to_string(c.stringSpace - 5000));
  }
}

TEST_F(SelectorTest, TheEgaScreenShowsTheSelectorOnPageOne) {
  // Outside the window, inside the drawing area: page 1 is blank there, page 0 keeps its
  // picture. Glyph 3 is a solid block, so the pointer's shape 3 shows over the empty list rows.
  struct Case {
    int16_t mode;
    int outside;  // the colour the shot shows beside the window
    int cellHeight;
  } cases[] = {{16, 0, 14}, {18, 5, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Begin("shot " + Shot("page") + "\nkey Esc", "C", c.mode);
    for (int row = 1; row <= 16; ++row) fonts::Fonts.DefaultGlyphs[16 * 3 + row - 1] = 0xFFFF;
    toolkit::BuildPointerImages();
    // The palette the selector loads on page 1: the adapter's own colours.
    for (int16_t n = 0; n < 16; ++n) {
      Config.Palette[static_cast<size_t>(n)] = static_cast<int16_t>(n == 6  ? 20
                                                                    : n < 8 ? n
                                                                            : n + 48);
    }
    state::Run.AreaCursorShape = 5;
    state::Run.PointerX = 400;
    state::Run.PointerY = static_cast<int16_t>(18 * c.cellHeight);
    platform::FillBox(0, 0, 639, platform::Video.info.height - 1, 5);
    const std::vector<uint8_t> before = platform::Video.pixels[0];
    std::string directory = "C:", name;
    EXPECT_EQ(Select(directory, name), 2);
    EXPECT_EQ(platform::Video.displayPage, 0);
    EXPECT_EQ(platform::Video.drawingPage, 0);
    EXPECT_EQ(platform::Video.pixels[0], before);
    EXPECT_EQ(state::Run.AreaCursorShape, 5);

    const host::Frame shot = ReadShot("page");
    const auto colour = [&](int x, int y) {
      return shot.pixels[static_cast<size_t>(y * shot.width + x)] & 0xFFFFFF;
    };
    EXPECT_EQ(colour(100, 100) != 0, c.outside == 5);
    // Shape 3 sits with its lower-left corner on the pointer.
    EXPECT_NE(colour(400, state::Run.PointerY - 15), 0u);
    EXPECT_NE(colour(415, state::Run.PointerY), 0u);
    EXPECT_EQ(colour(385, state::Run.PointerY - 7), 0u);
  }
}

}  // namespace
}  // namespace files
