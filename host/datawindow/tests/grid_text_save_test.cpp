// The grid saved as text: one line per shown row, tab-separated stored
// values, CR LF, in the encoding asked for, written whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/datawindow/tests/grid_fixture.h"
#include "host/runtime/code_page.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::dw {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GridTextSave, WritesTheShownRowsInOrderAsTabSeparatedLines) {
  const fs::path dir = orvex::unique_temp_folder("orvex_grid_text_save");
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(testing::session_object()), 1);
  testing::load(dw, testing::session_rows());
  ASSERT_EQ(dw.setfilter("inst_id = 2"), 1);
  dw.filter();
  ASSERT_EQ(dw.setsort("sid desc"), 1);
  dw.sort();
  const fs::path p = dir / "a.txt";
  std::string why;
  ASSERT_EQ(dw.saveas_text(p.string(), rt::FileEncoding::Utf8, false, &why), 1) << why;
  // Every column, hidden or shown, unformatted; a null as nothing.
  EXPECT_EQ(bytes_of(p),
            "2\t200\tSCOTT\tsqlplus\t40\t2026-03-02 08:59:30\tApplication\tSCOTT.DEPT\r\n"
            "2\t50\tSYS\t\t\t2026-03-02 09:00:00\tIdle\t\r\n");
  ASSERT_EQ(dw.saveas_text(p.string(), rt::FileEncoding::Utf8, true, &why), 1) << why;
  EXPECT_EQ(bytes_of(p).substr(0, bytes_of(p).find('\n') + 1),
            "inst_id\tsid\tusername\tmodule\twait_time\tlogon_time\twait_class\trow_wait_obj\r\n");

  // A failed write keeps the old file and says why.
  const std::string before = bytes_of(p);
  dw.setitem(1, "username", Value("\xED\x95\x9C"));
  rt::set_ansi_code_page("NO-SUCH-PAGE");
  EXPECT_EQ(dw.saveas_text(p.string(), rt::FileEncoding::Ansi, false, &why), -1);
  rt::set_ansi_code_page("CP949");
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(bytes_of(p), before);
  EXPECT_EQ(dw.saveas_text((dir / "no" / "b.txt").string(), rt::FileEncoding::Utf8, false, &why), -1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orvex::dw
