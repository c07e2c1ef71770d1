// The job-script sheet's form and what its controls do: the form as it
// opens, the start-up, the resize, the field enabling of each style and
// frequency, the style, start and frequency handlers, the action lines and
// the filter the definition fields post.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/scheduler/tests/script_sheet.h"
#include "host/app/w_zr_frame.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every control of the form in create order: caption or text, position,
// size and tab order.
struct Placed {
  const char* name;
  const char* kind;
  const char* text;
  int x, y, width, height, taborder;
};

const Placed kForm[] = {
    {"st_2", "statictext", "Job Name :", 32, 304, 338, 72, 0},
    {"sle_job_name", "singlelineedit", "", 398, 300, 1097, 84, 20},
    {"rb_type_plsql", "radiobutton", "Anonymous PL/SQL Block", 1093, 80, 759, 72, 0},
    {"rb_type_sp", "radiobutton", "Stored Procedure", 1093, 160, 530, 72, 0},
    {"cbx_auto_drop", "checkbox", "Job 수행 즉시 삭제 여부", 1527, 496, 667, 72, 0},
    {"rb_style_temp", "radiobutton", "임시 (일시적인 작업 스케줄링)", 110, 80, 846, 72, 0},
    {"rb_style_sched", "radiobutton", "정기 (지속적인 작업 스케줄링)", 110, 160, 846, 72, 0},
    {"mle_text", "multilineedit", "", 3013, 284, 2034, 1876, 40},
    {"cbx_enabled", "checkbox", "Job 활성화 여부 ", 398, 496, 562, 72, 0},
    {"sle_memo", "singlelineedit", "", 398, 396, 1701, 84, 30},
    {"st_1", "statictext", "Job Memo :", 32, 400, 338, 72, 0},
    {"rb_start_immed", "radiobutton", "즉시", 1961, 80, 233, 72, 0},
    {"rb_start_sched", "radiobutton", "예약", 1961, 160, 233, 72, 0},
    {"em_start_time", "editmask", "2026-03-15 10:30:00", 2176, 152, 686, 92, 70},
    {"ddlb_freq", "dropdownlistbox", "", 59, 648, 320, 496, 40},
    {"st_3", "statictext", "부터", 2866, 168, 123, 56, 0},
    {"st_5", "statictext", "<Job Action>", 27, 892, 539, 56, 0},
    {"cb_1", "commandbutton", "Insert", 2359, 936, 233, 88, 50},
    {"cb_2", "commandbutton", "Delete", 2615, 936, 233, 88, 60},
    {"cb_script", "commandbutton", "Script Generate", 3049, 32, 1376, 200, 70},
    {"cb_3", "commandbutton", "Script Copy", 4457, 32, 576, 200, 80},
    {"cbx_day_mon", "checkbox", "월", 439, 760, 142, 72, 0},
    {"cbx_day_tue", "checkbox", "화", 622, 760, 142, 72, 0},
    {"cbx_day_wed", "checkbox", "수", 805, 760, 142, 72, 0},
    {"cbx_day_thu", "checkbox", "목", 987, 760, 142, 72, 0},
    {"cbx_day_fri", "checkbox", "금", 1170, 760, 142, 72, 0},
    {"cbx_day_sat", "checkbox", "토", 1353, 760, 142, 72, 0},
    {"cbx_day_sun", "checkbox", "일", 1536, 760, 142, 72, 0},
    {"ddlb_date", "dropdownlistbox", "", 805, 648, 210, 496, 50},
    {"em_hour", "editmask", "00", 1819, 680, 197, 104, 50},
    {"st_7", "statictext", "시", 2021, 704, 91, 56, 0},
    {"em_minute", "editmask", "00", 2162, 680, 197, 104, 60},
    {"st_8", "statictext", "분", 2395, 704, 91, 56, 0},
    {"em_second", "editmask", "00", 2523, 680, 197, 104, 70},
    {"st_9", "statictext", "초", 2725, 696, 91, 56, 0},
    {"st_10", "statictext", "일", 1024, 660, 123, 72, 0},
    {"st_11", "statictext", "월", 658, 660, 123, 72, 0},
    {"ddlb_month", "dropdownlistbox", "", 439, 648, 210, 496, 60},
    {"st_12", "statictext", "Enabled :", 32, 496, 338, 72, 0},
    {"st_13", "statictext", "Auto Drop :", 1161, 496, 338, 72, 0},
    {"gb_4", "groupbox", "Job Type", 1056, 0, 855, 264, 50},
    {"gb_1", "groupbox", "Job Style", 23, 0, 1006, 264, 30},
    {"gb_2", "groupbox", "Start Time", 1938, 0, 1070, 264, 60},
    {"gb_3", "groupbox", "작업주기", 23, 572, 1714, 284, 40},
    {"gb_5", "groupbox", "작업시간", 1774, 572, 1079, 284, 50},
};

