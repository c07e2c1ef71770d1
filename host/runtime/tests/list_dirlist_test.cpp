// A list box filled with a folder's file names, and reading a file by its
// byte-order mark or as ANSI text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/runtime/code_page.h"
#include "host/runtime/controls.h"
#include "host/runtime/tests/temp_folder.h"
#include "host/runtime/text_file.h"

namespace orvex::rt {
namespace {

namespace fs = std::filesystem;

class FolderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvex::unique_temp_folder("orvex_dirlist");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  fs::path dir_;
};

TEST_F(FolderFiles, DirlistMatchesByPatternIgnoringCaseInNameOrder) {
  for (const char* name : {"SQL002.sql", "SQL001.sql", "sql003.SQL", "SQL1234.sql", "SQL01.sql", "SQL한글1.sql",
                           "SQL001-abc.sql", "other.txt"})
    put(name, "x");
  fs::create_directories(dir_ / "SQL999.sql");
  ListBox lb("lb_file_list");
  lb.add_item("left over");
  struct Case {
    const char* pattern;
    unsigned type;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"SQL???.sql", 0, {"SQL001.sql", "SQL002.sql", "sql003.SQL", "SQL한글1.sql"}},
      {"SQL???.sql", 16, {"SQL001.sql", "SQL002.sql", "sql003.SQL", "SQL한글1.sql", "[SQL999.sql]"}},
      {"*.txt", 0, {"other.txt"}},
      {"SQL001*", 0, {"SQL001-abc.sql", "SQL001.sql"}},
      {"none?", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(lb.dirlist(dir_ / c.pattern, c.type), static_cast<long>(c.items.size()));
    EXPECT_EQ(lb.items(), c.items);
  }
  EXPECT_EQ(lb.dirlist(dir_ / "missing" / "*", 0), -1);
  EXPECT_EQ(lb.total_items(), 0);
}

TEST_F(FolderFiles, ATextIsReadByItsMarkOrAsAnsi) {
  const std::string text = "SELECT '한글' FROM DUAL\r\n";
  ASSERT_TRUE(write_text_file(dir_ / "utf16.sql", text, TextEncoding::Utf16LE));
  put("utf8.sql", "\xEF\xBB\xBF" + text);
  put("ansi.sql", *to_ansi(text));
  for (const char* name : {"utf16.sql", "utf8.sql", "ansi.sql"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_text_file_by_mark(dir_ / name), text);
  }
  EXPECT_FALSE(read_text_file_by_mark(dir_ / "missing.sql"));
}

}  // namespace
}  // namespace orvex::rt
