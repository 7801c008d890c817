#include "platform/devices/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("printer_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    Config.printers = {};
    ResetPrinters();
  }
  void TearDown() override {
    ResetPrinters();
    Config.printers = {};
    fs::remove_all(directory_);
  }
  // Sends text to the port and returns the status; remaining goes to remaining_.
  int16_t Send(int16_t port, const std::string& text) {
    int16_t status = -1;
    PrinterSendBytes(port, text, status, remaining_);
    return status;
  }
  static int16_t ReadStatus(int16_t port) {
    int16_t status = -1;
    PrinterReadStatus(port, status);
    return status;
  }
  static std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path directory_;
  int32_t remaining_ = -1;
};

TEST_F(PrinterTest, SimulatedPrinterKeepsEveryByte) {
  Config.printers[1] = "sim";
  const std::string first("\x1b@\x00\xff", 4);
  EXPECT_EQ(0x90, Send(1, first));
  EXPECT_EQ(0, remaining_);
  EXPECT_EQ(0x90, Send(1, "line\r\n"));
  const std::string& received = PrinterReceived(2);
  ASSERT_EQ(10u, received.size());
  EXPECT_EQ(first + "line\r\n", received);
  EXPECT_TRUE(PrinterReceived(1).empty());
}

TEST_F(PrinterTest, HostFileIsCreatedOnFirstOutputAndAppended) {
  const fs::path file = directory_ / "lpt1.prn";
  Config.printers[0] = file.string();
  EXPECT_EQ(0x90, ReadStatus(0));
  int16_t status = 0;
  PrinterInitialise(0, status);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(0x90, Send(0, std::string("ab\0c", 4)));
  ResetPrinters();
  EXPECT_EQ(0x90, Send(0, "de"));
  ResetPrinters();
  EXPECT_EQ(std::string("ab\0cde", 6), FileText(file));
}

TEST_F(PrinterTest, CommandReceivesTheBytesAndIsClosedAtReset) {
  const fs::path file = directory_ / "piped";
  Config.printers[2] = "|cat > '" + file.string() + "'";
  const std::string text(70000, 'x');  // more than a pipe holds at once
  EXPECT_EQ(0x90, Send(2, text));
  EXPECT_EQ(0, remaining_);
  ResetPrinters();
  EXPECT_EQ(text, FileText(file));
}

// A directory takes one new file per job, named by port, date and time; a job that starts in
// the same second as the one before gets a number of its own, and nothing is written for a job
// that sends nothing.
TEST_F(PrinterTest, DirectoryTakesOneFilePerJob) {
  const fs::path folder = directory_ / "made" / "printer";
  Config.printers[1] = folder.string() + "/";
  int16_t status = 0;
  for (const std::string job : {"first", "", "second", "third"}) {
    PrinterInitialise(1, status);
    EXPECT_EQ(0x90, status);
    if (!job.empty()) {
      EXPECT_EQ(0x90, Send(1, job.substr(0, 2)));
      EXPECT_EQ(0x90, Send(1, job.substr(2)));
    }
    PrinterEndJob(1);
  }
  std::vector<std::string> texts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.rfind("LPT2-", 0), 0u) << name;
    EXPECT_EQ(entry.path().extension(), ".prn") << name;
    // LPT2-YYYY-MM-DD-HHMMSS, perhaps with -N after it.
    EXPECT_GE(name.size(), std::string("LPT2-2026-12-26-101502.prn").size()) << name;
    texts.push_back(FileText(entry.path()));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
}

// The end of a job closes what the port leads to: a command sees the end of its input there and
// the next job starts a command of its own; a file is appended to again.
TEST_F(PrinterTest, TheEndOfAJobEndsItsCommand) {
  const fs::path file = directory_ / "jobs";
  Config.printers[2] = "|(cat; echo end) >> '" + file.string() + "'";
  Config.printers[0] = (directory_ / "lpt1.prn").string();
  for (const char* job : {"one ", "two "}) {
    EXPECT_EQ(0x90, Send(2, job));
    EXPECT_EQ(0x90, Send(0, job));
    PrinterEndJob(2);
    PrinterEndJob(0);
  }
  EXPECT_EQ("one end\ntwo end\n", FileText(file));
  EXPECT_EQ("one two ", FileText(directory_ / "lpt1.prn"));
}

