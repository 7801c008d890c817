#include "fonts/font_files.h"

#include <cctype>
#include <vector>

#include "files/file_checks.h"
#include "fonts/font_recording.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace fonts {

FontState Fonts;
FontRecording Recording;

void ResetFonts() { Fonts = FontState{}; }

namespace {

constexpr const char* kFontExtension = ".FON";
// What a font file may need on the disk.
constexpr int32_t kFontSaveBytes = 10304;

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

}  // namespace

void LoadFont(const std::string& directory, const std::string& name, std::string& title,
              int16_t& characterWidth, int16_t& result) {
  result = 0;
  files::CheckFileExists(directory, name, result);
  if (result != 0) return;
  if (state::Run.MenuItem == 14) toolkit::ShowBusyPointer();  // the text item waits visibly
  std::vector<uint8_t> file;
  const int16_t read = platform::ReadWholeFile(files::PathIn(directory, name), file);
  if (read != platform::kDosOk) {
    result = files::DiskFailureMessage(read);
    toolkit::MessageBox(name, result);
    return;
  }
  // The size is taken before the check: a refused file leaves its size, not its glyphs.
  if (file.size() >= kFontRecordSize) {
    Fonts.FontWidth = static_cast<int16_t>(FontHeaderWord(file, 3));
    Fonts.FontHeight = static_cast<int16_t>(FontHeaderWord(file, 4));
  }
  if (file.size() < kFontFileSize || !FontHeaderChecks(file)) {
    result = state::kNotAFontFile;
    toolkit::MessageBox(name, result);
    return;
  }
  title = FontFileTitle(file);
  FontFileGlyphs(file, Fonts.FontGlyphs);
  MarkFontSaved(title);
  characterWidth = static_cast<int16_t>(Fonts.TextScaleX * Fonts.FontWidth);
  // A recording drawing gets a set-font command naming the font without its extension.
  if (Recording.font != nullptr) {
    Recording.font(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
  }
}

void LoadDefaultFont(std::string& name, std::string& title, int16_t& characterWidth,
                     int16_t& result) {
  Fonts.TextScaleX = 1;
  Fonts.TextScaleY = 1;
  Fonts.FontGlyphs.fill(0);
  name = kDefaultFontName;
  LoadFont(files::Checks.StartDirectory, name, title, characterWidth, result);
  if (result != 0) {
    toolkit::MessageBox(name, state::kDefaultFontMissing);
    state::EndProgram();
  }
  Fonts.DefaultFontWidth = Fonts.FontWidth;
  Fonts.DefaultFontHeight = Fonts.FontHeight;
  Fonts.DefaultGlyphs = Fonts.FontGlyphs;
}

void SaveFont(std::string& name, const std::string& title, int16_t& result) {
  result = 0;
  files::AskSaveName(name, kFontExtension, result);
  if (result != 0) return;
  // The default font is refused before the replace question, so it is never offered for
  // replacing, whatever the letter case it was typed in.
  name = Capitals(name);
  if (name == kDefaultFontName) {
    result = state::kDefaultFontProtected;
    toolkit::MessageBox(name, result);
    return;
  }
  files::CheckSaveTarget(state::Config.UserDirectory, name, kFontSaveBytes, result);
  if (result != 0) return;
  toolkit::ShowBusyPointer();
  const std::vector<uint8_t> file =
      EncodeFontFile(Fonts.FontWidth, Fonts.FontHeight, title, Fonts.FontGlyphs);
  const int16_t written =
      platform::WriteWholeFile(files::PathIn(state::Config.UserDirectory, name), file);
  if (written != platform::kDosOk) {
    result = files::DiskFailureMessage(written);
    toolkit::MessageBox(name, result);
    return;
  }
  MarkFontSaved(title);
}

void MarkFontSaved(const std::string& title) {
  Fonts.SavedGlyphs = Fonts.FontGlyphs;
  Fonts.SavedWidth = Fonts.FontWidth;
  Fonts.SavedHeight = Fonts.FontHeight;
  Fonts.SavedTitle = title;
}

bool FontUnsaved(const std::string& title) {
  return Fonts.SavedGlyphs != Fonts.FontGlyphs || Fonts.SavedWidth != Fonts.FontWidth ||
         Fonts.SavedHeight != Fonts.FontHeight || Fonts.SavedTitle != title;
}

void SetTextSize(int16_t& characterWidth, int16_t size) {
  if (size >= 1 && size <= 4) {
    Fonts.TextScaleX = size <= 2 ? int16_t{1} : int16_t{2};
    Fonts.TextScaleY = size;
  }
  characterWidth = static_cast<int16_t>(Fonts.TextScaleX * Fonts.FontWidth);
}

void GetTextSize(int16_t& size) { size = Fonts.TextScaleY; }

}  // namespace fonts
