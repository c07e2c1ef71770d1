// The SYSAUX tablespace: the segments of its occupants and the occupants'
// space as every instance lists it, agreeing with each other (an
// occupant's kilobytes are its segments' bytes), the workload repository
// "SM/AWR" the largest, all of it inside SYSAUX's one file.

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

// Turns one fixed table of occupants and their segments into rows of two views. Each segment gives
// one DBA_SEGMENTS row, and its size is added to a running sum for its occupant. Once an
// occupant's segments are done, that sum becomes its space in GV$SYSAUX_OCCUPANTS, written once
// per instance of the cluster. No total is stored in the table, so a changed segment size reaches
// both views.
void write_sysaux(Writer& out, const Cluster& cluster) {
  struct Segment {
    const char* owner;
    const char* name;
    const char* type;
    // The only size kept; bytes, blocks and extents are all worked out from it. Use multiples of
    // 8, or EXTENTS comes out as a fraction.
    double megabytes;
  };
  struct Occupant {
    const char* name;
    const char* desc;
    const char* schema;
    const char* move_procedure;
    const char* move_procedure_desc;
    std::vector<Segment> segments;
  };
  // The sizes add up to 8416 MB, 6144 of them under SM/AWR, and the tablespace's file has to hold
  // them all.
  static const std::vector<Occupant> kOccupants = {
      {"SM/AWR", "Server Manageability - Automatic Workload Repository", "SYS", "", "*** MOVE PROCEDURE NOT APPLICABLE ***",
       {{"SYS", "WRH$_ACTIVE_SESSION_HISTORY", "TABLE PARTITION", 2048},
        {"SYS", "WRH$_SQLSTAT", "TABLE PARTITION", 1536},
        {"SYS", "WRH$_SYSSTAT", "TABLE PARTITION", 1024},
        {"SYS", "WRH$_SEG_STAT", "TABLE PARTITION", 512},
        {"SYS", "WRH$_SQL_PLAN", "TABLE", 512},
        {"SYS", "WRM$_SNAPSHOT", "TABLE", 512}}},
      {"SM/OPTSTAT", "Server Manageability - Optimizer Statistics History", "SYS", "", "*** MOVE PROCEDURE NOT APPLICABLE ***",
       {{"SYS", "WRI$_OPTSTAT_HISTHEAD_HISTORY", "TABLE", 768}, {"SYS", "WRI$_OPTSTAT_HISTGRM_HISTORY", "TABLE", 512}}},
      {"SM/ADVISOR", "Server Manageability - Advisor Framework", "SYS", "", "*** MOVE PROCEDURE NOT APPLICABLE ***",
       {{"SYS", "WRI$_ADV_OBJECTS", "TABLE", 384}}},
      {"AUDSYS", "AUDSYS schema objects", "AUDSYS", "", "*** MOVE PROCEDURE NOT APPLICABLE ***",
       {{"AUDSYS", "AUD$UNIFIED", "TABLE PARTITION", 256}}},
      {"XDB", "XDB", "XDB", "XDB.DBMS_XDB_ADMIN.MOVEXDB_TABLESPACE", "Move XDB schema to a different tablespace",
       {{"XDB", "XDB$RESOURCE", "TABLE", 160}}},
      {"SDO", "Oracle Spatial", "MDSYS", "MDSYS.MOVE_SDO", "Move SDO schema to a different tablespace",
       {{"MDSYS", "SDO_COORD_REF_SYS", "TABLE", 96}}},
      {"SM/OTHER", "Server Manageability - Other Components", "SYS", "", "*** MOVE PROCEDURE NOT APPLICABLE ***",
       {{"SYS", "WRI$_ALERT_HISTORY", "TABLE", 64}}},
      {"LOGMNR", "LogMiner", "SYSTEM", "SYS.DBMS_LOGMNR_D.SET_TABLESPACE", "Move LogMiner tables to a different tablespace",
       {{"SYSTEM", "LOGMNR_OBJ$", "TABLE PARTITION", 32}}},
  };
  // A double, so the product with a segment's size is not cut to 32 bits: 2048 MB is 2147483648
  // bytes, one more than a signed 32-bit int holds.
  constexpr double kMegabyte = 1024 * 1024;
  for (const Occupant& o : kOccupants) {
    // Starts again at 0 for each occupant, so no space carries over to the next one.
    double megabytes = 0;
    for (const Segment& s : o.segments) {
      megabytes += s.megabytes;
      // 128 blocks to the megabyte means blocks of 8 KB, and dividing by 8 means extents of 8 MB:
      // 2048 MB gives 262144 blocks in 256 extents.
      out.insert("DBA_SEGMENTS", {{"OWNER", s.owner},
                                  {"SEGMENT_NAME", s.name},
                                  {"SEGMENT_TYPE", s.type},
                                  {"TABLESPACE_NAME", "SYSAUX"},
                                  {"BYTES", s.megabytes * kMegabyte},
                                  {"BLOCKS", s.megabytes * 128},
                                  {"EXTENTS", s.megabytes / 8}});
    }
    // Runs after the segment loop because it needs the finished sum. The instances share one
    // database, so they all report the same figure: SM/AWR's 6144 MB is 6291456 KB on each.
    for (const Instance& inst : cluster.instances)
      out.insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", inst.id},
                                         {"OCCUPANT_NAME", o.name},
                                         {"OCCUPANT_DESC", o.desc},
                                         {"SCHEMA_NAME", o.schema},
                                         {"MOVE_PROCEDURE", o.move_procedure},
                                         {"MOVE_PROCEDURE_DESC", o.move_procedure_desc},
                                         {"SPACE_USAGE_KBYTES", megabytes * 1024},
                                         {"CON_ID", 0}});
  }
}

}  // namespace orvex::simdb::demo
