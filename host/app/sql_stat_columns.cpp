#include "host/app/sql_stat_columns.h"

#include <stdexcept>

namespace orvex::app {

using dw::Align;
using dw::Type;

namespace {

constexpr const char* kSums[] = {"sexec", "stime", "scpu", "swait", "srows", "sgets", "sread",
                                 "siowait", "sccwait", "sapwait", "sclwait", "spx_exec", "sfetch"};

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

}  // namespace

std::vector<dw::Column> sql_stat_figures() {
  const char* kSum = "#,##0 ";
  const char* kAvg = "#,##0.000 ";
  return {
      number("sexec", "Sum Exec", kSum),
      number("stime", "Sum Time", kSum),
      number("scpu", "Sum CPU", kSum),
      number("swait", "Sum Wait", kSum),
      number("atime", "Avg Time", kAvg),
      number("acpu", "Avg CPU", kAvg),
      number("await", "Avg Wait", kAvg),
      number("arows", "Avg Rows", kSum),
      number("agets", "Avg Gets", kSum),
      number("aread", "Avg Read", kSum),
      number("aiowait", "Avg IOWait", kAvg),
      number("accwait", "Avg CCWait", kAvg),
      number("aapwait", "Avg APWait", kAvg),
      number("aclwait", "Avg CLWait", kAvg),
      number("srows", "Sum Rows", kSum),
      number("sgets", "Sum Gets", kSum),
      number("sread", "Sum Read", kSum),
      number("siowait", "Sum IOWait", kSum),
      number("sccwait", "Sum CCWait", kSum),
      number("sapwait", "Sum APWait", kSum),
      number("sclwait", "Sum CLWait", kSum),
      number("spx_exec", "Sum PX Exec", kSum),
      number("sfetch", "Sum Fetch", kSum),
  };
}

dw::Column sql_stat_column(const std::string& name) {
  if (name == "phv") return number("phv", "Plan Hash Value", "##0 ");
  if (name == "module") return {.name = "module", .header = "Module"};
  if (name == "action") return {.name = "action", .header = "Action"};
  if (name == "schema_name") return {.name = "schema_name", .header = "Schema Name"};
  throw std::invalid_argument("no SQL statistic column " + name);
}

std::vector<dw::Column> sql_stat_columns(const std::string& fr_header, const std::string& to_header) {
  std::vector<dw::Column> columns = {
      {.name = "fr_dts", .header = fr_header},
      {.name = "to_dts", .header = to_header},
      {.name = "inst_id", .type = Type::Number, .header = "Inst Id"},
      {.name = "sql_id", .shown = false},
  };
  for (dw::Column& c : sql_stat_figures()) columns.push_back(std::move(c));
  for (const char* c : {"phv", "module", "action", "schema_name"}) columns.push_back(sql_stat_column(c));
  return columns;
}

std::vector<std::string> sql_stat_layout() {
  return {"sexec",   "stime",   "scpu",    "swait",   "atime",   "acpu",    "await",    "arows",
          "agets",   "aread",   "aiowait", "accwait", "aapwait", "aclwait", "srows",    "sgets",
          "sread",   "siowait", "sccwait", "sapwait", "sclwait", "spx_exec", "sfetch"};
}

dw::TotalLine sql_stat_totals() {
  dw::TotalLine line;
  for (const char* c : kSums)
    line.push_back({.under = c,
                    .name = std::string("total_") + c,
                    .expr = std::string("sum(") + c + " for all)",
                    .format = "#,##0 ",
                    .align = Align::Right});
  return line;
}

}  // namespace orvex::app
