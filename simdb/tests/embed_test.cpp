// Text files compiled in (cmake/embed.cmake) hold their files' bytes
// exactly: quotes, backslashes, line ends, the ends of raw strings, UTF-8.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simdb/schema_files.h"
#include "simdb/tests/embed_fixture.txt.h"

namespace orvex::simdb {
namespace {

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path kSource = ORVEX_SOURCE_DIR;

TEST(EmbeddedText, IsTheFileByteForByte) {
  const std::string file = file_text(kSource / "simdb/tests/embed_fixture.txt");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::string(embed_fixture_txt, sizeof embed_fixture_txt - 1), file);
}

TEST(EmbeddedText, AListHoldsEveryFileInNameOrder) {
  std::vector<std::string> files, embedded;
  for (const auto& e : std::filesystem::directory_iterator(kSource / "simdb/schema"))
    if (e.path().extension() == ".sql") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const auto& [name, text] : schema_files) {
    embedded.push_back(name);
    EXPECT_EQ(text, file_text(kSource / "simdb/schema" / name)) << name;
  }
  EXPECT_EQ(embedded, files);
}

}  // namespace
}  // namespace orvex::simdb
