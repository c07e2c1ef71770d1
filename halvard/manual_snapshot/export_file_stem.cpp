#include "halvard/manual_snapshot/export_file_stem.h"

#include <cstdio>

#include "host/app/file_name_part.h"

namespace orvex::halvard {

namespace {

std::string stamp(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d", t.year(), t.month(), t.day(), t.hour(), t.minute(),
                t.second());
  return buf;
}

}  // namespace

std::string export_file_stem(std::string_view server, const DateTime& begin, const DateTime& end) {
  return "Manual_AWR_" + app::file_name_part(server) + "_" + stamp(begin) + "-" + stamp(end);
}

}  // namespace orvex::halvard
