// The parameters sheet: the classes of the query, the client filters as a
// table of cases (each control, no instance ticked, both classes, a quote
// in the name), the node boxes by the number of instances, a refresh that
// keeps the filter, and the resource limits' shares and where they show.

#include "halvard/instance/w_ins_param.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Eleven parameter rows over four instances, although the sheet has boxes for three. The fourth
// instance has a row of its own to show when the instance filter is at work.
class ParamSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    for (int inst : {1, 2, 3, 4}) param(inst, "sga_target", "FALSE", "FALSE");
    param(1, "optimizer_mode", "TRUE", "FALSE");
    param(2, "optimizer_mode", "TRUE", "FALSE");
    param(3, "optimizer_mode", "FALSE", "MODIFIED");
    // This name and the next differ in where the underscore stands, which matters because an
    // underscore matches any character in a LIKE pattern unless it is escaped.
    param(1, "_optimizer_adaptive", "FALSE", "FALSE");
    param(1, "db_name", "FALSE", "FALSE");
    param(2, "statistics_level", "TRUE", "SYSTEM_MOD");
    param(1, "tag'name", "TRUE", "FALSE");
    // The count is held as text, and it is read when the sheet opens, so it must be set before
    // that.
    app::gs_node_count = "3";
  }
  static void param(int inst, const char* name, const char* isdefault, const char* ismodified) {
    insert("GV$SYSTEM_PARAMETER",
           {{"INST_ID", inst}, {"NAME", name}, {"ISDEFAULT", isdefault}, {"ISMODIFIED", ismodified}, {"NUM", 7}});
  }
  static void limit(int inst, const char* name, double current, double max, const char* limit_value) {
    // The two limit columns are text and are seeded with a leading blank; the sheet shows them
    // without it and still has to read the number for the shares.
    insert("GV$RESOURCE_LIMIT", {{"INST_ID", inst},
                                 {"RESOURCE_NAME", name},
                                 {"CURRENT_UTILIZATION", current},
                                 {"MAX_UTILIZATION", max},
                                 {"INITIAL_ALLOCATION", std::string(" ") + limit_value},
                                 {"LIMIT_VALUE", std::string(" ") + limit_value}});
  }
  w_ins_param& open() { return open_sheet<w_ins_param>("w_ins_param"); }
  // A row is named by parameter and instance, as in sga_target:2, since the name alone repeats
  // across instances.
  static std::vector<std::string> params(const w_ins_param& w) { return values(w.dw_base, {"name", "inst_id"}, ":"); }
};

TEST_F(ParamSheet, ClassesOfTheQuery) {
  w_ins_param& w = open();
  // Until the filter first runs every instance shows, the fourth too.
  EXPECT_EQ(w.dw_base.rowcount(), 11);
  // A set folds the instances of one parameter into one line and sorts them. A parameter given two
  // classes on different instances would show as an extra line.
  std::set<std::string> classes;
  for (const std::string& line : values(w.dw_base, {"name", "parm_type"})) classes.insert(line);
  // The underscore begins a name literally: db_name is no optimizer's.
  EXPECT_THAT(classes, ElementsAre("_optimizer_adaptive|OPTIMIZER", "db_name|", "optimizer_mode|OPTIMIZER",
                                   "sga_target|MEMORY", "statistics_level|OPTIMIZER", "tag'name|"));
  EXPECT_EQ(shown(w.dw_base)[0], "_optimizer_adaptive|7 |||1|FALSE|FALSE|||||OPTIMIZER");
  EXPECT_EQ(w.sle_name.has_focus(), true);
}

