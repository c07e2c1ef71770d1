// d_mon_transaction_list: the open transactions of the user sessions of
// every instance: who holds each one, its undo and I/O, its start and age
// by the database clock, its enqueue, its transaction id and undo block
// address, and the object on whose row the session waits. The system's own
// sessions (the same six session values as the querying session) and
// background sessions are left out. The rows come in the database's order.
//
// The statement is d_mon_transaction_list.sql beside this file.

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/d_mon_transaction_list.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

dw::Column count(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}
dw::Column small(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "### ", .align = Align::Right};
}

const dw::Registrar d_mon_transaction_list{{
    .name = "d_mon_transaction_list",
    .sql = d_mon_transaction_list_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "username", .header = "User\rName"},
                small("sid", "Session\rID"),
                {.name = "machine", .header = "Machine"},
                {.name = "status", .header = "Status"},
                count("used_ublk", "Used\rUndo Block"),
                count("used_urec", "Used\rUndo Record"),
                count("log_io", "Logical\rI/O"),
                count("phy_io", "Physical\rI/O"),
                count("cr_get", "Consistent\rGets"),
                count("cr_change", "Consistent\rChanges"),
                {.name = "start_dat", .type = Type::DateTime, .header = "Start Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                count("elap_time", "Elapsed Time"),
                {.name = "lock_type", .header = "Lock\rType", .align = Align::Center},
                {.name = "object_owner", .header = "Object\rOwner"},
                {.name = "object_name", .header = "Object\rName"},
                {.name = "object_type", .header = "Object\rType"},
                small("xidusn", "Xidusn"),
                small("xidslot", "Xidslot"),
                small("xidsqn", "Xidsqn"),
                small("ubafil", "Ubafil"),
                small("ubablk", "Ubablk"),
                small("ubasqn", "Ubasqn"),
                small("ubarec", "Ubarec")},
    .suppress = {"inst_id", "username", "sid", "machine", "status"},
    .totals = {{{.under = "username", .name = "compute_1", .expr = "RowCount()", .format = "#,##0"}}},
}};

}  // namespace
}  // namespace orvex::tolmar
