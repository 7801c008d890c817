#include "platform/dos/dos_services.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "dos_test_fixture.h"
#include "platform/machine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using DosDiskTest = DosFixture;
using DosDiskFree = DosFixture;
using DosServices = DosFixture;

TEST_F(DosDiskTest, FloppyStatesTable) {
  struct Case {
    const char* what;
    bool mapped;
    DriveMapping mapping;
    bool removeDirectory;
    int16_t status;
  };
  const Case cases[] = {
      {"normal", true, {}, false, 0},
      {"read-only", true, Mapping(true, false), false, 3},
      {"absent", true, Mapping(false, true), false, 128},
      {"absent and read-only", true, Mapping(true, true), false, 128},
      {"directory missing", true, {}, true, 128},
      {"not mapped", false, {}, false, 128},
  };
  for (const Case& c : cases) {
    for (const int16_t drive : {int16_t{0}, int16_t{1}}) {
      Config = MachineConfig{};
      if (c.mapped) {
        const fs::path directory = MapDrive(static_cast<char>('A' + drive), c.mapping);
        if (c.removeDirectory) fs::remove_all(directory);
      }
      ResetDrives();
      int16_t status = -1;
      DiskTest(drive, status);
      EXPECT_EQ(status, c.status) << c.what << " drive " << drive;
    }
  }
}

TEST_F(DosDiskTest, DrivesTheBiosHasNoFloppyFor) {
  MapDrive('C');
  int16_t status = -1;
  DiskTest(2, status);
  EXPECT_EQ(status, 1);
  DiskTest(0x80, status);
  EXPECT_EQ(status, 1);
}

TEST_F(DosDiskFree, FreeLimitIsReportedInSectorsAndClusters) {
  struct Case {
    int64_t limit;
    int16_t sectorsPerCluster;
    int16_t clusters;
  };
  const Case cases[] = {
      {0, 1, 0},
      {512 * 300, 1, 300},        // small figures are exact
      {512 * 300 + 100, 1, 300},  // to the sector
      {512 * 32767, 1, 32767},    // the most clusters that fit 16 bits
      {512 * 32768, 2, 16384},
      {1000000000, 64, 30517},
  };
  const fs::path c = MapDrive('C');
  struct statvfs space {};
  ASSERT_EQ(::statvfs(c.c_str(), &space), 0);
  const int64_t hostFree = static_cast<int64_t>(space.f_bavail) * space.f_frsize;
  for (const Case& k : cases) {
    if (k.limit > hostFree) continue;  // the host has less room than the case needs
    Config.drives[2].freeLimit = k.limit;
    int16_t sectors = 0, clusters = 0, bytes = 0;
    DiskFree(3, sectors, clusters, bytes);
    EXPECT_EQ(sectors, k.sectorsPerCluster) << k.limit;
    EXPECT_EQ(clusters, k.clusters) << k.limit;
    EXPECT_EQ(bytes, 512) << k.limit;
  }
}

TEST_F(DosDiskFree, WithoutLimitTheHostFigureStaysWithin32Bits) {
  const fs::path c = MapDrive('C');
  int16_t sectors = 0, clusters = 0, bytes = 0;
  DiskFree(0, sectors, clusters, bytes);  // 0: the current drive, C: after reset
  ASSERT_GT(sectors, 0);
  EXPECT_GE(clusters, 0);
  const int64_t reported = int64_t{sectors} * clusters * bytes;
  EXPECT_LE(reported, INT32_MAX);
  struct statvfs space {};
  ASSERT_EQ(::statvfs(c.c_str(), &space), 0);
  const int64_t hostFree = static_cast<int64_t>(space.f_bavail) * space.f_frsize;
  EXPECT_LE(reported, hostFree);
  EXPECT_GE(reported, std::min<int64_t>(hostFree, INT32_MAX) - int64_t{sectors} * bytes * 2);
}

TEST_F(DosDiskFree, InvalidOrNotReadyDrivesReport65535) {
  MapDrive('B', Mapping(false, true));
  Config.drives[3].hostDirectory = (base_ / "missing").string();
  for (const int drive : {1, 2, 4, 27, -1}) {  // A: unmapped, B: absent, D: missing, beyond Z:
    int16_t sectors = 0, clusters = 7, bytes = 9;
    DiskFree(static_cast<int16_t>(drive), sectors, clusters, bytes);
    EXPECT_EQ(static_cast<uint16_t>(sectors), 65535) << drive;
    EXPECT_EQ(clusters, 7) << drive;
    EXPECT_EQ(bytes, 9) << drive;
  }
}

