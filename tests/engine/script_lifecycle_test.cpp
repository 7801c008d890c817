#include "engine/script_lifecycle.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine_fixture.h"

namespace engine {
namespace {

class LifecycleTest : public engine_test::EngineFixture {};

TEST_F(LifecycleTest, ANewDrawingHasItsPrologueAndTheDefaultWindow) {
  StartEngine(18);
  state::Config.AreaLeft = 64;
  state::Config.AreaRight = 575;
  state::Config.AreaTop = 33;
  state::Config.AreaBottom = 478;
  state::Config.CurrentColour = 14;
  Engine.FillMode = 1;
  Engine.DrawingScript[300] = "LINE,1,2,3,4";
  Engine.RecordingOn = 1;
  Engine.Rotation = 1;
  std::string name = "OLD";
  StartEmptyDrawing(name);
  const char* prologue[] = {"SCALE,1,1", "WINDOW,0,0,511,445", "ROTATE,0",
                            "CLEAR",     "FILLMODE,1",         "COLOR,15"};
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(Engine.DrawingScript[slot], prologue[slot - 1]);
  EXPECT_TRUE(Engine.DrawingScript[300].empty());
  EXPECT_EQ(Engine.RecordCursor, 6);
  EXPECT_EQ(Engine.RecordingOn, 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(Engine.WindowRight, 511.0f);
  EXPECT_EQ(Engine.WindowTop, 445.0f);
  EXPECT_EQ(Engine.Rotation, 0.0f);
  EXPECT_EQ(Engine.TransformActive, 0);  // one unit is one pixel
}

}  // namespace
}  // namespace engine