std::string placed(const rt::Control& c) {
  return c.name() + " " + c.class_name() + " [" + c.text() + "] " + std::to_string(c.x()) + "," +
         std::to_string(c.y()) + " " + std::to_string(c.width()) + "x" + std::to_string(c.height()) + " tab " +
         std::to_string(c.taborder());
}

std::string placed(const Placed& p) {
  return std::string(p.name) + " " + p.kind + " [" + p.text + "] " + std::to_string(p.x) + "," + std::to_string(p.y) +
         " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " tab " + std::to_string(p.taborder);
}

// The names of the form's controls in a state: checked, disabled.
std::vector<std::string> checked(const rt::Window& w) {
  std::vector<std::string> out;
  for (const rt::Control* c : w.controls())
    if (c->property("checked").value_or(Value(false)) == Value(true)) out.push_back(c->name());
  return out;
}

std::vector<std::string> disabled(const rt::Window& w) {
  std::vector<std::string> out;
  for (const rt::Control* c : w.controls())
    if (!c->enabled()) out.push_back(c->name());
  return out;
}

class JobScriptForm : public ScriptSheet {};

TEST_F(JobScriptForm, OpensWithEveryControlOfTheFormInItsDesignState) {
  w_ins_scheduler_script& w = open();
  // The sheet.
  EXPECT_EQ(w.title(), "Scheduler Script");
  EXPECT_EQ(w.tag(), "Scheduler Script");
  EXPECT_EQ(w.is_org_window_title, "Schedulr Script");
  EXPECT_EQ(w.is_menu_window_title, "Schedulr Script");
  EXPECT_EQ(w.width(), 5431);
  EXPECT_EQ(w.height(), 2752);
  EXPECT_FALSE(w.minbox());
  EXPECT_TRUE(w.clientedge());
  EXPECT_FALSE(w.ib_start_retrieve);
  EXPECT_EQ(w.is_job_style, "TEMP");

  // The controls behind the base sheet's dw_base, in create order.
  ASSERT_EQ(w.controls().size(), std::size(kForm) + 1);
  EXPECT_EQ(w.controls().front(), &w.dw_base);
  std::vector<std::string> want, have;
  for (const Placed& p : kForm) want.push_back(placed(p));
  for (std::size_t i = 1; i < w.controls().size(); ++i) have.push_back(placed(*w.controls()[i]));
  EXPECT_THAT(have, ElementsAreArray(want));

  // States: three radio buttons and two boxes ticked; the stored-procedure
  // button, the start time and the schedule fields disabled (the temporary
  // style is applied at start-up).
  EXPECT_THAT(checked(w), ElementsAre("rb_type_plsql", "cbx_auto_drop", "rb_style_temp", "cbx_enabled",
                                      "rb_start_immed"));
  EXPECT_THAT(disabled(w), ElementsAre("rb_type_sp", "em_start_time", "ddlb_freq", "cbx_day_mon", "cbx_day_tue",
                                       "cbx_day_wed", "cbx_day_thu", "cbx_day_fri", "cbx_day_sat", "cbx_day_sun",
                                       "ddlb_date", "em_hour", "em_minute", "em_second", "ddlb_month"));
  EXPECT_TRUE(w.sle_job_name.has_focus());
  EXPECT_EQ(w.sle_job_name.limit(), 30);
  EXPECT_EQ(w.sle_memo.limit(), 0);

  // The lists: nothing chosen, items in design order, none sorted, none typed into.
  EXPECT_THAT(w.ddlb_freq.items(),
              ElementsAre("매년                      YEARLY", "매월                      MONTHLY",
                          "매주                     WEEKLY", "매일                     DAILY",
                          "매시간                 HOURLY", "매분                     MINUTELY",
                          "매초                     SECONDLY"));
  ASSERT_EQ(w.ddlb_month.total_items(), 12);
  EXPECT_EQ(w.ddlb_month.item(1), "01                JAN");
  EXPECT_EQ(w.ddlb_month.item(12), "12                DEC");
  ASSERT_EQ(w.ddlb_date.total_items(), 31);
  EXPECT_EQ(w.ddlb_date.item(1), "01");
  EXPECT_EQ(w.ddlb_date.item(31), "31");
  for (const rt::DropDownListBox* l : {&w.ddlb_freq, &w.ddlb_month, &w.ddlb_date}) {
    EXPECT_EQ(l->text(), "") << l->name();
    EXPECT_FALSE(l->sorted()) << l->name();
    EXPECT_FALSE(l->allow_edit()) << l->name();
  }

  // The masks.
  EXPECT_EQ(w.em_start_time.mask_type(), rt::MaskType::DateTime);
  EXPECT_EQ(w.em_start_time.mask(), "YYYY-MM-DD HH:MM:SS");
  EXPECT_TRUE(w.em_start_time.spin());
  for (const auto& [mask, range] : {std::pair{&w.em_hour, "0~23"}, {&w.em_minute, "0~59"}, {&w.em_second, "0~59"}}) {
    EXPECT_EQ(mask->mask_type(), rt::MaskType::Numeric) << mask->name();
    EXPECT_EQ(mask->mask(), "00") << mask->name();
    EXPECT_TRUE(mask->spin()) << mask->name();
    EXPECT_EQ(mask->minmax(), range) << mask->name();
    EXPECT_EQ(mask->increment(), 1) << mask->name();
    EXPECT_EQ(mask->alignment(), rt::Alignment::Center) << mask->name();
  }

  // Fonts, alignment and colour where they differ from the controls' own.
  std::vector<std::string> look;
  for (const rt::Control* c : w.controls()) {
    const rt::Font& f = c->font();
    if (f.facename != "Tahoma" || f.textsize != 9 || f.weight != 400 || f.charset != 0)
      look.push_back(c->name() + " " + f.facename + " " + std::to_string(f.textsize) + " " +
                     std::to_string(f.weight) + " " + std::to_string(f.charset));
    if (c->alignment() == rt::Alignment::Right) look.push_back(c->name() + " right");
    if (c->textcolor() != rt::kWindowTextColor) look.push_back(c->name() + " colour " + std::to_string(c->textcolor()));
  }
  EXPECT_THAT(look, ElementsAre("st_2 right", "mle_text Fixedsys 9 400 129", "st_1 right", "st_5 Tahoma 9 700 0",
                                "cb_script Tahoma 12 700 0", "cb_3 Tahoma 12 700 0", "cbx_day_sun colour 134217857",
                                "st_12 right", "st_13 right"));
  EXPECT_EQ(w.mle_text.font().pitch, rt::FontPitch::Fixed);
  EXPECT_EQ(w.mle_text.font().family, rt::FontFamily::Modern);

  // The action grid: the host's list of lines, one empty line.
  EXPECT_EQ(w.dw_base.dataobject(), "d_com_str_list");
  // Its tab order is the base sheet's, which creates it first: 10.
  EXPECT_EQ(placed(w.dw_base), "dw_base datawindow [] 23,976 2949x804 tab 10");
  EXPECT_FALSE(w.dw_base.border);
  EXPECT_FALSE(w.dw_base.hsplitscroll);
  EXPECT_TRUE(w.dw_base.livescroll);
  EXPECT_FALSE(w.dw_base.ib_hresize);
  EXPECT_TRUE(w.dw_base.ib_vresize);
  EXPECT_FALSE(w.dw_base.ib_rowselect);
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_TRUE(w.dw_base.getitem(1, "str").is_null());
  EXPECT_EQ(w.mle_text.text(), "");
  EXPECT_TRUE(rt::runtime().errors().empty());
}