TEST_F(DosServices, EquipmentCountsMappedFloppiesAndConfiguredPorts) {
  struct Case {
    bool a, b;
    int printers;
    const char* serialPorts;  // T: a tablet on that port, -: none
    int16_t floppies, serials;
  };
  const Case cases[] = {
      {false, false, 0, "--", 0, 0},
      {true, false, 1, "--", 1, 0},
      {true, true, 3, "TT", 2, 2},
      {false, true, 0, "T-", 1, 1},
      {true, true, 2, "T-", 2, 1},
      // COM2 alone: the ports count up to it, so that it can be chosen.
      {false, false, 0, "-T", 0, 2},
  };
  for (const Case& c : cases) {
    Config = MachineConfig{};
    if (c.a) MapDrive('A');
    if (c.b) MapDrive('B');
    for (int i = 0; i < c.printers; ++i) Config.printers[i] = "sim";
    for (int i = 0; i < 2; ++i) {
      if (c.serialPorts[i] == 'T') Config.serialPorts[i] = "tablet";
    }
    int16_t floppies = -1, printers = -1, serials = -1;
    Equipment(floppies, printers, serials);
    EXPECT_EQ(floppies, c.floppies);
    EXPECT_EQ(printers, c.printers);
    EXPECT_EQ(serials, c.serials);
  }
}

TEST_F(DosServices, SelectDriveCountsDriveLetters) {
  MapDrive('A');
  MapDrive('C');
  ResetDrives();
  int16_t count = 0, drive = -1;
  SelectDrive(0, count);
  EXPECT_EQ(count, 5);  // DOS knows A: to E: at least
  CurrentDrive(drive);
  EXPECT_EQ(drive, 0);
  SelectDrive(3, count);  // D: is no drive: the selection has no effect
  CurrentDrive(drive);
  EXPECT_EQ(drive, 0);
  MapDrive('H');
  SelectDrive(7, count);
  EXPECT_EQ(count, 8);
  CurrentDrive(drive);
  EXPECT_EQ(drive, 7);
}

TEST_F(DosServices, DirectoriesPerDrive) {
  const fs::path c = MapDrive('C');
  const fs::path d = MapDrive('D');
  fs::create_directories(c / "draw" / "parts");
  fs::create_directories(d / "Work");
  PutFile(c / "FILE.TXT", "x");
  ResetDrives();
  int16_t status = -1;
  ChangeDirectory("draw\\parts", status);
  EXPECT_EQ(status, 0);
  ChangeDirectory("D:WORK", status);  // another drive's directory; C: stays current
  EXPECT_EQ(status, 0);
  std::string path = "old";
  CurrentDirectory(0, path);
  EXPECT_EQ(path, "DRAW\\PARTS");
  CurrentDirectory(4, path);
  EXPECT_EQ(path, "WORK");
  CurrentDirectory(5, path);  // E: is no drive: path unchanged
  EXPECT_EQ(path, "WORK");
  ChangeDirectory("..", status);
  CurrentDirectory(3, path);
  EXPECT_EQ(path, "DRAW");
  for (const char* bad : {"C:\\FILE.TXT", "C:\\NOSUCH", "Q:\\", "C:\\DRAW\\A+B"}) {
    ChangeDirectory(bad, status);
    EXPECT_EQ(status, kDosPathNotFound) << bad;
  }
  CurrentDirectory(3, path);
  EXPECT_EQ(path, "DRAW");
}

TEST_F(DosServices, ChangeDirectoryKeepsWithinWhatDosCanHold) {
  const fs::path c = MapDrive('C');
  fs::path deep = c;
  std::string dos = "C:";
  for (int level = 0; level < 8; ++level) {  // 8 levels of 8 characters: 71 with backslashes
    deep /= "ABCDEFGH";
    dos += "\\ABCDEFGH";
  }
  fs::create_directories(deep);
  int16_t status = -1;
  ChangeDirectory(dos, status);
  EXPECT_EQ(status, kDosPathNotFound);
  ChangeDirectory(dos.substr(0, dos.size() - 9), status);  // 62 characters
  EXPECT_EQ(status, 0);
}

TEST_F(DosServices, MakeDirectoryTable) {
  const fs::path c = MapDrive('C');
  MapDrive('R', Mapping(true, false));
  MapDrive('B', Mapping(false, true));
  fs::create_directories(c / "old");
  PutFile(c / "FILE.TXT", "x");
  struct Case {
    const char* path;
    int16_t status;
  };
  const Case cases[] = {
      {"C:\\new", 0},
      {"C:\\OLD", kDosAccessDenied},
      {"C:\\FILE.TXT", kDosAccessDenied},
      {"C:\\OLD\\SUB", 0},
      {"C:\\NOSUCH\\SUB", kDosPathNotFound},
      {"C:\\A+B", kDosPathNotFound},
      {"C:\\", kDosAccessDenied},
      {"R:\\SUB", kDosWriteProtected},
      {"B:\\SUB", kDosPathNotFound},
      {"Q:\\SUB", kDosPathNotFound},
  };
  for (const Case& k : cases) {
    int16_t status = -1;
    MakeDirectory(k.path, status);
    EXPECT_EQ(status, k.status) << k.path;
  }
  EXPECT_TRUE(fs::is_directory(c / "NEW"));
  EXPECT_TRUE(fs::is_directory(c / "old" / "SUB"));
}

}  // namespace
}  // namespace platform
