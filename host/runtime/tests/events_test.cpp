// Windows' lifecycle, triggered and posted events, user actions versus
// scripts, timers and runtime errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/runtime/tests/runtime_fixture.h"

namespace orvex::rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A base sheet as the host's is shaped: `open` posts `ue_postopen` and, when
// asked to, `ue_select`.
class w_test_base : public Window {
 public:
  // open() reads this flag, so a test has to change it before the window is opened.
  bool ib_start_retrieve = true;
  SingleLineEdit sle_base{"sle_base"};

  void create() override {
    note("base.create");
    add(sle_base);
    // The bound pointer names a virtual method, so the call reaches the descendant's override.
    // Binding once in the base is enough for descendants that replace the script.
    bind(*this, "ue_postopen", &w_test_base::ue_postopen);
    bind(*this, "ue_select", &w_test_base::ue_select);
  }
  void open() override {
    note("base.open");
    // Posting instead of triggering lets a descendant's open finish before these scripts run.
    post_event("ue_postopen");
    if (ib_start_retrieve) post_event("ue_select");
  }
  virtual void ue_postopen() { note("base.ue_postopen"); }
  virtual void ue_select() { note("base.ue_select"); }
};

// A descendant that extends create, open and ue_postopen by calling the base version first, but
// replaces ue_select outright. The trace then tells extending from replacing.
class w_test_sheet : public w_test_base {
 public:
  GroupBox gb_1{"gb_1"};
  CheckBox cbx_auto{"cbx_auto"};
  RadioButton rb_a{"rb_a"}, rb_b{"rb_b"};
  Tab tab_dtl{"tab_dtl"};
  TabPage tp_one{"tp_one"}, tp_two{"tp_two"};
  MultiLineEdit mle_sql{"mle_sql"};

  void create() override {
    // The base goes first so that sle_base is added, and listed, ahead of the sheet's own
    // controls.
    w_test_base::create();
    note("sheet.create");
    add(gb_1, {.text = "Node", .x = 0, .y = 0, .width = 500, .height = 200});
    add(cbx_auto, {.text = "Auto Refresh", .x = 600, .y = 10, .width = 300, .height = 70});
    // Both radios lie inside the area of gb_1, but only rb_a gets a script for clicked.
    add(rb_a, {.text = "A", .x = 10, .y = 10, .width = 100, .height = 70});
    add(rb_b, {.text = "B", .x = 10, .y = 100, .width = 100, .height = 70});
    add(tab_dtl, {.x = 0, .y = 300, .width = 2000, .height = 1000});
    tab_dtl.add_page(tp_one, {.text = "One"});
    tab_dtl.add_page(tp_two, {.text = "Two"});
    // The edit is added to the page and not to the window, so the window's own list of controls
    // ends with tab_dtl.
    tp_one.add(mle_sql);
    bind(tab_dtl, "selectionchanged", &w_test_sheet::tab_dtl_selectionchanged);
    bind(cbx_auto, "clicked", &w_test_sheet::cbx_auto_clicked);
    bind(rb_a, "clicked", &w_test_sheet::rb_clicked);
  }
  void open() override {
    w_test_base::open();
    note("sheet.open");
  }
  void ue_postopen() override {
    w_test_base::ue_postopen();
    note("sheet.ue_postopen");
  }
  void ue_select() override { note("sheet.ue_select"); }  // replaces the ancestor's

  void tab_dtl_selectionchanged(long oldindex, long newindex) {
    note("selectionchanged " + std::to_string(oldindex) + " " + std::to_string(newindex));
  }
  void cbx_auto_clicked() { note(std::string("cbx_auto.clicked ") + (cbx_auto.checked() ? "on" : "off")); }
  void rb_clicked() { note(std::string("rb_a.clicked ") + (rb_a.checked() ? "on" : "off")); }
};

class Events : public RuntimeTest {
 protected:
  // The base set-up runs first, and then the class is registered under its name, which open_sheet
  // needs to open it by that name.
  void SetUp() override {
    RuntimeTest::SetUp();
    runtime().register_window_class<w_test_sheet>("w_test_sheet");
  }
  w_test_sheet& open_sheet() { return drv.open_as<w_test_sheet>("w_test_sheet"); }
};

