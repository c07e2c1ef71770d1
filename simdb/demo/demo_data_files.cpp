// The data files: Oracle's tablespaces in files 1 to 4 and the undo
// tablespaces of instances 2 and 3, the applications' data and index
// tablespaces in files 5 to 14 (the files the sessions and the
// active-session history wait on), all in the DATA disk group.

#include <cstdio>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

void write_data_files(Writer& out) {
  struct File {
    int id;
    const char* tablespace;
    double gigabytes;
  };
  static const File kFiles[] = {
      {1, "SYSTEM", 4},      {2, "SYSAUX", 12},     {3, "UNDOTBS1", 24},   {4, "USERS", 1},
      {5, "APP_DATA", 32},   {6, "APP_DATA", 32},   {7, "APP_DATA", 32},   {8, "APP_DATA", 30.5},
      {9, "APP_INDEX", 32},  {10, "APP_INDEX", 18}, {11, "FIN_DATA", 32},  {12, "FIN_DATA", 21.25},
      {13, "HR_DATA", 16},   {14, "HR_DATA", 9.75}, {15, "UNDOTBS2", 24},  {16, "UNDOTBS3", 24},
  };
  constexpr double kBlock = 8192;
  for (const File& f : kFiles) {
    std::string name = f.tablespace;
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    char path[96];
    std::snprintf(path, sizeof path, "+DATA/PRODDB/DATAFILE/%s.%d.%d", name.c_str(), 255 + f.id,
                  1102345600 + f.id * 37);
    const double bytes = f.gigabytes * 1024 * 1024 * 1024;
    out.insert("DBA_DATA_FILES", {{"FILE_NAME", std::string(path)},
                                  {"FILE_ID", f.id},
                                  {"TABLESPACE_NAME", f.tablespace},
                                  {"BYTES", bytes},
                                  {"BLOCKS", bytes / kBlock},
                                  {"STATUS", "AVAILABLE"},
                                  {"RELATIVE_FNO", f.id},
                                  {"AUTOEXTENSIBLE", "YES"},
                                  {"MAXBYTES", 34359721984.0},
                                  {"MAXBLOCKS", 4194302},
                                  {"INCREMENT_BY", 12800},
                                  {"USER_BYTES", bytes - 1024 * 1024},
                                  {"USER_BLOCKS", bytes / kBlock - 128},
                                  {"ONLINE_STATUS", f.id == 1 ? "SYSTEM" : "ONLINE"},
                                  {"LOST_WRITE_PROTECT", "OFF"}});
  }
}

}  // namespace orvex::simdb::demo
