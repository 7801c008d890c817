// What every fuzz target shares: one process-wide drive C: holding a copy of the installation,
// the headless host, and a whole-program reset before each input, so that inputs are
// independent and nothing one input leaves behind grows with the next.
//
// A target makes a fuzz::Input at the top of LLVMFuzzerTestOneInput; the input's bytes become a
// file on C: (PutFile), or go straight to a reader that takes text (Text). Nobody is at the
// screen: messages go to standard error, jobs take their presets and key waits go on.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_reset.h"
#include "output/picture_file.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"

namespace fuzz {

namespace fs = std::filesystem;

// What an input is read on: nothing but the program's state, or the drawing program's screen
// as a new drawing has it (adapter choice 1, VGA 640 x 480 in 16 colours).
enum class Screen { None, Drawing };

// A picture of 40 x 24 pixels in 16 colours on C:, for the printer.
constexpr const char* kSmallPicture = "SMALL.MSP";

struct Process {
  fs::path drive;                 // host directory of drive C:
  std::set<std::string> shipped;  // its entries at the start
  state::TextTables texts;        // as the installation's files fill them
  fonts::FontState fonts;         // with the default font loaded
  std::unique_ptr<host::HeadlessHost> host;
};

inline void FailSetUp(const char* what) {
  std::fprintf(stderr, "fuzz set-up: %s\n", what);
  std::abort();
}

inline void AttachFreshHost(Process& p, const std::string& events) {
  p.host = std::make_unique<host::HeadlessHost>();
  std::string error;
  // Nobody waits at the screen: the process does not end when the events run out.
  if (!p.host->Open(host::HeadlessOptions{events, "", "", 1, false}, error)) {
    FailSetUp(error.c_str());
  }
  platform::AttachHost(p.host.get());
}

inline void ResetProgram(Process& p, const std::string& events) {
  platform::Config = platform::MachineConfig{};
  platform::Config.drives[2].hostDirectory = p.drive.string();
  platform::Config.printers[0] = "sim";  // a printer on LPT1 that takes every byte
  frame::ResetWholeProgram();
  toolkit::BuildKeyMap();
  AttachFreshHost(p, events);
  toolkit::Context.Unattended = true;
  toolkit::Context.KeyWaitsContinue = true;
  toolkit::Context.MessagesToStandardError = true;
  toolkit::Context.PlaybackLineLimit = 2000;  // a loop in a script ends
}

inline Process& TheProcess() {
  static Process* process = [] {
    auto* p = new Process;
    std::string pattern = (fs::temp_directory_path() / "tracelin-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) FailSetUp("no temporary directory");
    p->drive = pattern;
    std::error_code ec;
    fs::copy(FUZZ_INSTALL_DIR, p->drive, fs::copy_options::recursive, ec);
    if (ec) FailSetUp("cannot copy the installation");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(TheProcess().drive, ignored);
    });
    ResetProgram(*p, "");
    toolkit::SetTextScreen();
    resources::ReadErrorFile();
    resources::ReadDialogueFile();
    p->texts = state::Texts;
    std::string name, title;
    int16_t width = 0, result = 0;
    fonts::LoadDefaultFont(name, title, width, result);
    p->fonts = fonts::Fonts;
    // What the inputs may still reach on C: are the fonts, the vector drivers, the samples and a
    // small picture to print; the fewer entries a name is looked up among, the more inputs a
    // second.
    platform::PlanarImage picture = platform::PlanarImage::Blank(40, 24, 4);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) picture.SetPixelColour(x, y, (x + y) % 16);
    }
    const std::vector<uint8_t> bytes = output::EncodePictureFile(picture, 535, 445, 18);
    std::ofstream(p->drive / kSmallPicture, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    for (const auto& entry : fs::directory_iterator(p->drive)) {
      const std::string entryName = entry.path().filename().string();
      const fs::path extension = entry.path().extension();
      if (extension == ".FON" || extension == ".VDV" || entryName == "MACROS" ||
          entryName == kSmallPicture) {
        p->shipped.insert(entryName);
      } else {
        fs::remove(entry.path());
      }
    }
    return p;
  }();
  return *process;
}

// One input's run: the whole program reset, the installation's texts and default font in place,
// the host's events (an event script) for a reader that asks the user something, and on
// leaving, whatever the input put on drive C: removed.
class Input {
 public:
  explicit Input(Screen screen, const std::string& events = "") : process_(TheProcess()) {
    ResetProgram(process_, events);
    state::Texts = process_.texts;
    fonts::Fonts = process_.fonts;
    files::Checks.StartDirectory = "C:";
    files::BuildDriveList();
    state::Config.UserDirectory = "C:";
    if (screen == Screen::Drawing) {
      resources::SetAdapterValues(1);
      resources::DeriveColours();
      toolkit::BuildPointerImages();
      engine::BuildDrawingTables();
      std::string drawingName;
      engine::StartEmptyDrawing(drawingName);
      frame::StartGraphics();
      toolkit::InitPointer(2, state::Run.InputMode);  // the mouse
    } else {
      toolkit::SetTextScreen();
    }
  }
  ~Input() {
    platform::AttachHost(nullptr);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(process_.drive, ignored)) {
      if (!process_.shipped.count(entry.path().filename().string())) {
        fs::remove_all(entry.path(), ignored);
      }
    }
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The host directory of drive C:.
  const fs::path& Drive() const { return process_.drive; }

  // The bytes as the file name (a DOS name, below a folder of C: too) on drive C:.
  void PutFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream file(process_.drive / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  Process& process_;
};

// The drawing script in memory played on the screen, as the script item's Play does.
inline void PlayOnScreen() {
  std::string viewList, chartData, fontName = fonts::kDefaultFontName, fontTitle;
  int16_t characterWidth = fonts::Fonts.FontWidth;
  engine::PlayScript(engine::kPlayOnScreen, "C:", viewList, chartData, fontName, fontTitle,
                     characterWidth);
}

// The same played on the vector device of driver (a name on C:) into the file C:\PLOT.OUT, as
// Plot does with its preset answers.
inline void PlotOn(const char* driver) {
  state::Config.VectorDriverName = driver;
  engine::ResetDeviceJobs();
  engine::DeviceJobs.Preset.PlotToFile = 1;
  engine::DeviceJobs.PresetFile = "C:\\PLOT.OUT";
  std::string viewList, chartData, fontName = fonts::kDefaultFontName, fontTitle;
  int16_t characterWidth = fonts::Fonts.FontWidth;
  engine::PlayScript(engine::kPlayOnDevice, "C:", viewList, chartData, fontName, fontTitle,
                     characterWidth);
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
