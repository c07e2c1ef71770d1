// The report button: which reports it asks the package for, over which
// range, the files it writes and the addresses it opens, and what it does
// when a report fails, is empty, or cannot be written.

#include "halvard/awr/tests/awr_sheet.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace testing;

class AwrReport : public AwrSheet {
 protected:
  void SetUp() override {
    AwrSheet::SetUp();
    instance(2);
    instance(3);
    grant_role("SYSTEM", "DBA");
    const DateTime up = day_before(1, 0);
    for (double inst : {1.0, 2.0, 3.0}) {
      insert("DBA_HIST_DATABASE_INSTANCE", {{"DBID", kDbid}, {"INSTANCE_NUMBER", inst}, {"STARTUP_TIME", Value(up)},
                                            {"DB_NAME", "ORVX"}, {"INSTANCE_NAME", "ORVX" + Value(inst).to_string()},
                                            {"HOST_NAME", "host" + Value(inst).to_string()},
                                            {"VERSION", "19.0.0.0.0"}, {"PARALLEL", "YES"}});
      // Snapshots 100 to 104, each ending on the hour from 08:00.
      hourly(100, 104, inst, day_before(8, 0), up);
    }
    // A snapshot of another database widens no range.
    snap(300, 1, day_before(9, 30), day_before(9, 40), up, 4242);
  }
  w_ins_awr& ready() {
    w_ins_awr& w = open();
    // The right itself is the opening's test.
    w.cb_rep.set_enabled(true);
    // From 08:00 (snapshot 101 begins then) to the end of the day.
    drv.set("em_fr_dt", "2026-03-14 08:00");
    drv.set("em_to_dt", "2026-03-14 23:00");
    return w;
  }
  // What happened since the last mark: the addresses opened, the messages.
  void mark() {
    calls_ = rt::runtime().host_calls().size();
    messages_ = rt::runtime().messages().size();
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    const auto& calls = rt::runtime().host_calls();
    for (std::size_t i = calls_; i < calls.size(); ++i)
      if (calls[i].rfind("openweb: ", 0) == 0) out.push_back(calls[i].substr(9));
    return out;
  }
  std::vector<std::string> said() const {
    const std::vector<std::string> all = message_texts();
    return {all.begin() + static_cast<long>(messages_), all.end()};
  }
  std::size_t calls_ = 0, messages_ = 0;
  std::string url(const std::string& name) const { return "file://" + report(name).string(); }
};

TEST_F(AwrReport, LocalReportsOneForEachTickedNodeOverTheListedRangeAndGlobalOneForAll) {
  w_ins_awr& w = ready();
  drv.check("cbx_node3", true);
  drv.click("cb_sel");
  ASSERT_EQ(w.dw_base.rowcount(), 9);  // 101..104 of nodes 1 and 3, and the other database's
  const std::string stem = "ORVX_20260314_0800-20260314_1200_AWR_";
  EXPECT_EQ(names(w), (std::vector<std::string>{stem + "Node1.html", "", stem + "Node3.html"}));
  drv.click("cb_rep");
  EXPECT_THAT(said(), IsEmpty());
  EXPECT_EQ(w.dw_rep.dataobject(), "d_ins_awr_report");
  // Instance 1, then 3: one before the lowest listed snapshot to the highest.
  EXPECT_THAT(opened(), ElementsAre(url(stem + "Node1.html"), url(stem + "Node3.html")));
  const std::string node1 = bytes_of(report(stem + "Node1.html"));
  EXPECT_THAT(node1, HasSubstr("<title>AWR Report for DB: ORVX, Inst: ORVX1, Snaps: 100-104</title>\r\n"));
  EXPECT_THAT(bytes_of(report(stem + "Node3.html")), HasSubstr("Inst: ORVX3, Snaps: 100-104"));
  EXPECT_FALSE(fs::exists(report(stem + "Node2.html")));

  // Global TEXT: the other object, bound again; one report of every instance.
  mark();
  drv.click("rb_global");
  drv.click("rb_text");
  drv.click("cb_rep");
  EXPECT_EQ(w.dw_rep.dataobject(), "d_ins_awr_report_global");
  EXPECT_THAT(opened(), ElementsAre(url(stem + "Global.txt")));
  const std::string global = bytes_of(report(stem + "Global.txt"));
  EXPECT_EQ(global.rfind("WORKLOAD REPOSITORY report for\r\n", 0), 0u);
  for (const char* inst : {"ORVX1", "ORVX2", "ORVX3"}) EXPECT_THAT(global, HasSubstr(inst));
  // Back to Local: the first object again.
  drv.click("rb_local");
  drv.click("cb_rep");
  EXPECT_EQ(w.dw_rep.dataobject(), "d_ins_awr_report");
  EXPECT_TRUE(fs::exists(report(stem + "Node1.txt")));
}

