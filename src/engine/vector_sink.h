// What the player drives when it plays the script on a vector device. The player works out the
// shapes in world units (copies, steps, the pieces of arcs) and says them here; a device maps
// them to its own units and language and decides what it takes in which pass. A new device is a
// class implementing this, a row of the table in vector_devices.cpp and its kind's row in
// drivers/device_kinds.h.
//
// Every call takes the job's result: a device sends nothing once it is non-zero, and sets it when
// a send fails (the message shown) or the user ends the job with Esc (-1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/command_shapes.h"

namespace engine {

// The four corners of a box in the order the parsed corners give them: (x1, y1), (x2, y1),
// (x2, y2), (x1, y2).
struct WorldBox {
  WorldPoint corners[4];
};

// A pie: centre, radius and start angle (degrees, the rotation included) in world units, the
// sweep as the script wrote it.
struct WorldPie {
  WorldPoint centre;
  float radius = 0;
  float start = 0;
  std::string sweep;
  int16_t pattern = 0;  // 0: not filled
  int16_t colour = 0;
};

class VectorSink {
 public:
  virtual ~VectorSink() = default;

  // The job: the driver has been read (Keys of the job), then the options are known and the
  // output is open.
  virtual void DriverRead() {}
  virtual void BeginJob(int16_t& result) = 0;
  virtual bool CanWriteFile() const = 0;  // may the job go to a file instead of the port
  virtual int16_t PassCount() const { return 1; }
  virtual void BeginPass(int16_t pass, int16_t& result) = 0;
  virtual void EndPass(int16_t pass, int16_t& result) = 0;
  virtual bool UsesScreenFonts() const = 0;  // loads the script's fonts for their widths

  // Every command played, whether it draws or not, before what it sends.
  virtual void BeginCommand(int16_t kind, int16_t& result) = 0;

  virtual void LineType(int16_t style, int16_t& result) = 0;
  virtual void Pen(int16_t colour, int16_t& result) = 0;
  virtual void Line(WorldPoint from, WorldPoint to, int16_t& result) = 0;
  // On from where the last line ended.
  virtual void LineOn(WorldPoint to, int16_t& result) = 0;
  virtual void Box(const WorldBox& box, int16_t& result) = 0;
  // A box filled with its colour or pattern.
  virtual void FilledBox(const WorldBox& box, int16_t colour, int16_t pattern, int16_t& result) = 0;
  // A path from `from`, then one piece to each point.
  virtual void ArcStart(WorldPoint from, int16_t& result) = 0;
  virtual void ArcPiece(WorldPoint to, int16_t& result) = 0;
  virtual void ArcEnd(int16_t& result) = 0;
  // A paint of the pattern from each seed of the copies.
  virtual void Paint(const std::vector<WorldPoint>& seeds, int16_t pattern, int16_t& result) = 0;
  virtual void Pie(const WorldPie& pie, int16_t& result) = 0;

  // Text at world point at; size and spacing as the command gives them (0 for none).
  // characterWidth is the player's and follows the text size.
  virtual void Text(WorldPoint at, const std::string& text, int16_t size, int16_t spacing,
                    int16_t colour, int16_t& characterWidth, int16_t& result) = 0;
  virtual void TextSize(int16_t size, int16_t& characterWidth, int16_t& result) = 0;

  // Drawing state the script changes: colour (as the command's value), fill mode, window.
  virtual void Colour(float value, int16_t& result) = 0;
  virtual void FillMode(int16_t mode) = 0;
  virtual void Window(int16_t& result) = 0;
};

// The device of a vector kind; nullptr for a kind without one. DeviceJobs.SinkInstead, when set,
// stands in for every kind's device.
VectorSink* VectorSinkOfKind(int16_t kind);

}  // namespace engine
