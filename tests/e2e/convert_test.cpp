// tracelin-batch convert end to end: pictures of every screen to PNG and back, PNG colours
// matched to a screen's palette, the plain form, PDF pages read back with pdftoppm, and the
// conversions that are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "platform/image/png_file.h"

namespace {

namespace fs = std::filesystem;

// Sixteen stripes 32 pixels wide and 301 rows high from the bottom, stripe k in colour k.
std::string StripesScript() {
  std::string script = "FILLMODE,2\r\n";
  for (int k = 0; k < 16; ++k) {
    script += "FILLBOX," + std::to_string(32 * k) + ",0," + std::to_string(32 * k + 31) +
              ",300,1," + std::to_string(k + 1) + "\r\n";
  }
  return script;
}

// The colours of the 16-colour screens as the program's palette shows them.
const uint32_t kSixteen[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAAAA00, 0xAAAAAA, 0xFFFFAA, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("convert_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("STRIPES.OBY", StripesScript());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return e2e::ReadText(Path(name)); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  int Run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), TRACELIN_BATCH);
    return e2e::RunProgram(arguments, Path("errors.txt"));
  }
  std::string Errors() const { return Read("errors.txt"); }
  // The stripes as adapter choice adapter's program writes its drawing area.
  void Stripes(int adapter, const std::string& name) const {
    ASSERT_EQ(Run({"render", Path("STRIPES.OBY"), "-o", Path(name), "--adapter",
                   std::to_string(adapter)}),
              0)
        << Errors();
  }
  host::Frame Image(const std::string& name) const {
    host::Frame frame;
    EXPECT_TRUE(platform::ReadPng(Path(name), frame)) << name;
    return frame;
  }
  void PutImage(const std::string& name, const host::Frame& frame) const {
    ASSERT_TRUE(platform::WritePng(Path(name), frame));
  }

  fs::path dir_;
};

uint16_t Word(const std::string& bytes, size_t index) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * index]) |
                               static_cast<unsigned char>(bytes[2 * index + 1]) << 8);
}

// The colour of a pixel of a picture file in the program's form: a 0 bit is drawn.
int PictureColour(const std::string& file, int x, int y) {
  const int planes = Word(file, 13);
  const size_t rowBytes = 2 * ((Word(file, 2) + 15) / 16);
  int colour = 0;
  for (int p = 0; p < planes; ++p) {
    const size_t at = 32 + (static_cast<size_t>(y) * planes + p) * rowBytes + x / 8;
    if ((static_cast<unsigned char>(file[at]) & (0x80 >> (x % 8))) == 0) colour |= 1 << p;
  }
  return colour;
}

host::Frame Filled(int width, int height, uint32_t colour) {
  return host::Frame{width, height,
                     std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
}

TEST_F(Convert, PictureToPngAndBackIsTheSamePictureOnEveryScreen) {
  const struct {
    int adapter;
    int height;                  // of the drawing area
    uint32_t background, drawn;  // of a two-colour screen; 0, 0 for the 16 colours
  } cases[] = {
      {1, 446, 0, 0}, {2, 446, 0x000000, 0xAAAAFF}, {4, 320, 0, 0},
      {5, 182, 0, 0}, {6, 182, 0xFFFFFF, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("adapter " + std::to_string(c.adapter));
    Stripes(c.adapter, "P.msp");
    ASSERT_EQ(Run({"convert", Path("P.msp"), Path("shown picture.PNG")}), 0) << Errors();
    const host::Frame shown = Image("shown picture.PNG");
    ASSERT_EQ(shown.width, 512);
    ASSERT_EQ(shown.height, c.height);
    for (int k = 0; k < 16; ++k) {
      const uint32_t expected = c.drawn == c.background ? kSixteen[k]
                                : k % 2                 ? c.drawn
                                                        : c.background;
      EXPECT_EQ(shown.pixels[static_cast<size_t>((c.height - 10) * 512 + 32 * k + 16)], expected)
          << k;
    }
    ASSERT_EQ(Run({"convert", Path("shown picture.PNG"), Path("Q.MSP"), "--adapter",
                   std::to_string(c.adapter)}),
              0)
        << Errors();
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(Read("Q.MSP") == Read("P.msp"));
  }
}

TEST_F(Convert, EachPixelTakesTheNearestColourOfTheScreen) {
  const struct {
    uint32_t rgb;
    int adapter;
    int colour;
  } cases[] = {
      {0x101010, 1, 0}, {0x000090, 1, 1}, {0xC0C0C0, 1, 7},
      {0x808080, 1, 7}, {0x000055, 1, 0},  // halfway between colours 0 and 1: the lower
      {0xF0F0C0, 1, 8}, {0x606060, 6, 1},  // dark grey is drawn on the white CGA screen
      {0x909090, 6, 0}, {0x909090, 2, 1},  // and light grey on the black VGA one
  };
  host::Frame image = Filled(static_cast<int>(std::size(cases)), 1, 0);
  for (size_t i = 0; i < std::size(cases); ++i) image.pixels[i] = cases[i].rgb;
  PutImage("OFF.png", image);
  for (int adapter : {1, 2, 6}) {
    const std::string out = "OFF" + std::to_string(adapter) + ".msp";
    ASSERT_EQ(Run({"convert", Path("OFF.png"), Path(out), "--adapter", std::to_string(adapter)}), 0)
        << Errors();
    const std::string file = Read(out);
    for (size_t i = 0; i < std::size(cases); ++i) {
      if (cases[i].adapter != adapter) continue;
      EXPECT_EQ(PictureColour(file, static_cast<int>(i), 0), cases[i].colour)
          << std::hex << cases[i].rgb << " on adapter " << adapter;
    }
  }
}

TEST_F(Convert, DitheringSpreadsAGreyOverBothColours) {
  // Mid grey is nearer to white, the CGA screen's colour 0: plainly matched nothing is drawn.
  PutImage("GREY.png", Filled(64, 32, 0x808080));
  const struct {
    std::vector<std::string> options;
    int fewest, most;  // pixels drawn of 2048
  } cases[] = {{{}, 0, 0}, {{"--dither"}, 900, 1150}};
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"convert", Path("GREY.png"), Path("GREY.msp"),
                                          "--adapter", "6"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(arguments), 0) << Errors();
    const std::string file = Read("GREY.msp");
    int drawn = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) drawn += PictureColour(file, x, y);
    }
    EXPECT_GE(drawn, c.fewest);
    EXPECT_LE(drawn, c.most);
  }
}