// Creation runs from the base to the sheet, then the tab control selects its first page, going
// from 0 to 1, and only then does open run. The posted events come last, in the order they were
// posted.
TEST_F(Events, OpeningRunsCreateFirstSelectionOpenThenThePostedEvents) {
  w_test_sheet& w = open_sheet();
  EXPECT_THAT(trace(), ElementsAre("base.create", "sheet.create", "selectionchanged 0 1", "base.open", "sheet.open",
                                   "base.ue_postopen", "sheet.ue_postopen", "sheet.ue_select"));
  std::vector<std::string> names;
  for (Control* c : w.controls()) names.push_back(c->name());
  EXPECT_THAT(names, ElementsAre("sle_base", "gb_1", "cbx_auto", "rb_a", "rb_b", "tab_dtl"));
  EXPECT_EQ(w.tab_dtl.selectedtab(), 1);
  // The edit sits two levels down, on a page of the tab control. Its parent window is still the
  // sheet itself, and its path names each level in between.
  EXPECT_EQ(&w.mle_sql.parent_window(), &w);
  EXPECT_EQ(w.mle_sql.path(), "w_test_sheet.tab_dtl.tp_one.mle_sql");
  EXPECT_THAT(runtime().errors(), IsEmpty());
  ASSERT_EQ(runtime().windows_opened().size(), 1u);
  EXPECT_EQ(runtime().windows_opened()[0].class_name, "w_test_sheet");
}

// A triggered event runs inside the caller and hands back its result, here 7, while posted events
// wait for the script to end. An event with no script returns 0. ue_p3 is posted while ue_p1 runs,
// so it goes behind ue_p2, which was already waiting.
TEST_F(Events, TriggerRunsAtOnceAndPostRunsAfterTheScriptInOrder) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  w.on("ue_a", [&](const Args&) {
    note("a begins");
    w.post_event("ue_p1");
    w.post_event("ue_p2", {Value("x")});
    const long r = w.trigger_event("ue_b", {Value(2)});
    note("a got " + std::to_string(r));
    note("a missing " + std::to_string(w.trigger_event("ue_no_script")));
    return 0L;
  });
  w.on("ue_b", [](const Args& a) {
    note("b " + a.at(0).to_string());
    return 7L;
  });
  w.on("ue_p1", [&](const Args&) {
    note("p1");
    w.post_event("ue_p3");  // queued behind ue_p2
    return 0L;
  });
  w.on("ue_p2", [](const Args& a) {
    note("p2 " + a.at(0).to_string());
    return 0L;
  });
  w.on("ue_p3", [](const Args&) {
    note("p3");
    return 0L;
  });

  // Run as a user's action, the trigger is followed by the posted events without any call of
  // drain.
  runtime().user_action([&] { w.trigger_event("ue_a"); });
  EXPECT_THAT(trace(), ElementsAre("a begins", "b 2", "a got 7", "a missing 0", "p1", "p2 x", "p3"));

  // A post from outside any script waits until the queue is drained.
  trace().clear();
  w.post_event("UE_P3");  // event names are not case-sensitive
  // Outside a script nothing runs the queue by itself: the event stays pending until drain is
  // called.
  EXPECT_EQ(runtime().pending(), 1u);
  EXPECT_THAT(trace(), IsEmpty());
  runtime().drain();
  EXPECT_THAT(trace(), ElementsAre("p3"));
  EXPECT_THAT(runtime().errors(), IsEmpty());
}

// A member script with typed parameters, bound by `bind`.
class w_args : public Window {
 public:
  // One parameter of each kind, so that a single call shows how every kind is converted from the
  // values passed.
  long ue_args(long n, std::string s, bool b, double d, Value v) {
    note(std::to_string(n) + "|" + s + "|" + (b ? "true" : "false") + "|" + std::to_string(d) + "|" +
         (v.is_null() ? "null" : v.to_string()));
    return n * 2;
  }
  void create() override { bind(*this, "ue_args", &w_args::ue_args); }
};