// raw: is the plain host target without the virtual printer: a file or a directory of jobs.
TEST_F(PrinterTest, RawTargetsKeepTheBytesAsTheyAre) {
  Config.printers[0] = "raw:" + (directory_ / "lpt1.prn").string();
  Config.printers[1] = "raw:" + (directory_ / "jobs").string() + "/";
  for (const int16_t port : {int16_t{0}, int16_t{1}}) {
    int16_t status = 0;
    PrinterInitialise(port, status);
    EXPECT_EQ(0x90, Send(port, "\x1b@raw"));
    PrinterEndJob(port);
  }
  EXPECT_EQ("\x1b@raw", FileText(directory_ / "lpt1.prn"));
  ASSERT_TRUE(fs::is_directory(directory_ / "jobs"));
  const fs::directory_entry job = *fs::directory_iterator(directory_ / "jobs");
  EXPECT_EQ(".prn", job.path().extension());
  EXPECT_EQ("\x1b@raw", FileText(job.path()));
}

// A print queue gets each job through the lp on the PATH, the queue's name as one argument of its
// own whatever it holds: a name made to look like a command runs nothing.
TEST_F(PrinterTest, AQueueGetsEachJobThroughLp) {
  const fs::path bin = directory_ / "bin";
  fs::create_directories(bin);
  const fs::path log = directory_ / "lp.log";
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" << log.string()
       << "'\necho >> '" << log.string() << "'\ncat >> '" << log.string() << "'\necho >> '"
       << log.string() << "'\n";
  }
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
  const std::string planted = (directory_ / "planted").string();
  Config.printers[0] = "cups:office; touch " + planted;
  Config.printers[1] = "cups:";
  for (const int16_t port : {int16_t{0}, int16_t{1}}) {
    int16_t status = 0;
    PrinterInitialise(port, status);
    EXPECT_EQ(0x90, Send(port, port == 0 ? "first" : "second"));
    PrinterEndJob(port);
  }
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ("[-d][office; touch " + planted + "][-o][raw]\nfirst\n[-o][raw]\nsecond\n",
            FileText(log));
  EXPECT_FALSE(fs::exists(planted));
}

// A queue or a command that ends unsuccessfully may not have printed the job: the user is told
// which port and why; one that ends well says nothing.
TEST_F(PrinterTest, ACommandThatFailsIsToldAsPerhapsNotPrinted) {
  const fs::path bin = directory_ / "bin";
  fs::create_directories(bin);
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\ncat > /dev/null\nexit 3\n";
  }
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
  const struct {
    std::string printer, told;
  } cases[] = {
      {"cups:office",
       "LPT1: lp for the print queue office ended with status 3; the job may not "
       "have printed\n"},
      {"|cat > /dev/null; kill -TERM $$",
       "LPT1: the print command was stopped by signal 15; the job may not have printed\n"},
      {"|cat > /dev/null", ""},
  };
  for (const auto& c : cases) {
    ResetPrinters();
    Config.printers[0] = c.printer;
    int16_t status = 0;
    PrinterInitialise(0, status);
    EXPECT_EQ(0x90, Send(0, "job"));
    ::testing::internal::CaptureStderr();
    PrinterEndJob(0);
    EXPECT_EQ(c.told, ::testing::internal::GetCapturedStderr()) << c.printer;
  }
  setenv("PATH", saved.c_str(), 1);
}

