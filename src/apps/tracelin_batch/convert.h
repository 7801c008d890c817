// tracelin-batch convert: picture files to PNG and PDF as the screen shows them, and PNG images
// to picture files of an adapter choice's screen, in the program's own form or the plain one.
#pragma once

#include <string>
#include <vector>

namespace batch {

// The way the extensions (any letter case) give: .msp to .png or .pdf, .png to .msp.
enum class Conversion { ToPng, ToPdf, ToPicture };

struct ConvertOptions {
  std::string input, output;  // host paths of the run of one input
  // What the arguments name: IN OUT, or with --to the inputs (output names follow them).
  std::vector<std::string> inputs;
  std::string givenOutput;
  std::string to;  // --to png|pdf|msp: the extension of the outputs named for their inputs
  Conversion conversion = Conversion::ToPng;
  int adapter = 1;  // adapter choice 1..6 of a picture made from a PNG
  bool adapterGiven = false;
  bool dither = false;
  bool plain = false;  // the plain form other programs read
};

// Parses the arguments after "convert": IN OUT, or IN... --to png|pdf|msp. False with a message
// on a usage error.
bool ParseConvertArguments(const std::vector<std::string>& arguments, ConvertOptions& options,
                           std::string& error);

// The conversion of one input into one output, by their extensions. False with a message on a
// usage error.
bool ChooseConversion(ConvertOptions& options, std::string& error);

// Runs the conversion; gives the exit status: 0, 1 when the input cannot be read or converted or
// the output cannot be written (nothing is then written), 2 when the output is the input.
int Convert(const ConvertOptions& options);

}  // namespace batch
