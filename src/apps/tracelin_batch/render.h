// tracelin-batch render: a drawing script played on the screen of an adapter choice, the
// drawing area (or the whole screen) written as a PNG or a picture file.
#pragma once

#include <string>
#include <vector>

namespace batch {

struct RenderOptions {
  std::vector<std::string> scripts;  // host paths of the scripts given
  std::string script;                // host path of the script of this run
  std::string output;                // host path of the PNG or MSP to write
  int adapter = 1;                   // adapter choice 1..6
  bool fullScreen = false;
  bool partial = true;        // a playback that ends with a message still writes what it drew
  std::string userDirectory;  // host directory of chart data and view lists
  long maxSteps = 1000000;    // executed lines before playback is stopped
  long timeLimit = 0;         // seconds of real time before playback is stopped; 0: none
};

// Parses the arguments after "render". False with a message on a usage error.
bool ParseRenderArguments(const std::vector<std::string>& arguments, RenderOptions& options,
                          std::string& error);

// Runs the render; gives the exit status: 0, 1 when playback ended with a message (the picture
// drawn until then written, unless not partial) or the output could not be written.
int Render(const RenderOptions& options);

}  // namespace batch
