// The programs and their host end to end: a start without a display, the signals of the system,
// where prints go when the port has no mapping, and the DOS shell where no interpreter can run.
// Every run gets its own XDG_DATA_HOME and XDG_CONFIG_HOME, so nothing reaches the user's own
// data directory or settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "platform/image/png_file.h"

namespace {

using e2e::ExpectImage;
using e2e::ReadText;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kPastTitle = "wait 200\nkey Space\n";
// The script item, the shipped plotter driver chosen, recording on and a box drawn.
const char* const kChooseThePlotter =
    "click 460 3\nclick 500 12\nclick 60 3\ndrag 100 40 200 100\nclick 460 3\n"
    "click 300 12\nkey Down\nkey Down\nkey Enter\n";  // PLOTTER.VDV, after MACROS
// Plot: the options window started, then the closing window answered.
const char* const kPlot = "click 540 12\nkey Enter\nkey Enter\nkey Enter\n";

// The environment of this process with some variables set (an empty value removes one).
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (changes.count(text.substr(0, text.find('='))) == 0) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The raw wait status of a child, or -1 when it has not ended within the time.
int WaitWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

void EndChild(pid_t pid) {
  if (WaitWithin(pid, std::chrono::milliseconds(0)) != -1) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "host_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
    fs::create_directories(dir_ / "data");
    fs::copy_file(fs::path(FIXTURES_DIR) / "config" / "adapter5" / "TRACELIN.CFG",
                  dir_ / "c" / "TRACELIN.CFG");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path PrinterFolder() const { return dir_ / "data" / "tracelin" / "printer"; }

  // Starts a program with host options and an environment change; standard error goes to
  // stderr.txt.
  pid_t Start(std::vector<std::string> args,
              std::map<std::string, std::string> changes = {}) const {
    changes.emplace("XDG_DATA_HOME", Path("data"));
    changes.emplace("XDG_CONFIG_HOME", Path("config"));
    std::vector<std::string> environment = Environment(changes);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, Path("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
  }

  // The drawing program on the headless host with drive C: of the test and the events after
  // its title screen.
  pid_t StartHeadless(const std::string& events, std::vector<std::string> options = {}) const {
    std::ofstream(Path("events.txt")) << kPastTitle << events;
    std::vector<std::string> args = {TRACELIN_BIN,       "--headless",   "--events",
                                     Path("events.txt"), "--drive",      "C=" + Path("c"),
                                     "--install-files",  "--screenshot", Path("final.png")};
    args.insert(args.end(), options.begin(), options.end());
    return Start(args);
  }

  // Runs it to its end; gives the exit status.
  int RunHeadless(const std::string& events, std::vector<std::string> options = {}) const {
    const pid_t pid = StartHeadless(events, std::move(options));
    const int status = WaitWithin(pid, std::chrono::seconds(60));
    EndChild(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<fs::path> PrinterFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PrinterFolder(), ec))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  bool SameImages(const std::string& a, const std::string& b) const {
    host::Frame first, second;
    if (!platform::ReadPng(Path(a), first) || !platform::ReadPng(Path(b), second)) return false;
    return first.pixels == second.pixels;
  }

  fs::path dir_;
};

// Without a display the window cannot open: the program says how to run without one and ends,
// and no invisible window stands in for it, whatever SDL would fall back to.
TEST_F(HostTest, WithoutADisplayTheProgramEndsAtOnceNamingTheWayOut) {
  for (const std::string driver : {"", "offscreen", "dummy"}) {
    SCOPED_TRACE("SDL_VIDEODRIVER=" + driver);
    const auto started = Clock::now();
    const pid_t pid =
        Start({TRACELIN_BIN, "--drive", "C=" + Path("c")},
              {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", driver}});
    const int status = WaitWithin(pid, std::chrono::seconds(5));
    EndChild(pid);
    ASSERT_NE(status, -1) << "still running after five seconds";
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = ReadText(Path("stderr.txt"));
    EXPECT_NE(message.find("--headless"), std::string::npos) << message;
    EXPECT_NE(message.find("--terminal"), std::string::npos) << message;
  }
}

TEST_F(HostTest, SigtermEndsARunningHeadlessProgramAtOnce) {
  const pid_t pid = StartHeadless("pause 30000\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(WaitWithin(pid, std::chrono::milliseconds(0)), -1) << "ended before the signal";
  kill(pid, SIGTERM);
  const int status = WaitWithin(pid, std::chrono::seconds(1));
  EndChild(pid);
  ASSERT_NE(status, -1) << "still running a second after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// Ctrl+C in the starting terminal is the window's close button: the exit question, the same
// screen as the close event of the script gives; a second Ctrl+C soon after ends the program.
TEST_F(HostTest, SigintAsksTheExitQuestionAndASecondOneEnds) {
  ASSERT_EQ(RunHeadless("quit\n"), 3);
  fs::rename(Path("final.png"), Path("closed.png"));

  pid_t pid = StartHeadless("pause 1500\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGINT);
  int status = WaitWithin(pid, std::chrono::seconds(20));
  EndChild(pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_TRUE(SameImages("final.png", "closed.png"));

  pid = StartHeadless("pause 20000\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, SIGINT);
  status = WaitWithin(pid, std::chrono::seconds(2));
  EndChild(pid);
  ASSERT_NE(status, -1) << "a second Ctrl+C did not end it";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The driver editor in a terminal: SIGTERM ends it within a second and the terminal is as it was
// (the normal screen back, echo and line editing on).
TEST_F(HostTest, SigtermEndsTheTerminalProgramAndGivesTheTerminalBack) {
  std::string data = "XDG_DATA_HOME=" + Path("data");
  std::vector<std::string> args = {QPE_BIN, "--terminal", "--drive", "C=" + Path("c"),
                                   "--install-files"};
  std::vector<char*> argv = Pointers(args);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    putenv(data.data());
    setenv("TERM", "xterm", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string output;
  auto drain = [&](int milliseconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    char buffer[4096];
    while (Clock::now() < until) {
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) return;
      output.append(buffer, static_cast<size_t>(count));
    }
  };
  // A loaded machine may take a while to start it; the end must come soon after the signal.
  for (int tries = 0; tries < 50 && output.find("\x1b[?1049h") == std::string::npos; ++tries) {
    drain(200);
  }
  drain(300);
  ASSERT_NE(output.find("\x1b[?1049h"), std::string::npos) << "the editor never took the screen";
  kill(pid, SIGTERM);
  const int status = WaitWithin(pid, std::chrono::seconds(3));
  EndChild(pid);
  drain(200);
  ASSERT_NE(status, -1) << "still running three seconds after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_GT(output.rfind("\x1b[?1049l"), output.rfind("\x1b[?1049h"));
  termios settings{};
  ASSERT_EQ(tcgetattr(master, &settings), 0);
  EXPECT_NE(settings.c_lflag & ECHO, 0u);
  EXPECT_NE(settings.c_lflag & ICANON, 0u);
  close(master);
}

// A port without a mapping is the virtual printer, printing into the printer folder of the user's
// data directory: one new PDF per job, each told on standard error, the drawing where the paper
// puts it. Here the plotter's box on letter paper at 50 dpi: the box of user units 36..136 by
// 98..158 of 511 by 181, mapped onto the plotter's P1 (250, 279) to P2 (10250, 7479) at 1016
// units an inch, y up from the sheet's bottom edge 8.5 in below its top.
TEST_F(HostTest, EachJobOnAPortWithoutAMappingIsAPdfInThePrinterFolder) {
  EXPECT_EQ(RunHeadless(std::string(kChooseThePlotter) + kPlot + kPlot), 3);
  const std::vector<fs::path> files = PrinterFiles();
  ASSERT_EQ(files.size(), 2u);
  const std::string told = ReadText(Path("stderr.txt"));
  const auto inches = [](double units) { return units / 1016 * 50; };
  const e2e::InkBox expected{static_cast<int>(inches(250 + 36.0 / 511 * 10000)),
                             static_cast<int>(8.5 * 50 - inches(279 + 158.0 / 181 * 7200)),
                             static_cast<int>(inches(250 + 136.0 / 511 * 10000)),
                             static_cast<int>(8.5 * 50 - inches(279 + 98.0 / 181 * 7200))};
  for (const fs::path& file : files) {
    EXPECT_EQ(file.filename().string().rfind("LPT1-", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".pdf");
    EXPECT_NE(told.find(file.string() + " (1 page)"), std::string::npos) << told;
    host::Frame page;
    e2e::InkBox ink;
    ASSERT_TRUE(e2e::RenderPdfPage(file.string(), 1, 50, page, ink)) << file;
    EXPECT_EQ(page.width, 550);  // letter, landscape
    EXPECT_EQ(page.height, 425);
    EXPECT_NEAR(ink.left, expected.left, 2);
    EXPECT_NEAR(ink.top, expected.top, 2);
    EXPECT_NEAR(ink.right, expected.right, 2);
    EXPECT_NEAR(ink.bottom, expected.bottom, 2);
  }
}

// A picture printed through the raster driver lands there too, as one job: the 9-pin printer's
// dots on a page of the print settings' width (8 in), at 72 dots an inch.
TEST_F(HostTest, APrintWithoutAMappingIsAPdfInThePrinterFolder) {
  const char* const printPicture =
      "click 60 3\ndrag 100 40 200 100\n"
      "click 260 3\nclick 600 12\ntype pic\nkey Enter\nkey Enter\n"  // Pict, Save as PIC.MSP
      "click 240 12\nkey Down\nkey Down\nkey Enter\n"                // Driver: DOT9.RDV
      "click 500 12\nkey Enter\n";                                   // Print, done
  EXPECT_EQ(RunHeadless(printPicture), 3);
  const std::vector<fs::path> files = PrinterFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(ReadText(Path("stderr.txt")).find(files[0].string()), std::string::npos);
  host::Frame page;
  e2e::InkBox ink;
  ASSERT_TRUE(e2e::RenderPdfPage(files[0].string(), 1, 72, page, ink)) << files[0];
  EXPECT_EQ(page.width, 8 * 72);
  EXPECT_EQ(page.height, 11 * 72);
  // The box from (100, 40) to (200, 100) on the 640 x 200 screen, whose drawing area starts at
  // (64, 17): one dot a pixel across at the left edge (the picture is as wide as the paper
  // allows), two dots a row down as for every picture of a 640 x 200 screen.
  EXPECT_NEAR(ink.left, 100 - 64, 1);
  EXPECT_NEAR(ink.right, 200 - 64, 1);
  EXPECT_NEAR(ink.top, 2 * (40 - 17), 1);
  EXPECT_NEAR(ink.bottom, 2 * (100 - 17) + 1, 1);
}

// A long session costs no more memory than a short one: 50,000 events (drags across the whole
// drawing area with each tool of the menu in turn, and moves) peak at about what 5,000 do.
TEST_F(HostTest, FiftyThousandEventsRunInTheMemoryOfFiveThousand) {
  const auto session = [](int events) {
    std::string script;
    for (int i = 0; i < events; ++i) {
      if (i % 400 == 1) {
        script += "click " + std::to_string(20 + 40 * (i / 400 % 9)) + " 3\n";
      } else if (i % 8 == 0) {
        script += i / 8 % 2 == 0 ? "drag 70 20 580 190\n" : "drag 580 190 70 20\n";
      } else {
        script += "move " + std::to_string(70 + i * 37 % 510) + " " +
                  std::to_string(20 + i * 11 % 170) + "\n";
      }
    }
    return script;
  };
  e2e::ShortSanitizerQuarantine();
  long peak[2] = {0, 0};
  const int counts[2] = {5000, 50000};
  for (int run = 0; run < 2; ++run) {
    const pid_t pid = StartHeadless(session(counts[run]));
    ASSERT_GT(pid, 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << ReadText(Path("stderr.txt"));
    peak[run] = usage.ru_maxrss;
  }
  // The longer script's own text is all that may add (about a megabyte).
  EXPECT_LT(peak[1] - peak[0], 3 * 1024) << peak[0] << " KB against " << peak[1] << " KB";
}

// A drawing or a picture given by its host path (as a file manager gives it) is opened from a
// drive of its own: the drawing as the script item's Open would (the item shows its name and
// Play draws it), the picture as the picture item's choice. A host name that is no DOS name is
// refused with a message.
TEST_F(HostTest, ADrawingOrAPictureOnTheHostIsOpenedFromItsOwnDrive) {
  fs::create_directories(dir_ / "drawings");
  std::ofstream(dir_ / "drawings" / "box.oby", std::ios::binary) << "FILLBOX,100,100,400,300\r\n";
  EXPECT_EQ(RunHeadless("click 460 3\nclick 380 12\n", {(dir_ / "drawings" / "box.oby").string()}),
            3)
      << ReadText(Path("stderr.txt"));
  ExpectImage(Path("final.png"), "host_opened_and_played.png");

  // A picture is made the picture item's current one: Show puts it where the click says.
  ASSERT_EQ(e2e::RunProgram({TRACELIN_BATCH, "render", (dir_ / "drawings" / "box.oby").string(),
                             "--adapter", "5", "-o", (dir_ / "drawings" / "pic.msp").string()}),
            0);
  EXPECT_EQ(RunHeadless("click 260 3\nclick 320 12\nclick 300 80\n",
                        {(dir_ / "drawings" / "pic.msp").string()}),
            3)
      << ReadText(Path("stderr.txt"));
  ExpectImage(Path("final.png"), "host_picture_opened_and_shown.png");

  std::ofstream(dir_ / "drawings" / "my drawing.oby", std::ios::binary) << "LINE,0,0,1,1\r\n";
  EXPECT_EQ(RunHeadless("", {(dir_ / "drawings" / "my drawing.oby").string()}), 2);
  EXPECT_NE(ReadText(Path("stderr.txt")).find("its name must be 1 to 8 letters and .OBY or .MSP"),
            std::string::npos);
}

TEST_F(HostTest, NoneIsNoPrinterAtAll) {
  EXPECT_EQ(
      RunHeadless(std::string(kChooseThePlotter) + "click 540 12\nkey Enter\n", {"--lpt1", "none"}),
      3);
  ExpectImage(Path("final.png"), "host_no_printer.png");
  EXPECT_FALSE(fs::exists(PrinterFolder()));
}

// Ctrl+F1 with no interpreter to start (headless, no --shell) says so on the graphics screen.
TEST_F(HostTest, TheDosShellWithoutAnInterpreterSaysSo) {
  EXPECT_EQ(RunHeadless("key Ctrl+F1\n"), 3);
  ExpectImage(Path("final.png"), "host_no_shell.png");
}

// The settings file maps drive C: as --drive does; a bad line in it is named on standard error
// and the program runs on with that setting's default.
TEST_F(HostTest, TheSettingsFileMapsADriveAndABadLineIsNamed) {
  fs::create_directories(dir_ / "config" / "tracelin");
  const std::string settings = Path("config/tracelin/tracelin.conf");
  const std::string text = "# mine\n[drives]\nC = " + Path("c") + "\n[sound]\nvolume = loud\n";
  std::ofstream(settings) << text;
  std::ofstream(Path("events.txt")) << kPastTitle << "key Ctrl+F1\n";
  const pid_t pid = Start({TRACELIN_BIN, "--headless", "--events", Path("events.txt"),
                           "--install-files", "--screenshot", Path("final.png")});
  const int status = WaitWithin(pid, std::chrono::seconds(60));
  EndChild(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadText(Path("stderr.txt")),
            "tracelin: " + settings +
                ":5: volume wants a number from 0 to 100, not 'loud' (the default is used)\n");
  ExpectImage(Path("final.png"), "host_no_shell.png");
  EXPECT_EQ(ReadText(settings), text);
}

// Without a sound device the window is as quiet on standard error as with one, and SIGTERM
// ends it at once there too.
TEST_F(HostTest, AWindowWithoutASoundDeviceSaysNothingAndEndsOnSigterm) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const std::string script =
      ". \"$3\"; x_display_start -screen 0 1280x1024x24 || exit 7; "
      "\"$0\" --drive \"C=$1\" 2>\"$2\" & p=$!; sleep 3; kill -0 $p || exit 9; kill -TERM $p; "
      "for i in $(seq 10); do kill -0 $p 2>/dev/null || break; sleep 0.1; done; "
      "kill -0 $p 2>/dev/null && { kill -KILL $p; exit 8; }; wait $p; exit $?";
  const pid_t pid = Start(
      {"/bin/bash", "-c", script, TRACELIN_BIN, Path("c"), Path("window-stderr.txt"), X_DISPLAY_SH},
      {{"SDL_AUDIODRIVER", ""}});
  const int status = WaitWithin(pid, std::chrono::seconds(30));
  EndChild(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM)
      << "9: it ended early, 8: SIGTERM did not end it, 7: no virtual display (see "
      << Path("stderr.txt") << ")";
  EXPECT_EQ(ReadText(Path("window-stderr.txt")), "");
}

}  // namespace
