#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DosNames, ValidityTable) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"A", true},           {"ABCDEFGH.TXT", true}, {"report.txt", true}, {"A.", true},
      {"$%'-_@~.`!(", true}, {"){}^#&", true},       {"", false},          {"ABCDEFGHI.TXT", false},
      {".TXT", false},       {"A.TEXT", false},      {"A.B.C", false},     {".", false},
      {"..", false},         {"A B", false},         {"A*", false},        {"A?", false},
      {"A+B", false},        {"A,B", false},         {"A;B", false},       {"A=B", false},
      {"A[B]", false},       {"A|B", false},         {"A\\B", false},      {"A/B", false},
      {"A:B", false},        {"A\"B", false},        {"A<B", false},       {"\x82T\xe9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidDosName(c.name), c.valid) << c.name;
}

TEST(DosNames, UpperCaseTouchesOnlyLetters) {
  EXPECT_EQ(UpperDosName("plan_1.oby"), "PLAN_1.OBY");
  EXPECT_EQ(UpperDosName("a{b}~"), "A{B}~");
}

TEST(DosNames, PatternMatchingTable) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "REPORT.TXT", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "REPORT.TXT", false},  // no point: only names without extension
      {"*", "..", true},
      {"*.TXT", "REPORT.TXT", true},
      {"*.txt", "REPORT.TXT", true},
      {"*.TXT", "REPORT.TX", false},
      {"*.TXT", ".", false},
      {"R*.T?T", "REPORT.TXT", true},
      {"R*.T?T", "ROUTE.TAT", true},
      {"R*.T?T", "AREPORT.TXT", false},
      {"R*X.TXT", "RABC.TXT", true},  // what follows a star in its field is not compared
      {"A?.TXT", "A.TXT", true},      // a question mark matches the padding blank
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"????????.???", "ABCDEFGH.XYZ", true},
      {"REPORT.TXT", "REPORT.TXT", true},
      {"REPORT.TXT", "REPORT.TXU", false},
      {"REPORT", "REPORT.TXT", false},
      {"REPORT.*", "REPORT", true},
      {"PLAN.OBY", "PLAN.OB", false},
  };
  for (const Case& c : cases) {
    NameFields fields;
    ASSERT_TRUE(PatternFields(c.pattern, fields)) << c.pattern;
    EXPECT_EQ(MatchesPattern(fields, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(DosNames, PatternsThatAreNotEightThree) {
  NameFields fields;
  for (const char* pattern : {"", ".", "*.*.*", "ABCDEFGHI*", "*.TEXT", "A+*.*", "A B.*"}) {
    EXPECT_FALSE(PatternFields(pattern, fields)) << pattern;
  }
}

}  // namespace
}  // namespace platform
