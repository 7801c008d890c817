// tracelin-batch render end to end: small scripts of every command kind played on two screens,
// the pictures compared with the expected images, the messages and exit statuses checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

struct RenderCase {
  const char* script;
  int status;
  const char* message;  // a text standard error must hold, or empty
};

// clang-format off
const RenderCase kCases[] = {
    {"LINES", 0, ""},   {"BOXES", 0, ""},   {"ELLIPSE", 0, ""}, {"PAINT", 0, ""},
    {"LINETO", 0, ""},  {"PIE", 0, ""},     {"TEXT", 0, ""},    {"MAPPING", 0, ""},
    {"CLEAR", 0, ""},   {"INCLUDE", 0, ""}, {"FLOW", 0, ""},
    {"STOP", 1, "message 19:"}, {"BADWORD", 1, "message 40:"},
    {"LOOP", 1, "playback stopped after 500 lines"},
};
// clang-format on

void PrintTo(const RenderCase& c, std::ostream* os) {
  *os << c.script << ".OBY exits with " << c.status;
  if (*c.message != '\0') *os << " saying \"" << c.message << "\"";
}

class Render : public ::testing::TestWithParam<std::tuple<RenderCase, int>> {};

TEST_P(Render, DrawsTheScriptAsExpected) {
  const auto& [c, adapter] = GetParam();
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string name = std::string(c.script) + "_adapter" + std::to_string(adapter);
  const std::string picture = (dir / (name + ".png")).string();
  const std::string errors = (dir / (name + ".err")).string();
  const int status =
      e2e::RunProgram({TRACELIN_BATCH, "render", std::string(SCRIPTS_DIR) + "/" + c.script + ".OBY",
                       "-o", picture, "--adapter", std::to_string(adapter), "--max-steps", "500"},
                      errors);
  EXPECT_EQ(status, c.status) << e2e::ReadText(errors);
  if (*c.message != '\0') {
    EXPECT_NE(e2e::ReadText(errors).find(c.message), std::string::npos) << e2e::ReadText(errors);
    // What was drawn up to the end is written, and said to be only that.
    EXPECT_NE(
        e2e::ReadText(errors).find(picture + " holds only what was drawn before playback ended"),
        std::string::npos)
        << e2e::ReadText(errors);
  } else {
    EXPECT_EQ(e2e::ReadText(errors), "");
  }
  e2e::ExpectImage(picture, "render_" + name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Scripts, Render,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 5)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).script) + "_adapter" +
                                  std::to_string(std::get<1>(test.param));
                         });

// Every copy of a repeated command counts towards --max-steps: one line that repeats a fill
// 32767 times is stopped, where one within the limit plays to its end.
TEST(RenderFiles, TheLineLimitCountsEveryCopyOfARepeatedCommand) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* line;
    int status;
  } cases[] = {
      {"FILLBOX,0,0,10/1,10,32767,5", 1},
      {"FILLBOX,0,0,10/1,10,98,5", 0},  // 99 copies, within the limit
  };
  for (const Case& c : cases) {
    const std::string script = (dir / "REPEAT.OBY").string();
    std::ofstream(script, std::ios::binary) << c.line << "\r\n";
    const std::string errors = (dir / "repeat.err").string();
    EXPECT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", script, "-o",
                               (dir / "repeat.png").string(), "--max-steps", "110"},
                              errors),
              c.status)
        << c.line << ": " << e2e::ReadText(errors);
    if (c.status == 1) {
      EXPECT_NE(e2e::ReadText(errors).find("playback stopped after 110 lines"), std::string::npos)
          << e2e::ReadText(errors);
    }
  }
}

// --time-limit ends a playback that would run on for hours, between two lines or two copies,
// with its message; the picture holds what was drawn by then.
TEST(RenderFiles, ATimeLimitEndsALongPlaybackWithItsMessage) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* script : {"FILLBOX,0,0,500/1,400,32767,5\r\nGOTO,1\r\n", "GOTO,1\r\n"}) {
    const std::string path = (dir / "LONG.OBY").string();
    std::ofstream(path, std::ios::binary) << script;
    const std::string errors = (dir / "long.err").string();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", path, "-o", (dir / "long.png").string(),
                               "--max-steps", "2000000000", "--time-limit", "1"},
                              errors),
              1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(e2e::ReadText(errors).find("playback stopped after 1 seconds (--time-limit)"),
              std::string::npos)
        << e2e::ReadText(errors);
    EXPECT_TRUE(fs::exists(dir / "long.png"));
  }
}

TEST(RenderFiles, APictureFileHoldsTheDrawingArea) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string picture = (dir / "boxes.msp").string();
  ASSERT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", std::string(SCRIPTS_DIR) + "/BOXES.OBY",
                             "-o", picture, "--adapter", "5"}),
            0);
  const std::string bytes = e2e::ReadText(picture);
  ASSERT_EQ(bytes.size() % 512, 0u);
  auto word = [&](size_t i) {
    return static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1])
                                                          << 8;
  };
  EXPECT_EQ(word(2), 512);  // the drawing area of adapter choice 5: 512 x 182
  EXPECT_EQ(word(3), 182);
  EXPECT_EQ(word(13), 4);
  EXPECT_EQ(word(14), 14);
}

TEST(RenderFiles, NoPartialLeavesTheOldPictureOfAPlaybackEndedByAMessage) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string old = (dir / "old.png").string(), none = (dir / "none.png").string();
  const std::string errors = (dir / "no_partial.err").string();
  std::ofstream(old, std::ios::binary) << "old";
  fs::remove(none);
  for (const std::string& picture : {old, none}) {
    EXPECT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", std::string(SCRIPTS_DIR) + "/STOP.OBY",
                               "-o", picture, "--no-partial"},
                              errors),
              1);
    EXPECT_NE(e2e::ReadText(errors).find("message 19:"), std::string::npos)
        << e2e::ReadText(errors);
    EXPECT_NE(e2e::ReadText(errors).find(picture + " is left as it was"), std::string::npos)
        << e2e::ReadText(errors);
  }
  EXPECT_EQ(e2e::ReadText(old), "old");
  EXPECT_FALSE(fs::exists(none));
  // A playback that ends without a message is written as ever.
  EXPECT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", std::string(SCRIPTS_DIR) + "/LINES.OBY",
                             "-o", old, "--no-partial"}),
            0);
  e2e::ExpectImage(old, "render_LINES_adapter1.png");
}

TEST(RenderFiles, UsageErrorsGiveStatusTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{TRACELIN_BATCH, "render"},
        {TRACELIN_BATCH, "render", "A.OBY", "--adapter", "7"},
        {TRACELIN_BATCH, "render", "A.OBY", "-o", "a.gif"},
        {TRACELIN_BATCH, "paint"}}) {
    EXPECT_EQ(e2e::RunProgram(args, "/dev/null"), 2) << args.back();
  }
}

}  // namespace
