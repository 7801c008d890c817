#include "apps/common/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace apps {

namespace {

namespace fs = std::filesystem;

using Opener = host::Host* (*)(const host::WindowOptions*, std::string*);

constexpr const char* kModuleName = "tracelin-window.so";

// Where the module may be: beside the program (the build tree), in the library folder of the
// installation the program belongs to, and where the build itself put it (for its test programs).
std::vector<fs::path> Candidates() {
  std::vector<fs::path> places;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    places.push_back(self.parent_path() / kModuleName);
    places.push_back(self.parent_path().parent_path() / TRACELIN_INSTALL_LIBDIR / "tracelin" /
                     kModuleName);
  }
  places.push_back(fs::path(TRACELIN_BUILD_MODULE_DIR) / kModuleName);
  return places;
}

}  // namespace

std::unique_ptr<host::Host> OpenWindowFromModule(const host::WindowOptions& options,
                                                 std::string& error) {
  static Opener open = nullptr;
  if (open == nullptr) {
    std::string why = "the window module " + std::string(kModuleName) + " is not installed";
    for (const fs::path& place : Candidates()) {
      std::error_code ec;
      if (!fs::exists(place, ec)) continue;
      void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* said = dlerror();
        why = "the window module cannot be loaded: " + std::string(said != nullptr ? said : "");
        continue;
      }
      open = reinterpret_cast<Opener>(dlsym(module, "TracelinOpenWindow"));
      if (open != nullptr) break;
      why = "the window module " + place.string() + " opens no window";
    }
    if (open == nullptr) {
      error = why;
      return nullptr;
    }
  }
  return std::unique_ptr<host::Host>(open(&options, &error));
}

}  // namespace apps
