#include "fonts/font_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "support/case_names.h"

namespace fonts {
namespace {

// A font whose every row differs from its neighbours, so that a row out of place shows.
GlyphTable Pattern(uint16_t seed) {
  GlyphTable glyphs{};
  for (size_t k = 0; k < glyphs.size(); ++k) {
    glyphs[k] = static_cast<uint16_t>((k + 1) * 40503u + seed);
  }
  return glyphs;
}

// Saving asks for the name first: the field, then the answer on the affirmative field.
constexpr char kAcceptName[] = "key Enter\nkey Enter\n";

class FontFilesTest : public FontFixture {
 protected:
  // The current font: 8 x 14, the pattern.
  void SetCurrentFont() {
    Fonts.FontWidth = 8;
    Fonts.FontHeight = 14;
    Fonts.FontGlyphs = Pattern(0);
  }
};

TEST_F(FontFilesTest, SavingWritesTheHeaderTitleAndGlyphRecords) {
  Begin(kAcceptName);
  SetCurrentFont();
  std::string name = "MINE.FON";
  int16_t result = -1;
  SaveFont(name, "Handwriting", result);
  ASSERT_EQ(result, 0);
  const std::vector<uint8_t> file = HostFile("MINE.FON");
  ASSERT_EQ(file.size(), 8256u);
  const std::vector<int> header{16, 16, 8, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 320};
  for (int word = 1; word <= 16; ++word)
    EXPECT_EQ(HeaderWord(file, word), header[word - 1]) << word;
  EXPECT_EQ(std::string(file.begin() + 32, file.begin() + 64),
            "Handwriting" + std::string(21, ' '));
  // Character 65, row 3: the low byte (pixels 1 to 8) first.
  const uint16_t row = Fonts.FontGlyphs[16 * 65 + 2];
  EXPECT_EQ(file[32 * (65 + 2) + 4], row & 0xFF);
  EXPECT_EQ(file[32 * (65 + 2) + 5], row >> 8);
}

TEST_F(FontFilesTest, ASavedFontLoadsBackWithItsTitleAndSize) {
  Begin(kAcceptName);
  SetCurrentFont();
  std::string name = "mine";
  int16_t result = -1;
  SaveFont(name, "Handwriting", result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name, "MINE.FON");  // the extension added, in capitals

  ResetFonts();
  Fonts.TextScaleX = 2;
  std::string title;
  int16_t width = 0;
  LoadFont("C:", "MINE.FON", title, width, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(title, "Handwriting");
  EXPECT_EQ(Fonts.FontWidth, 8);
  EXPECT_EQ(Fonts.FontHeight, 14);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(Fonts.FontGlyphs, Pattern(0));
}

struct HeaderChange {
  int word;        // 1..16
  int16_t result;  // of loading the changed file
};

void PrintTo(const HeaderChange& c, std::ostream* os) {
  *os << "header word " << c.word << " changed gives " << c.result;
}

class HeaderChangeTest : public FontFilesTest,
                         public ::testing::WithParamInterface<HeaderChange> {};

TEST_P(HeaderChangeTest, AnyChangedCheckedWordRefusesTheFile) {
  const HeaderChange& c = GetParam();
  Begin(c.result == 0 ? "" : "key Enter\n");
  std::vector<uint8_t> file = EncodeFontFile(7, 12, "Other", Pattern(99));
  file[2 * static_cast<size_t>(c.word - 1)] ^= 0x01;
  PutHostFile("OTHER.FON", file);
  SetCurrentFont();
  std::string title = "Before";
  int16_t width = 0;
  int16_t result = -1;
  LoadFont("C:", "OTHER.FON", title, width, result);
  EXPECT_EQ(result, c.result);
  if (c.result == 0) {
    EXPECT_EQ(title, "Other");
    EXPECT_EQ(Fonts.FontGlyphs, Pattern(99));
  } else {
    // The size is the file's; the glyphs and the title stay.
    EXPECT_EQ(Fonts.FontWidth, HeaderWord(file, 3));
    EXPECT_EQ(Fonts.FontHeight, HeaderWord(file, 4));
    EXPECT_EQ(title, "Before");
    EXPECT_EQ(Fonts.FontGlyphs, Pattern(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Words, HeaderChangeTest,
    ::testing::Values(HeaderChange{1, 33}, HeaderChange{2, 33}, HeaderChange{3, 33},
                      HeaderChange{4, 33}, HeaderChange{5, 33}, HeaderChange{6, 33},
                      HeaderChange{7, 33}, HeaderChange{8, 33}, HeaderChange{9, 33},
                      HeaderChange{10, 33}, HeaderChange{11, 33}, HeaderChange{12, 33},
                      HeaderChange{13, 33}, HeaderChange{14, 33}, HeaderChange{15, 33},
                      // The version word is not checked.
                      HeaderChange{16, 0}),
    [](const auto& test) { return testing_support::Numbered("Word", test.param.word); });

TEST_F(FontFilesTest, AFileThatIsMissingOrTooShortIsRefused) {
  Begin("key Enter\nkey Enter\n");
  SetCurrentFont();
  std::string title = "Before";
  int16_t width = 0;
  int16_t result = -1;
  LoadFont("C:", "NONE.FON", title, width, result);
  EXPECT_EQ(result, 3);

  std::vector<uint8_t> file = EncodeFontFile(7, 12, "Short", Pattern(5));
  file.resize(file.size() - 2);
  PutHostFile("SHORT.FON", file);
  LoadFont("C:", "SHORT.FON", title, width, result);
  EXPECT_EQ(result, 33);
  EXPECT_EQ(title, "Before");
  EXPECT_EQ(Fonts.FontGlyphs, Pattern(0));
}

TEST_F(FontFilesTest, TheDefaultFontsNameIsRefusedInAnyLetterCase) {
  for (const char* typed : {"TRACELIN.FON", "tracelin.fon", "TraceLin.Fon", "tracelin"}) {
    SCOPED_TRACE(typed);
    // The name, then message 35: no question about replacing the file that is there.
    Begin(std::string(kAcceptName) + "key Enter\n");
    PutHostFile("TRACELIN.FON", {1, 2, 3});
    SetCurrentFont();
    std::string name = typed;
    int16_t result = -1;
    SaveFont(name, "Mine", result);
    EXPECT_EQ(result, 35);
    EXPECT_EQ(name, "TRACELIN.FON");
    EXPECT_EQ(HostFile("TRACELIN.FON"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(host_.PendingSteps(), 0u);
    TearDown();
  }
}

struct SizeCase {
  int16_t size;
  int16_t scaleX, scaleY;  // afterwards, from 2 x 4
  int16_t characterWidth;  // with a font 7 pixels wide
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "size " << c.size << " gives scales " << c.scaleX << " x " << c.scaleY
      << " and characters " << c.characterWidth << " wide";
}

class TextSizeTest : public FontFilesTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextSizeTest, SetsTheScalesAndGivesTheCharacterWidth) {
  const SizeCase& c = GetParam();
  Begin();
  Fonts.FontWidth = 7;
  Fonts.TextScaleX = 2;
  Fonts.TextScaleY = 4;
  int16_t width = 0;
  SetTextSize(width, c.size);
  EXPECT_EQ(Fonts.TextScaleX, c.scaleX);
  EXPECT_EQ(Fonts.TextScaleY, c.scaleY);
  EXPECT_EQ(width, c.characterWidth);
  int16_t size = 0;
  GetTextSize(size);
  EXPECT_EQ(size, c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSizeTest,
                         ::testing::Values(SizeCase{1, 1, 1, 7}, SizeCase{2, 1, 2, 7},
                                           SizeCase{3, 2, 3, 14}, SizeCase{4, 2, 4, 14},
                                           // Other sizes change nothing.
                                           SizeCase{7, 2, 4, 14}, SizeCase{0, 2, 4, 14},
                                           SizeCase{-1, 2, 4, 14}),
                         [](const auto& test) {
                           return testing_support::Numbered("Size", test.param.size);
                         });

TEST_F(FontFilesTest, TheDefaultFontIsLoadedAtScaleOneAndKept) {
  Begin();
  PutHostFile("TRACELIN.FON", EncodeFontFile(6, 10, "Standard", Pattern(7)));
  Fonts.TextScaleX = 2;
  Fonts.TextScaleY = 3;
  std::string name, title;
  int16_t width = 0;
  int16_t result = -1;
  LoadDefaultFont(name, title, width, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name, "TRACELIN.FON");
  EXPECT_EQ(title, "Standard");
  EXPECT_EQ(width, 6);
  EXPECT_EQ(Fonts.TextScaleX, 1);
  EXPECT_EQ(Fonts.TextScaleY, 1);
  EXPECT_EQ(Fonts.DefaultFontWidth, 6);
  EXPECT_EQ(Fonts.DefaultFontHeight, 10);
  EXPECT_EQ(Fonts.DefaultGlyphs, Pattern(7));

  // Another font replaces the current one only.
  PutHostFile("OTHER.FON", EncodeFontFile(8, 8, "Other", Pattern(8)));
  LoadFont("C:", "OTHER.FON", title, width, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(Fonts.FontGlyphs, Pattern(8));
  EXPECT_EQ(Fonts.DefaultGlyphs, Pattern(7));
  EXPECT_EQ(Fonts.DefaultFontWidth, 6);
}

struct DefaultFailure {
  const char* name;
  bool damaged;        // false: missing
  const char* script;  // the keys for the messages
  int exitStatus;
};

void PrintTo(const DefaultFailure& c, std::ostream* os) {
  *os << c.name << (c.damaged ? " damaged" : " missing") << " keys "
      << ::testing::PrintToString(std::string(c.script)) << " exits with " << c.exitStatus;
}

class DefaultFontFailureTest : public FontFilesTest,
                               public ::testing::WithParamInterface<DefaultFailure> {};

TEST_P(DefaultFontFailureTest, EndsTheProgramAfterMessage34) {
  const DefaultFailure& c = GetParam();
  Begin(c.script);
  if (c.damaged) {
    std::vector<uint8_t> file = EncodeFontFile(6, 10, "Standard", Pattern(7));
    file[28] ^= 0x01;
    PutHostFile("TRACELIN.FON", file);
  }
  std::string name;
  std::string title;
  int16_t width = 0;
  int16_t result = -1;
  EXPECT_EXIT(LoadDefaultFont(name, title, width, result), ::testing::ExitedWithCode(c.exitStatus),
              "");
}

// The load's own message comes first, then message 34. With a key for the first only, the
// second waits for input that never comes, and the headless host ends the run with status 3.
INSTANTIATE_TEST_SUITE_P(
    Files, DefaultFontFailureTest,
    ::testing::Values(DefaultFailure{"Missing", false, "key Enter\nkey Enter\n", 0},
                      DefaultFailure{"Damaged", true, "key Enter\nkey Enter\n", 0},
                      DefaultFailure{"SecondMessageWaits", false, "key Enter\n", 3}),
    [](const ::testing::TestParamInfo<DefaultFailure>& param) { return param.param.name; });

// The current font has changes to save once a glyph, its size or its title differs from the
// font last loaded or saved.
TEST_F(FontFilesTest, AChangedGlyphSizeOrTitleIsUnsavedUntilSaved) {
  Begin(kAcceptName);
  SetCurrentFont();
  std::string name = "mine";
  int16_t result = -1;
  SaveFont(name, "Handwriting", result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(FontUnsaved("Handwriting"));
  EXPECT_TRUE(FontUnsaved("Print"));
  const struct {
    const char* name;
    void (*change)();
  } changes[] = {
      {"glyph", [] { Fonts.FontGlyphs[16 * 65 + 3] ^= 0x10; }},
      {"width", [] { Fonts.FontWidth = 9; }},
      {"height", [] { Fonts.FontHeight = 16; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    SetCurrentFont();
    ASSERT_FALSE(FontUnsaved("Handwriting"));
    c.change();
    EXPECT_TRUE(FontUnsaved("Handwriting"));
  }
  // Loading a font makes it the one to compare with.
  std::string title;
  int16_t width = 0;
  LoadFont("C:", "MINE.FON", title, width, result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(FontUnsaved(title));
}

}  // namespace
}  // namespace fonts
