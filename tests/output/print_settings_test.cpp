#include "output/print_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "print_fixture.h"

namespace picture_test {
namespace {

using output::DeviceOutput;
using output::Pictures;
using output::PrintSettings;

// A click in the middle of a cell of the 640 x 480 screen.
std::string Click(int column, int row) {
  return "click " + std::to_string(column * 8 + 4) + " " + std::to_string(row * 16 + 8) + "\n";
}

// Every choice of the dialogue changed: colour mode, frame, dots across and down, placement,
// the unit.
const std::string kChangeAll = Click(52, 8) + Click(40, 8) + Click(54, 12) + "type 3\nkey Enter\n" +
                               Click(54, 13) + "type 4\nkey Enter\n" + Click(50, 17) +
                               Click(44, 15);

class PrintSettingsTest : public PrintFixture {
 protected:
  void Run(const std::string& driver, const std::string& script) {
    BeginPrinting(script);
    Config.GraphicsMode = 18;
    UseDriver({driver, "QV03=1", "QV04=300", "QV05=1", "QV06=1"});
    output::PrintSettingsDialog();
    EXPECT_EQ(host_.PendingSteps(), 0u);
    EXPECT_EQ(toolkit::Windows.Stack[1], 0);
  }
};

TEST_F(PrintSettingsTest, OkKeepsTheChangesAndCancelPutsEverythingBack) {
  Run("QV01=1", kChangeAll + "key Enter");
  EXPECT_EQ(Pictures.SaveColourMode, 1);
  EXPECT_EQ(Pictures.SaveWholeArea, 0);
  EXPECT_EQ(DeviceOutput.DotsPerPixelX, 3);
  EXPECT_EQ(DeviceOutput.DotsPerPixelY, 4);
  EXPECT_EQ(PrintSettings.HorizontalPlacement, 1);
  EXPECT_EQ(PrintSettings.WidthInCentimetres, 1);
  EXPECT_FLOAT_EQ(PrintSettings.PrintWidth, 8.0f);  // kept in inches

  // In centimetres the width shows as 20.32; a new width typed, then Cancel.
  Run("QV01=1", kChangeAll + Click(52, 15) + "type 25.40\nkey Enter\nkey Esc");
  EXPECT_EQ(Pictures.SaveColourMode, 2);
  EXPECT_EQ(Pictures.SaveWholeArea, 1);
  EXPECT_EQ(DeviceOutput.DotsPerPixelX, 1);
  EXPECT_EQ(DeviceOutput.DotsPerPixelY, 1);
  EXPECT_EQ(PrintSettings.HorizontalPlacement, 2);
  EXPECT_EQ(PrintSettings.WidthInCentimetres, 0);
  EXPECT_FLOAT_EQ(PrintSettings.PrintWidth, 8.0f);
}

TEST_F(PrintSettingsTest, TheWidthIsTypedInTheUnitShown) {
  Run("QV01=1", Click(52, 15) + "type 10\nkey Enter\nkey Enter");
  EXPECT_FLOAT_EQ(PrintSettings.PrintWidth, 10.0f);
  Run("QV01=1", Click(44, 15) + Click(52, 15) + "type 25.40\nkey Enter\nkey Enter");
  EXPECT_EQ(PrintSettings.WidthInCentimetres, 1);
  EXPECT_NEAR(PrintSettings.PrintWidth, 10.0f, 1e-5);
}

TEST_F(PrintSettingsTest, OnlyPagePrintersHaveThePageSettingAndTheVerticalPlacement) {
  Run("QV01=5", Click(63, 12) + "type 42\nkey Enter\n" + Click(62, 17) + "key Enter");
  EXPECT_EQ(PrintSettings.PageSetting, 42);
  EXPECT_EQ(PrintSettings.VerticalPlacement, 1);
  // The narrower window of the pin printers: the same clicks fall outside it.
  Run("QV01=1", Click(63, 12) + Click(62, 17) + "key Enter");
  EXPECT_EQ(PrintSettings.PageSetting, 1);
  EXPECT_EQ(PrintSettings.VerticalPlacement, 2);
}

}  // namespace
}  // namespace picture_test
