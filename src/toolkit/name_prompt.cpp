#include "toolkit/name_prompt.h"

#include "platform/dos/dos_names.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace toolkit {

namespace {

constexpr int kPromptText = 177;
constexpr int16_t kNameWidth = 12;
constexpr int16_t kPromptRow = 5;
constexpr int16_t kPromptColumn = 33;

}  // namespace

void AskName(std::string& name, int16_t& answer) {
  int16_t x = 0, y = 0;
  OpenWindow(31, 4, 70, 8, x, y);
  const std::string& prompt = state::DialogueText(kPromptText);
  platform::WriteText(kPromptRow, kPromptColumn, prompt);
  std::string field = name;
  int16_t exitCode = 0;
  ProposalEdit(kPromptRow, static_cast<int16_t>(kPromptColumn + prompt.size() + 1), kNameWidth, 1,
               field, exitCode);
  x = static_cast<int16_t>(65 * state::Config.CellWidth);
  y = static_cast<int16_t>(7 * state::Config.CellHeight);
  answer = kAnswerMode;
  WaitAnswer(x, y, answer);
  if (answer == kAnswerOk && field.empty()) answer = kAnswerCancel;
  if (answer == kAnswerOk) name = platform::UpperDosName(field);
}

}  // namespace toolkit
