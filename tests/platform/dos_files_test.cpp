#include "platform/dos/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos_test_fixture.h"
#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DosFiles : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    c_ = MapDrive('C');
    r_ = MapDrive('R', Mapping(true, false));
    MapDrive('B', Mapping(false, true));
    PutFile(c_ / "Draw" / "plan.oby", "old plan");
    PutFile(r_ / "KEEP.TXT", "kept");
    ResetDrives();
  }

  // The names in a host directory, to see that nothing was left behind.
  static std::vector<std::string> HostNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path c_, r_;
};

TEST_F(DosFiles, WriteReplacesAndReadGivesTheBytesBack) {
  const std::string bytes("line 1\r\nline \x82\0\xff\r\n", 18);
  ASSERT_EQ(WriteWholeFile("C:\\DRAW\\PLAN.OBY", bytes), 0);
  EXPECT_EQ(HostContents(c_ / "Draw" / "plan.oby"), bytes);  // the host's spelling is kept
  EXPECT_EQ(HostNames(c_ / "Draw"), (std::vector<std::string>{"plan.oby"}));
  std::vector<uint8_t> read;
  ASSERT_EQ(ReadWholeFile("c:/draw/plan.oby", read), 0);
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  int64_t size = -1;
  ASSERT_EQ(FileSize("C:\\DRAW\\PLAN.OBY", size), 0);
  EXPECT_EQ(size, 18);
}

TEST_F(DosFiles, NewFilesAreNamedInCapitals) {
  ASSERT_EQ(WriteWholeFile("C:\\draw\\new.oby", std::vector<uint8_t>{1, 2, 3}), 0);
  ASSERT_EQ(AppendToFile("C:\\log.txt", "a"), 0);
  ASSERT_EQ(AppendToFile("C:\\LOG.TXT", "b"), 0);
  EXPECT_EQ(HostContents(c_ / "Draw" / "NEW.OBY"), "\x01\x02\x03");
  EXPECT_EQ(HostContents(c_ / "LOG.TXT"), "ab");
  EXPECT_TRUE(FileExists("C:\\DRAW\\NEW.OBY"));
}

TEST_F(DosFiles, FailedWriteLeavesTheOldFile) {
  // A host that lets a file grow to 100 bytes only: the write fails part of the way.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int16_t status = WriteWholeFile("C:\\DRAW\\PLAN.OBY", std::string(5000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(status, kDosWriteFault);
  EXPECT_EQ(HostContents(c_ / "Draw" / "plan.oby"), "old plan");
  EXPECT_EQ(HostNames(c_ / "Draw"), (std::vector<std::string>{"plan.oby"}));
}

