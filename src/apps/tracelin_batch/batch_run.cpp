#include "apps/tracelin_batch/batch_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "apps/common/host_options.h"
#include "base/basic_numbers.h"
#include "drivers/device_kinds.h"
#include "drivers/driver_files.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_reset.h"
#include "output/device_output.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_names.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScriptDrive = "D:";
constexpr const char* kUserDrive = "E:";

// The characters of text DOS takes in a name, in capitals, at most count of them.
std::string DosCharacters(const std::string& text, size_t count) {
  std::string kept;
  for (char character : text) {
    if (kept.size() < count && platform::IsDosNameCharacter(character)) kept += character;
  }
  return platform::UpperDosName(kept);
}

// The driver types of one family as the kinds table has them, such as "types 1 to 6".
std::string TypesOf(bool raster) {
  int first = 0, last = 0;
  for (const drivers::DeviceKind& kind : drivers::kDeviceKinds) {
    if (kind.number == 0 || kind.raster != raster) continue;
    if (first == 0) first = kind.number;
    last = kind.number;
  }
  return "types " + std::to_string(first) + (last == first + 1 ? " and " : " to ") +
         std::to_string(last);
}

}  // namespace

StagingDirectory::StagingDirectory() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "tracelin-batch-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

StagingDirectory::~StagingDirectory() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool StagingDirectory::Ready() const {
  if (path_.empty()) std::fprintf(stderr, "tracelin-batch: cannot make a temporary directory\n");
  return !path_.empty();
}

std::string StagingDirectory::NameFor(const std::string& hostName) {
  std::string base = hostName, extension;
  const size_t point = hostName.rfind('.');
  if (point != std::string::npos && point > 0) {
    base = hostName.substr(0, point);
    extension = DosCharacters(hostName.substr(point + 1), 3);
  }
  base = DosCharacters(base, 8);
  if (base.empty()) base = "FILE";
  auto joined = [&](const std::string& b) { return extension.empty() ? b : b + "." + extension; };
  std::string name =
      platform::IsValidDosName(hostName) ? platform::UpperDosName(hostName) : joined(base);
  for (char n = '1'; n <= '9' && std::find(taken_.begin(), taken_.end(), name) != taken_.end();
       ++n) {
    name = joined(base.substr(0, 6) + "~" + n);
  }
  taken_.push_back(name);
  return name;
}

bool StagingDirectory::Take(const fs::path& file, const char* what, std::string& dosName) {
  std::error_code ec;
  dosName = NameFor(file.filename().string());
  if (fs::is_regular_file(file, ec) &&
      fs::copy_file(file, path_ / dosName, fs::copy_options::overwrite_existing, ec)) {
    return true;
  }
  std::fprintf(stderr, "tracelin-batch: cannot read the %s %s\n", what, file.c_str());
  return false;
}

bool FindDriver(const std::string& given, fs::path& found) {
  std::error_code ec;
  if (fs::path(given).has_parent_path()) {
    found = fs::absolute(given, ec);
    if (fs::is_regular_file(found, ec)) return true;
    std::fprintf(stderr, "tracelin-batch: cannot read the driver %s\n", given.c_str());
    return false;
  }
  const fs::path here = fs::current_path(ec);
  if (fs::is_regular_file(here / given, ec)) {
    found = here / given;
    return true;
  }
  platform::ResolvedPath onC;
  if (platform::IsValidDosName(given) && platform::ResolvePath("C:\\" + given, onC) == 0 &&
      onC.exists && !onC.directoryEntry) {
    found = onC.hostPath;
    return true;
  }
  // The shipped drivers have their names in capitals.
  const fs::path installation = apps::InstallationDirectory();
  for (const std::string& name : {given, platform::UpperDosName(given)}) {
    if (fs::is_regular_file(installation / name, ec)) {
      found = installation / name;
      return true;
    }
  }
  std::fprintf(stderr,
               "tracelin-batch: no driver %s in the current directory (%s), on drive C: (%s) or "
               "in the installation (%s)\n",
               given.c_str(), here.c_str(), platform::Config.drives[2].hostDirectory.c_str(),
               installation.c_str());
  return false;
}

void StartRun(const std::vector<platform::DriveMapping>& drives) {
  platform::Config.drives[2] =
      platform::DriveMapping{apps::InstallationDirectory(), true, false, -1};
  for (size_t i = 0; i < drives.size(); ++i) platform::Config.drives[3 + i] = drives[i];
  platform::Config.startDrive = 2;
  platform::Config.startDirectory.clear();
  frame::ResetWholeProgram();
  state::Run.EndStatus = 1;  // every end through EndProgram is a failure here
  // Nobody is at the screen: jobs take their presets, key waits go on, messages go to stderr.
  toolkit::Context = {
      .Unattended = true, .KeyWaitsContinue = true, .MessagesToStandardError = true};

  toolkit::SetTextScreen();
  resources::ReadErrorFile();
  resources::ReadDialogueFile();
  files::BuildDriveList();
}