TEST_F(Convert, ThePlainFormIsWrittenAndReadBack) {
  Stripes(1, "P.msp");
  ASSERT_EQ(Run({"convert", Path("P.msp"), Path("P.png")}), 0) << Errors();
  // 500 pixels wide, so that its rows of 63 bytes are no whole words.
  host::Frame image = Image("P.png");
  host::Frame narrow;
  narrow.width = 500;
  narrow.height = image.height;
  for (int y = 0; y < image.height; ++y) {
    const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    narrow.pixels.insert(narrow.pixels.end(), row, row + 500);
  }
  PutImage("N.png", narrow);
  ASSERT_EQ(Run({"convert", Path("N.png"), Path("PLAIN.msp"), "--plain"}), 0) << Errors();
  const std::string file = Read("PLAIN.msp");
  ASSERT_EQ(file.size(), 32u + 446 * 63);
  EXPECT_EQ(Word(file, 2), 500);
  EXPECT_EQ(Word(file, 4), 511);  // the drawing area's extents as ever
  EXPECT_EQ(Word(file, 5), 445);
  for (size_t w = 13; w < 16; ++w) EXPECT_EQ(Word(file, w), 0) << w;
  // Read back: one plane, which a 16-colour screen shows in colour 15.
  ASSERT_EQ(Run({"convert", Path("PLAIN.msp"), Path("BACK.png")}), 0) << Errors();
  const host::Frame back = Image("BACK.png");
  ASSERT_EQ(back.width, 500);
  ASSERT_EQ(back.height, 446);
  int wrong = 0;
  for (size_t i = 0; i < back.pixels.size(); ++i) {
    wrong += back.pixels[i] != (narrow.pixels[i] == 0 ? 0x000000u : 0xFFFFFFu);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Convert, APdfPageShowsThePictureInTheMonitorsProportions) {
  // 512 x 182 pixels of a 640 x 200 screen: each pixel 2.4 times as high as wide.
  Stripes(5, "P.msp");
  ASSERT_EQ(Run({"convert", Path("P.msp"), Path("P.pdf")}), 0) << Errors();
  ASSERT_EQ(e2e::RunProgram({"/usr/bin/pdftoppm", "-r", "36", "-png", "-singlefile", Path("P.pdf"),
                             Path("PAGE")}),
            0);
  const host::Frame page = Image("PAGE.png");
  EXPECT_EQ(page.width, 8 * 36);
  EXPECT_NEAR(page.height, 8 * 36 * 182 * 2.4 / 512, 1.0);
  for (int k = 0; k < 16; ++k) {
    const size_t x = static_cast<size_t>((32 * k + 16) * page.width / 512);
    const uint32_t got = page.pixels[static_cast<size_t>(page.height / 2) * page.width + x];
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                  static_cast<int>((kSixteen[k] >> shift) & 0xFF), 3)
          << "stripe " << k;
    }
  }
}

