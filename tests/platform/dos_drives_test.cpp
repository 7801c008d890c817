#include "platform/dos/dos_drives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dos_test_fixture.h"
#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using DosDrives = DosFixture;

// Where a host path below a drive's real directory is; "" for the directory itself.
fs::path Below(const fs::path& root, const char* host) {
  return *host == '\0' ? root : root / host;
}

TEST_F(DosDrives, ResolvesDosPathsAgainstTheCurrentDirectory) {
  const fs::path c = MapDrive('C');
  PutFile(c / "Draw" / "plan.oby", "x");
  fs::create_directories(c / "Draw" / "Parts");
  Config.startDirectory = "draw";
  ResetDrives();
  ASSERT_EQ(Dos.currentDirectory[2], "DRAW");

  struct Case {
    const char* path;
    int16_t status;
    const char* dosPath;
    bool exists;
    bool directory;
    const char* host;  // below the drive's directory
  };
  const Case cases[] = {
      {"PLAN.OBY", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {"plan.oby", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {"C:PLAN.OBY", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {"C:\\DRAW\\PLAN.OBY", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {"c:/draw/parts/../plan.oby", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {".\\PLAN.OBY", 0, "DRAW\\PLAN.OBY", true, false, "Draw/plan.oby"},
      {"PARTS", 0, "DRAW\\PARTS", true, true, "Draw/Parts"},
      {"..\\DRAW\\.\\PARTS\\", 0, "DRAW\\PARTS", true, true, "Draw/Parts"},
      {"new.txt", 0, "DRAW\\NEW.TXT", false, false, "Draw/NEW.TXT"},
      {"C:\\", 0, "", true, true, ""},
      {"C:", 0, "DRAW", true, true, "Draw"},
      {"", 0, "DRAW", true, true, "Draw"},
      {"..", 0, "", true, true, ""},
      {"NOSUCH\\X.TXT", kDosPathNotFound, "", false, false, ""},
      {"PLAN.OBY\\X", kDosPathNotFound, "", false, false, ""},
      {"ABCDEFGHI.TXT", kDosPathNotFound, "", false, false, ""},
      {"A+B", kDosPathNotFound, "", false, false, ""},
      {"Q:\\X", kDosInvalidDrive, "", false, false, ""},
      {"1:\\X", kDosInvalidDrive, "", false, false, ""},
  };
  const fs::path root = fs::canonical(c);
  for (const Case& k : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(ResolvePath(k.path, resolved), k.status) << k.path;
    if (k.status != kDosOk) continue;
    EXPECT_EQ(resolved.drive, 2) << k.path;
    EXPECT_EQ(DosPathOf(resolved), k.dosPath) << k.path;
    EXPECT_EQ(resolved.exists, k.exists) << k.path;
    EXPECT_EQ(resolved.directoryEntry, k.directory) << k.path;
    EXPECT_EQ(fs::path(resolved.hostPath), Below(root, k.host)) << k.path;
  }
}

TEST_F(DosDrives, PathsCannotLeaveTheDrive) {
  const fs::path c = MapDrive('C');
  const fs::path outside = base_ / "outside";
  PutFile(outside / "SECRET.TXT", "secret");
  PutFile(c / "ROOT.TXT", "root");
  fs::create_directories(c / "SUB");
  fs::create_directory_symlink(outside, c / "OUT");
  fs::create_symlink(outside / "SECRET.TXT", c / "SUB" / "LEAK.TXT");
  fs::create_symlink("../../outside/SECRET.TXT", c / "SUB" / "REL.TXT");
  fs::create_symlink(outside / "NOTHING", c / "SUB" / "DANGLING");
  fs::create_symlink("../ROOT.TXT", c / "SUB" / "INSIDE.TXT");
  fs::create_directory_symlink("..", c / "SUB" / "UP");
  // A sibling whose name starts with the drive's own: inside by its first characters only.
  const fs::path sibling = c.parent_path() / (c.filename().string() + "2");
  PutFile(sibling / "NEAR.TXT", "near");
  fs::create_symlink(sibling / "NEAR.TXT", c / "NEAR.TXT");
  fs::create_directory_symlink(sibling, c / "NEARBY");

  struct Case {
    const char* path;
    int16_t status;
    const char* host;  // below the drive's directory
  };
  const Case cases[] = {
      {"C:\\..\\..\\ROOT.TXT", 0, "ROOT.TXT"},
      {"C:\\SUB\\..\\..\\..\\..\\ROOT.TXT", 0, "ROOT.TXT"},
      {"C:..\\..\\SUB", 0, "SUB"},
      {"C:\\SUB\\INSIDE.TXT", 0, "ROOT.TXT"},
      {"C:\\SUB\\UP\\ROOT.TXT", 0, "ROOT.TXT"},
      {"C:\\SUB\\UP\\..\\..\\ROOT.TXT", 0, "ROOT.TXT"},
      {"C:\\OUT", kDosAccessDenied, ""},
      {"C:\\OUT\\SECRET.TXT", kDosAccessDenied, ""},
      {"C:\\SUB\\LEAK.TXT", kDosAccessDenied, ""},
      {"C:\\SUB\\REL.TXT", kDosAccessDenied, ""},
      {"C:\\SUB\\DANGLING", kDosAccessDenied, ""},
      {"C:\\NEAR.TXT", kDosAccessDenied, ""},
      {"C:\\NEARBY\\NEAR.TXT", kDosAccessDenied, ""},
  };
  const fs::path root = fs::canonical(c);
  for (const Case& k : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(ResolvePath(k.path, resolved), k.status) << k.path;
    if (k.status == kDosOk) {
      EXPECT_EQ(fs::path(resolved.hostPath), Below(root, k.host)) << k.path;
    }
  }
}

TEST_F(DosDrives, NamesMatchHostEntriesWhateverTheirCase) {
  const fs::path c = MapDrive('C');
  PutFile(c / "readme.txt", "1");
  PutFile(c / "Notes.txt", "2");
  PutFile(c / "NOTES.TXT", "3");
  PutFile(c / "b.txt", "4");
  PutFile(c / "B.txt", "5");
  PutFile(c / "toolongname.txt", "6");
  struct Case {
    const char* path;
    const char* hostName;  // empty: no such entry
  };
  const Case cases[] = {
      {"C:\\README.TXT", "readme.txt"},
      {"C:\\ReadMe.Txt", "readme.txt"},
      {"C:\\notes.txt", "NOTES.TXT"},  // the first in byte order: the one in capitals
      {"C:\\B.TXT", "B.txt"},
      {"C:\\TOOLONGN.TXT", ""},  // host names that are not 8.3 names are out of reach
  };
  for (const Case& k : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(ResolvePath(k.path, resolved), kDosOk) << k.path;
    EXPECT_EQ(resolved.exists, *k.hostName != '\0') << k.path;
    if (resolved.exists) {
      EXPECT_EQ(fs::path(resolved.hostEntry).filename(), k.hostName) << k.path;
    }
  }
}

TEST_F(DosDrives, NewEntriesAreNamedInCapitals) {
  const fs::path c = MapDrive('C');
  ResolvedPath resolved;
  ASSERT_EQ(ResolvePath("C:\\new.txt", resolved), kDosOk);
  EXPECT_FALSE(resolved.exists);
  EXPECT_EQ(resolved.name, "NEW.TXT");
  EXPECT_EQ(fs::path(resolved.hostPath), fs::canonical(c) / "NEW.TXT");
}

TEST_F(DosDrives, DriveStatusTable) {
  MapDrive('A');
  MapDrive('B', Mapping(false, true));
  Config.drives[3].hostDirectory = (base_ / "missing").string();
  MapDrive('E', Mapping(true, false));
  struct Case {
    int drive;
    int16_t status;
  };
  const Case cases[] = {{0, kDosOk},           {1, kDosNotReady}, {2, kDosInvalidDrive},
                        {3, kDosNotReady},     {4, kDosOk},       {-1, kDosInvalidDrive},
                        {26, kDosInvalidDrive}};
  for (const Case& k : cases) {
    EXPECT_EQ(DriveStatus(k.drive), k.status) << k.drive;
  }
  ResolvedPath resolved;
  EXPECT_EQ(ResolvePath("B:\\X.TXT", resolved), kDosNotReady);
  EXPECT_EQ(ResolvePath("d:x.txt", resolved), kDosNotReady);
}

TEST_F(DosDrives, StartDirectoryMustLeadToADirectory) {
  const fs::path d = MapDrive('D');
  fs::create_directories(d / "Work" / "Sub");
  PutFile(d / "FILE.TXT", "x");
  Config.startDrive = 3;
  struct Case {
    const char* start;
    const char* current;
  };
  const Case cases[] = {
      {"work\\sub", "WORK\\SUB"}, {"WORK/SUB/..", "WORK"}, {"FILE.TXT", ""}, {"NOSUCH", ""}};
  for (const Case& k : cases) {
    Config.startDirectory = k.start;
    ResetDrives();
    EXPECT_EQ(Dos.currentDrive, 3);
    EXPECT_EQ(Dos.currentDirectory[3], k.current) << k.start;
  }
}

// Another program changes the directory between two lookups: each change shows at the next one,
// whether it comes long after the directory was listed (its times move on) or at once, within
// the same tick of the file system's clock.
TEST_F(DosDrives, ChangesByAnotherProgramShowAtTheNextLookup) {
  const fs::path c = MapDrive('C');
  const fs::path outside = base_ / "outside";
  PutFile(outside / "OUT.TXT", "out");
  struct Step {
    void (*change)(const fs::path& c, const fs::path& outside);
    const char* path;
    const char* hostName;  // empty: no such entry
  };
  const Step steps[] = {
      {[](const fs::path& d, const fs::path&) { PutFile(d / "new.txt", "1"); }, "C:\\NEW.TXT",
       "new.txt"},
      // A variant in capitals sorts first and takes the name over.
      {[](const fs::path& d, const fs::path&) { PutFile(d / "NEW.TXT", "2"); }, "C:\\new.txt",
       "NEW.TXT"},
      {[](const fs::path& d, const fs::path&) { fs::remove(d / "NEW.TXT"); }, "C:\\NEW.TXT",
       "new.txt"},
      {[](const fs::path& d, const fs::path&) { fs::rename(d / "new.txt", d / "Moved.txt"); },
       "C:\\NEW.TXT", ""},
      {[](const fs::path&, const fs::path&) {}, "C:\\MOVED.TXT", "Moved.txt"},
      {[](const fs::path& d, const fs::path&) { fs::create_directory(d / "Sub"); },
       "C:\\SUB\\..\\MOVED.TXT", "Moved.txt"},
      {[](const fs::path& d, const fs::path&) { PutFile(d / "Sub" / "in.txt", "3"); },
       "C:\\SUB\\IN.TXT", "in.txt"},
      {[](const fs::path& d, const fs::path& out) {
         fs::remove(d / "Moved.txt");
         fs::create_symlink(out / "OUT.TXT", d / "MOVED.TXT");
       },
       "C:\\MOVED.TXT", nullptr},  // now a link out of the drive: refused
      {[](const fs::path& d, const fs::path&) { fs::remove_all(d / "Sub"); }, "C:\\SUB\\IN.TXT",
       nullptr},
      // The drive's directory itself replaced by another, then by a link to another: the drive
      // is what its path leads to now.
      {[](const fs::path& d, const fs::path&) {
         fs::remove_all(d.string() + ".old");
         fs::rename(d, d.string() + ".old");
         PutFile(d / "fresh.txt", "4");
       },
       "C:\\FRESH.TXT", "fresh.txt"},
      {[](const fs::path&, const fs::path&) {}, "C:\\MOVED.TXT", ""},
      {[](const fs::path& d, const fs::path& out) {
         fs::remove_all(d);
         fs::create_directory_symlink(out, d);
       },
       "C:\\OUT.TXT", "OUT.TXT"},
      // A link there to a file beside it stays inside the drive as it now is.
      {[](const fs::path&, const fs::path& out) {
         fs::remove(out / "LINKED.TXT");
         fs::create_symlink(out / "OUT.TXT", out / "LINKED.TXT");
       },
       "C:\\LINKED.TXT", "LINKED.TXT"},
      {[](const fs::path& d, const fs::path&) {
         fs::remove(d);
         fs::create_directory(d);
       },
       "C:\\OUT.TXT", ""},
  };
  for (const bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "at once" : "after a pause");
    for (const fs::path& entry : fs::directory_iterator(c)) fs::remove_all(entry);
    ResetDrives();
    for (const Step& step : steps) {
      ResolvedPath before;
      ResolvePath(step.path, before);
      if (!atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(120));
      step.change(c, outside);
      ResolvedPath resolved;
      const int16_t status = ResolvePath(step.path, resolved);
      if (step.hostName == nullptr) {
        EXPECT_NE(status, kDosOk) << step.path;
        continue;
      }
      ASSERT_EQ(status, kDosOk) << step.path;
      EXPECT_EQ(resolved.exists, *step.hostName != '\0') << step.path;
      if (resolved.exists) {
        EXPECT_EQ(fs::path(resolved.hostEntry).filename(), step.hostName) << step.path;
      }
    }
  }
}

}  // namespace
}  // namespace platform
