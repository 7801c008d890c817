// tracelin-batch and the host's files, end to end for render, plot and print alike: input and
// output files of any name, the places a driver named alone is looked for, and the refusal of a
// driver of the other kind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstall = fs::path(FIXTURES_DIR "/../../data/install").lexically_normal();

// A script that includes another, whose host name is in small letters.
const char* const kScript = "WINDOW,0,0,200,100\r\nLINE,10,20,30,40,0,0,2\r\nINCLUDE,PART\r\n";
const char* const kPart = "BOX,0,0,100,50\r\n";

class BatchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("batch_files_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dir_ = fs::canonical(dir_);
    Write("REF.OBY", kScript);
    Write("part.oby", kPart);
    ASSERT_EQ(Run({"render", Path("REF.OBY"), "-o", Path("REF.MSP")}), 0) << Errors();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return e2e::ReadText(Path(name)); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // tracelin-batch with arguments (host options first), started in directory.
  int Run(const std::vector<std::string>& arguments, const std::string& directory = "") const {
    std::vector<std::string> all = {TRACELIN_BATCH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return e2e::RunProgram(all, Path("errors.txt"), directory);
  }
  std::string Errors() const { return Read("errors.txt"); }

  fs::path dir_;
};

struct NamesCase {
  const char* command;
  const char* input;
  const char* output;
};

// The arguments of a command on input into output, with the shipped drivers.
std::vector<std::string> CommandOn(const std::string& command, const std::string& input,
                                   const std::string& output) {
  if (command == "plot") return {"plot", input, "--driver", "PLOTTER.VDV", "-o", output};
  if (command == "print") return {"print", input, "--driver", "DOT9.RDV", "-o", output};
  return {"render", input, "-o", output};
}

TEST_F(BatchFiles, HostFilesOfAnyNameGiveWhatDosNamesGive) {
  // clang-format off
  const NamesCase cases[] = {
      {"render", "my drawing.oby",   "picture.png"},
      {"render", "LONGNAME123.OBY",  "Long Picture Name.msp"},
      {"plot",   "draw.oby",         "a.plt"},
      {"plot",   "LONGNAME123.OBY",  "test1.hpgl"},
      {"print",  "a picture.msp",    "printed.out"},
      {"print",  "LONGPICTURE1.MSP", "x.prn"},
  };
  // clang-format on
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.input + " -o " + c.output);
    const std::string command = c.command;
    const std::string reference = command == "print" ? "REF.MSP" : "REF.OBY";
    const std::string referenceOutput = command != "render"                        ? "REF.OUT"
                                        : fs::path(c.output).extension() == ".png" ? "REF.PNG"
                                                                                   : "REF2.MSP";
    ASSERT_EQ(Run(CommandOn(command, Path(reference), Path(referenceOutput))), 0) << Errors();
    fs::copy_file(Path(reference), Path(c.input), fs::copy_options::overwrite_existing);
    EXPECT_EQ(Run(CommandOn(command, Path(c.input), Path(c.output))), 0) << Errors();
    EXPECT_EQ(Errors(), "");
    ASSERT_TRUE(fs::exists(Path(c.output)));
    EXPECT_EQ(Read(c.output), Read(referenceOutput));
    fs::remove(Path(c.output));
    fs::remove(Path(referenceOutput));
  }
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tlw-"), std::string::npos) << entry.path();
  }
}

struct SearchCase {
  const char* command;
  bool inCurrentDirectory, onDriveC;
  const char* starts;  // what the output starts with
};

// The shipped driver of a command and a copy whose first bytes say where it was.
std::string Driver(const std::string& command) {
  return command == "plot" ? "PLOTTER.VDV" : "DOT9.RDV";
}
std::string MarkedDriver(const std::string& command, const std::string& mark) {
  std::string text = e2e::ReadText((kInstall / Driver(command)).string());
  const std::string line = command == "plot" ? "QV35=IN" : "QV 7=027064027085001";
  auto code = [](char byte) {
    const std::string digits = std::to_string(byte);
    return std::string(3 - digits.size(), '0') + digits;
  };
  const std::string marked =
      command == "plot" ? "QV35=" + mark : "QV 7=" + code(mark[0]) + code(mark[1]);
  text.replace(text.find(line), line.size(), marked);
  return text;
}