// The virtual printer on a port: each job's bytes read as the described printer reads them and
// written as a PDF, or as one PNG a sheet, when the job ends; what it did not understand is
// counted and told with the path, and the rest still printed.
TEST_F(PrinterTest, TheVirtualPrinterWritesEachJobsSheets) {
  paper::Job nine;
  nine.deviceType = 1;
  nine.paperWidth = 8;
  const std::string band = std::string("\x1b*\x05\x02\x00\xff\xff", 7) + "\r\x1bJ\x18";
  const std::string unknown("\x1b\x99", 2);
  struct Case {
    const char* target;
    std::string job;
    std::vector<std::string> files;
    const char* told;
  } cases[] = {
      {"pdf:out.pdf", "\x1b@" + band, {"out.pdf"}, "(1 page)"},
      {"pdf:out.pdf",
       "\x1b@" + unknown + band,
       {"out.pdf"},
       "(1 page; 2 bytes the printer did not understand)"},
      {"png:sheet.png", "\x1b@" + band + "\f" + band, {"sheet.png", "sheet-2.png"}, "(2 pages)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string target = c.target;
    const size_t colon = target.find(':');
    Config.printers[0] =
        target.substr(0, colon + 1) + (directory_ / target.substr(colon + 1)).string();
    ResetPrinters();
    PrinterDescribeJob(0, nine);
    int16_t status = 0;
    PrinterInitialise(0, status);
    EXPECT_EQ(0x90, Send(0, c.job));
    ::testing::internal::CaptureStderr();
    PrinterEndJob(0);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    for (const std::string& file : c.files) {
      const std::string bytes = FileText(directory_ / file);
      EXPECT_EQ(bytes.substr(0, 4), file.find(".pdf") != std::string::npos ? "%PDF" : "\x89PNG");
      fs::remove(directory_ / file);
    }
  }
}

// A reader that stops taking bytes (a command that never reads, a device or pipe no one
// empties) times out as a busy printer does, and never holds the program up: neither the send
// nor the end of the job waits long.
TEST_F(PrinterTest, AReaderThatStopsReadingTimesOutAndHoldsNothingUp) {
  const fs::path fifo = directory_ / "device";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reading
  ASSERT_GE(reader, 0);
  Config.printers[0] = "|exec sleep 30 >/dev/null 2>&1";  // keeps no output of the test open
  Config.printers[1] = fifo.string();
  const std::string text(300000, 'x');  // more than a pipe holds
  for (const int16_t port : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Send(port, text), kPrinterSelected | kPrinterTimeOut);
    EXPECT_GT(remaining_, 0);
    EXPECT_LT(remaining_, 300000);  // what the pipe held was taken
    PrinterEndJob(port);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  close(reader);
}

// Only the command the user gave runs: what a drawing or a driver sends reaches it as bytes on
// its standard input, never a shell.
TEST_F(PrinterTest, PrintedBytesNeverReachAShell) {
  const fs::path file = directory_ / "piped";
  const std::string planted = (directory_ / "planted").string();
  Config.printers[0] = "|cat > '" + file.string() + "'";
  const std::string bytes = "; touch " + planted + "\n$(touch " + planted + ")`touch " + planted +
                            "`|touch " + planted + "&& touch " + planted + "\n";
  EXPECT_EQ(0x90, Send(0, bytes));
  PrinterEndJob(0);
  EXPECT_EQ(FileText(file), bytes);
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(PrinterTest, HostWriteFailureGivesIoError) {
  Config.printers[0] = (directory_ / "missing" / "lpt1.prn").string();
  EXPECT_EQ(kPrinterIoError, Send(0, "abc"));
  EXPECT_EQ(3, remaining_);
  Config.printers[1] = "|exit 0";
  ResetPrinters();
  // The command is gone before it reads anything: the pipe breaks without ending the process.
  const std::string text(200000, 'x');
  EXPECT_EQ(kPrinterIoError, Send(1, text));
  EXPECT_GT(remaining_, 0);
}

TEST_F(PrinterTest, NoPortTimesOut) {
  for (int16_t port : {int16_t{0}, int16_t{3}, int16_t{-1}}) {
    EXPECT_EQ(kPrinterTimeOut, Send(port, "abc")) << port;
    EXPECT_EQ(3, remaining_) << port;
    EXPECT_EQ(kPrinterTimeOut, ReadStatus(port)) << port;
    int16_t status = 0;
    PrinterInitialise(port, status);
    EXPECT_EQ(kPrinterTimeOut, status) << port;
  }
}

struct ConditionCase {
  const char* name;
  int timeoutAfter;
  int16_t readStatus;  // read before the send
  int16_t sendStatus;
  int32_t remaining;   // of a 10-byte text
  int16_t nextStatus;  // of one more byte sent after it
};

// clang-format off
const ConditionCase kConditions[] = {
    {"ready",    0,  0x90, 0x90, 0,  0x90},
    {"offline",  0,  0x00, 0x01, 10, 0x01},
    {"paperout", 0,  0x38, 0x38, 10, 0x38},
    {"busy",     0,  0x10, 0x11, 10, 0x11},
    {"timeout",  4,  0x90, 0x11, 6,  0x90},  // ready again after the stall
    {"timeout",  0,  0x90, 0x11, 10, 0x90},
    {"timeout",  10, 0x90, 0x90, 0,  0x11},  // the stall comes with the next byte
    {"error",    0,  0x08, 0x08, 10, 0x08},
};
// clang-format on

TEST_F(PrinterTest, SimulatedConditionsGiveTheirStatusAndCountAcceptedBytes) {
  for (const ConditionCase& c : kConditions) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.timeoutAfter));
    ResetPrinters();
    Config.printers[2] = "sim";
    int state = -1;
    ASSERT_TRUE(PrinterStateByName(c.name, state));
    SetPrinterState(3, state, c.timeoutAfter);
    EXPECT_EQ(c.readStatus, ReadStatus(2));
    EXPECT_EQ(c.sendStatus, Send(2, "0123456789"));
    EXPECT_EQ(c.remaining, remaining_);
    EXPECT_EQ(std::string("0123456789").substr(0, static_cast<size_t>(10 - c.remaining)),
              PrinterReceived(3));
    EXPECT_EQ(c.nextStatus, Send(2, "!"));
  }
  int state = 7;
  EXPECT_FALSE(PrinterStateByName("jammed", state));
  EXPECT_EQ(7, state);
}

