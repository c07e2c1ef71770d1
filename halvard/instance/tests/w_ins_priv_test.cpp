// The privileges sheet: its opening state and page codes, the retrieve
// request reaching the selected page only, the resize figures, each page's
// query on a small dictionary (as tables of criteria and the rows they
// give), and the search buttons' pick and cancel.

#include "halvard/instance/w_ins_priv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_search.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PrivilegesSheet : public app::testing::SheetTest {
 protected:
  static void user(const char* name) { insert("DBA_USERS", {{"USERNAME", name}}); }
  static void sys_priv(const char* grantee, const char* privilege) {
    insert("DBA_SYS_PRIVS", {{"GRANTEE", grantee}, {"PRIVILEGE", privilege}});
  }
  static void role(const char* grantee, const char* granted_role) {
    insert("DBA_ROLE_PRIVS", {{"GRANTEE", grantee}, {"GRANTED_ROLE", granted_role}});
  }
  static void tab_priv(const char* grantee, const char* owner, const char* object, const char* privilege) {
    insert("DBA_TAB_PRIVS", {{"GRANTEE", grantee}, {"OWNER", owner}, {"TABLE_NAME", object}, {"PRIVILEGE", privilege}});
  }
  static void object(const char* owner, const char* name, const char* type, const char* subname = nullptr) {
    insert("DBA_OBJECTS", {{"OWNER", owner},
                           {"OBJECT_NAME", name},
                           {"OBJECT_TYPE", type},
                           {"SUBOBJECT_NAME", subname ? Value(subname) : Value()}});
  }

  // Users APP, ANNA, BOB, CARL, SYS, SYSTEM; roles R_TOP > R_MID > R_LOW
  // (R_LOW granted to R_MID, R_MID to R_TOP).
  void SetUp() override {
    SheetTest::SetUp();
    for (const char* u : {"APP", "ANNA", "BOB", "CARL", "SYS", "SYSTEM"}) user(u);
    role("R_TOP", "R_MID");
    role("R_MID", "R_LOW");
    app::gs_default_owner = "APP";
  }
  w_ins_priv& open() { return open_sheet<w_ins_priv>("w_ins_priv"); }
  static std::vector<std::string> rows(const app::uo_datawindow& g, const std::vector<std::string>& cols) {
    return values(g, cols, "|");
  }
  // Answers the next pick list with `pick`, or cancels it when empty.
  static void answer_pick(const std::string& pick, std::vector<std::string>* offered = nullptr) {
    rt::runtime().set_modal_handler("w_com_search", [pick, offered](rt::Window& win) {
      auto& list = dynamic_cast<app::w_com_search&>(win);
      if (offered) *offered = list.entries();
      if (pick.empty())
        list.cb_cancel.user_click();
      else
        EXPECT_TRUE(list.choose(pick)) << pick;
    });
  }
};

TEST_F(PrivilegesSheet, OpensOnPageOneAndFollowsEveryPageChange) {
  w_ins_priv& w = open();
  EXPECT_EQ(w.title(), "Security");
  EXPECT_EQ(w.tab_base.selectedtab(), 1);
  EXPECT_EQ(w.is_data_cls, "USP");
  EXPECT_TRUE(w.sle_usp_user.has_focus());
  EXPECT_EQ(w.sle_usp_user.text(), "APP");
  EXPECT_EQ(w.sle_uop_user.text(), "APP");
  EXPECT_EQ(w.sle_spu_priv.text(), "SELECT ANY DICTIONARY");
  EXPECT_EQ(w.sle_opu_owner.text(), "APP");
  for (const rt::SingleLineEdit* e : {&w.sle_usp_priv, &w.sle_uop_owner, &w.sle_uop_object, &w.sle_spu_user,
                                      &w.sle_opu_object, &w.sle_opu_user})
    EXPECT_EQ(e->text(), "") << e->name();
  EXPECT_EQ(app::gdw_active, &w.dw_usp);
  EXPECT_TRUE(w.rb_select.checked());

  struct Case {
    long page;
    const char* code;
    const rt::SingleLineEdit* focus;
  };
  const Case cases[] = {{2, "UOP", &w.sle_uop_user}, {3, "SPU", &w.sle_spu_priv}, {4, "OPU", &w.sle_opu_object},
                        {1, "USP", &w.sle_usp_user}};
  for (const Case& c : cases) {
    drv.tab("tab_base", c.page);
    EXPECT_EQ(w.is_data_cls, c.code);
    EXPECT_TRUE(c.focus->has_focus()) << c.code;
    EXPECT_EQ(app::gdw_active, &w.dw_usp) << c.code;
  }
  // Selecting pages retrieves nothing.
  for (const app::uo_datawindow* g : {&w.dw_usp, &w.dw_uop, &w.dw_spu, &w.dw_opu}) EXPECT_EQ(g->rowcount(), 0);
}

