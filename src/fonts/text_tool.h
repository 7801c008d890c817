// The text item's tools: typing text into the drawing with the current font, and the dialogue
// that chooses the text size.
//
// Typed characters are drawn by exclusive-or, so Backspace takes one back by drawing it again.
// The text typed stays pending between calls of the tool (the main loop keeps it) and becomes one
// text item of the drawing script when it is finished with Enter or when the item is left.
#pragma once

#include <cstdint>
#include <string>

namespace fonts {

// Types text from the click at (x, y) until Enter (records the text and empties it), a mouse
// button press (the text stays pending) or Esc (likewise). Pending text from before comes in with
// its start, colour and size: it is re-drawn in the current colour and size when either changed,
// and typing goes on at its end wherever the click was. On return the start, colour and size are
// those the pending text is drawn with.
void TextTool(int16_t x, int16_t y, std::string& text, int16_t& startX, int16_t& startY,
              int16_t& colour, int16_t& size);

// Records pending text as a text item of the current font, at the size it is drawn with. Empty
// text records nothing.
void RecordPendingText(const std::string& text, int16_t x, int16_t y, int16_t colour, int16_t size);

// The four sizes side by side with a sample each; a click on one sets it. OK records a text-size
// item; Cancel puts the scales back. characterWidth is TextScaleX x FontWidth afterwards.
void TextSizeDialog(int16_t& characterWidth);

}  // namespace fonts
