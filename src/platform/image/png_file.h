// Screen pictures as PNG files: screenshots of the hosts and the expected images of the tests.
// Files have no time stamp, so equal frames give equal files: a palette of the frame's colours in
// the order they first appear when it has at most 256 (a screen has at most 16), else 8-bit RGB.
#pragma once

#include <string>

#include "platform/host/host.h"

namespace platform {

// False when the frame is empty or inconsistent, or the file cannot be written.
bool WritePng(const std::string& path, const host::Frame& frame);

// The same, replacing the file only once the picture is complete (platform::ReplaceHostFile):
// the way a screenshot or a render is written.
bool ReplacePng(const std::string& path, const host::Frame& frame);

// Reads any PNG into a frame (transparency composed onto black). False, frame unchanged, when
// the file is missing or not a PNG.
bool ReadPng(const std::string& path, host::Frame& frame);

// The size a PNG says it has, from its header alone, so that a huge one can be refused before
// it is read. False when the file is missing or not a PNG.
bool ReadPngSize(const std::string& path, int& width, int& height);

}  // namespace platform
