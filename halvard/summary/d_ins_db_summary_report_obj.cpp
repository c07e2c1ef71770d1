// d_ins_db_summary_report_obj: every database user with its account facts,
// the megabytes of segments it owns (only when asked for) and its objects
// counted by eighteen types, after one row for "PUBLIC" (public synonyms and
// database links). Users created after the database come first, the
// SYSTEM and SYSAUX users last within each mark, open accounts before
// locked ones. The totals line counts the rows and adds up each figure.

#include <utility>

#include "halvard/summary/d_ins_db_summary_report_obj.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

constexpr const char* kCount = "#,### ";

struct CountColumn {
  const char* name;
  const char* header;
  const char* total;
};

const CountColumn kCounts[] = {
    {"cnt_tab", "Table", "compute_1"},           {"cnt_tab_part", "Table Part", "compute_17"},
    {"cnt_tab_subpart", "Table Subpart", "compute_18"}, {"cnt_ind", "Index", "compute_2"},
    {"cnt_ind_part", "Index Part", "compute_3"}, {"cnt_ind_subpart", "Index Subpart", "compute_4"},
    {"cnt_func", "Function", "compute_5"},       {"cnt_proc", "Procedure", "compute_6"},
    {"cnt_pkg", "Package", "compute_7"},         {"cnt_trg", "Trigger", "compute_8"},
    {"cnt_view", "View", "compute_9"},           {"cnt_syn", "Synonym", "compute_10"},
    {"cnt_seq", "Sequence", "compute_11"},       {"cnt_mv", "M/V", "compute_14"},
    {"cnt_dblink", "DB Link", "compute_15"},     {"cnt_job", "Job", "compute_13"},
    {"cnt_type", "Type", "compute_16"},          {"cnt_clst", "Cluster", "compute_12"},
};

dw::ObjectDef definition() {
  dw::ObjectDef def{
      .name = "d_ins_db_summary_report_obj",
      .sql = d_ins_db_summary_report_obj_sql,
      .args = {{"an_show_data_size", Type::Number}},
      .columns = {{.name = "username", .header = "User Name", .format = "[general]"},
                  {.name = "create_time", .header = "Create Time", .format = "[general]"},
                  {.name = "default_tablespace", .header = "Default Tablespace", .format = "[general]"},
                  {.name = "create_dt", .type = Type::DateTime, .header = "Create Date", .format = "YYYY-MM-DD",
                   .align = Align::Center},
                  {.name = "account_status", .header = "Account Status", .format = "[general]"},
                  {.name = "lock_date", .type = Type::DateTime, .header = "Lock Date", .format = "[shortdate]",
                   .align = Align::Center},
                  {.name = "data_size", .type = Type::Number, .header = "Data Size", .format = "#,##0 ",
                   .align = Align::Right}},
  };
  dw::TotalLine totals = {
      {.under = "username", .name = "compute_19", .expr = "rowcount()", .format = "#,##0", .align = Align::Center},
      {.under = "data_size", .name = "compute_20", .expr = "sum(data_size for all)", .format = "#,##0 ",
       .align = Align::Right}};
  for (const CountColumn& c : kCounts) {
    def.columns.push_back(
        {.name = c.name, .type = Type::Number, .header = c.header, .format = kCount, .align = Align::Right});
    totals.push_back({.under = c.name,
                      .name = c.total,
                      .expr = std::string("sum(") + c.name + " for all)",
                      .format = kCount,
                      .align = Align::Right});
  }
  def.totals = {totals};
  return dw::place_columns(std::move(def),
                           {
                            {"username", 9, 512},
                            {"create_time", 530, 311},
                            {"default_tablespace", 850, 480},
                            {"create_dt", 1339, 306},
                            {"account_status", 1655, 466},
                            {"lock_date", 2130, 325},
                            {"data_size", 2464, 398},
                            {"cnt_tab", 2871, 270},
                            {"cnt_tab_part", 3150, 288},
                            {"cnt_tab_subpart", 3447, 379},
                            {"cnt_ind", 3835, 251},
                            {"cnt_ind_part", 4096, 293},
                            {"cnt_ind_subpart", 4398, 384},
                            {"cnt_func", 4791, 247},
                            {"cnt_proc", 5047, 288},
                            {"cnt_pkg", 5344, 238},
                            {"cnt_trg", 5591, 219},
                            {"cnt_view", 5819, 233},
                            {"cnt_syn", 6062, 270}},
                           {}, {});
}

const dw::Registrar d_ins_db_summary_report_obj{definition()};

}  // namespace
}  // namespace orvex::halvard
