// The choice panels beside the drawing area. The left one chooses the line width, the brush and
// the drawing colour and holds the button that inverts the drawing area; the right one chooses
// the line style and the fill pattern. A click changes one choice and moves its marker.
//
// Geometry in cells of CellWidth (cw) and slots of PanelSlot pixel rows, from the top of the
// screen: left panel widths above 5 slots, brushes 1..10 (left column) and 11..20 (right
// column, x > 4 cw) on slots 5..14, the invert button and the colour indicator on slot 15,
// colours 0..7 and 8..15 on slots 16..23; right panel line styles above 9 slots, patterns 1..16
// on slots 9..24. A choice of 0 means that its marker is not on the screen.
#pragma once

#include <cstdint>

namespace tools {

struct PanelChoices {
  int16_t LineWidth = 1;        // 1, 3, 5 or 7
  int16_t BrushChoice = 1;      // 1..20
  int16_t LineStyleChoice = 1;  // 1..8, an index into LineStyles
  int16_t CurrentPattern = 16;  // 1..16, the paint item's pattern
  int16_t BoxFillChoice = 1;    // the rectangle tool draws outlines (1) or filled ones (2)
};

extern PanelChoices Choices;

// Whether a main-menu item draws; the menu belongs to the frame above, which sets this at
// start-up.
extern bool (*IsDrawingItemHook)(int16_t item);
void ResetChoices();

// A click in the left panel (x < AreaLeft). A colour chosen is also recorded.
void LeftPanelClick(int16_t x, int16_t y);

// A click in the right panel (x > AreaRight).
void RightPanelClick(int16_t x, int16_t y);

// The sixteen pattern boxes in the current fill mode.
void RedrawPatternColumn();

// The panels' artwork, then each current choice shown as its handler shows it, so the current
// colour is recorded again while recording is on.
void DrawSidePanels();

}  // namespace tools
