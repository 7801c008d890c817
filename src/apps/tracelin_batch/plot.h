// tracelin-batch plot: a drawing script played on a vector driver, the device text written into
// a file: the plotter's lines as its output to a file writes them, the page device's bytes as
// the printer port would receive them.
#pragma once

#include <string>
#include <vector>

namespace batch {

struct PlotOptions {
  std::vector<std::string> scripts;  // host paths of the scripts given
  std::string script;                // host path of the script of this run
  std::string driver;                // host path of the VDV driver, or a name to look for
  std::string output;                // host path of the file to write
  int copies = 1;                    // 1..99
  int optionA = 1, optionB = 1;
  std::string userDirectory;  // host directory of chart data and view lists
  long maxSteps = 1000000;
  long timeLimit = 0;   // seconds of real time before playback is stopped; 0: none
  bool partial = true;  // a job that ends with a message still writes what the device made
};

// Parses the arguments after "plot". False with a message on a usage error.
bool ParsePlotArguments(const std::vector<std::string>& arguments, PlotOptions& options,
                        std::string& error);

// Runs the job; gives the exit status: 0, 1 when the job ended with a message or a file could
// not be read or written, 2 for a directory that is not there.
int Plot(const PlotOptions& options);

}  // namespace batch
