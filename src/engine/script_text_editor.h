// Editing the drawing script as text: the list editor on its slots.
#pragma once

namespace engine {

// Opens the list editor on DrawingScript slots 1..ScriptCapacity, 56 characters a line, titled
// with dialogue text 92. While the main menu's script item is active every line must parse.
void EditScriptText();

}  // namespace engine
