/*
 * Builds four tab pages, each with its criteria edits and a grid, and sends a query to the page in
 * front. A change of tab stores a code in is_data_cls, ue_select turns that code into an event on
 * the page, and the page's handler tidies its edits and passes them to its grid. The "..." buttons
 * share search, which fills one edit and raises the same page event. The grids get their
 * connection in ue_postopen, which has to come before the first retrieve.
 */
#include "halvard/instance/w_ins_priv.h"

#include "halvard/instance/w_ins_priv_object_type.sql.h"
#include "host/app/f_com_search.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

// The edit's text in capitals, written back into the edit.
std::string upper_back(rt::SingleLineEdit& edit) {
  // The returned text is the one now shown, so the edit and the query agree. Criteria read through
  // this function directly get no "%" when empty.
  const std::string text = rt::Upper(Value(edit.text())).to_string();
  edit.set_text(text);
  return text;
}

// An optional pattern: the capitals written back, "%" in the query when the
// edit is empty (the edit stays empty).
std::string pattern_back(rt::SingleLineEdit& edit) {
  // "sys%" becomes "SYS%" in both the edit and the query, while an empty edit yields "%" for the
  // query only.
  const std::string text = upper_back(edit);
  return app::f_com_isnull(Value(text)) ? std::string("%") : text;
}

}  // namespace

