#include "platform/dos/dos_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_fixture.h"
#include "platform/dos/dos_services.h"
#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

uint16_t DosClock(int hour, int minute) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void SetModified(const fs::path& path, std::time_t time) {
  const timeval times[2] = {{time, 0}, {time, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

TEST(DosDirectoryLine, ColumnsTable) {
  struct Case {
    const char* name;
    bool directory;
    int64_t size;
    uint16_t date;
    uint16_t clock;
    const char* line;
  };
  const Case cases[] = {
      {"REPORT.TXT", false, 1234, DosDate(1988, 3, 5), DosClock(9, 7),
       "REPORT    TXT     1234  88-03-05   9:07"},
      {".", true, 0, DosDate(1988, 3, 5), DosClock(9, 7),
       "                                       "},
      {"..", true, 0, DosDate(2001, 12, 24), DosClock(23, 59),
       "..             <DIR>    01-12-24  23:59"},
      {"PARTS", true, 0, DosDate(1999, 1, 2), DosClock(10, 0),
       "PARTS          <DIR>    99-01-02  10:00"},
      {"PARTS.OLD", true, 0, DosDate(1999, 1, 2), DosClock(10, 0),  // directories: no extension
       "PARTS          <DIR>    99-01-02  10:00"},
      {"BIG.DAT", false, 1234567, DosDate(1980, 1, 1), DosClock(0, 0),
       "BIG       DAT  1234567  80-01-01   0:00"},
      {"HUGE.DAT", false, 123456789, DosDate(2107, 12, 31), DosClock(23, 58),
       "HUGE      DAT  9999999  07-12-31  23:58"},
      {"README", false, 0, DosDate(1995, 6, 30), DosClock(12, 5),
       "README               0  95-06-30  12:05"},
      {"ABCDEFGH.XYZ", false, 7, DosDate(2000, 10, 9), DosClock(8, 30),
       "ABCDEFGH  XYZ        7  00-10-09   8:30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDirectoryLine(c.name, c.directory, c.size, c.date, c.clock), c.line) << c.name;
  }
}

TEST(DosDirectoryLine, DateAndTimeWordsFromHostTimes) {
  struct Case {
    std::time_t time;
    uint16_t date;
    uint16_t clock;
  };
  const Case cases[] = {
      {LocalTime(1988, 3, 5, 9, 7, 31), DosDate(1988, 3, 5),
       static_cast<uint16_t>(DosClock(9, 7) | 15)},
      {LocalTime(2024, 2, 29, 23, 59, 59), DosDate(2024, 2, 29),
       static_cast<uint16_t>(DosClock(23, 59) | 29)},
      {LocalTime(1975, 6, 1, 12, 0, 0), DosDate(1980, 1, 1), 0},  // before DOS dates begin
  };
  for (const Case& c : cases) {
    uint16_t date = 0, clock = 0;
    DosDateTime(c.time, date, clock);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(clock, c.clock);
  }
}

class DosSearch : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    c_ = MapDrive('C');
    PutFile(c_ / "Draw" / "plan.oby", "0123456789");
    PutFile(c_ / "Draw" / "NOTE.TXT", "note");
    fs::create_directories(c_ / "Draw" / "Parts");
    fs::create_directories(c_ / "Empty");
    PutFile(c_ / "Draw" / "toolongname.txt", "skipped");
    PutFile(c_ / "Draw" / ".hidden", "skipped");
    PutFile(base_ / "outside" / "SECRET.TXT", "secret");
    fs::create_symlink(base_ / "outside" / "SECRET.TXT", c_ / "Draw" / "LEAK.TXT");
    ASSERT_EQ(::mkfifo((c_ / "Draw" / "PIPE").c_str(), 0666), 0);
    ResetDrives();
  }

  // The names of every entry a search gives, "." included as ".".
  static std::vector<std::string> Names(const std::string& pattern, int16_t& status) {
    std::vector<std::string> names;
    std::string line = pattern;
    for (FindFirst(line, status); status == 0; FindNext(line, status)) {
      const std::string base = line.substr(0, 8).substr(0, line.substr(0, 8).find(' '));
      const std::string extension = line.substr(10, 3).substr(0, line.substr(10, 3).find(' '));
      names.push_back(base.empty() ? "." : extension.empty() ? base : base + "." + extension);
    }
    return names;
  }

  fs::path c_;
};

TEST_F(DosSearch, SubDirectoryListsPointEntriesFirstThenNamesInOrder) {
  int16_t status = -1;
  EXPECT_EQ(Names("C:\\DRAW\\*.*", status),
            (std::vector<std::string>{".", "..", "NOTE.TXT", "PARTS", "PLAN.OBY"}));
  EXPECT_EQ(status, kDosNoMoreFiles);
  std::string line = "unchanged";
  FindNext(line, status);
  EXPECT_EQ(status, kDosNoMoreFiles);
  EXPECT_EQ(line, "unchanged");
}

TEST_F(DosSearch, RootHasNoPointEntries) {
  int16_t status = -1;
  EXPECT_EQ(Names("C:\\*.*", status), (std::vector<std::string>{"DRAW", "EMPTY"}));
  EXPECT_EQ(Names("c:/empty/*.*", status), (std::vector<std::string>{".", ".."}));
}

TEST_F(DosSearch, LinesOfAFileAndOfTheDirectoryEntries) {
  std::string line = "C:\\DRAW\\*.*";
  int16_t status = -1;
  FindFirst(line, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(line, std::string(39, ' '));
  FindNext(line, status);
  EXPECT_EQ(line.substr(0, 20), "..             <DIR>");
  FindNext(line, status);
  FindNext(line, status);
  EXPECT_EQ(line.substr(0, 20), "PARTS          <DIR>");
  FindNext(line, status);
  EXPECT_EQ(line.substr(0, 22), "PLAN      OBY       10");
}

TEST_F(DosSearch, PatternSelectsEntries) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"C:\\DRAW\\*.OBY", {"PLAN.OBY"}},
      {"C:\\DRAW\\p*", {"PARTS"}},
      {"C:\\DRAW\\P*.*", {"PARTS", "PLAN.OBY"}},
      {"C:\\DRAW\\*", {".", "..", "PARTS"}},
      {"C:\\DRAW\\plan.oby", {"PLAN.OBY"}},
      {"C:\\DRAW", {"DRAW"}},
      {"C:DRAW\\????.*", {".", "..", "NOTE.TXT", "PLAN.OBY"}},  // "?" matches a point entry too
  };
  for (const Case& c : cases) {
    int16_t status = -1;
    EXPECT_EQ(Names(c.pattern, status), c.names) << c.pattern;
    EXPECT_EQ(status, kDosNoMoreFiles) << c.pattern;
  }
}

