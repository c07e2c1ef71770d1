// A text file read whole by its byte-order mark, else as UTF-8 when its
// bytes are valid UTF-8, else in the ANSI code page.

#include "host/runtime/text_file_detect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/runtime/code_page.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::rt {
namespace {

namespace fs = std::filesystem;

class TextFileDetect : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvex::unique_temp_folder("orvex_text_file_detect");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& bytes) {
    const fs::path p = dir_ / "file.txt";
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

TEST_F(TextFileDetect, EachEncodingByteForByte) {
  const std::string text = "-- 수집 설정\r\nSELECT 1 FROM DUAL;\n";
  std::string utf16 = "\xFF\xFE";
  // "-- " then the two Hangul words and the rest, as UTF-16LE code units.
  for (char16_t u : std::u16string(u"-- 수집 설정\r\nSELECT 1 FROM DUAL;\n")) {
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  const std::optional<std::string> cp949 = to_ansi(text);
  ASSERT_TRUE(cp949.has_value());
  const struct {
    const char* name;
    std::string bytes;
    DetectedEncoding encoding;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, DetectedEncoding::Utf8Mark},
      {"UTF-16LE with its mark", utf16, DetectedEncoding::Utf16LEMark},
      {"UTF-8 without a mark", text, DetectedEncoding::Utf8},
      {"the ANSI code page", *cp949, DetectedEncoding::Ansi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DetectedEncoding found{};
    const std::optional<std::string> read = read_text_file_detected(write(c.bytes), &found);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, text);
    EXPECT_EQ(found, c.encoding);
  }
}

TEST_F(TextFileDetect, TheWholeFileHoweverLong) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "INSERT INTO T VALUES (" + std::to_string(i) + ", '값');\n";
  const std::optional<std::string> read = read_text_file_detected(write(text));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), text.size());
  EXPECT_EQ(*read, text);
  EXPECT_EQ(read_text_file_detected(write("")), std::optional<std::string>(""));
}

TEST_F(TextFileDetect, ValidUtf8) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {{"plain", true},       {"\xEC\x88\x98", true},  {"\xC0\xAF", false} /* overlong */,
               {"\xED\xA0\x80", false} /* surrogate */,       {"\xF4\x90\x80\x80", false} /* past U+10FFFF */,
               {"\xEC\x88", false} /* cut */,                 {"\xBC\xF6", false} /* CP949 */};
  for (const auto& c : cases) EXPECT_EQ(valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST_F(TextFileDetect, AFileThatCannotBeReadSaysWhy) {
  std::string why;
  EXPECT_FALSE(read_text_file_detected(dir_ / "missing.sql", nullptr, &why).has_value());
  EXPECT_FALSE(why.empty());
  why.clear();
  EXPECT_FALSE(read_text_file_detected(dir_, nullptr, &why).has_value());
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace orvex::rt
