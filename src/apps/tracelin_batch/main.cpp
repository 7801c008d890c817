// tracelin-batch: the drawing engine without the interactive screen, for work in bulk.
#include <cstdio>

#include "apps/common/program_start.h"
#include "apps/tracelin_batch/bulk_outputs.h"
#include "apps/tracelin_batch/convert.h"
#include "apps/tracelin_batch/plot.h"
#include "apps/tracelin_batch/print.h"
#include "apps/tracelin_batch/render.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: tracelin-batch [host options] COMMAND [arguments]\n"
      "Runs the drawing engine on files without the interactive screen.\n"
      "\n"
      "  render SCRIPT... [-o OUT.png|OUT.msp|OUT.svg|OUT.pdf] [--adapter N] [--full-screen]\n"
      "         [--user-dir DIR] [--max-steps N] [--time-limit SECONDS] [--no-partial]\n"
      "      plays a drawing script on the screen of adapter choice N (1 to 6, default 1) and\n"
      "      writes the drawing area (or with --full-screen the whole screen) as a PNG, a\n"
      "      picture file, or as vectors in SVG or PDF (the page in the screen's proportions);\n"
      "      OUT defaults to SCRIPT with .png. Included scripts are found in the\n"
      "      script's directory, chart data and view lists in DIR (default the same). A wait\n"
      "      for a key goes on at once; playback stops after N lines (default 1000000; each\n"
      "      copy of a repeated command counts) or SECONDS of real time (default no limit).\n"
      "      Messages go to standard error as 'message N: TEXT (EXTRA)'. A playback that ends\n"
      "      with a message still writes what it drew, unless --no-partial is given.\n"
      "\n"
      "  plot SCRIPT... --driver DRIVER -o OUT|--out-dir DIR [--copies N] [--option-a 1|2]\n"
      "       [--option-b 1|2] [--user-dir DIR] [--max-steps N] [--time-limit SECONDS]\n"
      "      plays a drawing script on the vector device of a VDV driver and writes the device\n"
      "      text into OUT: a plotter's command lines as its output to a file has them, a page\n"
      "      device's bytes as its printer port receives them. With OUT.pdf or OUT.png the\n"
      "      device's sheets as the virtual plotter or page device draws them.\n"
      "\n"
      "  print PICTURE... --driver DRIVER [-o OUT]\n"
      "      prints a picture file through an RDV driver with the default print settings, and\n"
      "      writes the bytes the printer would get into OUT (default PICTURE with .prn); with\n"
      "      OUT.pdf or OUT.png the sheets the virtual printer prints from them (PNG: one file\n"
      "      per sheet, OUT.png, OUT-2.png ...).\n"
      "\n"
      "  convert IN OUT | IN... --to png|pdf|msp [--adapter N] [--dither] [--plain]\n"
      "      IN.msp to OUT.png or OUT.pdf: the picture as the screen of its recorded mode shows\n"
      "      it (a PDF page 8 inches wide in the monitor's 4:3 proportions). IN.png to OUT.msp:\n"
      "      a picture for the screen of adapter choice N (default 1), each pixel the nearest\n"
      "      of its colours, with --dither spreading the difference; at most 512 x 446 pixels.\n"
      "      --plain writes the plain form other programs read (one plane, rows in bytes).\n"
      "\n"
      "Several inputs: every command takes one or more, [-j N|--jobs N] [--out-dir DIR].\n"
      "  N jobs run at once (default one per processor). -o names the output of one input;\n"
      "  otherwise each output is named for its input with .png, .plt or .prn, in DIR when\n"
      "  given, else beside the input (plot needs -o or --out-dir). With several inputs each\n"
      "  message line starts with its input's name, each failed input gets a line, a terminal\n"
      "  shows how many are done, and a job that fails leaves no output (render as with\n"
      "  --no-partial, also with --out-dir); two inputs for one output are a usage error.\n"
      "\n"
      "Files are host paths of any name. A DRIVER named without a directory is looked for in\n"
      "the current directory, then on drive C:, then in the installation.\n"
      "Exit status: 0 done, 1 a job ended with a message or a file failed, 2 usage error.\n";
  apps::Started started = apps::StartProgram(argc, argv, "tracelin-batch", usage, true);
  if (started.done) return started.status;
  if (started.arguments.empty()) {
    std::fprintf(stderr, "tracelin-batch: no command given (--help lists them)\n");
    return 2;
  }
  const std::string& name = started.arguments[0];
  const std::vector<std::string> rest(started.arguments.begin() + 1, started.arguments.end());
  if (name == "render") {
    batch::RenderOptions options;
    return batch::RunBulkCommand(
        rest, {"render", ".png", true,
               [&](const auto& arguments, batch::CommandFiles& files, std::string& error) {
                 if (!batch::ParseRenderArguments(arguments, options, error)) return false;
                 files = {options.scripts, options.output, ""};
                 return true;
               },
               [&](const std::string& input, const std::string& output, bool bulk) {
                 options.script = input;
                 options.output = output;
                 options.partial = options.partial && !bulk;
                 return batch::Render(options);
               }});
  }
  if (name == "print") {
    batch::PrintOptions options;
    return batch::RunBulkCommand(
        rest, {"print", ".prn", true,
               [&](const auto& arguments, batch::CommandFiles& files, std::string& error) {
                 if (!batch::ParsePrintArguments(arguments, options, error)) return false;
                 files = {options.pictures, options.output, ""};
                 return true;
               },
               [&](const std::string& input, const std::string& output, bool) {
                 options.picture = input;
                 options.output = output;
                 return batch::Print(options);
               }});
  }
  if (name == "plot") {
    batch::PlotOptions options;
    return batch::RunBulkCommand(
        rest, {"plot", ".plt", false,
               [&](const auto& arguments, batch::CommandFiles& files, std::string& error) {
                 if (!batch::ParsePlotArguments(arguments, options, error)) return false;
                 files = {options.scripts, options.output, ""};
                 return true;
               },
               [&](const std::string& input, const std::string& output, bool bulk) {
                 options.script = input;
                 options.output = output;
                 options.partial = !bulk;
                 return batch::Plot(options);
               }});
  }
  if (name == "convert") {
    batch::ConvertOptions options;
    return batch::RunBulkCommand(
        rest, {"convert", ".png", true,
               [&](const auto& arguments, batch::CommandFiles& files, std::string& error) {
                 if (!batch::ParseConvertArguments(arguments, options, error)) return false;
                 files = {options.inputs, options.givenOutput, options.to};
                 return true;
               },
               [&](const std::string& input, const std::string& output, bool) {
                 options.input = input;
                 options.output = output;
                 std::string error;
                 if (!batch::ChooseConversion(options, error)) {
                   std::fprintf(stderr, "tracelin-batch: %s\n", error.c_str());
                   return 2;
                 }
                 return batch::Convert(options);
               }});
  }
  std::fprintf(stderr, "tracelin-batch: unknown command '%s' (--help lists them)\n",
               started.arguments[0].c_str());
  return 2;
}