TEST_F(ParamSheet, FiltersAsTheControlsSay) {
  // The state of all seven boxes for one case, so that nothing carries over from the case before.
  struct Boxes {
    bool def, mod, n1, n2, n3, memory, opt;
  };
  struct FilterCase {
    const char* name;
    Boxes boxes;
    std::vector<std::string> rows;
  };
  // The starting point of most cases: all three instance boxes ticked and nothing else. It already
  // drops sga_target of instance 4, which leaves 10 of the 11 rows.
  const Boxes all_nodes{false, false, true, true, true, false, false};
  // The conditions are joined with AND: with both classes ticked no parameter qualifies, and with
  // no instance ticked nothing is left. The first box keeps values that are not the default, the
  // second takes both MODIFIED and SYSTEM_MOD. The text OPTIMIZER searches the name and not the
  // class, so statistics_level stays out.
  const std::vector<FilterCase> table{
      {"", all_nodes,
       {"_optimizer_adaptive:1", "db_name:1", "optimizer_mode:1", "optimizer_mode:2", "optimizer_mode:3",
        "sga_target:1", "sga_target:2", "sga_target:3", "statistics_level:2", "tag'name:1"}},
      {"OPTIMIZER", all_nodes, {"_optimizer_adaptive:1", "optimizer_mode:1", "optimizer_mode:2", "optimizer_mode:3"}},
      {"Mode", all_nodes, {"optimizer_mode:1", "optimizer_mode:2", "optimizer_mode:3"}},
      {"g'n", all_nodes, {"tag'name:1"}},
      {"') > 0 OR (1 = 1", all_nodes, {}},
      {"", {true, false, true, true, true, false, false},
       {"_optimizer_adaptive:1", "db_name:1", "optimizer_mode:3", "sga_target:1", "sga_target:2", "sga_target:3"}},
      {"", {false, true, true, true, true, false, false}, {"optimizer_mode:3", "statistics_level:2"}},
      {"", {false, false, false, true, false, false, false}, {"optimizer_mode:2", "sga_target:2", "statistics_level:2"}},
      {"", {false, false, false, false, false, false, false}, {}},
      {"", {false, false, true, true, true, true, false}, {"sga_target:1", "sga_target:2", "sga_target:3"}},
      {"", {false, false, true, false, false, false, true}, {"_optimizer_adaptive:1", "optimizer_mode:1"}},
      {"", {false, false, true, true, true, true, true}, {}},
  };
  w_ins_param& w = open();
  for (const FilterCase& c : table) {
    const std::pair<const char*, bool> wanted[] = {{"cbx_def", c.boxes.def},     {"cbx_mod", c.boxes.mod},
                                                   {"cbx_node1", c.boxes.n1},    {"cbx_node2", c.boxes.n2},
                                                   {"cbx_node3", c.boxes.n3},    {"cbx_memory", c.boxes.memory},
                                                   {"cbx_opt", c.boxes.opt}};
    // Boxes are brought to the wanted state rather than clicked, because the sheet is shared by
    // the cases and a click would depend on the state left behind.
    for (auto [box, on] : wanted) drv.check(box, on);
    drv.set("sle_name", "-");  // a change, whatever the case's text
    drv.set("sle_name", c.name);
    EXPECT_EQ(params(w), c.rows) << c.name << " " << c.boxes.def << c.boxes.mod << c.boxes.n1 << c.boxes.n2
                                 << c.boxes.n3 << c.boxes.memory << c.boxes.opt;
    // The first row alone is selected.
    EXPECT_EQ(selected_rows(w.dw_base), c.rows.empty() ? std::vector<long>{} : std::vector<long>{1});
  }
}