TEST_F(Convert, APictureTallerThanTheScreensAreaIsWrittenWithANote) {
  PutImage("TALL.png", Filled(16, 300, 0xFFFFFF));
  ASSERT_EQ(Run({"convert", Path("TALL.png"), Path("TALL.msp"), "--adapter", "5"}), 0);
  EXPECT_NE(Errors().find("TALL.msp has 300 rows; on the screen of adapter choice 5 the drawing "
                          "program shows its first 182"),
            std::string::npos)
      << Errors();
  const std::string file = Read("TALL.msp");
  EXPECT_EQ(Word(file, 3), 300);
  EXPECT_EQ(PictureColour(file, 15, 299), 15);
}

TEST_F(Convert, RefusalsSayWhyAndWriteNothing) {
  Stripes(1, "P.msp");
  Write("BAD.png", "no image here");
  Write("BAD.msp", std::string(600, 'x'));
  PutImage("WIDE.png", Filled(513, 10, 0));
  PutImage("TALL.png", Filled(16, 447, 0));
  fs::create_symlink(Path("P.msp"), Path("SAME.png"));
  const struct {
    std::vector<std::string> arguments;
    const char* output;  // which must stay as it was
    int status;
    const char* message;
  } cases[] = {
      {{"P.msp", "OUT.gif"},
       "OUT.gif",
       2,
       "convert turns a .msp into a .png or a .pdf, or a .png into a .msp"},
      {{"N.png", "OUT.pdf"}, "OUT.pdf", 2, "convert turns a .msp into a .png"},
      {{"P.msp", "OUT.png", "--adapter", "4"}, "OUT.png", 2, "are for a .png made into a .msp"},
      {{"P.msp"}, "OUT.png", 2, "convert takes an input and an output file"},
      {{"P.msp", "SAME.png"}, "P.msp", 2, "is also an input; nothing is written"},
      {{"BAD.png", "OUT.msp"}, "OUT.msp", 1, "BAD.png is not a PNG file that can be read"},
      {{"NONE.png", "OUT.msp"}, "OUT.msp", 1, "NONE.png is not a PNG file that can be read"},
      {{"WIDE.png", "OUT.msp"},
       "OUT.msp",
       1,
       "WIDE.png is 513 x 10 pixels; a picture the drawing program reads whole is at most 512 x "
       "446"},
      {{"TALL.png", "OUT.msp"}, "OUT.msp", 1, "TALL.png is 16 x 447 pixels"},
      {{"BAD.msp", "OUT.png"}, "OUT.png", 1, "BAD.msp is not a picture file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Write("OUT.gif", "old");
    Write("OUT.pdf", "old");
    Write("OUT.png", "old");
    Write("OUT.msp", "old");
    const std::string kept = Read(c.output);
    std::vector<std::string> arguments = {"convert"};
    for (const std::string& a : c.arguments)
      arguments.push_back(a[0] == '-' || std::isdigit(static_cast<unsigned char>(a[0])) ? a
                                                                                        : Path(a));
    EXPECT_EQ(Run(arguments), c.status);
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
    EXPECT_EQ(Read(c.output), kept);
  }
}

// Several inputs: --to says what each becomes, named for it in --out-dir; an input that cannot
// become that is refused before anything is written.
TEST_F(Convert, SeveralPicturesBecomeWhatToNames) {
  Stripes(1, "A.msp");
  Stripes(5, "B.msp");
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Run({"convert", Path("A.msp"), Path("B.msp"), "--to", "png", "--out-dir", Path("out"),
                 "-j", "2"}),
            0)
      << Errors();
  for (const char* name : {"A", "B"}) {
    ASSERT_EQ(Run({"convert", Path(std::string(name) + ".msp"), Path("one.png")}), 0);
    EXPECT_EQ(Read("out/" + std::string(name) + ".png"), Read("one.png")) << name;
  }
  PutImage("C.png", Filled(16, 16, 0));
  EXPECT_EQ(Run({"convert", Path("A.msp"), Path("C.png"), "--to", "pdf", "--out-dir", Path("out")}),
            2);
  EXPECT_NE(Errors().find("convert turns a .msp into a .png or a .pdf"), std::string::npos)
      << Errors();
  EXPECT_FALSE(fs::exists(dir_ / "out" / "A.pdf"));
  EXPECT_EQ(Run({"convert", Path("A.msp"), "--to", "gif"}), 2);
  EXPECT_NE(Errors().find("--to wants png, pdf or msp"), std::string::npos) << Errors();
}

}  // namespace
