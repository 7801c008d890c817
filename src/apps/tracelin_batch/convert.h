// tracelin-batch convert: picture files to PNG and PDF as the screen shows them, and PNG images
// to picture files of an adapter choice's screen, in the program's own form or the plain one.
#pragma once

#include <string>
#include <vector>

namespace batch {

// The way the extensions (any letter case) give: .msp to .png or .pdf, .png to .msp.
enum class Conversion { ToPng, ToPdf, ToPicture };

struct ConvertOptions {
  std::string input, output;  // host paths
  Conversion conversion = Conversion::ToPng;
  int adapter = 1;  // adapter choice 1..6 of a picture made from a PNG
  bool dither = false;
  bool plain = false;  // the plain form other programs read
};

// Parses the arguments after "convert". False with a message on a usage error.
bool ParseConvertArguments(const std::vector<std::string>& arguments, ConvertOptions& options,
                           std::string& error);

// Runs the conversion; gives the exit status: 0, 1 when the input cannot be read or converted or
// the output cannot be written (nothing is then written), 2 when the output is the input.
int Convert(const ConvertOptions& options);

}  // namespace batch
