#include "engine/script_text_editor.h"

#include <cstdint>

#include "engine/engine_state.h"
#include "state/text_tables.h"
#include "toolkit/list_editor.h"

namespace engine {

namespace {

constexpr int kTitleText = 92;

}  // namespace

void EditScriptText() {
  // The editor may cut its count when string space runs short; the script keeps its capacity,
  // which Goto checks and the recorder fills up to.
  int16_t count = Engine.ScriptCapacity;
  toolkit::ListEditor(state::DialogueText(kTitleText), Engine.DrawingScript, count,
                      static_cast<int16_t>(kScriptLineLength), 8, 3, 71, 22);
}

}  // namespace engine
