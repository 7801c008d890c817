// A fresh machine and program state in a graphics mode, on the headless host with a script.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/program_reset.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace testing_support {

// The texts a save shows: the name prompt with its answer fields and the replace question.
inline void SetSaveTexts() {
  state::Texts.DialogueText[175] = "Cancel";
  state::Texts.DialogueText[176] = "OK";
  state::Texts.DialogueText[177] = "File name:";
  state::Texts.DialogueText[178] = "Drive";
  state::Texts.DialogueText[182] = "Replace the file? (Y/N)";
  state::Texts.DialogueText[198] = "Y";
}

// The configuration values of each graphics mode on the drawing program's screen.
inline void ConfigureMode(int16_t mode) {
  state::Configuration& c = state::Config;
  c.GraphicsMode = mode;
  c.CellWidth = 8;
  c.CellHeight = mode == 18 || mode == 17 ? 16 : mode == 16 ? 14 : 8;
  c.TextRows = mode == 18 || mode == 17 ? 30 : 25;
  c.PlaneCount = mode == 17 || mode == 6 ? 1 : 4;
  c.MaxColour = mode == 17 || mode == 6 ? 1 : 15;
  c.CurrentColour = c.MaxColour;
  c.MessageColour = c.MaxColour;
  c.ShadeColour1 = c.MaxColour == 15 ? 7 : 1;
  c.AreaLeft = 48;
  c.AreaRight = 583;
  c.AreaTop = static_cast<int16_t>(2 * c.CellHeight);
  c.AreaBottom = static_cast<int16_t>(c.CellHeight * c.TextRows - 3);
}

// A new, empty host directory for the running test, named from prefix, the test and the process.
inline std::filesystem::path FreshTestDirectory(const std::string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + test->test_suite_name() + "-" + test->name() + "-" +
                     std::to_string(::getpid());
  for (char& character : name) {
    if (character == '/') character = '_';
  }
  const std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory;
}

class ProgramFixture : public ::testing::Test {
 protected:
  // Starts the machine in text mode with the script's input, then enters mode (0: stay in text).
  void Start(int16_t mode, const std::string& script = "") {
    platform::Config = platform::MachineConfig{};
    frame::ResetWholeProgram();
    toolkit::BuildKeyMap();  // as the start-up does before anything waits for a key
    std::string error;
    ASSERT_TRUE(host_.Open(host::HeadlessOptions{script, "", "", 1}, error)) << error;
    platform::AttachHost(&host_);
    if (mode == 0) return;
    ConfigureMode(mode);
    int16_t failed = 0;
    platform::SetVideoMode(mode, failed);
    ASSERT_EQ(failed, 0);
    ASSERT_TRUE(platform::SetGraphicsScreen(mode));
    state::Run.CurrentMode = mode;
  }
  void TearDown() override { platform::AttachHost(nullptr); }

  host::HeadlessHost host_;
};

}  // namespace testing_support
