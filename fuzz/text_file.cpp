// The text files of the installation: the contents read as the dialogue-text, error and setup
// files are read, and as the help file, which is indexed and then shown topic by topic.
#include "fuzz_support.h"
#include "tools/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The viewer opens on the contents page: the keys open a topic, page through it, go back
  // down the contents and leave.
  fuzz::Input input(fuzz::Screen::Drawing,
                    "key Down\nkey Enter\nkey PgDn\nkey End\nkey Esc\nkey End\nkey Enter\n"
                    "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n");
  const std::string contents = fuzz::Text(data, size);
  resources::ReadTextEntries(contents, resources::kDialogueFile, state::Texts.DialogueText);
  resources::ReadTextEntries(contents, resources::kErrorFile, state::Texts.ErrorText);
  resources::ReadTextEntries(contents, resources::kSetupFile, state::Texts.SetupText);
  if (!tools::IndexHelpText(contents)) return 0;
  // The viewer reads the file from the start directory, here a folder of its own.
  std::filesystem::create_directory(input.Drive() / "HELP");
  input.PutFile("HELP/TRCL_HLP.DIA", data, size);
  files::Checks.StartDirectory = "C:\\HELP";
  int16_t topic = 0;
  tools::HelpViewer(topic);
  return 0;
}
