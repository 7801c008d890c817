#include <gtest/gtest.h>

#include <string>

#include "charts/chart_table.h"
#include "engine/engine_state.h"
#include "fonts/font_files.h"
#include "frame/main_loop.h"
#include "state/program_state.h"
#include "support/program_fixture.h"

namespace frame {
namespace {

class DocumentTitleTest : public testing_support::ProgramFixture {
 protected:
  // What the host was told after the main loop's turn.
  std::pair<std::string, bool> Told() {
    TellDocument();
    return {host_.DocumentName(), host_.DocumentUnsaved()};
  }
};

// The host hears the drawing's name and whether the script, the current font or the chart table
// has changes to save.
TEST_F(DocumentTitleTest, TheNameAndAnUnsavedScriptFontOrTableReachTheHost) {
  const struct {
    const char* name;
    void (*change)();
  } changes[] = {
      {"script", [] { engine::Engine.DrawingScript[7] = "COLOR,5"; }},
      {"font glyph", [] { fonts::Fonts.FontGlyphs[100] ^= 1; }},
      {"font title", [] { state::Run.FontTitle = "Mine"; }},
      {"chart table", [] { charts::ChartTable.ChartTitle = "Sales"; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    Start(18);
    state::Run.ScriptName = "HOUSE.OBY";
    EXPECT_EQ(Told(), std::make_pair(std::string("HOUSE.OBY"), false));
    c.change();
    EXPECT_EQ(Told(), std::make_pair(std::string("HOUSE.OBY"), true));
    state::Run.ScriptName.clear();
    EXPECT_EQ(Told(), std::make_pair(std::string(), true));
  }
}

}  // namespace
}  // namespace frame