bool DriverOfKind(const std::string& drive, const std::string& name, bool raster) {
  drivers::DriverKeyTable keys;
  int16_t result = 0;
  const std::string startDirectory = files::Checks.StartDirectory;
  files::Checks.StartDirectory = drive;
  drivers::LoadDriverKeys(name, keys, drivers::kDriverKeyCount, result);
  files::Checks.StartDirectory = startDirectory;
  if (result != 0) return false;  // the reader has said why
  const int16_t type = base::Cint(toolkit::NumberValue(keys[1]));
  const bool rasterType = drivers::KindOf(type).raster;
  const bool vectorType = drivers::IsVectorKind(type);
  if (raster ? rasterType : vectorType) return true;
  toolkit::MessageBox(name, state::kWrongDriverKind);
  const char* kind = rasterType   ? "a raster driver"
                     : vectorType ? "a vector driver"
                                  : "of no known kind";
  std::fprintf(stderr, "tracelin-batch: %s is %s (type %d); %s needs a %s driver (%s, .%s)\n",
               name.c_str(), kind, type, raster ? "print" : "plot", raster ? "raster" : "vector",
               TypesOf(raster).c_str(), raster ? "RDV" : "VDV");
  return false;
}

bool StartDrawing(int16_t adapter, const std::string& drive, const std::string& script,
                  DrawingFont& font) {
  resources::SetAdapterValues(adapter);
  resources::DeriveColours();
  state::Config.UserDirectory = kUserDrive;
  int16_t result = 0;
  fonts::LoadDefaultFont(font.name, font.title, font.characterWidth, result);
  if (result != 0) return false;
  toolkit::BuildPointerImages();
  engine::BuildDrawingTables();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);
  frame::StartGraphics();

  scriptfiles::LoadScript(drive, script, result);
  if (result != 0) return false;
  toolkit::HidePointer();  // the busy sign of the load is not part of the picture
  return true;
}

int PlayLoadedScript(int16_t mode, const PlaybackLimits& limits, DrawingFont& font) {
  const long maxSteps = limits.maxSteps;
  toolkit::Context.PlaybackLineLimit = static_cast<int32_t>(maxSteps);
  toolkit::Context.PlaybackTimeLimit = static_cast<int32_t>(limits.seconds);
  std::string viewList, chartData;
  toolkit::Messages.LastShown = 0;
  engine::PlayScript(mode, kScriptDrive, viewList, chartData, font.name, font.title,
                     font.characterWidth);
  int status = toolkit::Messages.LastShown != 0 ? 1 : 0;
  if (engine::Player.LastEnd == engine::PlaybackEnd::LineLimit) {
    std::fprintf(stderr, "tracelin-batch: playback stopped after %ld lines (a loop?)\n", maxSteps);
    status = 1;
  }
  if (engine::Player.LastEnd == engine::PlaybackEnd::TimeLimit) {
    std::fprintf(stderr, "tracelin-batch: playback stopped after %ld seconds (--time-limit)\n",
                 limits.seconds);
    status = 1;
  }
  return status;
}

bool OutputIsAnInput(const std::string& output, const std::vector<fs::path>& inputs) {
  std::error_code ec;
  for (const fs::path& input : inputs) {
    if (fs::equivalent(output, input, ec)) {
      std::fprintf(stderr, "tracelin-batch: the output %s is also an input; nothing is written\n",
                   output.c_str());
      return true;
    }
  }
  return false;
}

bool PaperOutput(const std::string& output, platform::PaperFormat& format) {
  std::string extension = fs::path(output).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".pdf") {
    format = platform::PaperFormat::Pdf;
  } else if (extension == ".png") {
    format = platform::PaperFormat::Png;
  } else {
    return false;
  }
  return true;
}

bool WritePrinted(const std::string& output, platform::PaperFormat format, const paper::Job& job,
                  const std::string& bytes) {
  const std::unique_ptr<paper::Interpreter> printer = paper::InterpreterFor(job);
  printer->Feed(bytes.data(), bytes.size());
  const paper::Document document = printer->Finish();
  if (document.sheets.empty()) {
    std::string note = platform::SkippedNote(document);
    if (!note.empty()) note = " (" + note + ")";
    std::fprintf(stderr, "tracelin-batch: the job printed nothing%s; %s is left as it was\n",
                 note.c_str(), output.c_str());
    return false;
  }
  std::vector<std::string> written;
  std::string error;
  const bool wrote = platform::WritePaper(document, format, output, written, error);
  if (!written.empty()) {
    std::fprintf(stderr, "tracelin-batch: printed into %s\n",
                 platform::PaperSummary(document, written).c_str());
  }
  if (!wrote) std::fprintf(stderr, "tracelin-batch: %s\n", error.c_str());
  return wrote;
}

}  // namespace batch
