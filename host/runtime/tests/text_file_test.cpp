// Whole text files in a stated encoding, and a key of an INI file.

#include "host/runtime/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/runtime/tests/temp_folder.h"

namespace orvex::rt {
namespace {

namespace fs = std::filesystem;

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvex::unique_temp_folder("orvex_text_file");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
  }

  fs::path dir_;
};

TEST_F(TextFile, Utf16LeStartsWithItsMarkAndKeepsLineEndsAndPairsSurrogates) {
  // "A", CR LF, Hangul "가" (U+AC00), an emoji beyond the BMP (U+1F600).
  const fs::path p = dir_ / "a.sql";
  std::string error;
  ASSERT_TRUE(write_text_file(p, "A\r\n\xEA\xB0\x80\xF0\x9F\x98\x80", TextEncoding::Utf16LE, &error)) << error;
  EXPECT_EQ(bytes_of(p), std::string("\xFF\xFE"
                                     "A\0\r\0\n\0"
                                     "\x00\xAC"
                                     "\x3D\xD8\x00\xDE",
                                     14));
  EXPECT_EQ(read_text_file(p), "A\r\n\xEA\xB0\x80\xF0\x9F\x98\x80");
}

TEST_F(TextFile, Utf8HasNoMarkAndBadBytesBecomeTheReplacementCharacter) {
  const fs::path p = dir_ / "b.txt";
  ASSERT_TRUE(write_text_file(p, "x\xFFy\n", TextEncoding::Utf8));
  EXPECT_EQ(bytes_of(p), "x\xEF\xBF\xBDy\n");
  EXPECT_EQ(encode_text("\xC0\xAF", TextEncoding::Utf8), "\xEF\xBF\xBD");  // an overlong "/"
  EXPECT_EQ(encode_text("", TextEncoding::Utf16LE), "\xFF\xFE");
}

TEST_F(TextFile, AWriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  const fs::path p = dir_ / "c.sql";
  put(p, "an older and much longer ANSI text without a mark");
  ASSERT_TRUE(write_text_file(p, "new", TextEncoding::Utf16LE));
  EXPECT_EQ(bytes_of(p), std::string("\xFF\xFEn\0e\0w\0", 8));
  EXPECT_EQ(names(), std::vector<std::string>{"c.sql"});
}

TEST_F(TextFile, AMissingFolderFailsWithTheReasonAndWritesNothing) {
  std::string error;
  EXPECT_FALSE(write_text_file(dir_ / "missing" / "d.sql", "x", TextEncoding::Utf16LE, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(read_text_file(dir_ / "none.txt", &error).has_value());
  EXPECT_EQ(error, "No such file or directory");
}

TEST_F(TextFile, ReadingFollowsTheByteOrderMark) {
  put(dir_ / "bom8", "\xEF\xBB\xBFSELECT");
  put(dir_ / "plain", "SELECT");
  put(dir_ / "odd16", std::string("\xFF\xFEO\0K", 5));  // an odd last byte
  put(dir_ / "lone16", std::string("\xFF\xFE\x3D\xD8", 4));  // a high surrogate alone
  EXPECT_EQ(read_text_file(dir_ / "bom8"), "SELECT");
  EXPECT_EQ(read_text_file(dir_ / "plain"), "SELECT");
  EXPECT_EQ(read_text_file(dir_ / "odd16"), "O\xEF\xBF\xBD");
  EXPECT_EQ(read_text_file(dir_ / "lone16"), "\xEF\xBF\xBD");
}

TEST_F(TextFile, ProfileStringReadsOneKeyOfOneSection) {
  const fs::path ini = dir_ / "orvex.ini";
  put(ini,
      "\xEF\xBB\xBF; settings\r\n"
      "[General]\r\n"
      "SQL_TUNING=N\r\n"
      "[ option ]\r\n"
      "# a comment=Y\r\n"
      "  sql_tuning =  Y \r\n"
      "EMPTY=\r\n"
      "[Other]\n"
      "KEY=other\n");
  struct Case {
    const char* section;
    const char* key;
    const char* want;
  };
  const Case cases[] = {
      {"Option", "SQL_TUNING", "Y"},   // names without regard to case, blanks trimmed
      {"General", "sql_tuning", "N"},  // the key of that section only
      {"Option", "EMPTY", ""},         // present and empty
      {"Option", "KEY", "dflt"},       // a key of another section
      {"Option", "# a comment", "dflt"},
      {"Missing", "SQL_TUNING", "dflt"},
      {"Other", "KEY", "other"},  // LF line ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(profile_string(ini, c.section, c.key, "dflt"), c.want);
  }
  EXPECT_EQ(profile_string(dir_ / "none.ini", "Option", "SQL_TUNING", "N"), "N");
}

}  // namespace
}  // namespace orvex::rt
