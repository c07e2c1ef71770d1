// The wait events and wait classes the demo's sessions, histories and
// counters name, with the numbers Oracle gives them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Holds two constant tables, wait classes and wait events, and the lookups over them. Each lookup
// scans its table for an exact name and throws std::logic_error when there is none, so a misspelt
// name stops the build of the demo at once. An event names its class by text, which is in turn the
// key for wait_class(). What the lookups return points into the tables themselves and stays valid
// for the whole run; event_id() depends on that, because it finds an event by its address.
const WaitClass kWaitClasses[] = {
    {"Other", 0, 1893977003},          {"Application", 1, 4217450380}, {"Configuration", 2, 3290255840},
    {"Administrative", 3, 4166625743}, {"Concurrency", 4, 3875070507}, {"Commit", 5, 3386400367},
    {"Idle", 6, 2723168908},           {"Network", 7, 2000153315},     {"User I/O", 8, 1740759767},
    {"System I/O", 9, 4108307767},     {"Scheduler", 10, 2396326234},  {"Cluster", 11, 3871361733},
    {"Queueing", 12, 644977587},
};

// The second column must match a name in kWaitClasses letter for letter. Names must be unique, as
// event_spec() stops at the first match, and event_specs() hands the rows out in this order.
const EventSpec kEvents[] = {
    {"db file sequential read", "User I/O", "file#", "block#", "blocks", 150},
    {"db file scattered read", "User I/O", "file#", "block#", "blocks", 151},
    {"db file parallel read", "User I/O", "files", "blocks", "requests", 153},
    {"direct path read", "User I/O", "file number", "first dba", "block cnt", 159},
    {"direct path read temp", "User I/O", "file number", "first dba", "block cnt", 160},
    {"direct path write temp", "User I/O", "file number", "first dba", "block cnt", 163},
    {"read by other session", "User I/O", "file#", "block#", "class#", 161},
    {"db file parallel write", "System I/O", "requests", "interrupt", "timeout", 155},
    {"log file parallel write", "System I/O", "files", "blocks", "requests", 139},
    {"control file sequential read", "System I/O", "file#", "block#", "blocks", 176},
    {"gc cr request", "Cluster", "file#", "block#", "class#", 207},
    {"gc cr block 2-way", "Cluster", "", "", "", 218},
    {"gc current block 2-way", "Cluster", "file#", "block#", "class#", 221},
    {"gc current grant 2-way", "Cluster", "", "", "", 226},
    {"gc buffer busy acquire", "Cluster", "file#", "block#", "class#", 213},
    {"enq: TX - row lock contention", "Application", "name|mode", "usn<<16 | slot", "sequence", 313},
    {"latch: cache buffers chains", "Concurrency", "address", "number", "tries", 84},
    {"buffer busy waits", "Concurrency", "file#", "block#", "class#", 96},
    {"library cache: mutex X", "Concurrency", "idn", "value", "where", 290},
    {"cursor: pin S", "Concurrency", "idn", "value", "where", 284},
    {"log file sync", "Commit", "buffer#", "sync scn", "", 146},
    {"SQL*Net message to client", "Network", "driver id", "#bytes", "", 387},
    {"SQL*Net more data from client", "Network", "driver id", "#bytes", "", 390},
    {"SQL*Net message from client", "Idle", "driver id", "#bytes", "", 389},
    {"PL/SQL lock timer", "Idle", "duration", "", "", 410},
    {"jobq slave wait", "Idle", "", "", "", 441},
    {"Streams AQ: waiting for messages in the queue", "Idle", "queue id", "process#", "wait time", 470},
    {"pmon timer", "Idle", "duration", "", "", 0},
    {"smon timer", "Idle", "sleep time", "failed", "", 4},
    {"rdbms ipc message", "Idle", "timeout", "", "", 5},
    {"VKTM Logical Idle Wait", "Idle", "", "", "", 2},
    {"DIAG idle wait", "Idle", "component", "where", "wait time(millisec)", 9},
    {"gcs remote message", "Idle", "waittime", "poll", "event", 38},
    {"ges remote message", "Idle", "waittime", "loop", "p3", 39},
    {"Space Manager: slave idle wait", "Idle", "Slave ID", "", "", 12},
    // Never waited by the demo's sessions: the instances' totals list them
    // with what the instances waited before.
    {"log buffer space", "Configuration", "", "", "", 120},
    {"switch logfile command", "Administrative", "", "", "", 131},
    {"resmgr:cpu quantum", "Scheduler", "location", "consumer group id", "", 380},
    {"Streams AQ: enqueue blocked on low memory", "Queueing", "", "", "", 400},
    {"control file parallel write", "System I/O", "files", "block#", "requests", 156},
    {"undo segment extension", "Other", "segment#", "", "", 60},
};

}  // namespace

const WaitClass& wait_class(std::string_view name) {
  for (const WaitClass& c : kWaitClasses) {
    if (name == c.name) return c;
  }
  throw std::logic_error("demo instance: no wait class " + std::string(name));
}

// The reference is to the table's own row, which is what event_id() needs; a caller that copies
// the EventSpec can't pass the copy on.
const EventSpec& event_spec(std::string_view name) {
  for (const EventSpec& e : kEvents) {
    if (name == e.name) return e;
  }
  throw std::logic_error("demo instance: no event " + std::string(name));
}

// Gives pointers to the rows, not copies, so each can go to event_id().
std::vector<const EventSpec*> event_specs() {
  std::vector<const EventSpec*> all;
  for (const EventSpec& e : kEvents) all.push_back(&e);
  return all;
}

// An unknown name throws from event_spec() instead of counting as not idle. The string_view makes
// this a comparison of characters.
bool idle_event(std::string_view event) { return std::string_view(event_spec(event).wait_class) == "Idle"; }

double event_id(const EventSpec& e) {
  // Worked out once per event: the histories name an event on most rows.
  static const std::vector<double> kIds = [] {
    std::vector<double> ids;
    // The id is the upper half of the hash, below 2^32, which a double holds exactly. It hangs on
    // the name alone: moving a row leaves its id as it was, renaming the event changes it.
    for (const EventSpec& spec : kEvents) ids.push_back(static_cast<double>(hash64(std::string("event:") + spec.name) >> 32));
    return ids;
  }();
  // The distance from the table's start is the row's index, so the third row gives 2. The
  // subtraction has a meaning for rows of kEvents alone.
  return kIds.at(static_cast<std::size_t>(&e - kEvents));
}

}  // namespace orvex::simdb::demo