TEST_F(PrivilegesSheet, ARetrieveRequestReachesTheSelectedPageOnly) {
  sys_priv("APP", "CREATE SESSION");
  sys_priv("ANNA", "SELECT ANY DICTIONARY");
  tab_priv("APP", "HR", "EMP", "SELECT");
  object("HR", "EMP", "TABLE");
  w_ins_priv& w = open();
  // The base sheet's default retrieval ran page 1's query after opening.
  EXPECT_THAT(rows(w.dw_usp, {"privilege"}), ElementsAre("CREATE SESSION"));
  drv.tab("tab_base", 2);
  query();
  EXPECT_THAT(rows(w.dw_uop, {"object_name"}), ElementsAre("EMP"));
  sys_priv("APP", "ALTER SESSION");
  tab_priv("APP", "HR", "EMP", "UPDATE");
  drv.tab("tab_base", 3);
  query();
  EXPECT_THAT(rows(w.dw_spu, {"username"}), ElementsAre("ANNA"));
  // Pages 1 and 2 kept the rows of their last query.
  EXPECT_THAT(rows(w.dw_usp, {"privilege"}), ElementsAre("CREATE SESSION"));
  EXPECT_THAT(rows(w.dw_uop, {"prv_list"}), ElementsAre("SELECT"));
  EXPECT_EQ(w.dw_opu.rowcount(), 0);
  // A code that names no page runs the base sheet's part only.
  w.is_data_cls = "";
  query();
  EXPECT_THAT(rows(w.dw_spu, {"username"}), ElementsAre("ANNA"));
}

TEST_F(PrivilegesSheet, ResizeKeepsTheMarginsAndSizesEveryPageGrid) {
  w_ins_priv& w = open();
  w.resize(0, 5000, 3000);
  EXPECT_EQ(w.tab_base.width(), 4952);
  EXPECT_EQ(w.tab_base.height(), 2942);
  for (const app::uo_datawindow* g : {&w.dw_usp, &w.dw_uop, &w.dw_spu, &w.dw_opu}) {
    EXPECT_EQ(g->width(), 4882) << g->name();
    EXPECT_EQ(g->height(), 2692) << g->name();
  }
}