TEST_F(DosSearch, EachSearchSeesTheDirectoryAsItIsNow) {
  int16_t status = -1;
  ASSERT_EQ(Names("C:\\DRAW\\*.*", status),
            (std::vector<std::string>{".", "..", "NOTE.TXT", "PARTS", "PLAN.OBY"}));
  // Changed by another program, not through the drive.
  fs::remove(c_ / "Draw" / "NOTE.TXT");
  PutFile(c_ / "Draw" / "added.txt", "x");
  fs::create_symlink(base_ / "elsewhere.txt", c_ / "Draw" / "link.txt");
  EXPECT_EQ(Names("C:\\DRAW\\*.*", status),
            (std::vector<std::string>{".", "..", "ADDED.TXT", "PARTS", "PLAN.OBY"}));
}

TEST_F(DosSearch, SearchesRelativeToTheCurrentDirectory) {
  int16_t status = -1;
  ChangeDirectory("C:\\DRAW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Names("*.TXT", status), (std::vector<std::string>{"NOTE.TXT"}));
  EXPECT_EQ(Names("C:..\\*.*", status), (std::vector<std::string>{"DRAW", "EMPTY"}));
}

TEST_F(DosSearch, FailuresLeaveTheLineAndGiveDosCodes) {
  MapDrive('B', Mapping(false, true));
  MapDrive('E');
  struct Case {
    const char* pattern;
    int16_t status;
  };
  const Case cases[] = {
      {"C:\\NOSUCH\\*.*", kDosPathNotFound}, {"C:\\DRAW\\PLAN.OBY\\*.*", kDosPathNotFound},
      {"Q:\\*.*", kDosPathNotFound},         {"B:\\*.*", kDosPathNotFound},
      {"C:\\DRAW\\*.XYZ", kDosNoMoreFiles},  {"C:\\DRAW\\LEAK.TXT", kDosNoMoreFiles},
      {"C:\\DRAW\\PIPE", kDosNoMoreFiles},   {"E:\\*.*", kDosNoMoreFiles},
      {"C:\\DRAW\\A+B", kDosFileNotFound},   {"C:\\DRAW\\ABCDEFGHI.*", kDosFileNotFound},
      {"C:\\DRAW\\", kDosFileNotFound},
  };
  for (const Case& c : cases) {
    std::string line = c.pattern + std::string(46, '\0');
    const std::string before = line;
    int16_t status = -1;
    FindFirst(line, status);
    EXPECT_EQ(status, c.status) << c.pattern;
    EXPECT_EQ(line, before) << c.pattern;
    FindNext(line, status);
    EXPECT_EQ(status, kDosNoMoreFiles)
        << c.pattern;  // a failed search leaves nothing to go on with
  }
}

TEST_F(DosSearch, ReportLineFromAHostFile) {
  PutFile(c_ / "Draw" / "report.txt", std::string(1234, 'r'));
  SetModified(c_ / "Draw" / "report.txt", LocalTime(1988, 3, 5, 9, 7, 0));
  std::string line = "c:\\draw\\REPORT.TXT";
  line.resize(46, '\0');
  int16_t status = -1;
  FindFirst(line, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(line.substr(0, 39), "REPORT    TXT     1234  88-03-05   9:07");
  EXPECT_EQ(line.substr(39), std::string(7, '\0'));  // the rest of the caller's line is kept
}

}  // namespace
}  // namespace platform
