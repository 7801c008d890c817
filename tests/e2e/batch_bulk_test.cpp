// tracelin-batch on several inputs at once, end to end: the jobs in parallel give the files of
// single runs, a failed one leaves nothing of its own and is said once, wrong combinations are
// refused before anything runs, the progress line shows on a terminal only, and a signal stops
// the run without leaving files behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "terminal_program.h"

namespace {

namespace fs = std::filesystem;

class BatchBulk : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("batch_bulk_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "in");
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "single");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A script of the tests copied into in/.
  std::string Script(const std::string& name) const {
    fs::copy_file(fs::path(SCRIPTS_DIR) / (name + ".OBY"), dir_ / "in" / (name + ".OBY"),
                  fs::copy_options::overwrite_existing);
    return Path("in/" + name + ".OBY");
  }
  int Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {TRACELIN_BATCH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return e2e::RunProgram(all, Path("errors.txt"));
  }
  std::string Errors() const { return e2e::ReadText(Path("errors.txt")); }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    std::istringstream text(Errors());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Listing(const std::string& directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

struct CommandCase {
  const char* command;
  const char* extension;
  std::vector<std::string> options;  // besides the inputs and the outputs
};

const CommandCase kCommands[] = {
    {"render", ".png", {}},
    {"plot", ".plt", {"--driver", "PLOTTER.VDV"}},
    {"print", ".prn", {"--driver", "DOT9.RDV"}},
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(BatchBulk, InputsRunTogetherGiveTheFilesOfSingleRuns) {
  const char* const names[] = {"LINES", "BOXES", "ELLIPSE", "PAINT", "TEXT"};
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.command);
    const std::string command = c.command;
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    std::vector<std::string> inputs, expected;
    for (const std::string name : names) {
      std::string input = Script(name);
      if (command == "print") {  // pictures of the scripts to print
        const std::string picture = Path("in/" + name + ".MSP");
        ASSERT_EQ(Run({"render", input, "-o", picture}), 0) << Errors();
        input = picture;
      }
      inputs.push_back(input);
      expected.push_back(name + std::string(c.extension));
      ASSERT_EQ(Run(Joined({command, input, "-o", Path("single/" + expected.back())}, c.options)),
                0)
          << Errors();
    }
    EXPECT_EQ(
        Run(Joined(Joined({command, "-j", "3", "--out-dir", Path("out")}, inputs), c.options)), 0);
    EXPECT_EQ(Errors(), "");  // and no progress line into a file
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(Listing("out"), expected);
    for (const std::string& name : expected) {
      EXPECT_EQ(e2e::ReadText(Path("out/" + name)), e2e::ReadText(Path("single/" + name))) << name;
    }
  }
}

// A playback ended by a message fails its job: it writes nothing under its name (an old file
// stays as it was), its messages come named for it, one line says it failed, and the others
// are written.
TEST_F(BatchBulk, AFailedJobLeavesNoOutputAndIsSaidOnce) {
  for (const CommandCase& c : {kCommands[0], kCommands[1]}) {
    SCOPED_TRACE(c.command);
    const std::string extension = c.extension;
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    const std::string stop = Script("STOP"), badword = Script("BADWORD");
    std::ofstream(Path("out/STOP" + extension), std::ios::binary) << "old";
    const std::vector<std::string> inputs = {Script("LINES"), stop, Script("BOXES"), badword};
    EXPECT_EQ(Run(Joined(Joined({c.command, "--jobs", "3", "--out-dir", Path("out")}, inputs),
                         c.options)),
              1);
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"BOXES" + extension, "LINES" + extension,
                                                        "STOP" + extension}))
        << Errors();
    EXPECT_EQ(e2e::ReadText(Path("out/STOP" + extension)), "old");
    if (extension == ".png") e2e::ExpectImage(Path("out/LINES.png"), "render_LINES_adapter1.png");
    for (const std::string& input : inputs) {
      const bool bad = input == stop || input == badword;
      int failures = 0;
      for (const std::string& line : ErrorLines()) {
        if (line.find(input) != std::string::npos && line.find("failed") != std::string::npos) {
          ++failures;
        }
      }
      EXPECT_EQ(failures, bad ? 1 : 0) << input << "\n" << Errors();
    }
    EXPECT_NE(Errors().find(stop + ": message 19: "), std::string::npos) << Errors();
    EXPECT_NE(Errors().find(badword + ": message 40: "), std::string::npos) << Errors();
  }
}

