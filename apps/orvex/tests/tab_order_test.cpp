// The Tab key's way through real sheets opened as the menu opens them: a
// form that numbers its controls (its 0s staying out), one whose check boxes
// and radio buttons carry 0, and one that numbers none, where the controls
// follow in the order the form creates them.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "host/runtime/driver.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::cli {
namespace {

std::vector<std::string> names(const std::vector<rt::Control*>& controls) {
  std::vector<std::string> out;
  for (const rt::Control* c : controls) out.push_back(c->name());
  return out;
}

TEST(TabOrder, SheetsAreWalkedAsTheirFormsOrderThem) {
  struct Case {
    const char* sheet;
    std::vector<std::string> sequence;
  };
  const Case cases[] = {
      // Numbered: the period, then the exclude text, last the include text.
      {"w_ins_optstat_operation", {"dw_base", "em_fr_tm", "em_to_tm", "sle_exc_oper", "sle_inc_oper"}},
      // Check boxes and radio buttons carry 0; the tab control's page follows
      // it; ties in create order; the hidden base grid is skipped.
      {"w_ins_db_summary_report",
       {"tab_dtl", "dw_ins", "em_fr_tm", "em_limit_rows", "em_to_tm", "cb_report", "dp_fr_dt", "dp_to_dt"}},
      // None numbered: the base grid, then the sheet's controls as created,
      // the check box among them.
      {"w_ins_alert_log", {"dw_base", "sle_msg", "em_fr_tm", "em_to_tm", "cbx_err_yn"}},
  };
  const std::filesystem::path root = unique_temp_folder("tab_order");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    Options options;
    options.db = "sim:empty";
    options.root = root.string();
    options.now = parse_time("2026-12-27 10:00:00");
    std::ostringstream warnings;
    Host host(options, warnings);
    rt::Window& w = host.open_sheet(c.sheet);
    EXPECT_EQ(names(rt::Driver::tab_sequence(w)), c.sequence);

    // From the last control Tab comes round to the first and goes on in
    // order; Shift+Tab goes back round.
    rt::Driver driver;
    driver.key(c.sequence.back(), "Tab");
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < c.sequence.size(); ++i) {
      visited.push_back(w.focused()->name());
      driver.key("", "Tab");
    }
    EXPECT_EQ(visited, c.sequence);
    EXPECT_EQ(w.focused()->name(), c.sequence.front());
    driver.key("", "Shift+Tab");
    EXPECT_EQ(w.focused()->name(), c.sequence.back());
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orvex::cli
