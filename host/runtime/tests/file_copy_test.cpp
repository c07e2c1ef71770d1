// Copying a file without replacing one, and deleting files.

#include "host/runtime/file_copy.h"
#include "host/runtime/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvex::rt {
namespace {

// Checks filecopy and filedelete against real files, with a fresh temporary folder for each test.
// SetUp puts a source and an occupied target there, the tests act on them and read the outcome
// back through content(), and TearDown removes the whole folder. Result codes, messages and the
// bytes left on disk are checked together.
class FileCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = orvex::unique_temp_folder("orvex_copy");
    // The explicit length 8 keeps the zero byte and the "zip" after it; without it the string
    // would end at the zero, after 4 bytes.
    std::ofstream(dir / "source.xlsx", std::ios::binary) << std::string("PK\x03\x04\0zip", 8);
    std::ofstream(dir / "taken.xlsx") << "old report";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string content(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
};

TEST_F(FileCopy, CopiesWithoutReplacing) {
  struct Case {
    std::string source, target;
    int result;
  };
  for (const Case& c : std::vector<Case>{{"source.xlsx", "copy.xlsx", kCopyDone},
                                         {"missing.xlsx", "copy2.xlsx", kCopySourceNotRead},
                                         {".", "copy3.xlsx", kCopySourceNotRead},
                                         {"source.xlsx", "taken.xlsx", kCopyTargetNotWritten},
                                         {"source.xlsx", "no_folder/copy.xlsx", kCopyTargetNotWritten}}) {
    // Declared inside the loop so that a message from an earlier case cannot satisfy the check
    // below.
    std::string why;
    EXPECT_EQ(filecopy(dir / c.source, dir / c.target, false, &why), c.result) << c.source << " -> " << c.target;
    if (c.result != kCopyDone) {
      EXPECT_FALSE(why.empty()) << c.target;
    }
  }
  EXPECT_EQ(content(dir / "copy.xlsx"), std::string("PK\x03\x04\0zip", 8));
  EXPECT_EQ(content(dir / "taken.xlsx"), "old report");
  EXPECT_FALSE(std::filesystem::exists(dir / "copy2.xlsx"));
  // Nothing of a copy is left beside its target: no temporary file.
  std::vector<std::string> names;
  // Directory order is unspecified, hence the sort. The exact list also shows that the failed copy
  // into no_folder did not create that folder.
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy.xlsx", "source.xlsx", "taken.xlsx"}));
  // Asked to, it replaces.
  EXPECT_EQ(filecopy(dir / "source.xlsx", dir / "taken.xlsx", true), kCopyDone);
  EXPECT_EQ(content(dir / "taken.xlsx"), std::string("PK\x03\x04\0zip", 8));
}

TEST_F(FileCopy, DeletesFilesButNoFolder) {
  EXPECT_TRUE(filedelete(dir / "taken.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.xlsx"));
  EXPECT_TRUE(filedelete(dir / "taken.xlsx"));  // gone already
  std::filesystem::create_directory(dir / "sub");
  std::string why;
  // An empty folder is used, so the refusal cannot be due to its contents.
  EXPECT_FALSE(filedelete(dir / "sub", &why));
  EXPECT_TRUE(std::filesystem::exists(dir / "sub"));
  EXPECT_NE(why.find("is a folder"), std::string::npos);
}

}  // namespace
}  // namespace orvex::rt