// Before its start-up ran, the sheet holds the form alone: no line yet, the
// schedule fields still enabled.
TEST_F(JobScriptForm, StartUpFillsTheStartTimeAddsALineAndAppliesTheTemporaryStyle) {
  auto* w = dynamic_cast<w_ins_scheduler_script*>(app::frame().ue_new("w_ins_scheduler_script"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_base.rowcount(), 0);
  EXPECT_TRUE(w->ddlb_freq.enabled());
  EXPECT_TRUE(w->em_hour.enabled());
  EXPECT_EQ(w->em_start_time.text(), "");
  EXPECT_EQ(w->title(), "Schedulr Script");
  EXPECT_TRUE(w->sle_job_name.has_focus());
  drv.drain();
  EXPECT_EQ(w->dw_base.rowcount(), 1);
  EXPECT_FALSE(w->ddlb_freq.enabled());
  EXPECT_EQ(w->em_start_time.text(), "2026-03-15 10:30:00");  // the database's clock
  EXPECT_EQ(w->title(), "Scheduler Script");
  EXPECT_TRUE(w->sle_job_name.has_focus());
  // The start time is taken once: choosing the scheduled start only enables it.
  set_clock(app::testing::kClock.add_days(1));
  drv.click("rb_start_sched");
  EXPECT_EQ(w->em_start_time.text(), "2026-03-15 10:30:00");
}

TEST_F(JobScriptForm, ResizeStretchesTheScriptTextAloneWithoutALowerBound) {
  w_ins_scheduler_script& w = open();
  const struct {
    int width, height, text_width, text_height;
  } cases[] = {{5097, 2210, 2034, 1876}, {5098, 2209, 2035, 1875}, {3063, 334, 0, 0}, {3000, 300, -63, -34}};
  for (const auto& c : cases) {
    drv.resize(c.width, c.height);
    EXPECT_EQ(w.mle_text.width(), c.text_width) << c.width;
    EXPECT_EQ(w.mle_text.height(), c.text_height) << c.height;
    EXPECT_EQ(w.mle_text.x(), 3013);
    EXPECT_EQ(w.mle_text.y(), 284);
    EXPECT_EQ(w.cb_script.width(), 1376);
    EXPECT_EQ(w.dw_base.width(), 2949);  // the grid does not widen
  }
}

// --- field enabling -----------------------------------------------------------------

// What wf_enable leaves: each field on or off, and the auto-drop box.
std::string enabling(const w_ins_scheduler_script& w) {
  const auto on = [](const rt::Control& c) { return c.enabled() ? "on" : "off"; };
  std::string days;
  for (const rt::CheckBox* d : {&w.cbx_day_mon, &w.cbx_day_tue, &w.cbx_day_wed, &w.cbx_day_thu, &w.cbx_day_fri,
                                &w.cbx_day_sat, &w.cbx_day_sun})
    days += on(*d)[1] == 'n' ? "+" : "-";
  return std::string(on(w.ddlb_freq)) + " " + on(w.ddlb_month) + " " + on(w.ddlb_date) + " " + days + " " +
         on(w.em_hour) + " " + on(w.em_minute) + " " + on(w.em_second) + " " +
         (w.cbx_auto_drop.checked() ? "ticked " : "unticked ") + on(w.cbx_auto_drop);
}

TEST_F(JobScriptForm, EnablingFollowsTheStyleAndTheFrequency) {
  w_ins_scheduler_script& w = open();
  std::vector<std::string> rows{"TEMP: " + enabling(w)};
  drv.click("rb_style_sched");
  rows.push_back("SCHED none: " + enabling(w));
  for (const char* keyword : {"YEARLY", "MONTHLY", "WEEKLY", "DAILY", "HOURLY", "MINUTELY", "SECONDLY"}) {
    regular(w, keyword);
    rows.push_back(std::string("SCHED ") + keyword + ": " + enabling(w));
  }
  EXPECT_THAT(rows, ElementsAre("TEMP: off off off ------- off off off ticked on",
                                "SCHED none: on off off ------- off off off unticked off",
                                "SCHED YEARLY: on on on ------- on on on unticked off",
                                "SCHED MONTHLY: on off on ------- on on on unticked off",
                                "SCHED WEEKLY: on off off +++++++ on on on unticked off",
                                "SCHED DAILY: on off off ------- on on on unticked off",
                                "SCHED HOURLY: on off off ------- off on on unticked off",
                                "SCHED MINUTELY: on off off ------- off off on unticked off",
                                "SCHED SECONDLY: on off off ------- off off off unticked off"));
  EXPECT_EQ(w.wf_enable(), 1);
}

TEST_F(JobScriptForm, DisabledFieldsKeepTheirValuesAndShowThemWhenEnabledAgain) {
  w_ins_scheduler_script& w = open();
  regular(w, "WEEKLY");
  drv.check("cbx_day_tue", true);
  drv.set("em_hour", "07");
  regular(w, "YEARLY");
  drv.pick("ddlb_month", "12                DEC");
  drv.pick("ddlb_date", "31");
  drv.click("rb_style_temp");  // everything off, nothing cleared
  EXPECT_EQ(enabling(w), "off off off ------- off off off ticked on");
  EXPECT_EQ(w.ddlb_freq.text(), "매년                      YEARLY");
  EXPECT_EQ(w.ddlb_month.text(), "12                DEC");
  EXPECT_EQ(w.ddlb_date.text(), "31");
  EXPECT_TRUE(w.cbx_day_tue.checked());
  EXPECT_EQ(w.em_hour.text(), "07");
  drv.click("rb_style_sched");  // the yearly fields at once, with their values
  EXPECT_EQ(enabling(w), "on on on ------- on on on unticked off");
  EXPECT_EQ(w.ddlb_month.text(), "12                DEC");
  EXPECT_EQ(w.em_hour.text(), "07");
}

// --- style, start and frequency handlers ------------------------------------------------

TEST_F(JobScriptForm, StyleAndStartButtonsActOnlyWhileChecked) {
  w_ins_scheduler_script& w = open();
  // The user unticks auto drop; a click on the already checked temporary
  // style runs its script again, which ticks it once more.
  drv.check("cbx_auto_drop", false);
  drv.click("rb_style_temp");
  EXPECT_TRUE(w.cbx_auto_drop.checked());
  EXPECT_TRUE(w.rb_style_temp.checked());

  // A clicked event raised by code on an unchecked button changes nothing.
  w.rb_style_sched.trigger_event("clicked");
  w.rb_start_sched.trigger_event("clicked");
  EXPECT_EQ(w.is_job_style, "TEMP");
  EXPECT_FALSE(w.ddlb_freq.enabled());
  EXPECT_FALSE(w.em_start_time.enabled());

  // The pairs are independent: the start leaves the style alone and back.
  drv.click("rb_start_sched");
  EXPECT_TRUE(w.em_start_time.enabled());
  EXPECT_EQ(w.is_job_style, "TEMP");
  EXPECT_TRUE(w.rb_style_temp.checked());
  drv.click("rb_style_sched");
  EXPECT_EQ(w.is_job_style, "SCHED");
  EXPECT_FALSE(w.rb_style_temp.checked());
  EXPECT_TRUE(w.rb_start_sched.checked());
  EXPECT_TRUE(w.em_start_time.enabled());
  EXPECT_TRUE(w.rb_type_plsql.checked());
  drv.click("rb_start_immed");
  EXPECT_FALSE(w.em_start_time.enabled());
  EXPECT_EQ(w.em_start_time.text(), "2026-03-15 10:30:00");  // its text kept
  drv.click("rb_start_immed");                               // once more: the same
  EXPECT_FALSE(w.em_start_time.enabled());

  // The stored-procedure button cannot be chosen.
  EXPECT_THROW(drv.click("rb_type_sp"), rt::DriverError);
  EXPECT_TRUE(w.rb_type_plsql.checked());
  // A disabled field takes no input.
  EXPECT_THROW(drv.check("cbx_auto_drop", true), rt::DriverError);
  EXPECT_THROW(drv.pick("ddlb_month", "01                JAN"), rt::DriverError);
}

// --- action lines -----------------------------------------------------------------------

TEST_F(JobScriptForm, InsertAndDeleteKeepAtLeastOneLine) {
  const struct {
    std::vector<std::string> rows;
    long current;  // 0: an empty grid
    const char* button;
    std::vector<std::string> after;
    long now_current;
  } cases[] = {
      {{"A", "B", "C"}, 2, "cb_1", {"A", "B", "", "C"}, 3},
      {{"A", "B", "C"}, 3, "cb_1", {"A", "B", "C", ""}, 4},
      {{}, 0, "cb_1", {""}, 1},
      {{"A", "B", "C"}, 2, "cb_2", {"A", "C"}, 2},
      {{"A", "B", "C"}, 3, "cb_2", {"A", "B"}, 2},
      {{"A", "B"}, 1, "cb_2", {"B"}, 1},
      {{"A"}, 1, "cb_2", {"A"}, 1},
      {{""}, 1, "cb_2", {""}, 1},
      {{}, 0, "cb_2", {}, 0},
  };
  for (const auto& c : cases) {
    w_ins_scheduler_script& w = open();
    w.dw_base.reset();
    for (const std::string& text : c.rows) w.dw_base.setitem(w.dw_base.insertrow(0), "str", Value(text));
    if (c.current > 0) w.dw_base.setrow(c.current);
    drv.click(c.button);
    std::vector<std::string> after;
    for (long r = 1; r <= w.dw_base.rowcount(); ++r) after.push_back(w.dw_base.getitem(r, "str").to_string());
    const std::string label = std::string(c.button) + " on row " + std::to_string(c.current);
    EXPECT_EQ(after, c.after) << label;
    EXPECT_EQ(w.dw_base.getrow(), c.now_current) << label;
    // A line was inserted or deleted: the grid has the focus, on str. Else
    // the focus stays with the button the user clicked.
    const bool acted = after.size() != c.rows.size();
    EXPECT_EQ(w.dw_base.has_focus(), acted) << label;
    EXPECT_EQ(w.dw_base.getcolumnname(), acted ? "str" : "") << label;
    w.close();
  }
}

TEST_F(JobScriptForm, InsertedLinesFollowOneAnotherAndTheQueryCommandKeepsThem) {
  w_ins_scheduler_script& w = open();
  lines(w, {"first"});
  drv.click("cb_1");
  drv.click("cb_1");
  EXPECT_EQ(w.dw_base.rowcount(), 3);
  EXPECT_EQ(w.dw_base.getrow(), 3);
  ASSERT_TRUE(w.dw_base.user_select_row(1));
  drv.click("cb_1");  // directly below the first
  EXPECT_EQ(w.dw_base.getrow(), 2);
  EXPECT_EQ(w.dw_base.rowcount(), 4);
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 4);
  EXPECT_EQ(w.dw_base.getitem(1, "str"), Value("first"));
  EXPECT_THAT(message_texts(), IsEmpty());
}