TEST_F(PrivilegesSheet, UserSystemPrivilegesShowTheDirectGrantAndTheUsersOwnRoles) {
  // ALTER SYSTEM: direct and through two roles; CREATE TABLE: through twelve
  // roles; DROP ANY TABLE: only through a role of a role.
  sys_priv("APP", "ALTER SYSTEM");
  sys_priv("R_B", "ALTER SYSTEM");
  sys_priv("R_A", "ALTER SYSTEM");
  role("APP", "R_A");
  role("APP", "R_B");
  for (int i = 12; i >= 1; --i) {
    const std::string r = "R_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    role("APP", r.c_str());
    sys_priv(r.c_str(), "CREATE TABLE");
  }
  role("APP", "R_TOP");
  sys_priv("R_MID", "DROP ANY TABLE");
  sys_priv("R_TOP", "ALTER ANY INDEX");
  sys_priv("BOB", "ALTER SYSTEM");
  w_ins_priv& w = open();
  const std::vector<std::string> cols = {"username", "privilege", "direct", "role01", "role02", "role10"};
  EXPECT_THAT(rows(w.dw_usp, cols),
              ElementsAre("APP|ALTER ANY INDEX||R_TOP||", "APP|ALTER SYSTEM|Y|R_A|R_B|", "APP|CREATE TABLE||R_01|R_02|R_10"));
  // The user shows on the first row only; the last two roles of the twelve
  // do not show.
  EXPECT_THAT(shown(w.dw_usp),
              ElementsAre("1|APP|ALTER ANY INDEX|[ ]|R_TOP|||||||||", "2||ALTER SYSTEM|[x]|R_A|R_B||||||||",
                          "3||CREATE TABLE|[ ]|R_01|R_02|R_03|R_04|R_05|R_06|R_07|R_08|R_09|R_10"));
  EXPECT_THAT(totals(w.dw_usp, {"compute_1"}), ElementsAre("3"));

  struct Case {
    const char* user;
    const char* priv;
    std::vector<std::string> privileges;
    const char* user_after;
  };
  const Case cases[] = {
      {"app", "%any%", {"ALTER ANY INDEX"}, "APP"},  // capitals written back; LIKE is case-sensitive after them
      {"APP", "ALTER_SYSTEM", {"ALTER SYSTEM"}, "APP"},  // an underscore matches any one character
      {"APP", "", {"ALTER ANY INDEX", "ALTER SYSTEM", "CREATE TABLE"}, "APP"},
      {"", "", {}, ""},      // the user is needed: an empty one matches nothing
      {"%", "", {}, "%"},    // and is compared for equality
      {" APP", "", {}, " APP"},
      {"BOB", "%", {"ALTER SYSTEM"}, "BOB"},
  };
  for (const Case& c : cases) {
    drv.set("tab_base.tp_usp.sle_usp_user", c.user);
    drv.set("tab_base.tp_usp.sle_usp_priv", c.priv);
    query();
    EXPECT_THAT(rows(w.dw_usp, {"privilege"}), ElementsAreArray(c.privileges)) << c.user << " " << c.priv;
    EXPECT_EQ(w.sle_usp_user.text(), c.user_after);
    EXPECT_EQ(w.sle_usp_priv.text(), rt::Upper(Value(c.priv)).to_string()) << "an empty pattern stays empty";
  }
}

TEST_F(PrivilegesSheet, HoldersOfASystemPrivilegeWalkRolesToAnyDepth) {
  // ANNA directly; BOB through R_TOP > R_MID > R_LOW, which holds it; CARL
  // directly and through R_LOW; SYS and SYSTEM through it too; a role is
  // never listed.
  sys_priv("ANNA", "SELECT ANY DICTIONARY");
  sys_priv("CARL", "SELECT ANY DICTIONARY");
  sys_priv("R_LOW", "SELECT ANY DICTIONARY");
  sys_priv("SYSTEM", "SELECT ANY DICTIONARY");
  role("BOB", "R_TOP");
  role("CARL", "R_LOW");
  role("SYS", "R_MID");
  sys_priv("APP", "SELECT ANY TABLE");
  w_ins_priv& w = open();
  drv.tab("tab_base", 3);
  query();
  EXPECT_THAT(shown(w.dw_spu), ElementsAre("1|SELECT ANY DICTIONARY|ANNA|[x]|[ ]", "2||BOB|[ ]|[x]",
                                           "3||CARL|[x]|[x]"));
  EXPECT_THAT(totals(w.dw_spu, {"compute_1"}), ElementsAre("3"));

  struct Case {
    const char* priv;
    const char* user;
    std::vector<std::string> users;
  };
  const Case cases[] = {
      {"select any dictionary", "b%", {"BOB"}},
      {"SELECT ANY DICTIONARY", "%R%", {"CARL"}},
      {"SELECT ANY%", "", {}},  // the privilege is compared for equality
      {"", "", {}},
      {"SELECT ANY TABLE", "", {"APP"}},
      {"SELECT ANY DICTIONARY ", "", {}},
  };
  for (const Case& c : cases) {
    drv.set("tab_base.tp_spu.sle_spu_priv", c.priv);
    drv.set("tab_base.tp_spu.sle_spu_user", c.user);
    query();
    EXPECT_THAT(rows(w.dw_spu, {"username"}), ElementsAreArray(c.users)) << c.priv << " " << c.user;
    EXPECT_EQ(w.sle_spu_priv.text(), rt::Upper(Value(c.priv)).to_string());
    EXPECT_EQ(w.sle_spu_user.text(), rt::Upper(Value(c.user)).to_string());
  }
}

