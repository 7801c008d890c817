// tracelin-batch print: a picture file printed through a raster driver, the printer's bytes
// written into a file instead of a port.
#pragma once

#include <string>
#include <vector>

namespace batch {

struct PrintOptions {
  std::vector<std::string> pictures;  // host paths of the picture files given
  std::string picture;                // host path of the picture file of this run
  std::string driver;  // host path of the raster driver, or a name to look for (FindDriver)
  std::string output;  // host path of the printer bytes
};

// Parses the arguments after "print". False with a message on a usage error.
bool ParsePrintArguments(const std::vector<std::string>& arguments, PrintOptions& options,
                         std::string& error);

// Runs the print job with the default print settings and the driver's dots per pixel; gives the
// exit status: 0, or 1 when the job ended with a message or a file could not be read or written.
int Print(const PrintOptions& options);

}  // namespace batch
