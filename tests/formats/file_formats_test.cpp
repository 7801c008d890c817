// Every file format the programs read and write, side by side: each written file reads back to
// what was written, and each reader meets the files of the others with its own answer, without a
// crash, without waiting for a key and, where it refuses, keeping what it promises to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "charts/chart_table.h"
#include "drivers/driver_files.h"
#include "engine/engine_state.h"
#include "fonts/font_files.h"
#include "output/picture_capture.h"
#include "output/picture_file.h"
#include "output/picture_fixture.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "scriptfiles/view_lists.h"
#include "toolkit/run_context.h"

namespace {

using state::Config;
using Bytes = std::vector<uint8_t>;

// The name prompt of a save takes its field and then its answer.
constexpr char kAcceptName[] = "key Enter\nkey Enter\n";

// What a reader gives for a file of another format: the message it shows (0: it takes the file).
struct Refusal {
  int16_t result;
  bool shown;  // the number is also shown as a message
};

struct FileFormat {
  const char* name;
  const char* file;                                  // on drive C:
  const char* family;                                // readers take the files of their own family
  const char* keys;                                  // the input one write asks for
  std::function<void()> fill;                        // a state unlike a fresh program's
  std::function<int16_t(const std::string&)> write;  // the program's writer; null: none
  std::function<void()> reset;                       // the fresh program's state
  std::function<int16_t(const std::string&)> read;   // the program's reader
  Refusal refusal;                                   // of a binary file
  Refusal refusalOfText;                             // of a text file of another kind
  bool text;
  // What a refused file leaves as it was; null where the reader empties its state first.
  std::function<std::string()> kept;
};

void PrintTo(const FileFormat& format, std::ostream* os) {
  *os << format.name << " " << format.file;
}

// The state the fixture starts with, which the configuration's reset goes back to.
state::Configuration& StartConfig() {
  static state::Configuration config;
  return config;
}

std::string& FontTitle() {
  static std::string title;
  return title;
}

int16_t Result(const std::function<void(int16_t&)>& call) {
  int16_t result = -99;
  call(result);
  return result;
}

std::string BaseName(const std::string& file) { return file.substr(0, file.find('.')); }

// A driver of one device type; both kinds share the reader, which finds the type in the file.
// A read empties the editor's table first, so a refused file keeps nothing.
FileFormat DriverFormat(const char* name, const char* file, int16_t type) {
  return {name,
          file,
          "driver",
          "",
          [type] {
            for (int16_t slot = 1; slot <= drivers::FieldCount(type); ++slot) {
              drivers::DriverFiles.DriverSlotTable[type][slot] =
                  "t" + std::to_string(type) + "s" + std::to_string(slot);
            }
          },
          [type](const std::string& driver) {
            std::string extension;
            return Result([&](int16_t& r) {
              drivers::WriteDriver("C:", BaseName(driver), extension, type, r);
            });
          },
          [] { drivers::ResetDriverFiles(); },
          [](const std::string& driver) {
            std::string base = BaseName(driver);
            std::string extension = driver.substr(driver.find('.') + 1);
            int16_t readType = 0;
            return Result(
                [&](int16_t& r) { drivers::LoadDriverSlots("C:", base, extension, r, readType); });
          },
          {13, true},
          {13, true},
          true,
          nullptr};
}

const std::vector<FileFormat>& Formats() {
  static const std::vector<FileFormat> formats = {
      {"DrawingScript",
       "SAMPLE.OBY",
       "script",
       "",
       [] {
         engine::Engine.DrawingScript[1] = "*a house";
         engine::Engine.DrawingScript[2] = "BOX,10,20,110,90";
         engine::Engine.DrawingScript[3] = "LINE,10,20,60,1";
         engine::Engine.DrawingScript[4] = "STOP";
       },
       [](const std::string& file) {
         return Result([&](int16_t& r) { scriptfiles::WriteScript("C:", file, r); });
       },
       [] { engine::ResetEngine(); },
       [](const std::string& file) {
         return Result([&](int16_t& r) { scriptfiles::LoadScript("C:", file, r); });
       },
       {0, false},
       {0, false},
       true,
       nullptr},
      {"Picture",
       "SAMPLE.MSP",
       "picture",
       "",
       [] {
         platform::PlanarImage image = platform::PlanarImage::Blank(100, 50, 4);
         for (int y = 0; y < 50; ++y) {
           for (int x = 0; x < 100; ++x) image.SetPixelColour(x, y, (x / 3 + 5 * y) % 16);
         }
         output::PictureBuffers().upper = image;
       },
       [](const std::string& file) {
         return static_cast<int16_t>(platform::WriteWholeFile(
             "C:\\" + file,
             output::EncodePictureFile(output::PictureBuffers().upper, 535, 445, 18)));
       },
       [] { output::ReleasePictureBuffers(); },
       [](const std::string& file) {
         return Result([&](int16_t& r) { output::LoadPicture("C:", file, 2, r); });
       },
       {46, true},
       {46, true},
       false,
       [] {
         const Bytes bytes =
             output::EncodePictureFile(output::PictureBuffers().upper, 535, 445, 18);
         return std::string(bytes.begin(), bytes.end());
       }},
      {"PlainPicture",
       "PLAIN.MSP",
       "picture",
       "",
       [] {
         platform::PlanarImage image = platform::PlanarImage::Blank(100, 50, 1);
         for (int y = 0; y < 50; ++y) {
           for (int x = 0; x < 100; ++x) image.SetPixelColour(x, y, (x / 3 + 5 * y) % 2);
         }
         output::PictureBuffers().upper = image;
       },
       [](const std::string& file) {
         return static_cast<int16_t>(platform::WriteWholeFile(
             "C:\\" + file,
             output::EncodePlainPictureFile(output::PictureBuffers().upper, 535, 445)));
       },
       [] { output::ReleasePictureBuffers(); },
       [](const std::string& file) {
         return Result([&](int16_t& r) { output::LoadPicture("C:", file, 2, r); });
       },
       {46, true},
       {46, true},
       false,
       [] {
         const Bytes bytes =
             output::EncodePlainPictureFile(output::PictureBuffers().upper, 535, 445);
         return std::string(bytes.begin(), bytes.end());
       }},
      {"Font",
       "SAMPLE.FON",
       "font",
       kAcceptName,
       [] {
         fonts::Fonts.FontWidth = 7;
         fonts::Fonts.FontHeight = 12;
         for (size_t k = 0; k < fonts::Fonts.FontGlyphs.size(); ++k) {
           fonts::Fonts.FontGlyphs[k] = static_cast<uint16_t>((k + 1) * 40503u);
         }
         FontTitle() = "Handwriting";
       },
       [](const std::string& file) {
         std::string name = file;
         return Result([&](int16_t& r) { fonts::SaveFont(name, FontTitle(), r); });
       },
       [] {
         fonts::ResetFonts();
         FontTitle().clear();
       },
       [](const std::string& file) {
         int16_t width = 0;
         return Result([&](int16_t& r) { fonts::LoadFont("C:", file, FontTitle(), width, r); });
       },
       {33, true},
       {33, true},
       false,
       // The size may come from the refused header; the glyphs and the title stay.
       [] {
         std::string kept = FontTitle();
         for (uint16_t row : fonts::Fonts.FontGlyphs) kept += std::to_string(row) + " ";
         return kept;
       }},
      DriverFormat("RasterDriver", "SAMPLE.RDV", 1),
      DriverFormat("VectorDriver", "SAMPLE.VDV", 8),
      {"Configuration",
       resources::kConfigFileName,
       "configuration",
       "",
       [] {
         resources::SetAdapterValues(4);
         Config.CurrentColour = 12;
         Config.FrameColour = 13;
         Config.AccentColour = 2;
         Config.InputDevice = 3;
         Config.MouseSpeed = 9;
         Config.TabletResolution = 500;
         Config.TabletWidth = 11.7f;
         Config.Palette[3] = -7;
         Config.RasterDriverName = "DOT9.RDV";
         Config.VectorDriverName = "PLOTTER.VDV";
       },
       [](const std::string&) { return Result([](int16_t& r) { resources::WriteConfig(r); }); },
       [] { Config = StartConfig(); },
       // Another file is no configuration: status 1, no message, and the setup dialog follows.
       [](const std::string&) { return Result([](int16_t& r) { resources::ReadConfig(r); }); },
       {1, false},
       {1, false},
       false,
       [] {
         return std::to_string(Config.GraphicsMode) + " " + std::to_string(Config.CurrentColour) +
                " " + std::to_string(Config.FrameColour) + " " +
                std::to_string(Config.AccentColour) + " " + std::to_string(Config.InputDevice) +
                " " + std::to_string(Config.MouseSpeed) + " " +
                std::to_string(Config.TabletResolution) + " " + std::to_string(Config.TabletWidth) +
                " " + std::to_string(Config.Palette[3]) + " " + Config.RasterDriverName + " " +
                Config.VectorDriverName;
       }},
      {"ChartTable",
       "SAMPLE.CHT",
       "chart",
       kAcceptName,
       [] {
         charts::ChartTable.ChartTitle = "Sales";
         charts::ChartTable.SeriesName[1] = "North   ";
         charts::ChartTable.SeriesName[2] = "South   ";
         charts::ChartTable.ChartValue[1][1] = 12.5f;
         charts::ChartTable.ChartValue[1][2] = -7;
         charts::ChartTable.ChartValue[2][1] = 1e6f;
         charts::ChartTable.RowLabel[1] = "Jan";
         charts::ChartTable.RowLabel[2] = "Feb";
         charts::MeasureChartTable();
       },
       [](const std::string& file) {
         std::string name = file;
         return Result([&](int16_t& r) { charts::SaveChartTable(name, r); });
       },
       [] { charts::ResetChartTable(); },
       [](const std::string& file) {
         return Result([&](int16_t& r) { charts::LoadChartTable("C:", file, r); });
       },
       // Tables may come from other programs: any text loads, numbers or not.
       {49, true},
       {0, false},
       true,
       // Only the row labels go with a refused file.
       [] {
         std::string kept = charts::ChartTable.ChartTitle + "|" + charts::ChartTable.SeriesName[1] +
                            "|" + charts::ChartTable.SeriesName[2];
         for (int row = 1; row <= 2; ++row) {
           for (int series = 1; series <= 2; ++series) {
             kept += " " + std::to_string(charts::ChartTable.ChartValue[row][series]);
           }
         }
         return kept;
       }},
      {"ViewList",
       "SAMPLE.VW",
       "views",
       kAcceptName,
       [] {
         scriptfiles::Views.ViewList[1] = "HOUSE";
         scriptfiles::Views.ViewList[2] = "SUNSET";
         scriptfiles::Views.ViewList[3] = "LONGNAME";
       },
       [](const std::string& file) {
         std::string name = file;
         return Result([&](int16_t& r) { scriptfiles::SaveViewList(name, r); });
       },
       [] { scriptfiles::ResetViewLists(); },
       [](const std::string& file) {
         return Result([&](int16_t& r) { scriptfiles::LoadViewList("C:", file, r); });
       },
       {0, false},
       {0, false},
       true,
       nullptr},
      // The installation's texts have no writer: the sample is the shipped file.
      {"DialogueTexts",
       "TRCL_DIA.DIA",
       "texts",
       "",
       [] {},
       nullptr,
       [] {},
       [](const std::string& file) {
         std::string contents;
         const int16_t status = platform::ReadWholeFile("C:\\" + file, contents);
         if (status != platform::kDosOk) return status;
         std::vector<std::string> table(243);
         return resources::ReadTextEntries(contents, resources::kDialogueFile, table);
       },
       {52, false},
       {52, false},
       true,
       nullptr},
  };
  return formats;
}

class FileFormatsTest : public picture_test::PictureFixture {
 protected:
  void BeginWith(const std::string& keys) {
    Begin(18, keys);
    toolkit::Context.MessagesToStandardError = true;  // a refusal is seen, nothing waits for a key
    files::Checks.StartDirectory = "C:";
    engine::ResetEngine();
    fonts::ResetFonts();
    drivers::ResetDriverFiles();
    charts::ResetChartTable();
    StartConfig() = Config;
    FontTitle().clear();
  }
  // The format's file as its writer leaves it, or the shipped file where there is no writer.
  static Bytes Sample(const FileFormat& format) {
    if (!format.write) {
      std::ifstream file(std::string(INSTALL_DATA_DIR) + "/" + format.file, std::ios::binary);
      return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    format.fill();
    EXPECT_EQ(format.write(format.file), 0);
    Bytes bytes = FileBytes(format.file);
    format.reset();
    Remove(format.file);
    return bytes;
  }
  static void Remove(const std::string& file) {
    EXPECT_EQ(platform::DeleteFile("C:\\" + file), platform::kDosOk) << file;
  }
};

// ---- Write, read back, write again: the same bytes ----

class RoundTrip : public FileFormatsTest, public ::testing::WithParamInterface<FileFormat> {};

TEST_P(RoundTrip, WritesWhatItReadsBack) {
  const FileFormat& format = GetParam();
  BeginWith(std::string(format.keys) + format.keys + format.keys);
  ASSERT_EQ(format.write(format.file), 0);
  const Bytes fresh = FileBytes(format.file);
  Remove(format.file);

  const Bytes written = Sample(format);
  ASSERT_FALSE(written.empty());
  ASSERT_NE(written, fresh);  // the filled state shows in the file
  ASSERT_EQ(platform::WriteWholeFile(std::string("C:\\") + format.file, written), 0);
  ASSERT_EQ(format.read(format.file), 0);
  Remove(format.file);
  ASSERT_EQ(format.write(format.file), 0);
  EXPECT_EQ(FileBytes(format.file), written);
  EXPECT_EQ(toolkit::Messages.LastShown, 0);
  EXPECT_EQ(host_.PendingSteps(), 0u);
}

std::vector<FileFormat> Writable() {
  std::vector<FileFormat> writable;
  for (const FileFormat& format : Formats()) {
    if (format.write) writable.push_back(format);
  }
  return writable;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(Writable()),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Each reader on the files of the others ----

struct Crossing {
  FileFormat reader;
  FileFormat sample;
};

void PrintTo(const Crossing& c, std::ostream* os) {
  *os << c.reader.name << " reader on " << c.sample.name << " file " << c.sample.file;
}

class OtherFormats : public FileFormatsTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(OtherFormats, GetTheReadersAnswerWithoutACrash) {
  const FileFormat& reader = GetParam().reader;
  const FileFormat& sample = GetParam().sample;
  BeginWith(sample.keys);
  const Bytes bytes = Sample(sample);
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(platform::WriteWholeFile(std::string("C:\\") + reader.file, bytes), 0);
  toolkit::Messages.LastShown = 0;
  const Refusal expected = sample.text ? reader.refusalOfText : reader.refusal;
  reader.fill();
  const std::string before = reader.kept ? reader.kept() : "";
  EXPECT_EQ(reader.read(reader.file), expected.result);
  if (reader.kept && expected.result != 0) {
    EXPECT_EQ(reader.kept(), before);
  }
  EXPECT_EQ(toolkit::Messages.LastShown, expected.shown ? expected.result : 0);
  EXPECT_EQ(host_.PendingSteps(), 0u);
}

std::vector<Crossing> Crossings() {
  std::vector<Crossing> crossings;
  for (const FileFormat& reader : Formats()) {
    for (const FileFormat& sample : Formats()) {
      if (std::string(reader.family) != sample.family) crossings.push_back({reader, sample});
    }
  }
  return crossings;
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherFormats, ::testing::ValuesIn(Crossings()),
                         [](const auto& test) {
                           return std::string(test.param.reader.name) + "_Reads_" +
                                  test.param.sample.name;
                         });

}  // namespace
