// The samples of the installation: each drawing drawn by tracelin-batch as the user would see it,
// the view list shown through, and a fresh drive C: holding them all in C:\MACROS. The README's
// first steps show some of these pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

// The samples' folder of the installation in the build tree.
const fs::path kSamples =
    fs::path(TRACELIN_BIN).parent_path().parent_path() / "share" / "tracelin" / "MACROS";

// The drawings a user opens and plays; the others of the folder are included by these.
const char* const kDrawings[] = {"BRACKET", "HOUSE", "TOUR", "CHARTS", "LOGO", "SUNSET"};

fs::path TestDirectory(const std::string& what) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("samples_" + what + "_" + std::to_string(getpid()) + "_" + test);
  fs::remove_all(dir);
  fs::create_directories(dir / "c");
  return dir;
}

// Renders a script with the samples' folder as the data directory; gives the exit status and
// leaves the messages in errors.
int RenderWithSamples(const fs::path& dir, const std::string& script, const std::string& picture,
                      std::string& errors) {
  const std::string errorFile = (dir / "errors.txt").string();
  const int status =
      e2e::RunProgram({TRACELIN_BATCH, "--drive", "C=" + (dir / "c").string(), "render", script,
                       "-o", picture, "--user-dir", kSamples.string()},
                      errorFile);
  errors = e2e::ReadText(errorFile);
  return status;
}

class SampleDrawing : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleDrawing, IsDrawnWithoutAMessage) {
  const fs::path dir = TestDirectory(GetParam());
  const std::string picture = (dir / "picture.png").string();
  std::string errors;
  EXPECT_EQ(RenderWithSamples(dir, (kSamples / (std::string(GetParam()) + ".OBY")).string(),
                              picture, errors),
            0);
  EXPECT_EQ(errors, "");
  e2e::ExpectImage(picture, std::string("sample_") + GetParam() + ".png");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleDrawing, ::testing::ValuesIn(kDrawings),
                         [](const auto& test) { return std::string(test.param); });

// A drawing added to the folder is either in the table above or a part that one of them includes.
TEST(SampleFolder, EveryDrawingIsDrawnOrIncluded) {
  std::set<std::string> covered(std::begin(kDrawings), std::end(kDrawings));
  for (const char* drawing : kDrawings) {
    std::ifstream file(kSamples / (std::string(drawing) + ".OBY"));
    for (std::string line; std::getline(file, line);) {
      if (line.rfind("INCLUDE,", 0) != 0) continue;
      std::string part = line.substr(8);
      while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.pop_back();
      covered.insert(part);
    }
  }
  int drawings = 0;
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    if (entry.path().extension() != ".OBY") continue;
    ++drawings;
    EXPECT_TRUE(covered.count(entry.path().stem().string()) == 1) << entry.path();
  }
  EXPECT_GE(drawings, 6);
}

// The slide show loads every picture of the list and ends on the last one.
TEST(SampleViewList, ShowsEachOfItsPictures) {
  const fs::path dir = TestDirectory("views");
  const std::string picture = (dir / "picture.png").string();
  std::string errors;
  EXPECT_EQ(RenderWithSamples(dir, std::string(SCRIPTS_DIR) + "/VIEWS.OBY", picture, errors), 0);
  EXPECT_EQ(errors, "");
  e2e::ExpectImage(picture, "sample_view_list.png");
  std::ifstream list(kSamples / "SHOW.VW");
  int pictures = 0;
  for (std::string name; std::getline(list, name);) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (name.empty()) continue;
    ++pictures;
    EXPECT_TRUE(fs::exists(kSamples / (name + ".MSP"))) << name;
  }
  EXPECT_GE(pictures, 2);
  fs::remove_all(dir);
}

// The first start of a new installation puts the samples into C:\MACROS and the fonts beside the
// default font, where the drawings' font command finds them.
TEST(SampleInstallation, AFreshDriveHasTheSamplesInMacros) {
  const fs::path dir = TestDirectory("fresh");
  ASSERT_EQ(setenv("XDG_DATA_HOME", dir.c_str(), 1), 0);
  std::ofstream(dir / "events.txt") << "type 9\nkey Enter\n";  // leave the setup at once
  EXPECT_EQ(
      e2e::RunProgram({TRACELIN_BIN, "--headless", "--events", (dir / "events.txt").string()}), 0);
  const fs::path driveC = dir / "tracelin" / "C";
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    const fs::path copy = driveC / "MACROS" / entry.path().filename();
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(e2e::ReadText(copy.string()), e2e::ReadText(entry.path().string())) << copy;
    ++samples;
  }
  EXPECT_GE(samples, 14);
  for (const char* font : {"TRACELIN.FON", "LARGE.FON", "NARROW.FON"}) {
    EXPECT_TRUE(fs::exists(driveC / font)) << font;
  }
  fs::remove_all(dir);
}

}  // namespace