void w_ins_priv::create() {
  w_zr_basesheet::create();
  set_title("Security");
  // The inherited grid is hidden because each page brings its own.
  dw_base.set_visible(false);
  add(tab_base, {.x = 18, .y = 28, .width = 4000, .height = 2200}).set_raggedright(true).set_focusonbuttondown(true);

  // One frame for all pages and one for all grids; the grids start at 116, below the row of
  // criteria, which ends at 100.
  const rt::Design page{.x = 18, .y = 100, .width = 3964, .height = 2084};
  const rt::Design grid{.x = 9, .y = 116, .width = 3930, .height = 1950};

  // The tab control creates its pages in this order: page indexes 1 to 4.
  tab_base.add_page(tp_usp, [&] { rt::Design d = page; d.text = "User System Privilege"; return d; }());
  tab_base.add_page(tp_uop, [&] { rt::Design d = page; d.text = "User Object Privilege"; return d; }());
  tab_base.add_page(tp_spu, [&] { rt::Design d = page; d.text = "System Privilege & User"; return d; }());
  tab_base.add_page(tp_opu, [&] { rt::Design d = page; d.text = "Object Privilege & User"; return d; }());

  // A label starting with "*" marks a criterion that is passed as typed, in capitals. The edits
  // without the star go through pattern_back and may be left empty.
  tp_usp.add(cb_2, {.text = "...", .x = 1714, .y = 20, .width = 82, .height = 80});
  tp_usp.add(cb_1, {.text = "...", .x = 864, .y = 20, .width = 82, .height = 80});
  tp_usp.add(sle_usp_priv, {.x = 1143, .y = 20, .width = 567, .height = 80});
  tp_usp.add(st_4, {.text = "Privilege", .x = 969, .y = 32, .width = 169, .height = 60});
  tp_usp.add(sle_usp_user, {.x = 297, .y = 20, .width = 562, .height = 80});
  tp_usp.add(st_3, {.text = "*User Name", .x = 23, .y = 32, .width = 270, .height = 60});
  tp_usp.add(dw_usp, grid).set_dataobject("d_ins_sec_usp");

  tp_uop.add(cb_3, {.text = "...", .x = 864, .y = 20, .width = 82, .height = 80});
  tp_uop.add(st_7, {.text = "Object Name", .x = 1783, .y = 32, .width = 302, .height = 60});
  tp_uop.add(sle_uop_object, {.x = 2089, .y = 20, .width = 562, .height = 80});
  tp_uop.add(sle_uop_owner, {.x = 1202, .y = 20, .width = 562, .height = 80});
  tp_uop.add(st_6, {.text = "Object Owner", .x = 969, .y = 32, .width = 229, .height = 60});
  tp_uop.add(sle_uop_user, {.x = 297, .y = 20, .width = 562, .height = 80});
  tp_uop.add(st_5, {.text = "*User Name", .x = 23, .y = 32, .width = 270, .height = 60});
  tp_uop.add(dw_uop, grid).set_dataobject("d_ins_sec_uop");

  tp_spu.add(cb_5, {.text = "...", .x = 2011, .y = 20, .width = 82, .height = 80});
  tp_spu.add(cb_4, {.text = "...", .x = 1070, .y = 20, .width = 82, .height = 80});
  tp_spu.add(sle_spu_user, {.x = 1445, .y = 20, .width = 562, .height = 80});
  tp_spu.add(st_9, {.text = "User Name", .x = 1170, .y = 32, .width = 270, .height = 60});
  tp_spu.add(st_8, {.text = "*Privilege", .x = 23, .y = 32, .width = 224, .height = 60});
  tp_spu.add(dw_spu, grid).set_dataobject("d_ins_sec_spu");
  tp_spu.add(sle_spu_priv, {.x = 251, .y = 20, .width = 814, .height = 80});

  tp_opu.add(sle_opu_object, {.x = 1280, .y = 20, .width = 562, .height = 80});
  tp_opu.add(st_12, {.text = "User Name", .x = 1874, .y = 32, .width = 270, .height = 60});
  tp_opu.add(sle_opu_user, {.x = 2149, .y = 20, .width = 562, .height = 80});
  tp_opu.add(st_11, {.text = "*Object Name", .x = 896, .y = 32, .width = 380, .height = 60});
  tp_opu.add(sle_opu_owner, {.x = 343, .y = 20, .width = 530, .height = 80});
  tp_opu.add(st_10, {.text = "*Object Owner", .x = 23, .y = 32, .width = 315, .height = 60});
  tp_opu.add(dw_opu, grid).set_dataobject("d_ins_sec_opu");
  // The query takes the privilege from the radio's name, not from its text, so renaming one of
  // these controls changes what tp_opu_ue_select asks for.
  tp_opu.add(rb_execute, {.text = "Execute", .x = 3790, .y = 28, .width = 251, .height = 72});
  tp_opu.add(rb_alter, {.text = "Alter", .x = 3547, .y = 28, .width = 219, .height = 72});
  tp_opu.add(rb_delete, {.text = "Delete", .x = 3310, .y = 28, .width = 224, .height = 72});
  tp_opu.add(rb_update, {.text = "Update", .x = 3058, .y = 28, .width = 242, .height = 72});
  tp_opu.add(rb_insert, {.text = "Insert", .x = 2811, .y = 28, .width = 224, .height = 72});
  tp_opu.add(rb_select, {.text = "Select", .x = 2569, .y = 28, .width = 224, .height = 72}).set_checked(true);

  // The frame sizes the page grids (resize); the base sheet leaves them be.
  for (app::uo_datawindow* g : {&dw_usp, &dw_uop, &dw_spu, &dw_opu}) {
    g->ib_vresize = false;
    g->ib_hresize = false;
  }

  bind(tab_base, "selectionchanged", &w_ins_priv::tab_base_selectionchanged);
  // The pages' events are bound to methods of this window, so the sheet's ue_select and search can
  // both start a page's query by triggering its event.
  bind(tp_usp, "ue_select", &w_ins_priv::tp_usp_ue_select);
  bind(tp_uop, "ue_select", &w_ins_priv::tp_uop_ue_select);
  bind(tp_spu, "ue_select", &w_ins_priv::tp_spu_ue_select);
  bind(tp_opu, "ue_select", &w_ins_priv::tp_opu_ue_select);
  bind(cb_1, "clicked", &w_ins_priv::cb_1_clicked);
  bind(cb_2, "clicked", &w_ins_priv::cb_2_clicked);
  bind(cb_3, "clicked", &w_ins_priv::cb_3_clicked);
  bind(cb_4, "clicked", &w_ins_priv::cb_4_clicked);
  bind(cb_5, "clicked", &w_ins_priv::cb_5_clicked);
}

void w_ins_priv::destroy() { w_zr_basesheet::destroy(); }

void w_ins_priv::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // The tab is sized first because the grids are measured from it. A new width of 4100 gives the
  // tab 4100 - 18 - 30 = 4052 and each grid 4052 - 70 = 3982; a new height of 2500 gives 2500 - 28
  // - 30 = 2442 and 2442 - 250 = 2192.
  tab_base.set_width(newwidth - tab_base.x() - 30);
  tab_base.set_height(newheight - tab_base.y() - 30);
  for (app::uo_datawindow* ldw_resize : {&dw_usp, &dw_uop, &dw_spu, &dw_opu}) {
    ldw_resize->set_width(tab_base.width() - 70);
    ldw_resize->set_height(tab_base.height() - 250);
  }
}

