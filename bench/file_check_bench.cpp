// A file check as the programs make it before they read a file (the directory search that finds
// the drive readable, then whether the file exists), in host directories of 10, 1,000 and 10,000
// files, against a plain stat of the same host file. The cost of a check should not grow with
// the directory.
//   file_check_bench [ROUNDS]
//   file_check_bench check-time DIR   prints the mean microseconds of the check of DIR/part.oby
//                                     (scaling_bench.py runs the sizes in turns with it)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_rounds.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

// The check as the programs make it, with the host directory as drive C:.
void MapDrive(const std::string& directory) {
  platform::Config = platform::MachineConfig{};
  platform::Config.drives[2].hostDirectory = directory;
  platform::ResetDrives();
}

void Check() {
  std::string line = "C:\\*.*";
  line.resize(80, '\0');
  int16_t status = 0;
  platform::FindFirst(line, status);
  if (!platform::FileExists("C:\\PART.OBY")) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "check-time") {
    MapDrive(argv[2]);
    std::printf("%.4f\n", bench::TimeOf(Check, 0.1) * 1e6);
    return 0;
  }
  const int rounds = bench::Rounds(argc, argv, 7);
  const fs::path base =
      fs::temp_directory_path() / ("file_check_bench-" + std::to_string(getpid()));
  double first = 0;
  for (const int files : {10, 1000, 10000}) {
    const fs::path directory = base / std::to_string(files);
    fs::create_directories(directory);
    for (int i = 0; i < files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%07d.dat", i);
      std::ofstream(directory / name) << i;
    }
    std::ofstream(directory / "part.oby") << "LINE,0,0,1,1,1,1,1\r\n";
    MapDrive(directory.string());
    const std::string host = (directory / "part.oby").string();
    const auto ours = Check;
    const auto peer = [&host] {
      struct stat info {};
      if (::stat(host.c_str(), &info) != 0) std::abort();
    };
    const bench::Result result = bench::Interleaved(rounds, ours, peer);
    bench::Print("file check in a directory of " + std::to_string(files) + " files", "a plain stat",
                 rounds, result);
    if (first == 0) first = result.ours;
    std::printf("  the check costs %.2f times its cost among 10 files\n", result.ours / first);
  }
  fs::remove_all(base);
  return 0;
}
