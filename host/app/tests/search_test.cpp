// f_com_search and its pick list: the long-duration system metrics whose
// name holds the text, ignoring case; a pick hands back name, id and unit;
// a cancel hands back nothing.

#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/f_com_search.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_search.h"

namespace orvex::app::testing {
namespace {

using ::testing::ElementsAre;

class Search : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    struct M {
      double inst, group, id;
      const char* name;
      const char* unit;
    };
    for (const M& m : {M{1, 2, 2057, "Host CPU Utilization (%)", "% Busy/(Idle+Busy)"},
                       M{1, 3, 2057, "Host CPU Utilization (%)", "% Busy/(Idle+Busy)"},
                       M{1, 2, 2123, "Database Time Per Sec", "CentiSeconds Per Second"},
                       M{1, 2, 2075, "CPU Usage Per Sec", "CentiSeconds Per Second"},
                       M{1, 6, 6003, "CPU Time Per User Call", "Microseconds Per Call"},
                       M{2, 2, 2099, "Cpu Only On Instance 2", "x"}})
      insert("GV$METRICNAME", {{"INST_ID", m.inst},
                               {"GROUP_ID", m.group},
                               {"METRIC_ID", m.id},
                               {"METRIC_NAME", m.name},
                               {"METRIC_UNIT", m.unit}});
  }
  // Opens the list on a text; the handler sees it open, then acts.
  void search(const std::string& text, std::function<void(w_com_search&)> act) {
    rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& w) { act(dynamic_cast<w_com_search&>(w)); });
    rt::runtime().user_action([&] { f_com_search("METRICNAME", text, ""); });
  }
};

TEST_F(Search, ListsTheCurrentInstancesLongDurationMetricsContainingTheText) {
  std::vector<std::string> seen;
  search("cpu", [&](w_com_search& w) { seen = w.entries(); });
  EXPECT_THAT(seen, ElementsAre("CPU Usage Per Sec", "Host CPU Utilization (%)"));
  search("", [&](w_com_search& w) { seen = w.entries(); });
  EXPECT_EQ(seen.size(), 3u);
  // The text is a text, not a pattern.
  search("%", [&](w_com_search& w) { seen = w.entries(); });
  EXPECT_THAT(seen, ElementsAre("Host CPU Utilization (%)"));
  search("_", [&](w_com_search& w) { seen = w.entries(); });
  EXPECT_TRUE(seen.empty());
}

TEST_F(Search, APickHandsBackNameIdAndUnitACancelNothing) {
  search("time", [](w_com_search& w) { EXPECT_TRUE(w.choose("Database Time Per Sec")); });
  EXPECT_EQ(rt::runtime().message().string_parm, "Database Time Per Sec");
  EXPECT_EQ(gst_parm.str.value(1), Value("Database Time Per Sec"));
  EXPECT_EQ(gst_parm.str.value(2), Value("2123"));
  EXPECT_EQ(gst_parm.str.value(3), Value("CentiSeconds Per Second"));

  f_com_parm_init();
  search("time", [](w_com_search& w) {
    EXPECT_FALSE(w.choose("Host CPU Utilization (%)"));  // not offered for this text
    w.cb_cancel.user_click();
  });
  EXPECT_EQ(rt::runtime().message().string_parm, "");
  EXPECT_TRUE(gst_parm.str.empty());

  // Typed anew in the list, and picked by a double-click.
  search("time", [](w_com_search& w) {
    w.sle_text.user_type("utiliz");
    w.cb_search.user_click();
    ASSERT_EQ(w.dw_list.rowcount(), 1);
    w.dw_list.user_double_click_row(1);
  });
  EXPECT_EQ(rt::runtime().message().string_parm, "Host CPU Utilization (%)");
}

TEST_F(Search, ProgramsByOwnerAndNamePrefixHandBackTheObjectId) {
  for (const auto& [name, type, id] : std::vector<std::tuple<const char*, const char*, int>>{
           {"PKG_ORDER", "PACKAGE", 10}, {"PKG_ORDER", "PACKAGE BODY", 11}, {"PKG_ORDERS_T", "TABLE", 12},
           {"TRG_ORDER", "TRIGGER", 13}})
    insert("DBA_OBJECTS", {{"OWNER", "APP"}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}, {"OBJECT_ID", id}});
  std::vector<std::string> seen;
  rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& w) {
    auto& list = dynamic_cast<w_com_search&>(w);
    seen = list.entries();
    EXPECT_TRUE(list.choose("APP.PKG_ORDER"));
  });
  rt::runtime().user_action([] { f_com_search("PROGRAMNAME", "app.pkg", ""); });
  EXPECT_THAT(seen, ElementsAre("APP.PKG_ORDER"));
  EXPECT_EQ(rt::runtime().message().string_parm, "APP.PKG_ORDER");
  EXPECT_EQ(gst_parm.str.value(1), Value("APP.PKG_ORDER"));
  EXPECT_EQ(gst_parm.str.value(2), Value("11"));
}

TEST_F(Search, ProgramsByBareNameAreFoundByNameOrOwnerAndName) {
  for (const auto& [owner, name, type, id] : std::vector<std::tuple<const char*, const char*, const char*, int>>{
           {"APP", "PKG_ORDER", "PACKAGE", 10}, {"APP", "PKG_ORDER", "PACKAGE BODY", 11},
           {"APP", "PKG_ORDERS_T", "TABLE", 12}, {"OPS", "PKG_ORDER_LOG", "PROCEDURE", 13}})
    insert("DBA_OBJECTS", {{"OWNER", owner}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}, {"OBJECT_ID", id}});
  for (const auto& [text, offered] : std::vector<std::pair<const char*, std::vector<std::string>>>{
           {"pkg_ord", {"PKG_ORDER", "PKG_ORDER_LOG"}}, {"ops.pkg", {"PKG_ORDER_LOG"}}, {"ORDER", {}}}) {
    std::vector<std::string> seen;
    rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& w) {
      auto& list = dynamic_cast<w_com_search&>(w);
      seen = list.entries();
      if (!seen.empty()) {
        EXPECT_TRUE(list.choose(seen.back()));
      } else {
        list.cb_cancel.user_click();
      }
    });
    f_com_parm_init();
    rt::runtime().user_action([&] { f_com_search("PROGRAMNAME", text, "", ProgramNames::Bare); });
    EXPECT_EQ(seen, offered) << text;
    if (offered.empty()) continue;
    EXPECT_EQ(rt::runtime().message().string_parm, "PKG_ORDER_LOG");
    EXPECT_EQ(gst_parm.str.value(1), Value("PKG_ORDER_LOG"));
    EXPECT_EQ(gst_parm.str.value(2), Value("13"));
    EXPECT_EQ(gst_parm.str.value(3), Value("PROCEDURE"));
    EXPECT_EQ(gst_parm.str.value(4), Value("OPS"));
  }
}

TEST_F(Search, AKindWithoutAListOpensNothing) {
  bool opened = false;
  rt::runtime().set_modal_handler("w_com_search", [&](rt::Window&) { opened = true; });
  rt::runtime().user_action([] { f_com_search("NOSUCHKIND", "x", ""); });
  EXPECT_FALSE(opened);
  EXPECT_EQ(rt::runtime().message().string_parm, "");
}

}  // namespace
}  // namespace orvex::app::testing
