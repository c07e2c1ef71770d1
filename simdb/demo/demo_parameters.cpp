// The instances' parameters and SGA: a 32 GB SGA with a 16 GB PGA target
// on each node, the redo buffer a little larger than log_buffer asks for
// (the SGA rounds it up to its granules).

#include <cmath>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Writes the memory layout of each instance to GV$SGA and its settings to GV$SYSTEM_PARAMETER. For
// every instance in the cluster, write_parameters first splits the SGA into four rows, then builds
// a table of Parameter entries and turns each entry into a row. Both halves take their sizes from
// the same constants, so the SGA rows add up to what sga_max_size and sga_target say. The helpers
// big and whole give a size its two texts, one with a unit and one in plain bytes.
constexpr double kGiB = 1073741824.0, kMiB = 1048576.0;

struct Parameter {
  int num;
  const char* name;
  int type;  // 1 boolean, 2 string, 3 integer, 6 big integer
  // The same setting in two texts, which differ for sizes other than zero: 32 GB has the value
  // 34359738368 and the display 32G. An empty text in either is written as null.
  std::string value, display;
  // Compared with value as text, so a default must be spelled the same way: plain bytes for a
  // size, without a unit.
  const char* default_value;
  // Feeds two columns: a setting that sessions may change is also marked IMMEDIATE for the system.
  bool modifiable_by_session;
  const char* description;
};

// Uses G when the size is a whole number of GB, otherwise M: 32 GB gives 32G and 128 MB gives
// 128M. A fraction of a MB is dropped by the cast. Zero is handled first, since fmod returns 0 for
// it too and it would come out as 0G.
std::string big(double bytes) {
  if (bytes == 0) return "0";
  if (std::fmod(bytes, kGiB) == 0) return std::to_string(static_cast<long long>(bytes / kGiB)) + "G";
  return std::to_string(static_cast<long long>(bytes / kMiB)) + "M";
}

// The cast drops the decimals std::to_string prints for a double, as in 34359738368.000000.
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

