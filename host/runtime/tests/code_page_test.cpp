// Text in the ANSI code page and the files written in it; folders.

#include "host/runtime/code_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/runtime/folders.h"

namespace orvex::rt {
namespace {

namespace fs = std::filesystem;

// Tests the conversion of UTF-8 text to the ANSI code page, the files written in it, and the
// folder helpers. The code page is a setting shared by the whole process, so a test that changes
// it affects later calls until it is set again. Each test works in its own folder, named after the
// test, and compares raw bytes where the encoding matters.
class CodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("code_page_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The first test expects CP949 before it sets anything, so a page left over from another test
    // would fail it.
    set_ansi_code_page("CP949");
    fs::remove_all(dir_);
  }
  static std::string bytes_of(const fs::path& p) {
    // Binary mode keeps \r\n as two bytes on Windows too.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(CodePage, ConvertsToTheSettingWithoutAByteOrderMark) {
  EXPECT_EQ(ansi_code_page(), "CP949");
  struct Case {
    std::string code_page, utf8, bytes;
  };
  // Replacement goes by character, not by byte: é is two bytes in UTF-8 but gives one "?".
  const Case cases[] = {
      {"CP949", "A\r\n\xEA\xB0\x80", "A\r\n\xB0\xA1"},  // 가, line ends as they are
      {"CP949", "\xC3\xA9!", "?!"},                     // é is not in it
      {"CP949", "x\xFFy", "x?y"},                       // a byte that is no UTF-8
      {"CP1252", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80"},    // é €
      {"CP1252", "\xEA\xB0\x80", "?"},
  };
  for (const Case& c : cases) {
    set_ansi_code_page(c.code_page);
    EXPECT_EQ(to_ansi(c.utf8).value_or("<none>"), c.bytes) << c.code_page << " " << c.utf8;
  }
  set_ansi_code_page("NO-SUCH-PAGE");
  std::string why;
  EXPECT_FALSE(to_ansi("x", &why).has_value());
  EXPECT_EQ(why, "the code page NO-SUCH-PAGE is not known");
}

// The number is the code point in decimal: the four bytes F0 9F 98 80 are U+1F600, hence one
// reference, &#128512;.
TEST_F(CodePage, CharacterReferencesForWhatTheCodePageCannotHold) {
  // 가 and the euro sign are in the code page; é, Thai ก and an emoji are not.
  EXPECT_EQ(with_character_references("<p>\xEA\xB0\x80\xE2\x82\xAC \xC3\xA9 \xE0\xB8\x81 \xF0\x9F\x98\x80</p>"),
            "<p>\xEA\xB0\x80\xE2\x82\xAC &#233; &#3585; &#128512;</p>");
  // With an unknown page the text comes back unchanged.
  set_ansi_code_page("NO-SUCH-PAGE");
  EXPECT_EQ(with_character_references("\xC3\xA9"), "\xC3\xA9");
}

TEST_F(CodePage, TheCharsetAnHtmlFileDeclaresIsTheNameBrowsersKnow) {
  for (const auto& [code_page, charset] : {std::pair{"CP949", "euc-kr"}, std::pair{"cp949", "euc-kr"},
                                           std::pair{"CP932", "shift_jis"}, std::pair{"CP1252", "windows-1252"},
                                           std::pair{"UTF-8", "utf-8"}, std::pair{"ISO-8859-2", "iso-8859-2"}})
    EXPECT_EQ(html_charset_of(code_page), charset) << code_page;
}

TEST_F(CodePage, AFileIsReplacedWholeOrLeftAsItWas) {
  const fs::path p = dir_ / "r.html";
  // These 27 bytes are longer than the 11 that replace them, so a leftover tail would show.
  std::ofstream(p, std::ios::binary) << "an older and longer content";
  std::string why;
  ASSERT_TRUE(write_ansi_text_file(p, "<b>\xEA\xB0\x80</b>\r\n", &why)) << why;
  EXPECT_EQ(bytes_of(p), "<b>\xB0\xA1</b>\r\n");

  set_ansi_code_page("NO-SUCH-PAGE");
  EXPECT_FALSE(write_ansi_text_file(p, "new", &why));
  EXPECT_EQ(bytes_of(p), "<b>\xB0\xA1</b>\r\n");
  set_ansi_code_page("CP949");
  // A missing parent folder makes the write fail and is not created.
  EXPECT_FALSE(write_ansi_text_file(dir_ / "missing" / "r.html", "x", &why));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(CodePage, FoldersAreFoundAndMade) {
  const fs::path nested = dir_ / "report" / "day";
  EXPECT_FALSE(folder_exists(nested));
  ASSERT_TRUE(create_folder(nested));
  EXPECT_TRUE(folder_exists(nested));
  EXPECT_TRUE(create_folder(nested));  // already there
  // A plain file holding the name is no folder, and creating one there fails with a reason.
  std::ofstream(dir_ / "plain") << "x";
  EXPECT_FALSE(folder_exists(dir_ / "plain"));
  std::string why;
  EXPECT_FALSE(create_folder(dir_ / "plain", &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace orvex::rt
