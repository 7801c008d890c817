// The life of the script in memory: a new drawing with its prologue.
#pragma once

#include <string>

namespace engine {

// A new, empty drawing: the script made empty with its prologue of six lines (scale, window,
// rotation, clear, fill mode, colour), the default window of the drawing area's size, scale 1,
// no rotation, the name emptied and recording off. This is the new drawing after its question:
// the question itself belongs to the windows of the toolkit and is asked by the caller in a
// graphics mode; the start-up and a batch run ask nothing.
void StartEmptyDrawing(std::string& drawingName);

}  // namespace engine