TEST_F(PrivilegesSheet, UserObjectPrivilegesFlagSixPrivilegesAndListThemAll) {
  object("HR", "EMP", "TABLE");
  object("HR", "EMP", "SYNONYM");
  object("HR", "DEPT", "TABLE");
  object("HR", "DEPT", "TABLE PARTITION", "P1");
  object("HR", "PKG_PAY", "PACKAGE BODY");
  object("HR", "PKG_PAY", "PACKAGE");
  object("HR", "V_EMP", "VIEW");
  object("FIN", "LEDGER", "TABLE");
  // APP: EMP directly (SELECT, REFERENCES) and through R_A (SELECT again,
  // UPDATE); PKG_PAY through R_A; V_EMP only through a role of a role.
  tab_priv("APP", "HR", "EMP", "SELECT");
  tab_priv("APP", "HR", "EMP", "REFERENCES");
  tab_priv("R_A", "HR", "EMP", "SELECT");
  tab_priv("R_A", "HR", "EMP", "UPDATE");
  tab_priv("R_A", "HR", "PKG_PAY", "EXECUTE");
  tab_priv("APP", "HR", "DEPT", "ALTER");
  tab_priv("APP", "HR", "DEPT", "INSERT");
  tab_priv("APP", "HR", "DEPT", "DELETE");
  tab_priv("APP", "FIN", "LEDGER", "SELECT");
  tab_priv("APP", "FIN", "GONE", "SELECT");  // no longer in DBA_OBJECTS
  role("APP", "R_A");
  role("APP", "R_TOP");
  tab_priv("R_MID", "HR", "V_EMP", "SELECT");
  tab_priv("R_TOP", "HR", "DEPT", "SELECT");
  w_ins_priv& w = open();
  drv.tab("tab_base", 2);
  query();
  EXPECT_THAT(shown(w.dw_uop),
              ElementsAre("1|APP|FIN|TABLE|LEDGER|[x]|[ ]|[ ]|[ ]|[ ]|[ ]|SELECT",
                          "2||HR|PACKAGE|PKG_PAY|[ ]|[ ]|[ ]|[ ]|[ ]|[x]|EXECUTE",
                          "3|||TABLE|DEPT|[x]|[x]|[ ]|[x]|[x]|[ ]|ALTER, DELETE, INSERT, SELECT",
                          "4||||EMP|[x]|[ ]|[x]|[ ]|[ ]|[ ]|REFERENCES, SELECT, UPDATE"));
  EXPECT_THAT(totals(w.dw_uop, {"compute_1"}), ElementsAre("4"));

  struct Case {
    const char* user;
    const char* owner;
    const char* object;
    std::vector<std::string> objects;
  };
  const Case cases[] = {
      {"app", "hr", "", {"PKG_PAY", "DEPT", "EMP"}},
      {"APP", "", "%E%", {"LEDGER", "DEPT", "EMP"}},
      {"APP", "", "D_PT", {"DEPT"}},
      {"%", "", "", {}},
      {"", "", "", {}},
      {"R_MID", "", "", {"V_EMP"}},                // a role as the user: its own grants
      {"R_TOP", "", "", {"DEPT", "V_EMP"}},        // and those of the roles granted to it
      {"APP ", "", "", {}},
  };
  for (const Case& c : cases) {
    drv.set("tab_base.tp_uop.sle_uop_user", c.user);
    drv.set("tab_base.tp_uop.sle_uop_owner", c.owner);
    drv.set("tab_base.tp_uop.sle_uop_object", c.object);
    query();
    EXPECT_THAT(rows(w.dw_uop, {"object_name"}), ElementsAreArray(c.objects)) << c.user << " " << c.object;
    EXPECT_EQ(w.sle_uop_user.text(), rt::Upper(Value(c.user)).to_string());
    EXPECT_EQ(w.sle_uop_owner.text(), rt::Upper(Value(c.owner)).to_string());
    EXPECT_EQ(w.sle_uop_object.text(), rt::Upper(Value(c.object)).to_string());
  }
}