void write_parameters(Writer& out, const Cluster& cluster) {
  const double log_buffer = 128 * kMiB, sga = 32 * kGiB, pga = 16 * kGiB;
  for (const Instance& inst : cluster.instances) {
    const std::string n = std::to_string(inst.id);
    // Instance 3 came back after patching with a larger redo granule.
    const double redo = inst.id == 3 ? 141557760 : 138412032;
    // Moves by 4096 bytes from one id to the next: 29923528 on instance 1.
    const double fixed = 29919432 + inst.id * 4096;
    // Instance 3 has 0.75 GB less cache than the others; the variable size below takes up the
    // difference.
    const double buffers = (inst.id == 3 ? 24.5 : 25.25) * kGiB;
    out.insert("GV$SGA", {{"INST_ID", inst.id}, {"NAME", "Fixed Size"}, {"VALUE", fixed}, {"CON_ID", 0}});
    // The remainder, so that the four rows add up to the SGA exactly. On instance 1 it is
    // 34359738368 - 29923528 - 138412032 - 27111981056 = 7079421752. These are whole numbers far
    // below 2^53, so doubles lose nothing. The other three parts together must stay under the SGA,
    // or this one turns negative.
    out.insert("GV$SGA", {{"INST_ID", inst.id},
                          {"NAME", "Variable Size"},
                          {"VALUE", sga - fixed - redo - buffers},
                          {"CON_ID", 0}});
    out.insert("GV$SGA",
               {{"INST_ID", inst.id}, {"NAME", "Database Buffers"}, {"VALUE", buffers}, {"CON_ID", 0}});
    out.insert("GV$SGA", {{"INST_ID", inst.id}, {"NAME", "Redo Buffers"}, {"VALUE", redo}, {"CON_ID", 0}});

    // Built anew for each instance because undo_tablespace, instance_number, thread and
    // instance_name depend on it. Entries are filled by position, in the order of the fields of
    // Parameter, so a new field there shifts every line here.
    const Parameter params[] = {
        {23, "processes", 3, "3000", "3000", "100", false, "user processes"},
        {25, "sessions", 3, "4560", "4560", "472", false, "user and system sessions"},
        {90, "cpu_count", 3, "32", "32", "0", false, "number of CPUs for this instance"},
        {146, "sga_max_size", 6, whole(sga), big(sga), "0", false, "max total SGA size"},
        {150, "sga_target", 6, whole(sga), big(sga), "0", false, "Target size of SGA"},
        {157, "memory_target", 6, "0", "0", "0", false, "Target size of Oracle SGA and PGA memory"},
        {189, "shared_pool_size", 6, "0", "0", "0", false, "size in bytes of shared pool"},
        {243, "db_block_size", 3, "8192", "8192", "8192", false, "Size of database block in bytes"},
        {251, "db_cache_size", 6, "0", "0", "0", false, "Size of DEFAULT buffer pool for standard block size buffers"},
        {313, "log_buffer", 6, whole(log_buffer), big(log_buffer), "0", false,
         "redo circular buffer size"},
        {345, "archive_lag_target", 3, "0", "0", "0", false,
         "Maximum number of seconds of redos the standby could lose"},
        {362, "db_file_multiblock_read_count", 3, "128", "128", "0", true, "db block to be read each IO"},
        {402, "undo_tablespace", 2, "UNDOTBS" + n, "UNDOTBS" + n, "", false, "use/switch undo tablespace"},
        {410, "undo_retention", 3, "10800", "10800", "900", false, "undo retention in seconds"},
        {463, "open_cursors", 3, "1000", "1000", "50", false, "max # cursors per session"},
        {480, "cursor_sharing", 2, "EXACT", "EXACT", "EXACT", true, "cursor sharing mode"},
        {500, "cluster_database", 1, "TRUE", "TRUE", "FALSE", false, "if TRUE startup in cluster database mode"},
        {505, "instance_number", 3, n, n, "0", false, "instance number"},
        {506, "thread", 3, n, n, "0", false, "Redo thread to mount"},
        {512, "instance_name", 2, inst.name, inst.name, "", false,
         "instance name supported by the instance"},
        {620, "db_name", 2, "PRODDB", "PRODDB", "", false, "database name specified in CREATE DATABASE"},
        {622, "db_unique_name", 2, "PRODDB", "PRODDB", "", false, "Database Unique Name"},
        {640, "compatible", 2, "19.0.0", "19.0.0", "19.0.0", false, "Database will be completely compatible with this software version"},
        {700, "optimizer_mode", 2, "ALL_ROWS", "ALL_ROWS", "ALL_ROWS", true, "optimizer mode"},
        {810, "statistics_level", 2, "TYPICAL", "TYPICAL", "TYPICAL", true, "statistics level"},
        {1010, "pga_aggregate_target", 6, whole(pga), big(pga), "0", false,
         "Target size for the aggregate PGA memory consumed by the instance"},
        {1012, "pga_aggregate_limit", 6, whole(2 * pga), big(2 * pga), "0", false,
         "limit of aggregate PGA memory consumed by the instance"},
        {1014, "workarea_size_policy", 2, "AUTO", "AUTO", "AUTO", true,
         "policy used to size SQL working areas (MANUAL/AUTO)"},
        {1104, "job_queue_processes", 3, "40", "40", "4000", false,
         "maximum number of job queue slave processes"},
        {1210, "parallel_max_servers", 3, "128", "128", "0", false, "maximum parallel query servers per instance"},
        {1402, "db_recovery_file_dest", 2, "+FRA", "+FRA", "", false, "default database recovery file location"},
        {1405, "log_archive_dest_1", 2, "LOCATION=USE_DB_RECOVERY_FILE_DEST", "LOCATION=USE_DB_RECOVERY_FILE_DEST", "",
         true, "archival destination #1 text string"},
        {1600, "remote_listener", 2, "proddb-scan:1521", "proddb-scan:1521", "", false, "remote listener"},
    };
    for (const Parameter& p : params) {
      // Compares characters, not pointers, because value is a std::string. db_block_size at 8192
      // equals its default and gives TRUE; processes at 3000 against 100 gives FALSE.
      const bool is_default = p.value == p.default_value;
      // HASH is taken over name and value together, so a setting that is alike on all instances
      // has the same hash on each. The shift keeps the upper 32 bits, which a double holds
      // exactly.
      out.insert("GV$SYSTEM_PARAMETER", {{"INST_ID", inst.id},
                                         {"NUM", p.num},
                                         {"NAME", p.name},
                                         {"TYPE", p.type},
                                         {"VALUE", p.value.empty() ? Value() : Value(p.value)},
                                         {"DISPLAY_VALUE", p.display.empty() ? Value() : Value(p.display)},
                                         {"DEFAULT_VALUE", p.default_value},
                                         {"ISDEFAULT", is_default ? "TRUE" : "FALSE"},
                                         {"ISSES_MODIFIABLE", p.modifiable_by_session ? "TRUE" : "FALSE"},
                                         {"ISSYS_MODIFIABLE", p.type == 6 || p.modifiable_by_session ? "IMMEDIATE" : "FALSE"},
                                         {"ISPDB_MODIFIABLE", "FALSE"},
                                         {"ISINSTANCE_MODIFIABLE", "TRUE"},
                                         {"ISMODIFIED", "FALSE"},
                                         {"ISADJUSTED", "FALSE"},
                                         {"ISDEPRECATED", "FALSE"},
                                         {"ISBASIC", "FALSE"},
                                         {"DESCRIPTION", p.description},
                                         {"UPDATE_COMMENT", Value()},
                                         {"HASH", static_cast<double>(hash64(std::string(p.name) + "=" + p.value) >> 32)},
                                         {"CON_ID", 0}});
    }
  }
}

}  // namespace orvex::simdb::demo