// --- the definition fields post the sheet's filter ----------------------------------------

class w_ins_scheduler_script_probe : public w_ins_scheduler_script {
 public:
  int filters = 0;
  void ue_filter() override { ++filters; }
};

TEST_F(JobScriptForm, DefinitionFieldsPostOneFilterEachThatRunsAfterTheirScript) {
  auto& w = dynamic_cast<w_ins_scheduler_script_probe&>(
      *rt::runtime().open(std::make_unique<w_ins_scheduler_script_probe>()));
  drv.drain();
  // Raised outside a user action, the filter waits in the queue.
  w.sle_job_name.trigger_event("modified");
  EXPECT_EQ(w.filters, 0);
  EXPECT_EQ(rt::runtime().pending(), 1u);
  drv.drain();
  EXPECT_EQ(w.filters, 1);
  drv.set("sle_job_name", "job_a");
  drv.click("rb_type_plsql");
  drv.click("cbx_auto_drop");
  drv.click("cbx_auto_drop");
  EXPECT_EQ(w.filters, 5);
  // Nothing else changes: the name is kept as typed, the box as clicked.
  EXPECT_EQ(w.sle_job_name.text(), "job_a");
  EXPECT_TRUE(w.cbx_auto_drop.checked());
  EXPECT_EQ(w.mle_text.text(), "");
  // On the sheet itself, whose filter is the base sheet's, the post is no error.
  w_ins_scheduler_script& plain = open();
  drv.click("w_ins_scheduler_script.rb_type_plsql");
  EXPECT_TRUE(plain.rb_type_plsql.checked());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

}  // namespace
}  // namespace orvex::halvard::testing