TEST_F(PrivilegesSheet, HoldersOfAnObjectPrivilegeDirectThroughRolesAndThroughAnyPrivileges) {
  object("HR", "EMP", "TABLE PARTITION", "P1");
  object("HR", "EMP", "TABLE");
  object("HR", "EMP", "INDEX");
  object("HR", "PKG_PAY", "PACKAGE");
  object("HR", "PKG_PAY", "PACKAGE BODY");
  // EMP: ANNA directly and through R_A; BOB through R_TOP > R_MID, which has
  // SELECT; CARL holds SELECT ANY TABLE through R_LOW; APP holds it
  // directly; SYS holds it directly too.
  tab_priv("ANNA", "HR", "EMP", "SELECT");
  tab_priv("R_A", "HR", "EMP", "SELECT");
  role("ANNA", "R_A");
  tab_priv("R_MID", "HR", "EMP", "SELECT");
  role("BOB", "R_TOP");
  sys_priv("R_LOW", "SELECT ANY TABLE");
  role("CARL", "R_LOW");
  sys_priv("APP", "SELECT ANY TABLE");
  sys_priv("SYS", "SELECT ANY TABLE");
  tab_priv("SYSTEM", "HR", "EMP", "SELECT");
  tab_priv("BOB", "HR", "EMP", "UPDATE");
  tab_priv("CARL", "HR", "PKG_PAY", "EXECUTE");
  w_ins_priv& w = open();
  drv.tab("tab_base", 4);
  drv.set("tab_base.tp_opu.sle_opu_owner", "hr");
  drv.set("tab_base.tp_opu.sle_opu_object", "emp");
  query();
  EXPECT_EQ(w.sle_opu_owner.text(), "HR");
  EXPECT_EQ(w.sle_opu_object.text(), "EMP");
  // The partitioned table is looked up as TABLE, so SELECT ANY TABLE counts.
  EXPECT_THAT(shown(w.dw_opu), ElementsAre("1|HR|EMP|SELECT|ANNA|[x]|[x]", "2||||APP|[x]|[ ]", "3||||BOB|[ ]|[x]",
                                           "4||||CARL|[ ]|[x]"));
  EXPECT_THAT(totals(w.dw_opu, {"compute_1"}), ElementsAre("4"));

  struct Case {
    const char* owner;
    const char* object;
    rt::RadioButton* privilege;
    const char* user;
    std::vector<std::string> holders;
    const char* user_after;
  };
  const Case cases[] = {
      {"HR", "EMP", &w.rb_update, "", {"BOB"}, ""},
      {"HR", "EMP", &w.rb_select, "a%", {"ANNA", "APP"}, "A%"},
      {"HR", "PKG_PAY", &w.rb_execute, "", {"CARL"}, ""},
      {"HR", "EMP", &w.rb_delete, "", {}, ""},
      // Not found: the grid is emptied and the user pattern left as typed.
      {"HR", "NOPE", &w.rb_select, "carl", {}, "carl"},
      {"", "EMP", &w.rb_select, "x", {}, "x"},
      {"HR", "", &w.rb_select, "x", {}, "x"},
      {"HR ", "EMP", &w.rb_select, "x", {}, "x"},
  };
  for (const Case& c : cases) {
    // Each case starts from a filled grid.
    drv.set("tab_base.tp_opu.sle_opu_owner", "HR");
    drv.set("tab_base.tp_opu.sle_opu_object", "EMP");
    drv.set("tab_base.tp_opu.sle_opu_user", "");
    drv.click("tab_base.tp_opu.rb_select");
    query();
    ASSERT_EQ(w.dw_opu.rowcount(), 4);
    drv.set("tab_base.tp_opu.sle_opu_owner", c.owner);
    drv.set("tab_base.tp_opu.sle_opu_object", c.object);
    drv.set("tab_base.tp_opu.sle_opu_user", c.user);
    drv.click(c.privilege->path());
    query();
    EXPECT_THAT(rows(w.dw_opu, {"username"}), ElementsAreArray(c.holders)) << c.owner << "." << c.object;
    EXPECT_EQ(w.sle_opu_user.text(), c.user_after) << c.owner << "." << c.object;
  }
}