TEST_F(ParamSheet, NodeBoxesFollowTheNumberOfInstances) {
  struct Case {
    const char* count;
    bool two, three;
  };
  // No count, or no number, changes nothing; a count past 16 bits is read
  // whole.
  for (const Case& c : std::vector<Case>{
           {"1", false, false}, {"2", true, false}, {"3", true, true}, {"", true, true}, {"x", true, true},
           {"40000", true, true}}) {
    // Each count gets its own sheet, as the boxes are set up from it at opening.
    app::gs_node_count = c.count;
    w_ins_param& w = open();
    // The first box stays ticked and enabled for every count tried, even one that is no number.
    EXPECT_TRUE(w.cbx_node1.checked() && w.cbx_node1.enabled()) << c.count;
    EXPECT_EQ(w.cbx_node2.checked(), c.two) << c.count;
    EXPECT_EQ(w.cbx_node2.enabled(), c.two) << c.count;
    EXPECT_EQ(w.cbx_node3.checked(), c.three) << c.count;
    EXPECT_EQ(w.cbx_node3.enabled(), c.three) << c.count;
    // The boxes take effect at the next filter.
    EXPECT_EQ(w.dw_base.rowcount(), 11) << c.count;
    // Two clicks run the filter and put the box back as it was, so what drops out is due to the
    // instance boxes alone. Of 11 rows, three instances keep 10, two keep 8 and one keeps 5.
    drv.click("cbx_def");
    drv.click("cbx_def");
    EXPECT_EQ(w.dw_base.rowcount(), c.three ? 10 : c.two ? 8 : 5) << c.count;
    w.close();
  }
}

TEST_F(ParamSheet, RefreshKeepsTheFilter) {
  limit(1, "sessions", 20, 50, "200");
  limit(4, "sessions", 1, 1, "200");
  w_ins_param& w = open();
  drv.click("cbx_memory");
  // This box starts ticked, so the click clears it and instance 3 drops out; the class box before
  // it starts clear and becomes ticked.
  drv.click("cbx_node3");
  EXPECT_THAT(params(w), ElementsAre("sga_target:1", "sga_target:2"));
  // Of the three rows added, only this one passes: the next is on the instance just cleared, and
  // cursor_sharing is not a memory parameter. A refresh that lost the filter would show all three.
  param(1, "pga_aggregate_target", "FALSE", "FALSE");
  param(3, "pga_aggregate_target", "FALSE", "FALSE");
  param(1, "cursor_sharing", "TRUE", "FALSE");
  query();
  EXPECT_THAT(params(w), ElementsAre("pga_aggregate_target:1", "sga_target:1", "sga_target:2"));
  EXPECT_THAT(selected_rows(w.dw_base), ElementsAre(1));
  // The limits leave out instance 4 as well.
  EXPECT_THAT(values(w.dw_limit, {"resource_name", "inst_id"}), ElementsAre("sessions|1"));
}

// Only 200 and 1000 can be divided by: for sessions 20 / 200 = 10% and 50 / 200 = 25%, for
// dml_locks 3 / 1000 = 0.3%. UNLIMITED is no number and 0 cannot be a divisor, so those shares
// stay blank while the figures beside them still show.
TEST_F(ParamSheet, LimitSharesShowWhereTheLimitIsANumberAboveZero) {
  limit(1, "sessions", 20, 50, "200");
  limit(2, "sessions", 30, 60, "200");
  limit(1, "processes", 10, 12, "UNLIMITED");
  limit(1, "enqueue_locks", 5, 7, "0");
  limit(1, "dml_locks", 3, 6, "1000");
  w_ins_param& w = open();
  EXPECT_EQ(w.dw_limit.shown_headers()[3], "Current/Limt");
  EXPECT_EQ(w.dw_limit.shown_headers()[5], "Max/Limt");
  // Rows go by resource name, then instance. The second sessions row leaves its name blank because
  // it repeats the one above.
  EXPECT_THAT(shown(w.dw_limit),
              ElementsAre("dml_locks|1|3|0.30 % |6|0.60 % |1000|1000", "enqueue_locks|1|5||7||0|0",
                          "processes|1|10||12||UNLIMITED|UNLIMITED", "sessions|1|20|10.00 % |50|25.00 % |200|200",
                          "|2|30|15.00 % |60|30.00 % |200|200"));
  EXPECT_THAT(selected_rows(w.dw_limit), ElementsAre(1));
}

}  // namespace
}  // namespace orvex::halvard
