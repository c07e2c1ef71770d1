// A workbook written a worksheet at a time by f_com_saveasexcel2, and a
// grid's saveas in the Excel form: where the files land, what each call
// leaves in the file (read back by python3-xlrd), and each refusal, which
// leaves the file as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/app/f_com_saveasexcel2.h"
#include "host/app/globals.h"
#include "host/app/uo_datawindow.h"
#include "host/datawindow/tests/grid_fixture.h"
#include "host/datawindow/tests/xls_read_back.h"

namespace orvex::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SaveAsExcel : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("saveasexcel_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    set_root_directory(root_);
    grid.set_dataobject(dw::testing::session_object());
    dw::testing::load(grid, dw::testing::session_rows());
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<std::string> sheets(const fs::path& file) const { return dw::testing::xlrd_read_back(file, true); }
  int save(const Value& file, long number, const Value& name, std::string* why = nullptr) {
    return f_com_saveasexcel2(file, grid, Value(number), name, why);
  }

  fs::path root_;
  uo_datawindow grid{"dw_test"};
};

TEST_F(SaveAsExcel, EachWorksheetJoinsTheWorkbookInTheReportFolder) {
  const fs::path file = root_ / "report" / "book.xls";
  ASSERT_EQ(save(Value("book.xls"), 1, Value("first")), 1);
  EXPECT_THAT(sheets(file), ElementsAre("sheet first 7x8"));
  grid.setfilter("inst_id = 2");
  grid.filter();
  ASSERT_EQ(save(Value("book.xls"), 2, Value("second")), 1);
  EXPECT_THAT(sheets(file), ElementsAre("sheet first 7x8", "sheet second 3x8"));
  ASSERT_EQ(save(Value("book.xls"), 3, Value("한글")), 1);
  EXPECT_THAT(sheets(file), ElementsAre("sheet first 7x8", "sheet second 3x8", "sheet 한글 3x8"));
  // The second worksheet holds the rows the grid showed then, in its order.
  const auto cells = dw::testing::xlrd_read_back(file);
  EXPECT_THAT(cells, ::testing::Contains("1,2 text SYS | General"));
  // Number 1 starts afresh: the file holds that one worksheet.
  ASSERT_EQ(save(Value("book.xls"), 1, Value("again")), 1);
  EXPECT_THAT(sheets(file), ElementsAre("sheet again 3x8"));
  // A name with a folder is a path as the sheets build it.
  fs::create_directories(root_ / "other");
  ASSERT_EQ(save(Value(root_file_path + "other\\x.xls"), 1, Value("x")), 1);
  EXPECT_THAT(sheets(root_ / "other" / "x.xls"), ElementsAre("sheet x 3x8"));
}

