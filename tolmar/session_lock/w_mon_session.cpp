#include "tolmar/session_lock/w_mon_session.h"

#include <cstdint>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/datawindow/expression.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::tolmar {

using app::f_com_isnull;

namespace {

// Text of a value as String() gives it: a number in plain decimal digits,
// null as an empty text.
std::string text_of(const Value& v) { return rt::String(v).to_string(); }

}  // namespace

void w_mon_session::create() {
  w_zr_basesheet::create();
  set_title("Active Session History");
  set_design_size(5660, 2120);

  add(gb_3, {.text = "LogOn Time", .x = 18, .y = 0, .width = 878, .height = 244});
  add(st_1, {.text = "From :", .x = 41, .y = 68, .width = 178, .height = 64});
  add(em_fr_time, {.x = 224, .y = 56, .width = 640, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  add(st_2, {.text = "To :", .x = 41, .y = 152, .width = 178, .height = 64});
  add(em_to_time, {.x = 224, .y = 140, .width = 640, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);

  add(gb_2, {.text = "Status", .x = 914, .y = 0, .width = 416, .height = 244});
  add(rb_status_all, {.text = "ALL", .x = 946, .y = 64, .width = 329, .height = 72});
  add(rb_status_active, {.text = "Active", .x = 946, .y = 148, .width = 329, .height = 72}).set_checked(true);

  add(gb_1, {.text = "Node", .x = 1349, .y = 0, .width = 402, .height = 244});
  add(cbx_node1, {.text = "1", .x = 1376, .y = 100, .width = 110, .height = 72, .enabled = false});
  add(cbx_node2, {.text = "2", .x = 1495, .y = 100, .width = 110, .height = 72, .enabled = false});
  add(cbx_node3, {.text = "3", .x = 1614, .y = 100, .width = 110, .height = 72, .enabled = false});

  add(st_7, {.text = "User Name : ", .x = 1774, .y = 32, .width = 334, .height = 64});
  add(sle_user_name, {.x = 2112, .y = 24, .width = 402, .height = 80});
  add(st_6, {.text = "Session ID : ", .x = 2537, .y = 32, .width = 320, .height = 64});
  add(sle_session_id, {.x = 2862, .y = 24, .width = 256, .height = 80});
  add(st_8, {.text = "SQL ID : ", .x = 3141, .y = 32, .width = 238, .height = 64});
  add(sle_sql_id, {.x = 3383, .y = 24, .width = 421, .height = 80});
  add(st_3, {.text = "Object Owner : ", .x = 3826, .y = 32, .width = 384, .height = 64});
  add(sle_object_owner, {.x = 4214, .y = 24, .width = 402, .height = 80});
  add(st_4, {.text = "Object Name : ", .x = 4640, .y = 32, .width = 366, .height = 64});
  add(sle_object_name, {.x = 5010, .y = 24, .width = 530, .height = 80});

  add(st_5, {.text = "Event Name : ", .x = 1774, .y = 116, .width = 334, .height = 64});
  add(sle_event_name, {.x = 2112, .y = 108, .width = 1006, .height = 80});
  add(cbx_blocked, {.text = "Blocked", .x = 3141, .y = 112, .width = 274, .height = 72});
  add(cbx_waiting, {.text = "Session Waiting", .x = 3424, .y = 112, .width = 480, .height = 72});
  add(st_9, {.text = "Machine, Terminal :", .x = 3917, .y = 116, .width = 498, .height = 64});
  add(sle_machine, {.x = 4419, .y = 108, .width = 402, .height = 80});
  add(st_10, {.text = "Program Name : ", .x = 4845, .y = 116, .width = 398, .height = 64});
  add(sle_program, {.x = 5247, .y = 108, .width = 402, .height = 80});

  add(st_11, {.text = "Module : ", .x = 1774, .y = 200, .width = 334, .height = 64});
  add(sle_module, {.x = 2112, .y = 192, .width = 402, .height = 80});
  // The caption stands to the left of the box.
  add(cbx_auto, {.text = "Auto Refresh", .x = 2537, .y = 196, .width = 384, .height = 72}).set_lefttext(true);
  add(st_12, {.text = "Interval:", .x = 2944, .y = 200, .width = 219, .height = 64});
  add(em_sec, {.text = "20", .x = 3168, .y = 192, .width = 219, .height = 80});
  add(st_13, {.text = "sec", .x = 3397, .y = 200, .width = 110, .height = 64});
  add(cbx_plsql, {.text = "Show PL/SQL Objects", .x = 3552, .y = 196, .width = 630, .height = 72});
  add(cbx_except_ogg, {.text = "Except Oracle Golden Gate", .x = 4200, .y = 196, .width = 840, .height = 72})
      .set_checked(true);

  dw_base.move(18, 284);
  dw_base.resize(5600, 1800);
  dw_base.set_dataobject("d_mon_session");

  auto_refresh(cbx_auto, em_sec, "1~999");
  bind(rb_status_all, "clicked", &w_mon_session::rb_status_all_clicked);
  bind(rb_status_active, "clicked", &w_mon_session::rb_status_active_clicked);
}

void w_mon_session::open() {
  w_zr_basesheet::open();
  // From the start of the day seven days back to the end of today, by the
  // database's clock.
  em_fr_time.set_text(text_of(rt::String(app::f_com_sysdate(-7), "yyyy-mm-dd")));
  em_to_time.set_text(text_of(rt::Concat(rt::String(app::f_com_sysdate(0), "yyyy-mm-dd"), " 23:59:59")));
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
}

void w_mon_session::ue_select() {
  dw_base.setredraw(false);

  // The current session, to find again after the retrieval.
  bool remembered = false;
  std::string ls_inst_id, ls_sid, ls_serial;
  if (dw_base.rowcount() > 0) {
    const long ll_row = dw_base.getrow();
    if (ll_row >= 1) {
      ls_inst_id = text_of(dw_base.getitemnumber(ll_row, "inst_id"));
      ls_sid = text_of(dw_base.getitemnumber(ll_row, "sid"));
      ls_serial = text_of(dw_base.getitemnumber(ll_row, "serial"));
      remembered = true;
    }
  }

  const auto pattern = [](const rt::SingleLineEdit& sle, Value filled) {
    return f_com_isnull(sle.text()) ? Value("%") : std::move(filled);
  };
  const Value adt_fr_tm = rt::DateTimeOf(em_fr_time.text());
  const Value adt_to_tm = rt::DateTimeOf(em_to_time.text());
  const long an_inst_id1 = app::f_com_getnode(cbx_node1);
  const long an_inst_id2 = app::f_com_getnode(cbx_node2);
  const long an_inst_id3 = app::f_com_getnode(cbx_node3);
  const Value as_status = rb_status_active.checked() ? "ACTIVE" : "%";
  const Value as_username = pattern(sle_user_name, rt::Upper(sle_user_name.text()));
  const Value an_session_id = f_com_isnull(sle_session_id.text()) ? Value() : rt::Long(sle_session_id.text());
  const Value as_sql_id = pattern(sle_sql_id, sle_sql_id.text());
  const Value as_blocked = cbx_blocked.checked() ? "Y" : "%";
  const Value as_waiting = cbx_waiting.checked() ? "Y" : "%";
  const Value as_event_name = pattern(sle_event_name, "%" + rt::Lower(sle_event_name.text()).to_string() + "%");
  const Value as_machine = pattern(sle_machine, sle_machine.text());
  const Value as_program = pattern(sle_program, sle_program.text());
  const Value as_module = pattern(sle_module, sle_module.text());
  const long an_plsql = cbx_plsql.checked() ? 1 : 0;

  dw_base.retrieve(adt_fr_tm, adt_to_tm, an_inst_id1, an_inst_id2, an_inst_id3, as_status, as_username,
                   an_session_id, as_sql_id, as_blocked, as_waiting, as_event_name, as_machine, as_program,
                   as_module, an_plsql);

  trigger_event("ue_filter");

  const long ll_count = dw_base.rowcount();
  if (ll_count >= 1 && remembered) {
    const long ll_found = dw_base.find(
        "inst_id = " + ls_inst_id + " and sid = " + ls_sid + " and serial = " + ls_serial, 1, ll_count);
    if (ll_found > 0) {
      dw_base.selectrow(0, false);
      dw_base.selectrow(ll_found, true);
      dw_base.scrolltorow(ll_found);
    }
  }

  dw_base.setredraw(true);
}

void w_mon_session::ue_filter() {
  w_zr_basesheet::ue_filter();

  // The owner and name are the user's text: they enter the filter as
  // literals, so a quote in them is a character of the name.
  std::string ls_filter = "1 = 1 ";
  const std::string ls_owner = rt::upper(sle_object_owner.text());
  if (!f_com_isnull(ls_owner)) ls_filter += "AND Pos(row_wait_obj, " + dw::quote_text(ls_owner + ".") + ") > 0 ";
  const std::string ls_name = rt::upper(sle_object_name.text());
  if (!f_com_isnull(ls_name)) ls_filter += "AND Pos(row_wait_obj, " + dw::quote_text("." + ls_name) + ") > 0 ";
  if (cbx_except_ogg.checked()) ls_filter += "AND (module <> 'GoldenGate' or IsNull(module)) ";

  dw_base.setfilter(ls_filter);
  dw_base.filter();
  dw_base.sort();
}

// The status is read at the next retrieval; the click only changes the choice.
void w_mon_session::rb_status_all_clicked() {}
void w_mon_session::rb_status_active_clicked() {}

void w_mon_session::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row <= 0) return;

  if (dwo_name == "b_session") {
    // The blocker, by instance and SID.
    const std::string ls_inst = text_of(dw_base.getitemnumber(row, "blocking_instance"));
    const std::string ls_session = text_of(dw_base.getitemnumber(row, "blocking_session"));
    const long ll_count = dw_base.rowcount();
    const long ll_found = dw_base.find("inst_id = " + ls_inst + " and sid = " + ls_session, 1, ll_count);
    if (ll_found > 0) {
      dw_base.selectrow(0, false);
      dw_base.selectrow(ll_found, true);
      dw_base.scrolltorow(ll_found);
    }
  } else if (dwo_name == "b_text") {
    dw_base.trigger_event("ue_callmenu", {"SQLTEXT", row});
  } else if (dwo_name == "b_table") {
    dw_base.trigger_event("ue_callmenu", {"TABLE", row});
  } else if (dwo_name == "b_sql") {
    dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
  } else if (dwo_name == "b_sql_mon") {
    const auto li_inst_id = integer_of<std::int16_t>(dw_base.getitemnumber(row, "inst_id"));
    const auto ll_sid = integer_of<std::int32_t>(dw_base.getitemnumber(row, "sid"));
    app::open_mon_sql(li_inst_id, ll_sid);
  } else if (dwo_name == "b_copy") {
    const auto ll_sid = integer_of<std::int32_t>(dw_base.getitemnumber(row, "sid"));
    const auto ll_serial = integer_of<std::int32_t>(dw_base.getitemnumber(row, "serial"));
    rt::runtime().set_clipboard("ALTER SYSTEM KILL SESSION '" + std::to_string(ll_sid) + ", " +
                                std::to_string(ll_serial) + "';");
  }
}

// Whole days of the log-on period as the edits show it now, whatever times
// they hold.
app::w_zr_basesheet::SqlHandover w_mon_session::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = "NOW",
          .fr_tm = rt::Concat(rt::String(rt::DateTimeOf(em_fr_time.text()), "yyyymmdd"), "0000"),
          .to_tm = rt::Concat(rt::String(rt::DateTimeOf(em_to_time.text()), "yyyymmdd"), "2359")};
}

// "TABLE" is keyed on the object the session waits on, by its id: its
// owner, name and type come from DBA_OBJECTS. The other call types are the
// base sheet's.
void w_mon_session::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
  if (al_row <= 0 || as_calltype != "TABLE") return;
  const Value obj_id = dw_base.getitemnumber(al_row, "row_wait_obj_id");
  Value ll_obj_id;
  if (!obj_id.is_null()) ll_obj_id = Value(integer_of<std::int32_t>(obj_id));
  Value ls_owner, ls_object_name, ls_object_type;
  app::sqlnow.select_into("SELECT OWNER, OBJECT_NAME, OBJECT_TYPE FROM DBA_OBJECTS WHERE OBJECT_ID = :al_obj_id",
                          {app::bind_arg("al_obj_id", db::ArgType::Number, ll_obj_id)},
                          {&ls_owner, &ls_object_name, &ls_object_type});
  app::open_table_of_object(ls_owner, ls_object_name, ls_object_type);
}

ORVEX_WINDOW(w_mon_session)

}  // namespace orvex::tolmar
