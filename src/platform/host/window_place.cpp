#include "platform/host/window_place.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos_files.h"

namespace host {

namespace {

// Sizes beyond any display are a damaged file, not a window.
constexpr int kLargestSide = 65535;
constexpr size_t kLongestFile = 4096;

}  // namespace

bool ReadWindowPlace(const std::string& path, WindowPlace& place) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string text(kLongestFile + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.gcount() > static_cast<std::streamsize>(kLongestFile)) return false;
  text.resize(static_cast<size_t>(file.gcount()));
  std::istringstream lines(text);
  WindowPlace read;
  bool position = false, size = false, fullscreen = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    int first = 0, second = 0;
    if (key == "position" && words >> first >> second) {
      read.x = first;
      read.y = second;
      position = true;
    } else if (key == "size" && words >> first >> second && first > 0 && second > 0 &&
               first <= kLargestSide && second <= kLargestSide) {
      read.width = first;
      read.height = second;
      size = true;
    } else if (key == "fullscreen" && words >> first && (first == 0 || first == 1)) {
      read.fullscreen = first == 1;
      fullscreen = true;
    } else {
      return false;
    }
    std::string rest;
    if (words >> rest) return false;
  }
  if (!position || !size || !fullscreen) return false;
  place = read;
  return true;
}

bool WriteWindowPlace(const std::string& path, const WindowPlace& place) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::ostringstream text;
  text << "position " << place.x << ' ' << place.y << "\nsize " << place.width << ' '
       << place.height << "\nfullscreen " << (place.fullscreen ? 1 : 0) << '\n';
  return platform::ReplaceHostFile(path, text.str()) == platform::Replacement::Done;
}

}  // namespace host