// The host files of the batch program go the same way: by the temporary's path too.
TEST_F(DosFiles, HostFilesAreReplacedWholeOrNotAtAll) {
  const fs::path plan = c_ / "Draw" / "plan.oby";
  fs::permissions(plan, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_directories(c_ / "Draw" / "sub");
  PutFile(c_ / "Draw" / "sub" / "x", "x");
  const auto byPath = [](bool succeed) {
    return [succeed](int, const std::string& temporary) {
      std::ofstream(temporary, std::ios::binary) << "new plan";
      return succeed;
    };
  };
  const struct {
    const char* what;
    fs::path target;
    bool succeed;
    Replacement done;
    std::string plan;
  } cases[] = {
      {"written by path", plan, true, Replacement::Done, "new plan"},
      {"the writer failed", plan, false, Replacement::NotWritten, "old plan"},
      {"a directory in the way", c_ / "Draw" / "sub", true, Replacement::NotRenamed, "old plan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile(plan, "old plan");
    EXPECT_EQ(ReplaceHostFile(c.target.string(), byPath(c.succeed)), c.done);
    EXPECT_EQ(HostContents(plan), c.plan);
    EXPECT_EQ(HostNames(c_ / "Draw"), (std::vector<std::string>{"plan.oby", "sub"}));
    EXPECT_EQ(fs::status(plan).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  EXPECT_EQ(ReplaceHostFile((c_ / "missing" / "f").string(), "f"), Replacement::NotCreated);
}

// Links planted under the names the temporaries will take are not followed: the file they
// point to keeps its bytes and the save still lands whole.
TEST_F(DosFiles, APlantedTemporaryNameIsNeverWrittenThrough) {
  const fs::path victim = r_ / "KEEP.TXT";
  for (unsigned n = 1; n <= 3; ++n) {
    fs::create_symlink(victim, c_ / "Draw" /
                                   (std::string(kTemporaryPrefix) + std::to_string(::getpid()) +
                                    "-" + std::to_string(Dos.temporaryFiles + n)));
  }
  ASSERT_EQ(WriteWholeFile("C:\\DRAW\\PLAN.OBY", std::string("new plan")), 0);
  EXPECT_EQ(HostContents(victim), "kept");
  EXPECT_EQ(HostContents(c_ / "Draw" / "plan.oby"), "new plan");
}

// Leftovers of a killed program are removed, only files of exactly the temporaries' naming whose
// process is gone; anything else of a similar name stays.
TEST_F(DosFiles, LeftoverTemporariesOfAGoneProcessAreRemoved) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string gone = std::string(kTemporaryPrefix) + std::to_string(child);
  const std::string mine = std::string(kTemporaryPrefix) + std::to_string(::getpid());
  const fs::path deep = c_ / "Draw" / "a" / "b";
  fs::create_directories(deep);
  for (const std::string& name : {gone + "-7", gone + "-7x", gone + "-", mine + "-2",
                                  std::string(kTemporaryPrefix) + "1-3", "plan-" + gone}) {
    PutFile(c_ / name, "t");
  }
  PutFile(deep / (gone + "-1"), "t");
  RemoveStaleTemporaries(c_.string(), 1);
  std::vector<std::string> kept = {gone + "-",  gone + "-7x",
                                   mine + "-2", std::string(kTemporaryPrefix) + "1-3",
                                   "Draw",      "plan-" + gone};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(HostNames(c_), kept);
  EXPECT_TRUE(fs::exists(deep / (gone + "-1")));  // below the depth asked for
  RemoveStaleTemporaries(c_.string(), 3);
  EXPECT_FALSE(fs::exists(deep / (gone + "-1")));
}

TEST_F(DosFiles, ReadOnlyAndAbsentDrivesTable) {
  struct Case {
    const char* what;
    int16_t (*operation)();
    int16_t status;
  };
  const Case cases[] = {
      {"write", [] { return WriteWholeFile("R:\\KEEP.TXT", std::string("new")); },
       kDosWriteProtected},
      {"write new", [] { return WriteWholeFile("R:\\NEW.TXT", std::string("new")); },
       kDosWriteProtected},
      {"append", [] { return AppendToFile("R:\\KEEP.TXT", "more"); }, kDosWriteProtected},
      {"delete", [] { return DeleteFile("R:\\KEEP.TXT"); }, kDosWriteProtected},
      {"rename", [] { return RenameFile("R:\\KEEP.TXT", "R:\\GONE.TXT"); }, kDosWriteProtected},
      {"read",
       [] {
         std::string bytes;
         return ReadWholeFile("R:\\KEEP.TXT", bytes);
       },
       kDosOk},
      {"absent read",
       [] {
         std::string bytes;
         return ReadWholeFile("B:\\KEEP.TXT", bytes);
       },
       kDosNotReady},
      {"absent write", [] { return WriteWholeFile("B:\\X.TXT", std::string("x")); }, kDosNotReady},
  };
  for (const Case& c : cases) EXPECT_EQ(c.operation(), c.status) << c.what;
  EXPECT_EQ(HostNames(r_), (std::vector<std::string>{"KEEP.TXT"}));
  EXPECT_EQ(HostContents(r_ / "KEEP.TXT"), "kept");
}

TEST_F(DosFiles, ErrorsTable) {
  fs::create_directories(c_ / "Draw" / "Parts");
  PutFile(base_ / "outside" / "SECRET.TXT", "secret");
  fs::create_symlink(base_ / "outside" / "SECRET.TXT", c_ / "LEAK.TXT");
  struct Case {
    const char* what;
    int16_t (*operation)();
    int16_t status;
  };
  const Case cases[] = {
      {"read missing",
       [] {
         std::string bytes;
         return ReadWholeFile("C:\\NONE.TXT", bytes);
       },
       kDosFileNotFound},
      {"read in a missing directory",
       [] {
         std::string bytes;
         return ReadWholeFile("C:\\NONE\\A.TXT", bytes);
       },
       kDosPathNotFound},
      {"read a directory",
       [] {
         std::string bytes;
         return ReadWholeFile("C:\\DRAW\\PARTS", bytes);
       },
       kDosAccessDenied},
      {"read a link out",
       [] {
         std::string bytes;
         return ReadWholeFile("C:\\LEAK.TXT", bytes);
       },
       kDosAccessDenied},
      {"write over a link out", [] { return WriteWholeFile("C:\\LEAK.TXT", std::string("x")); },
       kDosAccessDenied},
      {"write a directory", [] { return WriteWholeFile("C:\\DRAW\\PARTS", std::string("x")); },
       kDosAccessDenied},
      {"write to an invalid drive", [] { return WriteWholeFile("Q:\\A.TXT", std::string("x")); },
       kDosInvalidDrive},
      {"delete missing", [] { return DeleteFile("C:\\NONE.TXT"); }, kDosFileNotFound},
      {"delete a directory", [] { return DeleteFile("C:\\DRAW"); }, kDosAccessDenied},
      {"rename missing", [] { return RenameFile("C:\\NONE.TXT", "C:\\B.TXT"); }, kDosFileNotFound},
      {"rename onto an existing name",
       [] { return RenameFile("C:\\DRAW\\PLAN.OBY", "C:\\DRAW\\PARTS"); }, kDosAccessDenied},
      {"rename to another drive", [] { return RenameFile("C:\\DRAW\\PLAN.OBY", "R:\\PLAN.OBY"); },
       kDosNotSameDevice},
  };
  for (const Case& c : cases) EXPECT_EQ(c.operation(), c.status) << c.what;
  EXPECT_EQ(HostContents(base_ / "outside" / "SECRET.TXT"), "secret");
  EXPECT_EQ(HostContents(c_ / "Draw" / "plan.oby"), "old plan");
  EXPECT_FALSE(FileExists("C:\\DRAW"));
  EXPECT_FALSE(FileExists("C:\\NONE.TXT"));
}

TEST_F(DosFiles, DeleteAndRename) {
  ASSERT_EQ(RenameFile("C:\\DRAW\\PLAN.OBY", "c:\\saved.oby"), 0);
  EXPECT_FALSE(fs::exists(c_ / "Draw" / "plan.oby"));
  EXPECT_EQ(HostContents(c_ / "SAVED.OBY"), "old plan");
  ASSERT_EQ(DeleteFile("C:\\SAVED.OBY"), 0);
  EXPECT_FALSE(FileExists("C:\\SAVED.OBY"));
  EXPECT_EQ(HostNames(c_), (std::vector<std::string>{"Draw"}));
}

TEST_F(DosFiles, LinksInsideTheDriveAreFollowedButNotReplaced) {
  fs::create_symlink("Draw/plan.oby", c_ / "PLAN.LNK");
  ASSERT_EQ(WriteWholeFile("C:\\PLAN.LNK", std::string("through the link")), 0);
  EXPECT_TRUE(fs::is_symlink(c_ / "PLAN.LNK"));
  EXPECT_EQ(HostContents(c_ / "Draw" / "plan.oby"), "through the link");
  ASSERT_EQ(DeleteFile("C:\\PLAN.LNK"), 0);  // the link goes, not the file it leads to
  EXPECT_TRUE(fs::exists(c_ / "Draw" / "plan.oby"));
}

}  // namespace
}  // namespace platform