TEST_F(PrinterTest, TimeOutCountSpansCallsAndTheTailGoesThroughAfterIt) {
  Config.printers[0] = "sim";
  SetPrinterState(1, kPrinterTimesOut, 12);
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>(i);
  EXPECT_EQ(0x90, Send(0, text.substr(0, 3)));
  EXPECT_EQ(0x11, Send(0, text.substr(3)));
  ASSERT_EQ(88, remaining_);  // 9 more accepted, the 10th of this call failed
  EXPECT_EQ(0x90, Send(0, text.substr(text.size() - static_cast<size_t>(remaining_))));
  EXPECT_EQ(0, remaining_);
  EXPECT_EQ(text, PrinterReceived(1));
}

TEST_F(PrinterTest, ConditionAppliesToHostPortsAndStaysUntilChanged) {
  const fs::path file = directory_ / "out.prn";
  Config.printers[0] = file.string();
  SetPrinterState(1, kPrinterOffline, 0);
  EXPECT_EQ(kPrinterTimeOut, Send(0, "abc"));
  EXPECT_EQ(kPrinterTimeOut, Send(0, "abc"));
  EXPECT_FALSE(fs::exists(file));
  SetPrinterState(1, kPrinterReady, 0);
  EXPECT_EQ(0x90, Send(0, "abc"));
  SetPrinterState(0, kPrinterOffline, 0);  // no such port: ignored
  SetPrinterState(4, kPrinterOffline, 0);
  SetPrinterState(1, 99, 0);
  EXPECT_EQ(0x90, ReadStatus(0));
  ResetPrinters();
  EXPECT_EQ("abc", FileText(file));
}

TEST_F(PrinterTest, EmptyTextSendsNothing) {
  Config.printers[0] = "sim";
  SetPrinterState(1, kPrinterBusy, 0);
  EXPECT_EQ(0x10, Send(0, ""));
  EXPECT_EQ(0, remaining_);
  EXPECT_TRUE(PrinterReceived(1).empty());
}

}  // namespace
}  // namespace platform