TEST_F(SaveAsExcel, ARefusedWorksheetLeavesTheFileAsItWas) {
  const fs::path file = root_ / "report" / "book.xls";
  ASSERT_EQ(save(Value("book.xls"), 1, Value("one")), 1);
  const struct {
    Value file;
    long number;
    Value name;
    const char* reason;
  } cases[] = {
      {Value(), 2, Value("two"), "파일 이름이 없습니다"},
      {Value(""), 2, Value("two"), "파일 이름이 없습니다"},
      {Value("book.xls"), 3, Value("two"), "의 다음 Worksheet는"},
      {Value("book.xls"), 0, Value("two"), "1 이상의 정수가 아닙니다"},
      {Value("other.xls"), 2, Value("two"), "의 다음 Worksheet는"},
      {Value("book.xls"), 2, Value("ONE"), "used twice"},
      {Value("book.xls"), 2, Value("a/b"), "holds one of"},
      {Value("book.xls"), 2, Value(), "cannot be empty"},
      {Value("book.xls"), 2, Value(std::string(32, 'n')), "longer than 31"},
      {Value("..\\book.xls"), 2, Value("two"), "폴더를 벗어나는 이름입니다"},
      {Value("a/b.xls"), 2, Value("two"), "폴더를 벗어나는 이름입니다"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(save(c.file, c.number, c.name, &why), -1) << c.file.to_string() << " " << c.number;
    EXPECT_THAT(why, HasSubstr(c.reason)) << c.file.to_string() << " " << c.number;
  }
  EXPECT_THAT(sheets(file), ElementsAre("sheet one 7x8"));
  // A worksheet number that is no whole number.
  std::string why;
  EXPECT_EQ(f_com_saveasexcel2(Value("book.xls"), grid, Value(1.5), Value("x"), &why), -1);
  // A grid past a worksheet's rows fails; the next number is still free,
  // so the worksheets after it still go in without a gap.
  dw::DataWindow big;
  big.set_dataobject(dw::testing::session_object());
  for (int r = 0; r < 65536; ++r) big.append_row({1, r, "U", "M", 0, Value(), "Idle", Value()});
  EXPECT_EQ(f_com_saveasexcel2(Value("book.xls"), big, Value(2), Value("big"), &why), -1);
  EXPECT_THAT(why, HasSubstr("at most 65536"));
  EXPECT_THAT(sheets(file), ElementsAre("sheet one 7x8"));
  EXPECT_EQ(save(Value("book.xls"), 2, Value("two")), 1);
  EXPECT_THAT(sheets(file), ElementsAre("sheet one 7x8", "sheet two 7x8"));
  // The report folder cannot be made: nothing is written.
  set_root_directory(root_ / "blocked");
  std::ofstream(root_ / "blocked") << "a file";
  EXPECT_EQ(save(Value("book.xls"), 1, Value("one"), &why), -1);
  EXPECT_THAT(why, HasSubstr("폴더를 만들 수 없습니다"));
}

TEST_F(SaveAsExcel, AGridSavesItselfInTheExcelForm) {
  fs::create_directories(root_ / "report");
  std::string why;
  EXPECT_EQ(grid.saveas(Value(root_file_path + "report\\Manual_AWR_x_dbtime.xls"), dw::SaveAsType::Excel, true, &why),
            1)
      << why;
  EXPECT_THAT(sheets(root_ / "report" / "Manual_AWR_x_dbtime.xls"), ElementsAre("sheet Manual_AWR_x_dbtime 7x8"));
  EXPECT_EQ(grid.saveas(Value(root_file_path + "report\\noheads.xls"), dw::SaveAsType::Excel, false, &why), 1);
  EXPECT_THAT(sheets(root_ / "report" / "noheads.xls"), ElementsAre("sheet noheads 6x8"));
  const struct {
    Value file;
    dw::SaveAsType type;
    const char* reason;
  } refused[] = {
      {Value(), dw::SaveAsType::Excel, "파일 이름이 없습니다"},
      {Value(root_file_path + "report\\..\\x.xls"), dw::SaveAsType::Excel, "폴더를 벗어나는 이름입니다"},
      {Value(root_file_path + "missing\\x.xls"), dw::SaveAsType::Excel, "No such file or directory"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(grid.saveas(r.file, r.type, true, &why), -1) << r.file.to_string();
    EXPECT_THAT(why, HasSubstr(r.reason)) << r.file.to_string();
  }
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(SaveAsExcel, TheTextFormGoesThroughTheSameNaming) {
  fs::create_directories(root_ / "report");
  std::string why;
  EXPECT_EQ(grid.saveas(Value(root_file_path + "report\\x.txt"), dw::SaveAsType::Text, false, &why), 1) << why;
  std::ifstream in(root_ / "report" / "x.txt", std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first.back(), '\r');
  EXPECT_EQ(grid.saveas(Value(root_file_path + "report\\..\\x.txt"), dw::SaveAsType::Text, false, &why), -1);
  EXPECT_THAT(why, HasSubstr("폴더를 벗어나는 이름입니다"));
}

}  // namespace
}  // namespace orvex::app