// Arguments are converted to the parameter types: 21.9 is cut to 21, which the script doubles to
// 42, the number 5 becomes the string "5", and "x" as a double is 0.
TEST_F(Events, MemberScriptsTakeTheirArgumentsConverted) {
  Window& w = *runtime().open(std::make_unique<w_args>());
  EXPECT_EQ(w.trigger_event("ue_args", {Value(21.9), Value(5), Value(true), Value("x"), Value("v")}), 42);
  EXPECT_EQ(w.trigger_event("ue_args"), 0);  // missing arguments are null: 0, "", false
  EXPECT_EQ(w.trigger_event("ue_args", {Value(1e300)}), 0);  // out of range for a long
  EXPECT_THAT(trace(), ElementsAre("21|5|true|0.000000|v", "0||false|0.000000|null", "0||false|0.000000|null"));
}

// extend keeps the script already there and runs the new one after it. Both notes appear, but the
// caller gets the later script's result, 2 and not 1.
TEST_F(Events, ExtendRunsTheAncestorScriptFirst) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  CommandButton cb{"cb_go"};
  w.add(cb);
  cb.on("clicked", [](const Args&) {
    note("ancestor");
    return 1L;
  });
  cb.extend("clicked", [](const Args&) {
    note("descendant");
    return 2L;
  });
  EXPECT_EQ(cb.trigger_event("clicked"), 2);
  EXPECT_THAT(trace(), ElementsAre("ancestor", "descendant"));
  // The button is a local that dies before the window does, so it is removed first.
  w.remove(cb);
}

// A user's click switches the box and then runs the script, which already sees the new state. A
// triggered clicked runs the script only, so it records whatever state was there before.
TEST_F(Events, UserClickChangesStateFirstATriggeredClickChangesNothing) {
  w_test_sheet& w = open_sheet();
  trace().clear();
  drv.click("cbx_auto");
  EXPECT_TRUE(w.cbx_auto.checked());
  w.cbx_auto.trigger_event("clicked");
  EXPECT_TRUE(w.cbx_auto.checked());
  drv.click("rb_a");
  w.rb_a.set_checked(false);
  w.rb_a.trigger_event("clicked");
  EXPECT_FALSE(w.rb_a.checked());
  drv.click("cbx_auto");
  EXPECT_THAT(trace(), ElementsAre("cbx_auto.clicked on", "cbx_auto.clicked on", "rb_a.clicked on",
                                   "rb_a.clicked off", "cbx_auto.clicked off"));
}

// Refused clicks raise an error in the driver, change no state and run no script. The box is
// enabled again before it is hidden, so that the second refusal can only come from the hiding.
TEST_F(Events, ADisabledOrHiddenControlTakesNoClick) {
  w_test_sheet& w = open_sheet();
  trace().clear();
  w.cbx_auto.set_enabled(false);
  EXPECT_THROW(drv.click("cbx_auto"), DriverError);
  w.cbx_auto.set_enabled(true);
  w.cbx_auto.set_visible(false);
  EXPECT_THROW(drv.check("cbx_auto", true), DriverError);
  EXPECT_FALSE(w.cbx_auto.checked());
  EXPECT_THAT(trace(), IsEmpty());
}

// --- modified -------------------------------------------------------------------

class w_edits : public Window {
 public:
  SingleLineEdit sle_a{"sle_a"};
  MultiLineEdit mle_c{"mle_c"};
  CommandButton cb_ok{"cb_ok"};
  void create() override {
    add(sle_a, {.text = "old"});
    add(mle_c);
    add(cb_ok, {.text = "OK"});
    for (Control* c : controls()) {
      const std::string name = c->name();
      c->on("modified", [name](const Args&) {
        note(name + ".modified");
        return 0L;
      });
      c->on("clicked", [name](const Args&) {
        note(name + ".clicked");
        return 0L;
      });
    }
  }
};