void w_ins_priv::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // The page grids are members of this sheet with their own connection setting, so each is given
  // the current connection before it can retrieve.
  for (app::uo_datawindow* g : {&dw_usp, &dw_uop, &dw_spu, &dw_opu}) g->settransobject(app::sqlnow);
  // Starting values for the starred criteria, so that three pages can be queried without typing.
  // The object name on the fourth page has no default.
  sle_usp_user.set_text(app::gs_default_owner);
  sle_uop_user.set_text(app::gs_default_owner);
  sle_spu_priv.set_text("SELECT ANY DICTIONARY");
  sle_opu_owner.set_text(app::gs_default_owner);
  // Makes the first page's grid the host's active one, since dw_base is not visible here.
  app::gdw_active = &dw_usp;
}

void w_ins_priv::ue_select() {
  w_zr_basesheet::ue_select();
  // Only the page whose code is stored gets the event. While is_data_cls is still empty no branch
  // matches and nothing is queried.
  if (is_data_cls == "USP") tp_usp.trigger_event("ue_select");
  else if (is_data_cls == "UOP") tp_uop.trigger_event("ue_select");
  else if (is_data_cls == "SPU") tp_spu.trigger_event("ue_select");
  else if (is_data_cls == "OPU") tp_opu.trigger_event("ue_select");
}

// The case numbers follow the order of the add_page calls in create, so moving a page means
// changing both. The codes must match the ones ue_select compares.
void w_ins_priv::tab_base_selectionchanged(int, int newindex) {
  switch (newindex) {
    case 1:
      is_data_cls = "USP";
      sle_usp_user.setfocus();
      break;
    case 2:
      is_data_cls = "UOP";
      sle_uop_user.setfocus();
      break;
    case 3:
      is_data_cls = "SPU";
      sle_spu_priv.setfocus();
      break;
    case 4:
      is_data_cls = "OPU";
      // The owner is already filled in when the sheet opens, so the focus goes to the object name.
      sle_opu_object.setfocus();
      break;
    default:
      break;
  }
}

void w_ins_priv::tp_usp_ue_select() {
  const std::string user = upper_back(sle_usp_user);
  const std::string priv = pattern_back(sle_usp_priv);
  // The arguments go by position: user, then privilege. The grid of tp_spu takes the same two the
  // other way round.
  dw_usp.retrieve(Value(user), Value(priv));
}

void w_ins_priv::tp_uop_ue_select() {
  const std::string user = upper_back(sle_uop_user);
  const std::string owner = pattern_back(sle_uop_owner);
  const std::string object = pattern_back(sle_uop_object);
  dw_uop.retrieve(Value(user), Value(owner), Value(object));
}

void w_ins_priv::tp_spu_ue_select() {
  const std::string priv = upper_back(sle_spu_priv);
  const std::string user = pattern_back(sle_spu_user);
  dw_spu.retrieve(Value(priv), Value(user));
}

void w_ins_priv::tp_opu_ue_select() {
  // Owner and object must name one object, so neither is widened to "%" when empty.
  const std::string owner = upper_back(sle_opu_owner);
  const std::string object = upper_back(sle_opu_object);
  Value ls_type;
  // The object's type is an argument of the grid's query, so it is looked up first, and without it
  // the page stops before retrieving.
  app::sqlnow.select_into(w_ins_priv_object_type_sql,
                          {app::bind_arg("as_owner", db::ArgType::Text, Value(owner)),
                           app::bind_arg("as_object", db::ArgType::Text, Value(object))},
                          {&ls_type});
  if (app::f_com_isnull(ls_type)) {
    // Rows left from another object would stand under this one's name.
    dw_opu.reset();
    return;
  }
  std::string priv;
  for (rt::RadioButton* rb : {&rb_select, &rb_insert, &rb_update, &rb_delete, &rb_alter, &rb_execute}) {
    if (rb->checked()) {
      // Cutting the first three characters drops "rb_": the name "rb_select" gives "select" and
      // then "SELECT".
      priv = rt::Upper(Value(rb->name().substr(3))).to_string();
      break;
    }
  }
  const std::string user = pattern_back(sle_opu_user);
  dw_opu.retrieve(Value(owner), Value(object), ls_type, Value(priv), Value(user));
}

void w_ins_priv::search(const char* kind, rt::SingleLineEdit& edit, rt::TabPage& page) {
  // The pick comes back through the runtime's message and not as a return value, so it is read
  // straight after the call, before anything else can replace it.
  app::f_com_search(Value(kind), Value(edit.text()), Value(""));
  const Value ls_value(rt::runtime().message().string_parm);
  if (app::f_com_isnull(ls_value)) return;
  // The edit is filled before the event because the page's handler reads its criteria from the
  // edits.
  edit.set_text(ls_value.to_string());
  app::f_com_parm_init();
  page.trigger_event("ue_select");
}

ORVEX_WINDOW(w_ins_priv)

}  // namespace orvex::halvard
