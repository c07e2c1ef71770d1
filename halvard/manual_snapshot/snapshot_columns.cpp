#include "halvard/manual_snapshot/snapshot_columns.h"

namespace orvex::halvard {

using dw::Align;
using dw::Type;

std::vector<dw::Column> snapshot_key_columns() {
  return {{.name = "begin_time", .type = Type::DateTime, .header = "Begin Time", .format = "[shortdate] [time]",
           .align = Align::Center},
          {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
           .align = Align::Center},
          {.name = "cls", .shown = false},
          {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]", .align = Align::Center},
          {.name = "name", .header = "Name", .format = "[general]"}};
}

std::vector<dw::Placement> snapshot_key_places() {
  return {{"begin_time", 9, 576}, {"end_time", 594, 603}, {"inst_id", 1211, 210}, {"name", 1431, 1783}};
}

dw::Column snapshot_value(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

}  // namespace orvex::halvard
