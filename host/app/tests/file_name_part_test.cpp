#include "host/app/file_name_part.h"

#include <gtest/gtest.h>

namespace orvex::app {
namespace {

TEST(FileNamePart, KeepsOnlyWhatIsSafeInAFileName) {
  const struct {
    const char* text;
    const char* part;
  } cases[] = {
      {"", ""},
      {"sim", "sim"},
      {"sim:empty", "sim_empty"},
      {"sim:/tmp/a b.db", "sim__tmp_a_b.db"},
      {"..\\..\\x", ".._.._x"},
      {"db1:1521/ORCL-2_a", "db1_1521_ORCL-2_a"},
      {"운영DB", "__DB"},           // each character of several bytes is one "_"
      {"a*?\"<>|\t\n", "a________"},
      {"\xff\x80z", "__z"},         // stray bytes, one "_" each
  };
  for (const auto& c : cases) EXPECT_EQ(file_name_part(c.text), c.part) << c.text;
}

}  // namespace
}  // namespace orvex::app
