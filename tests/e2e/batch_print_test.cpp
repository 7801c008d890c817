// tracelin-batch print end to end: a small picture file printed through the shipped 9-pin
// driver into a file, and the jobs that are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

// A 16 x 2 one-plane picture of a 640 x 480 screen with its top-left pixel drawn.
std::string SmallPicture() {
  std::array<uint16_t, 16> header = {0x6144, 0x4D6E, 16, 2, 0, 0, 0,  0,
                                     1920,   720,    0,  0, 0, 1, 18, 320};
  for (size_t w = 0; w < 12; ++w) header[12] ^= header[w];
  std::string bytes;
  for (uint16_t word : header) {
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  bytes += std::string("\x7F\xFF\xFF\xFF", 4);  // inverted: a 0 bit is drawn
  bytes.resize(512, '\0');
  return bytes;
}

class BatchPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("batch_print_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("P.MSP", SmallPicture());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  int Print(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {TRACELIN_BATCH, "print"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return e2e::RunProgram(all, Path("errors.txt"));
  }
  std::string Errors() const { return e2e::ReadText(Path("errors.txt")); }

  fs::path dir_;
};

TEST_F(BatchPrint, ThePrinterBytesOfAPictureGoIntoTheFile) {
  ASSERT_EQ(Print({Path("P.MSP"), "--driver", "DOT9.RDV", "-o", Path("OUT.PRN")}), 0) << Errors();
  EXPECT_EQ(Errors(), "");
  // Centred on 8 inches at 72 dpi: 38 spaces; one band of 16 columns, sent in two passes.
  std::string columns(16, '\0');
  columns[0] = '\x80';
  const std::string line =
      std::string(38, ' ') + "\x1b*\x05" + std::string("\x10\x00", 2) + columns + "\r";
  const std::string init = "\x1b@\x1bU\x01";
  EXPECT_EQ(e2e::ReadText(Path("OUT.PRN")), init + line + line + "\x1bJ\x18" + init);
  // The output is replaced, not appended to.
  ASSERT_EQ(Print({Path("P.MSP"), "--driver", "DOT9.RDV", "-o", Path("OUT.PRN")}), 0) << Errors();
  EXPECT_EQ(e2e::ReadText(Path("OUT.PRN")), init + line + line + "\x1bJ\x18" + init);
}

TEST_F(BatchPrint, ARefusedJobLeavesTheOldOutput) {
  Write("OUT.PRN", "old");
  Write("BAD.RDV", "QV01=1\r\nnot a key line\r\n");
  EXPECT_EQ(Print({Path("P.MSP"), "--driver", Path("BAD.RDV"), "-o", Path("OUT.PRN")}), 1);
  EXPECT_NE(Errors().find("message 13:"), std::string::npos) << Errors();
  EXPECT_EQ(Errors().find("message 13:"), Errors().rfind("message 13:")) << "said once";
  Write("TYPE7.RDV", "QV01=7\r\nQV03=1\r\nQV04=72\r\nQV05=1\r\nQV06=1\r\n");
  EXPECT_EQ(Print({Path("P.MSP"), "--driver", Path("TYPE7.RDV"), "-o", Path("OUT.PRN")}), 1);
  EXPECT_NE(Errors().find("message 41:"), std::string::npos) << Errors();
  EXPECT_EQ(e2e::ReadText(Path("OUT.PRN")), "old");
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tlw-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(Print({Path("P.MSP"), "-o", Path("OUT.PRN")}), 2);  // no driver
  EXPECT_EQ(Print({"--driver", "DOT9.RDV"}), 2);                // no picture
}

// A PDF or PNG output is the virtual printer's sheet; a refused job leaves the old one as it was.
TEST_F(BatchPrint, APdfOrAPngIsTheSheetTheVirtualPrinterPrints) {
  ASSERT_EQ(Print({Path("P.MSP"), "--driver", "DOT9.RDV", "-o", Path("OUT.pdf")}), 0) << Errors();
  EXPECT_NE(Errors().find(Path("OUT.pdf") + " (1 page)"), std::string::npos) << Errors();
  host::Frame page;
  e2e::InkBox ink;
  ASSERT_TRUE(e2e::RenderPdfPage(Path("OUT.pdf"), 1, 72, page, ink));
  EXPECT_EQ(page.width, 8 * 72);
  EXPECT_EQ(page.height, 11 * 72);
  // The one drawn pixel, 38 columns of 1/10 inch in: 273.6 dots at 72 dots an inch.
  EXPECT_NEAR(ink.left, 273, 1);
  EXPECT_NEAR(ink.right, 274, 1);
  EXPECT_LE(ink.bottom, 1);
  ASSERT_EQ(Print({Path("P.MSP"), "--driver", "DOT9.RDV", "-o", Path("OUT.png")}), 0) << Errors();
  host::Frame png;
  ASSERT_TRUE(platform::ReadPng(Path("OUT.png"), png));
  EXPECT_EQ(png.width, 8 * 72);
  EXPECT_EQ(png.height, 11 * 72);

  const std::string old = e2e::ReadText(Path("OUT.pdf"));
  Write("BAD.RDV", "QV01=1\r\nnot a key line\r\n");
  EXPECT_EQ(Print({Path("P.MSP"), "--driver", Path("BAD.RDV"), "-o", Path("OUT.pdf")}), 1);
  EXPECT_EQ(e2e::ReadText(Path("OUT.pdf")), old);
}

}  // namespace
