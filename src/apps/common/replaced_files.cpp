#include "apps/common/replaced_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace apps {

namespace fs = std::filesystem;

std::string TemporaryBeside(const std::string& path) {
  return path + ".tmp-" + std::to_string(getpid());
}

bool RenameOver(const std::string& temporary, const std::string& path) {
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  return false;
}

bool WriteReplacing(const std::string& path, std::string_view bytes, const std::string& temporary) {
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();  // a failed flush counts as a failed write
    if (!file) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  return RenameOver(temporary, path);
}

}  // namespace apps
