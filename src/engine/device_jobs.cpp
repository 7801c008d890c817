#include "engine/device_jobs.h"

#include "base/basic_numbers.h"
#include "engine/vector_sink.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "output/device_output.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace engine {

DeviceJobState DeviceJobs;
int16_t (*LineWidthHook)() = nullptr;

void ResetDeviceJobs() { DeviceJobs = DeviceJobState{}; }

namespace {

using state::Config;

constexpr int32_t kPlotFileEstimate = 50000;

constexpr int kOptionsTitle = 195;
constexpr int kCopiesText = 196;
constexpr int kToFileText = 90;
constexpr int kOptionAText = 95;  // and 96
constexpr int kOptionBText = 97;  // and 98
constexpr int kStatusText = 197;

// The options dialogue: texts from column 47, choices clicked in columns 58 to 65 and marked
// in column 65.
constexpr int16_t kTextColumn = 47;
constexpr int16_t kChoiceLeft = 58;
constexpr int16_t kChoiceRight = 65;
constexpr int16_t kMarkColumn = 65;
constexpr int16_t kCopiesRow = 7;
constexpr int16_t kCopiesColumn = 61;
constexpr int16_t kToFileRow = 9;
constexpr int16_t kOptionARow = 11;
constexpr int16_t kOptionBRow = 14;
constexpr char kMark = '\xFE';

int16_t Rounded(const std::string& text) { return base::Cint(toolkit::NumberValue(text)); }

// --- The options dialogue -------------------------------------------------------------------

void ShowOptionMarks(int16_t optionA, int16_t optionB) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const auto mark = [](bool chosen) { return std::string(1, chosen ? kMark : ' '); };
  platform::WriteText(kOptionARow, kMarkColumn, mark(optionA == 1));
  platform::WriteText(kOptionARow + 1, kMarkColumn, mark(optionA == 2));
  platform::WriteText(kOptionBRow, kMarkColumn, mark(optionB == 1));
  platform::WriteText(kOptionBRow + 1, kMarkColumn, mark(optionB == 2));
  platform::SetColours(Config.MessageColour, Config.BackColour);
}

void ShowCopies(int16_t copies) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(kCopiesRow, kCopiesColumn,
                      toolkit::FormatInt(copies, 2) + std::string(copies < 10 ? 1 : 0, ' '));
  platform::SetColours(Config.MessageColour, Config.BackColour);
}

void ToggleFileSwitch() { toolkit::InvertCells(kTextColumn, kToFileRow, 66, kToFileRow + 1); }

}  // namespace

void PlotOptionsDialog(int16_t& copies, int16_t& toFile, int16_t& optionA, int16_t& optionB,
                       int16_t& result) {
  copies = 1;
  toFile = 0;
  optionA = 1;
  optionB = 1;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(45, 4, 67, 18, x, y);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& title = state::DialogueText(kOptionsTitle);
  platform::WriteText(5, base::Cint(56 - static_cast<double>(title.size()) / 2), title);
  platform::WriteText(kCopiesRow, kTextColumn, state::DialogueText(kCopiesText));
  platform::WriteText(kToFileRow, kTextColumn, state::DialogueText(kToFileText));
  for (int16_t k = 0; k < 2; ++k) {
    platform::WriteText(static_cast<int16_t>(kOptionARow + k), kTextColumn,
                        state::DialogueText(kOptionAText + k));
    platform::WriteText(static_cast<int16_t>(kOptionBRow + k), kTextColumn,
                        state::DialogueText(kOptionBText + k));
  }
  for (const int16_t row : {int16_t{8}, int16_t{10}, int16_t{13}}) toolkit::DrawRule(45, row, 67);
  ShowCopies(copies);
  ShowOptionMarks(optionA, optionB);
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) {
      if (answer == toolkit::kAnswerCancel) {
        copies = 1;
        toFile = 0;
        optionA = 1;
        optionB = 1;
      }
      result = answer;
      return;
    }
    if (answer != toolkit::kBodyClick) continue;
    const int column = x / Config.CellWidth;
    const int row = y / Config.CellHeight;
    if (row == kToFileRow && column >= kTextColumn && column <= kChoiceRight) {
      toFile = static_cast<int16_t>(1 - toFile);
      ToggleFileSwitch();
      continue;
    }
    if (column < kChoiceLeft || column > kChoiceRight) continue;
    if (row == kCopiesRow) {
      platform::SetColours(Config.MaxColour, Config.BackColour);
      int16_t exitCode = 0;
      toolkit::IntegerField(kCopiesRow, kCopiesColumn, 2, copies, 1, 99, exitCode);
      ShowCopies(copies);
    } else if (row == kOptionARow || row == kOptionARow + 1) {
      optionA = static_cast<int16_t>(row - kOptionARow + 1);
    } else if (row == kOptionBRow || row == kOptionBRow + 1) {
      optionB = static_cast<int16_t>(row - kOptionBRow + 1);
    }
    ShowOptionMarks(optionA, optionB);
  }
}

