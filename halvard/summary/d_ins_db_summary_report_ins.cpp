// d_ins_db_summary_report_ins: a fixed catalogue of 36 facts about the
// database and its chosen instances (identity and version, optimizer
// parameters, memory, CPUs, the repository's settings and its actual
// snapshots, the data size), one row per fact, each instance's value in the
// column of its instance number: instance 2 always in `inst2`.

#include "halvard/summary/d_ins_db_summary_report_ins.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_db_summary_report_ins{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_ins",
        .sql = d_ins_db_summary_report_ins_sql,
        .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
        .columns = {{.name = "item_type", .header = "항목구분", .format = "[general]"},
                    {.name = "item_name", .header = "항목명", .format = "[general]"},
                    {.name = "inst1", .header = "Node 1", .format = "[general]", .align = Align::Center},
                    {.name = "inst2", .header = "Node 2", .format = "[general]"},
                    {.name = "inst3", .header = "Node 3", .format = "[general]"}},
        .suppress = {"item_type", "item_name"},
    },
    {
        {"item_type", 9, 379},
        {"item_name", 398, 859},
        {"inst1", 1266, 1234},
        {"inst2", 2510, 1230},
        {"inst3", 3749, 1230}}, {}, {})};

}  // namespace
}  // namespace orvex::halvard