TEST_F(PrivilegesSheet, SearchButtonsPickIntoTheirEditAndQueryACancelChangesNothing) {
  sys_priv("ANNA", "CREATE SESSION");
  sys_priv("BOB", "CREATE SESSION");
  sys_priv("R_LOW", "CREATE JOB");
  role("ANNA", "R_LOW");
  tab_priv("ANNA", "HR", "EMP", "SELECT");
  object("HR", "EMP", "TABLE");
  w_ins_priv& w = open();

  // What the two lists offer: users containing the text, privileges granted,
  // each once, ignoring case.
  std::vector<std::string> offered;
  answer_pick("", &offered);
  drv.set("tab_base.tp_usp.sle_usp_user", "an");
  drv.click("tab_base.tp_usp.cb_1");
  EXPECT_THAT(offered, ElementsAre("ANNA"));
  drv.set("tab_base.tp_usp.sle_usp_priv", "");
  drv.click("tab_base.tp_usp.cb_2");
  EXPECT_THAT(offered, ElementsAre("CREATE JOB", "CREATE SESSION"));

  struct Case {
    long page;
    const char* button;
    rt::SingleLineEdit* edit;
    const char* pick;
    const app::uo_datawindow* grid;
    std::string column;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {1, "tab_base.tp_usp.cb_1", &w.sle_usp_user, "ANNA", &w.dw_usp, "privilege", {"CREATE JOB", "CREATE SESSION"}},
      {1, "tab_base.tp_usp.cb_2", &w.sle_usp_priv, "CREATE JOB", &w.dw_usp, "privilege", {"CREATE JOB"}},
      {2, "tab_base.tp_uop.cb_3", &w.sle_uop_user, "ANNA", &w.dw_uop, "object_name", {"EMP"}},
      {3, "tab_base.tp_spu.cb_4", &w.sle_spu_priv, "CREATE SESSION", &w.dw_spu, "username", {"ANNA", "BOB"}},
      {3, "tab_base.tp_spu.cb_5", &w.sle_spu_user, "BOB", &w.dw_spu, "username", {"BOB"}},
  };
  for (const Case& c : cases) {
    drv.tab("tab_base", c.page);
    // A cancel leaves the edit, the grid and gst_parm as they were.
    c.edit->set_text("");
    app::gst_parm.str.set(1, "kept");
    const long before = c.grid->rowcount();
    answer_pick("");
    drv.click(c.button);
    EXPECT_EQ(c.edit->text(), "") << c.button;
    EXPECT_EQ(c.grid->rowcount(), before) << c.button;
    EXPECT_EQ(app::gst_parm.str.get(1).value_or(""), "kept") << c.button;
    // A pick fills the edit, clears gst_parm and queries at once.
    answer_pick(c.pick);
    drv.click(c.button);
    EXPECT_EQ(c.edit->text(), c.pick) << c.button;
    EXPECT_TRUE(app::gst_parm.str.empty()) << c.button;
    EXPECT_THAT(rows(*c.grid, {c.column}), ElementsAreArray(c.rows)) << c.button;
  }
  // A privilege picked while the user is empty finds nothing.
  drv.tab("tab_base", 1);
  w.sle_usp_user.set_text("");
  answer_pick("CREATE JOB");
  drv.click("tab_base.tp_usp.cb_2");
  EXPECT_EQ(w.dw_usp.rowcount(), 0);
}

}  // namespace
}  // namespace orvex::halvard