TEST_F(BatchFiles, ADriverNamedAloneIsTakenFromTheCurrentDirectoryThenCThenTheInstallation) {
  // clang-format off
  const SearchCase cases[] = {
      {"print", true,  true,  "HH"}, {"print", false, true,  "CC"}, {"print", false, false, "\x1b@"},
      {"plot",  true,  true,  "HH;"}, {"plot", false, true,  "CC;"}, {"plot",  false, false, "IN;"},
  };
  // clang-format on
  for (const SearchCase& c : cases) {
    const std::string command = c.command;
    SCOPED_TRACE(command + " " + std::to_string(c.inCurrentDirectory) + std::to_string(c.onDriveC));
    fs::remove_all(dir_ / "here");
    fs::remove_all(dir_ / "c");
    fs::create_directories(dir_ / "here");
    fs::create_directories(dir_ / "c");
    if (c.inCurrentDirectory) Write("here/" + Driver(command), MarkedDriver(command, "HH"));
    // Drive C: is a DOS drive: its names are found whatever their letter case on the host.
    std::string lower = Driver(command);
    for (char& letter : lower) letter = static_cast<char>(std::tolower(letter));
    if (c.onDriveC) Write("c/" + lower, MarkedDriver(command, "CC"));
    std::vector<std::string> arguments = {"--drive", "C=" + Path("c")};
    for (const std::string& argument :
         CommandOn(command, command == "plot" ? "../REF.OBY" : "../REF.MSP", "../OUT")) {
      arguments.push_back(argument);
    }
    ASSERT_EQ(Run(arguments, Path("here")), 0) << Errors();
    EXPECT_EQ(Read("OUT").substr(0, std::string(c.starts).size()), c.starts);
  }
}

TEST_F(BatchFiles, AMissingDriverIsSaidWithThePlacesLookedIn) {
  fs::create_directories(dir_ / "c");
  for (const char* command : {"print", "plot"}) {
    const std::string name = std::string(command) == "plot" ? "NOPE.VDV" : "NOPE.RDV";
    EXPECT_EQ(Run({"--drive", "C=" + Path("c"), command,
                   Path(std::string(command) == "plot" ? "REF.OBY" : "REF.MSP"), "--driver", name,
                   "-o", Path("OUT")},
                  dir_.string()),
              1);
    EXPECT_NE(Errors().find("no driver " + name + " in the current directory (" + dir_.string() +
                            "), on drive C: (" + Path("c") + ") or in the installation ("),
              std::string::npos)
        << Errors();
    EXPECT_FALSE(fs::exists(dir_ / "OUT"));
  }
}

TEST_F(BatchFiles, ADriverOfTheOtherKindIsRefusedAlikeByPrintAndPlot) {
  struct KindCase {
    const char* command;
    const char* input;
    const char* driver;
    const char* said;
  };
  const KindCase cases[] = {
      {"plot", "REF.OBY", "DOT9.RDV",
       "DOT9.RDV is a raster driver (type 1); plot needs a vector driver (types 7 and 8, .VDV)"},
      {"print", "REF.MSP", "PLOTTER.VDV",
       "PLOTTER.VDV is a vector driver (type 8); print needs a raster driver (types 1 to 6, .RDV)"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.command);
    Write("OUT", "old");
    EXPECT_EQ(Run({c.command, Path(c.input), "--driver", c.driver, "-o", Path("OUT")}), 1);
    EXPECT_NE(Errors().find(std::string("message 41: Wrong kind of driver (") + c.driver + ")"),
              std::string::npos)
        << Errors();
    EXPECT_NE(Errors().find(c.said), std::string::npos) << Errors();
    EXPECT_EQ(Errors().find("message 54"), std::string::npos) << Errors();
    EXPECT_EQ(Read("OUT"), "old");
  }
}

}  // namespace

namespace {

// An output that is one of the inputs (the script, the picture or the driver) is refused before
// anything is written, and the input stays as it was.
TEST_F(BatchFiles, AnOutputThatIsAnInputIsRefused) {
  fs::copy_file(kInstall / "PLOTTER.VDV", dir_ / "PLOTTER.VDV");
  Write("script.png", kScript);  // a script of any name, rendered over itself
  const std::string script = Read("REF.OBY"), picture = Read("REF.MSP");
  const std::vector<std::vector<std::string>> cases = {
      {"render", Path("script.png"), "-o", Path("script.png")},
      {"plot", Path("REF.OBY"), "--driver", Path("PLOTTER.VDV"), "-o", Path("REF.OBY")},
      {"plot", Path("REF.OBY"), "--driver", Path("PLOTTER.VDV"), "-o", Path("PLOTTER.VDV")},
      {"print", Path("REF.MSP"), "--driver", "DOT9.RDV", "-o", Path("REF.MSP")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c), 2) << c[0] << " " << c.back() << ": " << Errors();
    EXPECT_NE(Errors().find("is also an input; nothing is written"), std::string::npos) << Errors();
  }
  EXPECT_EQ(Read("script.png"), kScript);
  EXPECT_EQ(Read("REF.OBY"), script);
  EXPECT_EQ(Read("REF.MSP"), picture);
  EXPECT_EQ(Read("PLOTTER.VDV"), e2e::ReadText((kInstall / "PLOTTER.VDV").string()));
}

