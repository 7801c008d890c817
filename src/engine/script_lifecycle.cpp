#include "engine/script_lifecycle.h"

#include "engine/coordinate_mapping.h"
#include "engine/engine_state.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/windows.h"

namespace engine {

namespace {

std::string Keyword(int number) { return state::DialogueText(number); }

}  // namespace

void StartEmptyDrawing(std::string& drawingName) {
  const state::Configuration& config = state::Config;
  Engine.ScriptCapacity = kScriptSlots;
  for (std::string& slot : Engine.DrawingScript) slot.clear();
  for (std::string& field : Engine.CommandFields) field.clear();
  Engine.WindowLeft = 0;
  Engine.WindowBottom = 0;
  Engine.WindowRight = static_cast<float>(config.AreaRight - config.AreaLeft);
  Engine.WindowTop = static_cast<float>(config.AreaBottom - config.AreaTop);
  Engine.ScaleX = 1;
  Engine.ScaleY = 1;
  Engine.Rotation = 0;
  // The prologue, with plain numbers: the window's extents are whole pixels.
  Engine.DrawingScript[1] = Keyword(230) + ",1,1";
  Engine.DrawingScript[2] = Keyword(216) + ",0,0," +
                            std::to_string(config.AreaRight - config.AreaLeft) + "," +
                            std::to_string(config.AreaBottom - config.AreaTop);
  Engine.DrawingScript[3] = Keyword(229) + ",0";
  Engine.DrawingScript[4] = Keyword(214);
  Engine.DrawingScript[5] = Keyword(232) + "," + std::to_string(Engine.FillMode);
  Engine.DrawingScript[6] = Keyword(215) + "," + std::to_string(config.CurrentColour + 1);
  Engine.RecordCursor = kPrologueLines;
  // Nothing recorded before belongs to this drawing: the next item neither folds into nor
  // continues an earlier one.
  Engine.LastAction = 0;
  Engine.LastSlot = 0;
  Engine.LastLine.clear();
  drawingName.clear();
  Engine.RecordingOn = 0;
  Engine.DrawnSinceNew = 0;
  SetTransform(0, 0);
  Engine.PlotOffsetX = 0;
  Engine.PlotOffsetY = 0;
  MarkScriptSaved();
}

void MarkScriptSaved() { Engine.SavedScript = Engine.DrawingScript; }

bool ScriptUnsaved() { return Engine.SavedScript != Engine.DrawingScript; }

void NewDrawing(std::string& drawingName, int16_t& recordingFlag) {
  recordingFlag = Engine.RecordingOn;
  if (state::Run.CurrentMode != state::Config.TextMode) {
    int16_t answer = 0;
    toolkit::ConfirmQuestion(answer);
    if (answer == toolkit::kAnswerCancel) return;
  }
  StartEmptyDrawing(drawingName);
  recordingFlag = Engine.RecordingOn;
}

}  // namespace engine
