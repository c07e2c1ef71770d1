// Line-mode text files in a stated encoding, and the profile entries read
// and written in them.

#include "host/runtime/line_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/runtime/code_page.h"
#include "host/runtime/profile_file.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::rt {
namespace {

namespace fs = std::filesystem;

// "한글" in CP949 and in UTF-8.
const std::string kHangulAnsi = "\xC7\xD1\xB1\xDB";
const std::string kHangul = "\xED\x95\x9C\xEA\xB8\x80";

class LineFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvex::unique_temp_folder("orvex_line_file");
    set_ansi_code_page("CP949");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    set_ansi_code_page("CP949");
  }
  static std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static std::vector<std::string> lines_of(const fs::path& p, FileEncoding e = FileEncoding::Ansi) {
    LineReader r;
    std::vector<std::string> out;
    if (!r.open(p, e)) return {"<cannot open>"};
    while (std::optional<std::string> l = r.read_line()) out.push_back(*l);
    r.close();
    return out;
  }
  fs::path dir_;
};

TEST_F(LineFile, ExistsIsForFilesOnly) {
  put(dir_ / "a.txt", "x");
  EXPECT_TRUE(file_exists(dir_ / "a.txt"));
  EXPECT_FALSE(file_exists(dir_ / "b.txt"));
  EXPECT_FALSE(file_exists(dir_));
}

TEST_F(LineFile, ReadsLinesInTheCodePageWhateverTheirEnds) {
  put(dir_ / "a.sql", "[" + kHangulAnsi + "]\r\nA=1\nlast");
  EXPECT_EQ(lines_of(dir_ / "a.sql"), (std::vector<std::string>{"[" + kHangul + "]", "A=1", "last"}));
  put(dir_ / "e.sql", "");
  EXPECT_TRUE(lines_of(dir_ / "e.sql").empty());
  // A byte the code page leaves undefined is one replacement character; a
  // byte-order mark wins over the stated code page.
  put(dir_ / "bad.sql", "a\xFF" "b\r\n");
  EXPECT_EQ(lines_of(dir_ / "bad.sql"), (std::vector<std::string>{"a\xEF\xBF\xBD" "b"}));
  put(dir_ / "bom.sql", "\xEF\xBB\xBF" + kHangul + "\r\n");
  EXPECT_EQ(lines_of(dir_ / "bom.sql"), (std::vector<std::string>{kHangul}));
  EXPECT_EQ(lines_of(dir_ / "missing.sql"), (std::vector<std::string>{"<cannot open>"}));
}

TEST_F(LineFile, WritesLinesWithCrLfReplacingOrAppendingUnderAWriteLock) {
  const fs::path p = dir_ / "AWR.sql";
  LineWriter w;
  ASSERT_TRUE(w.open(p, WriteMode::Replace));
  // While it is open no other writer gets the file.
  LineWriter other;
  std::string why;
  EXPECT_FALSE(other.open(p, WriteMode::Append, FileEncoding::Ansi, &why));
  EXPECT_EQ(why, "the file is open for writing");
  w.write_line("[" + kHangul + "]");
  EXPECT_FALSE(file_exists(p));  // written whole, at close
  ASSERT_TRUE(w.close());
  EXPECT_EQ(bytes_of(p), "[" + kHangulAnsi + "]\r\n");

  ASSERT_TRUE(other.open(p, WriteMode::Append));
  other.write_line("");
  other.write_line("x=1");
  ASSERT_TRUE(other.close());
  EXPECT_EQ(bytes_of(p), "[" + kHangulAnsi + "]\r\n\r\nx=1\r\n");

  ASSERT_TRUE(w.open(p, WriteMode::Replace, FileEncoding::Utf8));
  w.write_line(kHangul);
  ASSERT_TRUE(w.close());
  EXPECT_EQ(bytes_of(p), kHangul + "\r\n");

  // A folder that is not there: refused at open, nothing made.
  EXPECT_FALSE(w.open(dir_ / "none" / "a.sql", WriteMode::Replace, FileEncoding::Ansi, &why));
  EXPECT_FALSE(fs::exists(dir_ / "none"));
  // An unknown code page fails the close and keeps the old file.
  set_ansi_code_page("NO-SUCH-PAGE");
  ASSERT_TRUE(w.open(p, WriteMode::Append));
  w.write_line("y");
  EXPECT_FALSE(w.close(&why));
  EXPECT_EQ(bytes_of(p), kHangul + "\r\n");
}

TEST_F(LineFile, ProfileEntriesAreReadAndWrittenByTheirRules) {
  const fs::path p = dir_ / "AWR-MEMO.sql";
  // A write to a missing file makes it with the section.
  ASSERT_TRUE(write_profile_string(p, "PROD", "101", kHangul));
  EXPECT_EQ(bytes_of(p), "[PROD]\r\n101=" + kHangulAnsi + "\r\n");

  put(p,
      "[prod]\r\n"
      "101=first\r\n"
      "101=second\r\n"
      "\r\n"
      "[Other]\r\n"
      "102=o\r\n"
      "[PROD]\r\n"
      "103=later section\r\n");
  struct Read {
    const char* section;
    const char* key;
    const char* value;
  };
  const Read reads[] = {
      {"PROD", "101", "first"},        // names ignore case; the first entry counts
      {"prod", " 101 ", "first"},      // blanks around the key do not count
      {"PROD", "103", "<default>"},    // only the first section of a name counts
      {"OTHER", "102", "o"},
      {"PROD", "102", "<default>"},    // an entry of another section
      {"NONE", "101", "<default>"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    EXPECT_EQ(read_profile_string(p, r.section, r.key, "<default>"), r.value);
  }
  EXPECT_EQ(read_profile_string(dir_ / "missing.sql", "PROD", "101", "d"), "d");

  // Replace in place (the key keeps its spelling), add after the section's
  // last line that is not empty, append a new section.
  ASSERT_TRUE(write_profile_string(p, "PROD", "101", "changed"));
  ASSERT_TRUE(write_profile_string(p, "Prod", "104", ""));
  ASSERT_TRUE(write_profile_string(p, "NEW", "1", " kept as written "));
  EXPECT_EQ(bytes_of(p),
            "[prod]\r\n"
            "101=changed\r\n"
            "101=second\r\n"
            "104=\r\n"
            "\r\n"
            "[Other]\r\n"
            "102=o\r\n"
            "[PROD]\r\n"
            "103=later section\r\n"
            "[NEW]\r\n"
            "1= kept as written \r\n");
  EXPECT_EQ(read_profile_string(p, "new", "1", ""), " kept as written ");
  EXPECT_EQ(read_profile_string(p, "PROD", "104", "d"), "");

  // What would not read back as written is refused, the file unchanged.
  const std::string before = bytes_of(p);
  std::string why;
  EXPECT_FALSE(write_profile_string(p, "PROD", "105", "two\r\nlines", FileEncoding::Ansi, &why));
  EXPECT_FALSE(write_profile_string(p, "PR]OD", "105", "x"));
  EXPECT_FALSE(write_profile_string(p, "PROD", "a=b", "x"));
  EXPECT_FALSE(write_profile_string(p, "PROD", "[x", "x"));
  EXPECT_FALSE(write_profile_string(p, "", "105", "x"));
  EXPECT_EQ(bytes_of(p), before);
  EXPECT_FALSE(write_profile_string(dir_ / "none" / "a.sql", "PROD", "1", "x", FileEncoding::Ansi, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace orvex::rt
