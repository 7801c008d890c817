#include "apps/tracelin_batch/convert.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "apps/tracelin_batch/picture_images.h"
#include "output/picture_file.h"
#include "platform/dos/dos_files.h"
#include "platform/image/png_file.h"
#include "state/program_state.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// What the drawing program reads of a picture: 512 pixels of a row, 446 rows.
constexpr int kMostWidth = 512;
constexpr int kMostHeight = 446;

std::string Extension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool ReadHostFile(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  // A picture is far smaller than the read limit; of a larger file only the start is looked at.
  std::ifstream in(path, std::ios::binary);
  bytes.resize(std::min<uintmax_t>(fs::file_size(path, ec), platform::kReadLimit));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

bool Written(const std::string& output, platform::Replacement replacement) {
  if (replacement == platform::Replacement::Done) return true;
  std::fprintf(stderr, "tracelin-batch: cannot write %s\n", output.c_str());
  return false;
}

int FromPicture(const ConvertOptions& options, const fs::path& input) {
  std::vector<uint8_t> bytes;
  if (!ReadHostFile(input, bytes)) {
    std::fprintf(stderr, "tracelin-batch: cannot read the picture %s\n", input.c_str());
    return 1;
  }
  output::PictureFileContents contents;
  const char* refusal = nullptr;
  switch (output::DecodePictureFile(bytes, contents)) {
    case output::PictureReading::Read: break;
    case output::PictureReading::NotAPicture:
      refusal =
          "is not a picture file (its header's checksum is wrong or it ends before its "
          "last row)";
      break;
    case output::PictureReading::Empty:
      refusal = "holds no picture (its width or height is 0)";
      break;
    case output::PictureReading::TooLarge: refusal = "is wider or taller than 32767 pixels"; break;
  }
  if (refusal != nullptr) {
    std::fprintf(stderr, "tracelin-batch: %s %s; nothing is written\n", options.input.c_str(),
                 refusal);
    return 1;
  }
  // A picture of no screen of ours (the plain form records none) shows as on the first one.
  const int16_t adapter = AdapterOfMode(contents.videoMode);
  const Screen screen = ScreenOf(adapter != 0 ? adapter : 1);
  const host::Frame shown = ShownPicture(contents.image, screen);
  const bool pdf = options.conversion == Conversion::ToPdf;
  const auto fill = [&](int, const std::string& temporary) {
    return pdf ? WritePicturePdf(temporary, shown, screen) : platform::WritePng(temporary, shown);
  };
  return Written(options.output, platform::ReplaceHostFile(options.output, fill)) ? 0 : 1;
}

int FromPng(const ConvertOptions& options, const fs::path& input) {
  int width = 0, height = 0;
  host::Frame image;
  const char* unreadable =
      "tracelin-batch: %s is not a PNG file that can be read; nothing is written\n";
  if (!platform::ReadPngSize(input.string(), width, height)) {
    std::fprintf(stderr, unreadable, options.input.c_str());
    return 1;
  }
  if (width > kMostWidth || height > kMostHeight) {
    std::fprintf(stderr,
                 "tracelin-batch: %s is %d x %d pixels; a picture the drawing program reads whole "
                 "is at most %d x %d; nothing is written\n",
                 options.input.c_str(), width, height, kMostWidth, kMostHeight);
    return 1;
  }
  if (!platform::ReadPng(input.string(), image)) {
    std::fprintf(stderr, unreadable, options.input.c_str());
    return 1;
  }
  const Screen screen = ScreenOf(static_cast<int16_t>(options.adapter));
  const state::Configuration& c = state::Config;
  const auto areaWidth = static_cast<int16_t>(c.AreaRight - c.AreaLeft);
  const auto areaHeight = static_cast<int16_t>(c.AreaBottom - c.AreaTop);
  const platform::PlanarImage picture = MatchedPicture(image, screen, options.dither);
  const std::vector<uint8_t> bytes =
      options.plain ? output::EncodePlainPictureFile(picture, areaWidth, areaHeight)
                    : output::EncodePictureFile(picture, areaWidth, areaHeight, screen.mode);
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!Written(options.output, platform::ReplaceHostFile(options.output, file))) return 1;
  if (image.height > areaHeight + 1) {
    std::fprintf(stderr,
                 "tracelin-batch: %s has %d rows; on the screen of adapter choice %d the drawing "
                 "program shows its first %d (a print has them all)\n",
                 options.output.c_str(), image.height, options.adapter, areaHeight + 1);
  }
  return 0;
}

}  // namespace

bool ChooseConversion(ConvertOptions& options, std::string& error) {
  const std::string from = Extension(options.input), to = Extension(options.output);
  if (from == ".msp" && to == ".png") {
    options.conversion = Conversion::ToPng;
  } else if (from == ".msp" && to == ".pdf") {
    options.conversion = Conversion::ToPdf;
  } else if (from == ".png" && to == ".msp") {
    options.conversion = Conversion::ToPicture;
  } else {
    error = "convert turns a .msp into a .png or a .pdf, or a .png into a .msp";
    return false;
  }
  if (options.conversion != Conversion::ToPicture &&
      (options.adapterGiven || options.dither || options.plain)) {
    error = "--adapter, --dither and --plain are for a .png made into a .msp";
    return false;
  }
  return true;
}

bool ParseConvertArguments(const std::vector<std::string>& arguments, ConvertOptions& options,
                           std::string& error) {
  std::vector<std::string> files;
  for (CommandArguments args(arguments, error); args.More(); args.Next()) {
    const std::string& arg = args.Current();
    if (arg == "--adapter") {
      if (!args.Choice(6, options.adapter)) return false;
      options.adapterGiven = true;
    } else if (arg == "--dither") {
      options.dither = true;
    } else if (arg == "--plain") {
      options.plain = true;
    } else if (arg == "--to") {
      if (!args.Value(options.to)) return false;
      if (options.to != "png" && options.to != "pdf" && options.to != "msp") {
        error = "--to wants png, pdf or msp";
        return false;
      }
      options.to = "." + options.to;
    } else if (arg == "-o" || arg == "--output") {
      if (!args.Value(options.givenOutput)) return false;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg + " of convert";
      return false;
    } else {
      files.push_back(arg);
    }
  }
  if (options.to.empty()) {
    // IN OUT: the output's extension says what to make.
    if (files.size() != 2 || !options.givenOutput.empty()) {
      error = "convert takes an input and an output file, or inputs and --to png|pdf|msp";
      return false;
    }
    options.inputs = {files[0]};
    options.givenOutput = files[1];
  } else {
    if (files.empty()) {
      error = "convert needs an input";
      return false;
    }
    options.inputs = files;
  }
  // Every input must suit what is made of it, before anything runs.
  for (const std::string& input : options.inputs) {
    ConvertOptions one = options;
    one.input = input;
    one.output = options.to.empty() ? options.givenOutput : "out" + options.to;
    if (!ChooseConversion(one, error)) return false;
  }
  return true;
}

int Convert(const ConvertOptions& options) {
  std::error_code ec;
  const fs::path input = fs::absolute(options.input, ec);
  if (OutputIsAnInput(options.output, {input})) return 2;
  return options.conversion == Conversion::ToPicture ? FromPng(options, input)
                                                     : FromPicture(options, input);
}

}  // namespace batch
