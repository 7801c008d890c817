// What the end-to-end tests share: running a program, comparing a screenshot with its expected
// image, reading a file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/png_file.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// Runs a program with its arguments; standard error goes to errorFile when one is given, and the
// program starts in directory when one is given. Gives the exit status, -1 when it did not exit
// normally.
inline int RunProgram(const std::vector<std::string>& args, const std::string& errorFile = "",
                      const std::string& directory = "") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Compares a screenshot with its expected image; writes the actual one beside it on a
// difference, or makes it the expected one when asked to.
inline void ExpectImage(const std::string& actualPath, const std::string& expectedName) {
  const std::string expectedPath = std::string(EXPECTED_DIR) + "/" + expectedName;
  host::Frame actual;
  ASSERT_TRUE(platform::ReadPng(actualPath, actual)) << actualPath;
  const char* update = std::getenv("TRACELIN_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") {
    fs::copy_file(actualPath, expectedPath, fs::copy_options::overwrite_existing);
    return;
  }
  host::Frame expected;
  ASSERT_TRUE(platform::ReadPng(expectedPath, expected)) << "no expected image " << expectedPath;
  const bool same = actual.width == expected.width && actual.height == expected.height &&
                    actual.pixels == expected.pixels;
  if (!same) {
    const std::string beside = expectedPath.substr(0, expectedPath.size() - 4) + ".actual.png";
    fs::copy_file(actualPath, beside, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << expectedName << " differs; the actual image is " << beside;
  }
}

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Under the address sanitizer freed memory is held back for a while (its quarantine), which
// grows with the work done and would read as growth: keep it small for a comparison of peaks.
inline void ShortSanitizerQuarantine() {
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(given != nullptr ? given : "") +
                              (given != nullptr && *given != '\0' ? ":" : "") +
                              "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// The inked part of a page: the box around every pixel darker than the paper, in pixels.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};

// Page `page` (from 1) of a PDF as pdftoppm draws it at dpi, and the box of its ink. False when
// pdftoppm cannot read it.
inline bool RenderPdfPage(const std::string& pdf, int page, int dpi, host::Frame& frame,
                          InkBox& ink) {
  const std::string prefix = pdf + ".page";
  const std::string number = std::to_string(page);
  if (RunProgram({"/usr/bin/pdftoppm", "-png", "-r", std::to_string(dpi), "-f", number, "-l",
                  number, "-singlefile", pdf, prefix}) != 0 ||
      !platform::ReadPng(prefix + ".png", frame)) {
    return false;
  }
  ink = InkBox{frame.width, frame.height, -1, -1};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
      const int r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
      if (r + g + b < 600) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
  }
  return true;
}

}  // namespace e2e