void PrepareDeviceJob(int16_t& result) {
  DeviceJobState& d = DeviceJobs;
  result = 0;
  d.Options = DeviceJobOptions{};
  d.OutputPath.clear();
  d.FileText.clear();
  d.StatusWindowOpen = 0;
  d.Pass = 1;
  d.PageTextSize = 0;
  d.PageSpacingFlag = 0;
  d.PageLineStyle = 1;
  d.PageLastX = d.PageLastY = 0;
  const std::string& name = Config.VectorDriverName;
  if (name.empty()) {
    result = state::kNoDriverChosen;
    toolkit::MessageBox(name, result);
    return;
  }
  // A batch run may keep its drivers elsewhere than the installation.
  const std::string startDirectory = files::Checks.StartDirectory;
  if (!d.DriverDirectory.empty()) files::Checks.StartDirectory = d.DriverDirectory;
  drivers::LoadDriverKeys(name, d.Keys, drivers::kDriverKeyCount, result);
  files::Checks.StartDirectory = startDirectory;
  if (result != 0) return;
  d.DeviceType = Rounded(d.Keys[1]);
  d.Sink = VectorSinkOfKind(d.DeviceType);
  if (d.Sink == nullptr) {
    result = state::kWrongDriverKind;
  } else if (Rounded(d.Keys[3]) < 1) {
    result = state::kDriverValueOutOfRange;
  }
  if (result != 0) {
    toolkit::MessageBox(name, result);
    return;
  }
  d.Sink->DriverRead();
  output::DescribeDeviceJob(d.Keys);

  if (toolkit::Context.Unattended) {
    d.Options = d.Preset;
  } else {
    int16_t answer = 0;
    DeviceJobOptions& o = d.Options;
    PlotOptionsDialog(o.Copies, o.PlotToFile, o.OptionA, o.OptionB, answer);
    if (answer == toolkit::kAnswerCancel) {
      result = output::kOutputEscaped;
      return;
    }
  }
  const bool toFile = d.Sink->CanWriteFile() && d.Options.PlotToFile == 1;
  // The port is checked only when the file switch is off, whatever the device.
  const bool checkPort = d.Options.PlotToFile == 0;
  if (!d.Sink->CanWriteFile()) d.Options.PlotToFile = 0;
  if (toFile) {
    if (toolkit::Context.Unattended) {
      d.OutputPath = d.PresetFile;
    } else {
      std::string file;
      files::PrepareSave(Config.UserDirectory, file, "", kPlotFileEstimate, result);
      if (result != 0) return;
      d.OutputPath = files::PathIn(Config.UserDirectory, file);
    }
  }
  if (checkPort) {
    output::CheckPrinterReady(result);
    if (result != 0) return;
  }
  d.Sink->BeginJob(result);
  if (result != 0) return;
  if (toolkit::Context.Unattended) return;
  int16_t x = toolkit::kAnswerOnly, y = 0;
  toolkit::OpenWindow(30, 8, 64, 12, x, y);
  d.StatusWindowOpen = 1;
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(9, 32, state::DialogueText(kStatusText));
}

void EndDeviceJob() {
  DeviceJobState& d = DeviceJobs;
  output::EndPrinterJob();
  if (d.Options.PlotToFile == 1 && !d.OutputPath.empty()) {
    const int16_t status = platform::WriteWholeFile(d.OutputPath, d.FileText);
    if (status != platform::kDosOk) {
      toolkit::MessageBox(d.OutputPath, files::DiskFailureMessage(status));
    }
  }
  d.OutputPath.clear();
  d.FileText.clear();
  for (std::string& entry : d.Keys) entry.clear();
  for (std::string& pattern : d.DeviceLinePatterns) pattern.clear();
  if (d.StatusWindowOpen == 0) return;
  d.StatusWindowOpen = 0;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(9, 32, ' ', 31);
  toolkit::SoundDone();
  int16_t x = static_cast<int16_t>(60 * Config.CellWidth);
  int16_t y = static_cast<int16_t>(11 * Config.CellHeight);
  int16_t answer = 0;
  toolkit::WaitAnswer(x, y, answer);
}

}  // namespace engine