// Typing alone raises nothing; modified waits for Enter or for the focus to leave, and runs only
// if the text differs from before. When leaving is caused by a click, modified comes before that
// click's own event.
TEST_F(Events, ModifiedRunsWhenTheUserChangedAnEditAndPressesEnterOrLeaves) {
  struct Case {
    const char* what;
    // The action of a row works through the driver as the user and on the window as a script,
    // which is the difference the table is about.
    std::function<void(Driver&, w_edits&)> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a script sets the text", [](Driver&, w_edits& w) { w.sle_a.set_text("new"); }, {}},
      {"typed, then Enter",
       [](Driver& d, w_edits&) {
         d.type("sle_a", "new");
         d.key("sle_a", "Enter");
       },
       {"sle_a.modified"}},
      {"typed, then a click elsewhere",
       [](Driver& d, w_edits&) {
         d.type("sle_a", "new");
         d.click("cb_ok");
       },
       {"sle_a.modified", "cb_ok.clicked"}},
      {"typed the text it had",
       [](Driver& d, w_edits&) {
         d.type("sle_a", "old");
         d.click("cb_ok");
       },
       {"cb_ok.clicked"}},
      {"set (typed and left), then left again",
       [](Driver& d, w_edits&) {
         // set both types and leaves the edit, so modified has already run here and the click
         // afterwards does not raise it a second time.
         d.set("sle_a", "new");
         d.click("cb_ok");
       },
       {"sle_a.modified", "cb_ok.clicked"}},
      {"typed, then a script resets the text",
       [](Driver& d, w_edits& w) {
         d.type("sle_a", "new");
         // The script's text replaces what was typed and cancels the pending modified, so leaving
         // the edit raises nothing.
         w.sle_a.set_text("reset");
         d.click("cb_ok");
       },
       {"cb_ok.clicked"}},
      {"Enter in a multi-line edit breaks the line; leaving commits",
       [](Driver& d, w_edits&) {
         d.type("mle_c", "line");
         d.key("mle_c", "Enter");
         d.click("cb_ok");
       },
       {"mle_c.modified", "cb_ok.clicked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row opens its own window on a reset runtime, so no typed text, focus or queued event
    // carries over from the row before.
    runtime().reset();
    trace().clear();
    auto& w = dynamic_cast<w_edits&>(*runtime().open(std::make_unique<w_edits>()));
    c.act(drv, w);
    EXPECT_EQ(trace(), c.expected);
  }
}

// --- radio groups ---------------------------------------------------------------

class w_radios : public Window {
 public:
  GroupBox gb_a{"gb_a"}, gb_b{"gb_b"};
  RadioButton rb_1{"rb_1"}, rb_2{"rb_2"}, rb_3{"rb_3"}, rb_4{"rb_4"}, rb_5{"rb_5"}, rb_6{"rb_6"};
  Tab tab{"tab"};
  TabPage tp{"tp"};
  RadioButton rb_p1{"rb_p1"}, rb_p2{"rb_p2"};
  void create() override {
    add(gb_a, {.x = 0, .y = 0, .width = 1000, .height = 300});
    add(gb_b, {.x = 0, .y = 400, .width = 1000, .height = 300});
    add(rb_1, {.x = 20, .y = 40, .width = 200, .height = 70});
    add(rb_2, {.x = 900, .y = 40, .width = 200, .height = 70});  // hangs over gb_a's edge, centre inside
    add(rb_3, {.x = 20, .y = 440, .width = 200, .height = 70});
    add(rb_4, {.x = 300, .y = 440, .width = 200, .height = 70});
    add(rb_5, {.x = 20, .y = 900, .width = 200, .height = 70});  // in no box: the window's group
    add(rb_6, {.x = 300, .y = 900, .width = 200, .height = 70});
    add(tab, {.x = 0, .y = 1000, .width = 1000, .height = 1000});
    tab.add_page(tp);
    tp.add(rb_p1, {.x = 20, .y = 40, .width = 200, .height = 70});  // the page's own group
    tp.add(rb_p2, {.x = 300, .y = 40, .width = 200, .height = 70});
    // One radio of each group is switched on by script, so that every later click has another one
    // to clear.
    for (RadioButton* r : {&rb_1, &rb_3, &rb_5, &rb_p1}) r->set_checked(true);
    // all_controls also reaches the radios on the tab page, which are not in the window's own
    // list.
    for (Control* c : all_controls()) {
      const std::string name = c->name();
      c->on("clicked", [name](const Args&) {
        note(name);
        return 0L;
      });
    }
  }
  // Lists the checked radios in a fixed order with a blank after each name, so the expected
  // strings end in a blank too.
  std::string checked() const {
    std::string s;
    for (const RadioButton* r : {&rb_1, &rb_2, &rb_3, &rb_4, &rb_5, &rb_6, &rb_p1, &rb_p2})
      if (r->checked()) s += r->name() + " ";
    return s;
  }
};

TEST_F(Events, ARadioClickClearsOnlyTheOthersOfItsGroup) {
  auto& w = dynamic_cast<w_radios&>(*runtime().open(std::make_unique<w_radios>()));
  // The middle of rb_2 is at 900 + 200 / 2 = 1000, exactly on the right edge of gb_a, and the
  // radio still belongs to the box.
  EXPECT_EQ(w.rb_2.group_box(), &w.gb_a);
  EXPECT_EQ(w.rb_5.group_box(), nullptr);
  // The steps build on each other: every row starts from the state the previous click left, and
  // only the group of the clicked radio may differ.
  const std::pair<const char*, const char*> steps[] = {
      {"rb_2", "rb_2 rb_3 rb_5 rb_p1 "},
      {"rb_4", "rb_2 rb_4 rb_5 rb_p1 "},
      {"rb_6", "rb_2 rb_4 rb_6 rb_p1 "},
      {"rb_p2", "rb_2 rb_4 rb_6 rb_p2 "},
      {"rb_p2", "rb_2 rb_4 rb_6 rb_p2 "},  // clicked again: still raises clicked
  };
  for (const auto& [click, after] : steps) {
    drv.click(click);
    EXPECT_EQ(w.checked(), after) << "after clicking " << click;
  }
  EXPECT_THAT(trace(), ElementsAre("rb_2", "rb_4", "rb_6", "rb_p2", "rb_p2"));
  w.rb_1.set_checked(true);  // a script changes only the radio it sets
  EXPECT_EQ(w.checked(), "rb_1 rb_2 rb_4 rb_6 rb_p2 ");
}

// --- tab control ----------------------------------------------------------------

TEST_F(Events, TabSelectionRaisesSelectionChangedOnlyOnAChangeOfPage) {
  w_test_sheet& w = open_sheet();
  trace().clear();
  drv.tab("tab_dtl", 2);
  EXPECT_EQ(w.tab_dtl.selecttab(2), 2);  // the selected page again: no event
  EXPECT_EQ(w.tab_dtl.selecttab("tp_one"), 1);
  w.tp_two.set_visible(false);
  EXPECT_EQ(w.tab_dtl.selecttab(2), -1);
  EXPECT_EQ(w.tab_dtl.selecttab(9), -1);
  EXPECT_THROW(drv.tab("tab_dtl", 2), DriverError);
  w.tp_two.set_visible(true);
  w.tab_dtl.on("selectionchanging", [](const Args&) { return 1L; });  // refuses every change
  // The refusal leaves page 1 selected, so 1 is returned and no selectionchanged follows.
  EXPECT_EQ(w.tab_dtl.selecttab(2), 1);
  EXPECT_THAT(trace(), ElementsAre("selectionchanged 1 2", "selectionchanged 2 1"));
  EXPECT_EQ(w.tab_dtl.selectedtab(), 1);
}

// shown and usable are separate questions. A control on a page that is not selected is not shown;
// one on a disabled page is shown but cannot be used, although the control itself was never
// disabled.
TEST_F(Events, ControlsOfAPageThatIsNotSelectedAreNotShown) {
  w_test_sheet& w = open_sheet();
  EXPECT_TRUE(w.mle_sql.shown());
  drv.tab("tab_dtl", 2);
  EXPECT_FALSE(w.mle_sql.shown());
  EXPECT_THROW(drv.type("tab_dtl.tp_one.mle_sql", "x"), DriverError);
  drv.tab("tab_dtl", 1);
  w.tp_one.set_enabled(false);
  EXPECT_TRUE(w.mle_sql.shown());
  EXPECT_FALSE(w.mle_sql.usable());
}

// --- timers ----------------------------------------------------------------------

class w_timed : public Window {
 public:
  // open() hands this to set_timer, so it has to be set before the window is opened; 0 leaves the
  // timer off.
  double interval = 0;
  CommandButton cb_work{"cb_work"};
  void create() override {
    add(cb_work);
    cb_work.on("clicked", [](const Args&) {
      note("work begins");
      runtime().advance_clock(25);  // a long retrieval: the clock moves, no tick runs here
      note("work ends");
      return 0L;
    });
  }
  void open() override { set_timer(interval); }
  // The note holds the window's name and the clock in whole seconds, so the trace shows which
  // window ticked and when.
  void timer() override { note(name() + "@" + std::to_string(static_cast<int>(runtime().clock()))); }
};

std::unique_ptr<Window> timed(const char* name, double interval) {
  auto w = std::make_unique<w_timed>();
  // Both windows are of one class, and their names are what tells their ticks apart in the trace.
  w->set_name(name);
  w->interval = interval;
  return w;
}

// Ticks fall on multiples of each interval, 20 and 30. Both are due at 60, where the window opened
// first ticks first. With a stopped, the next 30 seconds bring only the tick of b at 90.
TEST_F(Events, TimersTickInOrderOnTheClock) {
  Window& a = *runtime().open(timed("a", 20));
  runtime().open(timed("b", 30));
  drv.wait(60);
  EXPECT_THAT(trace(), ElementsAre("a@20", "b@30", "a@40", "a@60", "b@60"));
  trace().clear();
  a.set_timer(0);
  drv.wait(30);
  EXPECT_THAT(trace(), ElementsAre("b@90"));
  EXPECT_EQ(runtime().clock(), 90);
}

TEST_F(Events, ATickWaitsBehindARunningScript) {
  runtime().open(timed("c", 10));
  drv.click("cb_work");
  // The ticks at 10 and 20 fell due during the script: one tick runs after it.
  EXPECT_THAT(trace(), ElementsAre("work begins", "work ends", "c@25"));
  trace().clear();
  drv.wait(5);
  // The late tick does not shift the schedule: the next one comes at 30, not ten seconds after 25.
  EXPECT_THAT(trace(), ElementsAre("c@30"));
}

// The timer goes with the window: 30 more seconds after the close add nothing to the single tick
// at 10.
TEST_F(Events, AClosedWindowTicksNoMore) {
  Window& a = *runtime().open(timed("a", 10));
  drv.wait(10);
  a.close();
  drv.wait(30);
  EXPECT_THAT(trace(), ElementsAre("a@10"));
}

// --- runtime errors ---------------------------------------------------------------

class w_err : public Window {
 public:
  SingleLineEdit sle_out{"sle_out"};
  CommandButton cb_go{"cb_go"};
  void create() override {
    add(sle_out);
    add(cb_go);
    bind(cb_go, "clicked", &w_err::cb_go_clicked);
    bind(*this, "ue_inner", &w_err::ue_inner);
    bind(*this, "ue_later", &w_err::ue_later);
  }
  void cb_go_clicked() {
    sle_out.set_text("before");
    // Posted before the failure, so the test can show that the queue survives it.
    post_event("ue_later");
    trigger_event("ue_inner");
    sle_out.set_text("after");  // not reached
  }
  void ue_inner() {
    set_tag("inner ran");
    SingleLineEdit* none = nullptr;
    // deref raises the runtime error for a null pointer, so set_text is not called on it.
    deref(none, "sle_none").set_text("x");
    set_tag("not reached");
  }
  void ue_later() { note("later ran"); }
};

// The error ends ue_inner and also the click script that triggered it, but what both did before
// stays done. It is recorded once, under the inner script where it arose.
TEST_F(Events, ARuntimeErrorStopsTheScriptsAtTheBoundaryAndKeepsWhatRan) {
  auto& w = dynamic_cast<w_err&>(*runtime().open(std::make_unique<w_err>()));
  drv.click("cb_go");
  EXPECT_EQ(w.sle_out.text(), "before");
  EXPECT_EQ(w.tag(), "inner ran");
  EXPECT_THAT(trace(), ElementsAre("later ran"));  // a posted event still runs
  ASSERT_EQ(runtime().errors().size(), 1u);
  EXPECT_EQ(runtime().errors()[0].number, kNullObjectReference);
  EXPECT_EQ(runtime().errors()[0].script, "window.ue_inner");
  // The count of running scripts has to return to 0 although both were left by an error.
  EXPECT_EQ(runtime().running_scripts(), 0);
  drv.click("cb_go");  // the runtime goes on
  EXPECT_EQ(runtime().errors().size(), 2u);
}

// Each row provokes one failure inside a script and checks the number recorded for it. The window
// has no controls, so index 0 is a bad index and 1 lies past the end; an exception that is not the
// runtime's own is recorded as a failed call.
TEST_F(Events, RuntimeFailuresCarryTheirNumbers) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  StaticText orphan{"st_orphan"};
  w.set_menuid(std::make_unique<Menu>("m_test"));
  const std::pair<int, std::function<void()>> cases[] = {
      {kDivisionByZero, [] { divide(1, 0); }},
      {kNoParent, [&] { orphan.parent_window(); }},
      {kBadArrayIndex, [&] { w.control(0); }},
      {kArrayBoundsExceeded, [&] { w.control(1); }},
      {kNullObjectReference, [&] { w.menuid()->item("m_mon.m_mon_sql"); }},
      {kFailedCall, [] { runtime().open_window("w_nowhere"); }},
      {kFailedCall, [] { throw std::runtime_error("a failure of another kind"); }},
  };
  for (const auto& [number, fail] : cases) {
    // Giving the event a script again replaces the previous one, so each round runs only its own
    // failure.
    w.on("ue_fail", [&fail](const Args&) {
      fail();
      return 0L;
    });
    // A failed script yields 0 to whoever triggered it, and the error does not travel on into the
    // test.
    EXPECT_EQ(w.trigger_event("ue_fail"), 0);  // triggered from outside: the trigger is the boundary
    ASSERT_FALSE(runtime().errors().empty());
    EXPECT_EQ(runtime().errors().back().number, number) << runtime().errors().back().text;
    EXPECT_EQ(runtime().errors().back().script, "w_plain.ue_fail");
  }
}

// --- closing ----------------------------------------------------------------------

class w_closing : public Window {
 public:
  CommandButton cb_close{"cb_close"};
  bool refuse = false;
  void create() override {
    add(cb_close);
    bind(cb_close, "clicked", &w_closing::cb_close_clicked);
    bind(*this, "ue_after", &w_closing::ue_after);
    bind(cb_close, "ue_after", &w_closing::ue_after);
  }
  void cb_close_clicked() {
    post_event("ue_after");
    cb_close.post_event("ue_after");
    close();
    // The script carries on after close(), so the window object still has to exist here even when
    // it is no longer open.
    note("closed: " + std::string(is_open() ? "no" : "yes"));
  }
  void ue_after() { note("after"); }
  // A result of 1 keeps the window open and 0 lets it close.
  long closequery() override { return refuse ? 1 : 0; }
  void destroy() override { note("destroy"); }
};

// Neither posted event runs, not even the one posted to the button: both are dropped with the
// window. destroy runs inside close(), before the script's last note.
TEST_F(Events, ClosingDropsTheWindowsPostedEvents) {
  runtime().register_window_class<w_closing>("w_closing");
  drv.open("w_closing");
  drv.click("cb_close");
  EXPECT_THAT(trace(), ElementsAre("destroy", "closed: yes"));
  EXPECT_THAT(runtime().windows(), IsEmpty());
  EXPECT_EQ(runtime().active_window(), nullptr);
}

// The refused close drops nothing, so both posted events run once the click script has ended, and
// destroy does not run.
TEST_F(Events, CloseQueryCanKeepTheWindowOpen) {
  runtime().register_window_class<w_closing>("w_closing");
  auto& w = drv.open_as<w_closing>("w_closing");
  w.refuse = true;
  drv.click("cb_close");
  EXPECT_TRUE(w.is_open());
  EXPECT_THAT(trace(), ElementsAre("closed: no", "after", "after"));
}

// --- tab order ---------------------------------------------------------------

// Controls with and without a designed tab order, on the window and on the
// pages of a tab control.
class w_tabbing : public Window {
 public:
  StaticText st_1{"st_1"};
  SingleLineEdit sle_a{"sle_a"};
  CheckBox cbx_b{"cbx_b"};
  EditMask em_c{"em_c"};
  SingleLineEdit sle_d{"sle_d"};
  RadioButton rb_none{"rb_none"};
  SingleLineEdit sle_hidden{"sle_hidden"};
  Tab tab{"tab"};
  TabPage tp_1{"tp_1"}, tp_2{"tp_2"};
  SingleLineEdit sle_p1{"sle_p1"}, sle_p2{"sle_p2"};
  CommandButton cb_p1{"cb_p1"};
  CommandButton cb_first{"cb_first"};
  SingleLineEdit sle_off{"sle_off"};
  void create() override {
    add(st_1, {.text = "Name:"});
    add(sle_a);
    add(cbx_b);
    add(em_c, {.taborder = 50});
    add(sle_d);
    // An order of 0 given on purpose keeps the radio out of the sequence, unlike leaving the order
    // out, which gets it a number.
    add(rb_none, {.taborder = 0});
    add(sle_hidden, {.visible = false});
    add(tab);
    tab.add_page(tp_1);
    // Each page numbers its own controls, so the 30 here has no effect on the window's list or on
    // the other page.
    tp_1.add(cb_p1, {.taborder = 30});
    tp_1.add(sle_p1);
    tab.add_page(tp_2);
    tp_2.add(sle_p2);
    add(cb_first, {.taborder = 5});
    add(sle_off, {.enabled = false});
    // The window records any key that reaches a script, so an empty trace later proves that Tab
    // was handled before that.
    on("key", [](const Args&) {
      note("key");
      return 0L;
    });
  }
};

// The numbers follow the order of adding: em_c brings 50, so sle_d gets 60, and on the first page
// 30 is followed by 40. The 5 of cb_first does not lower the highest, so sle_off gets 80 + 10 =
// 90. Static text and tab pages stay at 0.
TEST_F(Events, AControlWithoutATabOrderGetsTenAboveTheHighestOfItsList) {
  auto& w = dynamic_cast<w_tabbing&>(*runtime().open(std::make_unique<w_tabbing>()));
  const std::vector<std::pair<const Control*, int>> expected = {
      {&w.st_1, 0},  {&w.sle_a, 10},      {&w.cbx_b, 20}, {&w.em_c, 50},  {&w.sle_d, 60},
      {&w.rb_none, 0}, {&w.sle_hidden, 70}, {&w.tab, 80},  {&w.tp_1, 0},   {&w.cb_p1, 30},
      {&w.sle_p1, 40}, {&w.sle_p2, 10},   {&w.cb_first, 5}, {&w.sle_off, 90}};
  for (const auto& [c, taborder] : expected) EXPECT_EQ(c->taborder(), taborder) << c->name();
}

std::vector<std::string> names(const std::vector<Control*>& controls) {
  std::vector<std::string> out;
  for (const Control* c : controls) out.push_back(c->name());
  return out;
}

// The order goes by the numbers, not by the order of adding, and the controls of the selected page
// come directly after their tab control. Hidden or disabled controls, those with order 0 and those
// on the other page are left out.
TEST_F(Events, TabMovesTheFocusInTabOrderAroundTheEndSkippingWhatTheUserCannotReach) {
  auto& w = dynamic_cast<w_tabbing&>(*runtime().open(std::make_unique<w_tabbing>()));
  EXPECT_THAT(names(Driver::tab_sequence(w)),
              ElementsAre("cb_first", "sle_a", "cbx_b", "em_c", "sle_d", "tab", "cb_p1", "sle_p1"));

  std::vector<std::string> visited;
  // There are eight stops, so the ninth Tab shows the way round from the last to the first. An
  // empty name sends the key to wherever the focus is, and the first Tab lands on the first stop.
  for (int i = 0; i < 9; ++i) {
    drv.key("", "Tab");
    visited.push_back(w.focused()->name());
  }
  EXPECT_THAT(visited, ElementsAre("cb_first", "sle_a", "cbx_b", "em_c", "sle_d", "tab", "cb_p1", "sle_p1",
                                   "cb_first"));
  // The focus is on the first stop, so going backwards wraps round to the last, sle_p1.
  drv.key("", "Shift+Tab");
  EXPECT_EQ(w.focused(), &w.sle_p1);
  drv.key("sle_a", "Shift+Tab");  // from the control named
  EXPECT_EQ(w.focused(), &w.cb_first);
  EXPECT_THAT(trace(), IsEmpty());  // the window moved the focus; no script saw the key

  // Another page, a control shown and one enabled change the sequence.
  drv.tab("tab", 2);
  w.sle_hidden.set_visible(true);
  w.sle_off.set_enabled(true);
  // sle_hidden with 70 slots in between sle_d and the tab control, sle_off with 90 comes last, and
  // sle_p2 takes the place of the first page's two controls.
  EXPECT_THAT(names(Driver::tab_sequence(w)),
              ElementsAre("cb_first", "sle_a", "cbx_b", "em_c", "sle_d", "sle_hidden", "tab", "sle_p2", "sle_off"));
}

}  // namespace
}  // namespace orvex::rt