// Arguments that cannot be run as given are refused (status 2) before any job has started.
TEST_F(BatchBulk, UsageErrorsComeBeforeAnyJob) {
  const std::string lines = Script("LINES"), boxes = Script("BOXES");
  fs::create_directories(dir_ / "in/a");
  fs::create_directories(dir_ / "in/b");
  fs::copy_file(lines, Path("in/a/SAME.OBY"));
  fs::copy_file(boxes, Path("in/b/SAME.OBY"));
  fs::copy_file(lines, Path("in/SCRIPT.png"));  // a script of any name, that would be its output
  const std::string out = Path("out");
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  const Case cases[] = {
      {{"render", lines, boxes, "-o", Path("x.png")}, "-o names the output of one input"},
      {{"render", lines, "-o", Path("x.png"), "--out-dir", out}, "-o and --out-dir exclude"},
      {{"render", Path("in/a/SAME.OBY"), Path("in/b/SAME.OBY"), "--out-dir", out},
       Path("in/a/SAME.OBY") + " and " + Path("in/b/SAME.OBY") + " would both be written to " +
           out + "/SAME.png"},
      {{"render", lines, Path("in/SCRIPT.png")}, "is also an input"},
      {{"render", lines, boxes, "--out-dir", Path("none")}, "no directory " + Path("none")},
      {{"render", lines, boxes, "-j", "0", "--out-dir", out}, "-j wants a number 1 to"},
      {{"render", lines, boxes, "--jobs", "x", "--out-dir", out}, "--jobs wants a number 1 to"},
      {{"render", lines, boxes, "--out-dir"}, "--out-dir needs a value"},
      {{"plot", lines, boxes, "--driver", "PLOTTER.VDV"}, "plot needs -o OUT or --out-dir DIR"},
      {{"print", lines, "--driver", "DOT9.RDV", "-o", Path("x.prn"), boxes},
       "-o names the output of one input"},
  };
  const std::vector<std::string> inputs = Listing("in");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(Run(c.arguments), 2);
    EXPECT_EQ(ErrorLines().size(), 1u) << Errors();
    EXPECT_NE(Errors().find(c.said), std::string::npos) << Errors();
    EXPECT_EQ(Listing("out"), std::vector<std::string>{});
    EXPECT_EQ(Listing("in"), inputs);
    EXPECT_FALSE(fs::exists(Path("x.png")));
  }
  EXPECT_EQ(e2e::ReadText(Path("in/SCRIPT.png")), e2e::ReadText(lines));
}

// On a terminal a line counts the jobs done and failed, and is gone at the end; into a file it
// is not written.
TEST_F(BatchBulk, TheProgressLineShowsOnATerminalOnly) {
  const std::vector<std::string> arguments = {
      "render", Script("LINES"), Script("STOP"), Script("BOXES"), "-j",
      "2",      "--out-dir",     Path("out")};
  e2e::TerminalProgram terminal;
  ASSERT_TRUE(terminal.Start(Joined({TRACELIN_BATCH}, arguments), 80, 25));
  EXPECT_EQ(terminal.Status(), 1);
  const std::string& shown = terminal.Output();
  const std::string last = "\rrender: 3 of 3 done, 1 failed";
  ASSERT_NE(shown.find("\rrender: 0 of 3 done, 0 failed"), std::string::npos) << shown;
  ASSERT_NE(shown.find(last), std::string::npos) << shown;
  // Cleared: blanks over it, back to its start, nothing after.
  EXPECT_EQ(shown.substr(shown.find(last) + last.size()),
            "\r" + std::string(last.size() - 1, ' ') + "\r");
  // The failure is said on a line of its own, not after the progress.
  EXPECT_NE(shown.find("\r" + Path("in/STOP.OBY") + ": message 19:"), std::string::npos) << shown;

  EXPECT_EQ(Run(arguments), 1);
  EXPECT_EQ(Errors().find("done"), std::string::npos) << Errors();
  EXPECT_EQ(Errors().find('\r'), std::string::npos) << Errors();
}

// The processes whose command line names text, this one's apart.
std::vector<pid_t> ProcessesNaming(const std::string& text) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = e2e::ReadText((entry.path() / "cmdline").string());
    if (line.find(text) != std::string::npos && std::stoi(name) != getpid()) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

// SIGINT or SIGTERM to the run ends its jobs, leaves no file of theirs, and then ends the run
// by the same signal.
TEST_F(BatchBulk, ASignalStopsEveryJobAndLeavesNothing) {
  for (const int number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(number);
    fs::remove_all(dir_ / "tmp");
    fs::create_directories(dir_ / "tmp");
    // Jump loops that go on until they are stopped.
    const std::string loop = Script("LOOP");
    fs::copy_file(loop, Path("in/LOOP2.OBY"), fs::copy_options::overwrite_existing);
    const std::vector<std::string> arguments = {TRACELIN_BATCH,       "render",      loop,
                                                Path("in/LOOP2.OBY"), "--max-steps", "2000000000",
                                                "--out-dir",          Path("out")};
    std::vector<char*> argv;
    for (const std::string& arg : arguments) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string temporary = "TMPDIR=" + Path("tmp");
    std::vector<char*> environment = {const_cast<char*>(temporary.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, number);  // a test run in the background may have it ignored
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t run = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, Path("errors.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&run, argv[0], &actions, &attributes, argv.data(), environment.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Both jobs playing: the run and its two children.
    for (int i = 0; i < 500 && ProcessesNaming(Path("out")).size() < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(ProcessesNaming(Path("out")).size(), 3u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(run, number);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
    EXPECT_EQ(Errors(), "tracelin-batch: stopped; 0 of 2 done, 0 failed\n");
    EXPECT_EQ(ProcessesNaming(Path("out")), std::vector<pid_t>{});
    EXPECT_EQ(Listing("out"), std::vector<std::string>{});
    EXPECT_EQ(Listing("tmp"), std::vector<std::string>{});
  }
}

}  // namespace