// Killed at any moment of a save, a run leaves the old output or the whole new one, never a cut
// one; what a killed run left beside it goes at the next save into that directory.
TEST_F(BatchFiles, AKilledSaveLeavesTheOldOutputOrTheWholeNewOne) {
  Write("NEW.OBY", "WINDOW,0,0,200,100\r\nFILLBOX,10,10,190,90,,,,3\r\nELLIPSE,100,50,60,30\r\n");
  ASSERT_EQ(Run({"render", Path("REF.OBY"), "--full-screen", "-o", Path("old.png")}), 0);
  ASSERT_EQ(Run({"render", Path("NEW.OBY"), "--full-screen", "-o", Path("new.png")}), 0);
  const std::string old = Read("old.png"), fresh = Read("new.png");
  ASSERT_NE(old, fresh);
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> moment(0, 40000);  // microseconds, about a whole run
  int cut = 0;
  for (int round = 0; round < 30; ++round) {
    fs::copy_file(Path("old.png"), Path("out.png"), fs::copy_options::overwrite_existing);
    const std::vector<std::string> args = {TRACELIN_BATCH,  "render", Path("NEW.OBY"),
                                           "--full-screen", "-o",     Path("out.png")};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    usleep(static_cast<useconds_t>(moment(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string now = Read("out.png");
    EXPECT_TRUE(now == old || now == fresh) << "round " << round << ": " << now.size() << " bytes";
    if (WIFSIGNALED(status)) ++cut;
  }
  EXPECT_GT(cut, 0);  // some runs were really cut short
  // The job of a killed run is a process of its own, which ends with it a moment later; a save
  // after that removes what it left.
  std::vector<std::string> left;
  for (int attempt = 0; attempt < 30; ++attempt) {
    ASSERT_EQ(Run({"render", Path("NEW.OBY"), "--full-screen", "-o", Path("out.png")}), 0);
    left.clear();
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".tlw-", 0) == 0) left.push_back(name);
    }
    if (left.empty()) break;
    usleep(100000);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << left.front();
}

// What a reader holds is bounded by what it keeps, not by the size of the file: a script of
// 100 MB of NUL bytes (a hole in the file, so it costs next to no disk) is looked at only as far as
// a script of this system can go.
TEST_F(BatchFiles, AHugeFileIsReadOnlyAsFarAsItCanMatter) {
  const fs::path huge = dir_ / "HUGE.OBY";
  { std::ofstream(huge, std::ios::binary).put('\0'); }
  fs::resize_file(huge, size_t{100} << 20);
  const std::vector<std::string> args = {TRACELIN_BATCH, "render", huge.string(), "-o",
                                         Path("huge.png")};
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, Path("errors.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status)) << Errors();
  EXPECT_LE(WEXITSTATUS(status), 1) << Errors();
  // Read whole, the file took three times its size; the start of it takes a fraction.
  EXPECT_LT(usage.ru_maxrss, 250 * 1024) << "kilobytes at the peak";
}

// A thousand renders of a 512-line script in a row peak at what ten do: nothing a run keeps grows
// with the number of runs.
TEST_F(BatchFiles, AThousandRendersPeakAtWhatTenDo) {
  std::string script = "WINDOW,0,0,1000,1000\r\n";
  for (int i = 0; i < 511; ++i) {
    const std::string n = std::to_string(i);
    const std::string lines[] = {
        "LINE," + n + "," + n + ",900,500", "BOX," + n + "," + n + ",600,700",
        "ELLIPSE,500,500," + std::to_string(10 + i % 400) + ",80",
        "FILLBOX," + std::to_string(i % 900) + ",10,950,60", "TEXT,10," + n + ",,,,,LINE " + n};
    script += lines[i % 5] + "\r\n";
  }
  fs::create_directories(dir_ / "many");
  fs::create_directories(dir_ / "out");
  std::vector<std::string> ten = {TRACELIN_BATCH, "render"}, thousand = ten;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = (dir_ / "many" / ("S" + std::to_string(i) + ".OBY")).string();
    std::ofstream(name, std::ios::binary) << script;
    if (i < 10) ten.push_back(name);
    thousand.push_back(name);
  }
  e2e::ShortSanitizerQuarantine();
  long peak[2] = {0, 0};
  int run = 0;
  for (std::vector<std::string>* args : {&ten, &thousand}) {
    args->insert(args->end(), {"--out-dir", Path("out")});
    std::vector<char*> argv;
    for (const std::string& arg : *args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);  // the jobs' peaks are counted in it
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    peak[run++] = usage.ru_maxrss;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1000);
  EXPECT_LT(peak[1] - peak[0], 2 * 1024) << peak[0] << " KB against " << peak[1] << " KB";
}

}  // namespace