TEST_F(AwrReport, ARefusedOrEmptyReportWritesNothingAndKeepsTheFileOfThatName) {
  w_ins_awr& w = ready();
  drv.check("cbx_node2", true);
  // Instance 2 restarted inside the range: the package refuses its report.
  exec("UPDATE DBA_HIST_SNAPSHOT SET STARTUP_TIME = STARTUP_TIME + 1 WHERE INSTANCE_NUMBER = 2 AND SNAP_ID = 104");
  drv.click("cb_sel");
  const std::string stem = "ORVX_20260314_0800-20260314_1200_AWR_";
  put(report(stem + "Node2.html"), "the old report");
  drv.click("cb_rep");
  EXPECT_THAT(said(),
              ElementsAre("DataWindow Error: ORA-20200: The instance was shutdown between snapshots 100 and 104"));
  EXPECT_EQ(bytes_of(report(stem + "Node2.html")), "the old report");
  // The other position still runs.
  EXPECT_THAT(opened(), ElementsAre(url(stem + "Node1.html")));

  // A report of no lines (an item no function answers) writes nothing.
  mark();
  w.rb_ash.set_checked(true);
  w.rb_awr.set_checked(false);
  drv.click("cbx_node2");
  w.wf_file_name();
  drv.click("cb_rep");
  EXPECT_THAT(said(), ElementsAre(HasSubstr("보고서 내용이 없어 파일을 만들지 않았습니다.")));
  EXPECT_THAT(opened(), IsEmpty());
}

TEST_F(AwrReport, AnEmptyListOrAnUnwritableFolderWritesNothingAndSaysSo) {
  w_ins_awr& w = ready();
  drv.set("em_fr_dt", "2026-03-15 00:00");
  drv.click("cb_sel");
  drv.click("cb_rep");
  EXPECT_THAT(said(), ElementsAre("확인: 목록에 이 데이터베이스의 Snapshot이 없어 보고서를 만들지 않았습니다."));
  EXPECT_FALSE(fs::exists(root_ / "report"));
  EXPECT_THAT(opened(), IsEmpty());

  // The report folder's name is taken by a file: the folder cannot be made.
  mark();
  drv.set("em_fr_dt", "2026-03-14 08:00");
  drv.click("cb_sel");
  put(root_ / "report", "a file");
  drv.click("cb_rep");
  ASSERT_EQ(said().size(), 1u);
  EXPECT_THAT(said()[0], HasSubstr("보고서 폴더를 만들 수 없습니다.\n" + (root_ / "report").string() + ": "));
  EXPECT_THAT(opened(), IsEmpty());
  (void)w;
}

TEST_F(AwrReport, AnExistingReportOfThatNameIsReplaced) {
  ready();
  drv.click("cb_sel");
  const std::string name = "ORVX_20260314_0800-20260314_1200_AWR_Node1.html";
  put(report(name), "the old report");
  drv.click("cb_rep");
  EXPECT_EQ(bytes_of(report(name)).rfind("<!DOCTYPE html>\r\n", 0), 0u);
}

}  // namespace
}  // namespace orvex::halvard
