// The demo's redo: three online log groups of two members for each of the
// three threads, and the log switches since a few days before the start of
// the month. The switches follow each instance's day: the web shop's
// business hours on thread 1, the payroll batch in the small hours on
// thread 2, the ledger's working day on thread 3, and the nightly backup's
// ARCHIVE LOG CURRENT at midnight on every thread (thread 1 exactly at
// 00:00:00, so the first of the month has a switch at its very start).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

constexpr int kGroupsPerThread = 3;
constexpr double kLogBytes = 2147483648.0;

// Minutes between switches on a thread at an hour of the day.
double interval_minutes(int thread, int hour) {
  switch (thread) {
    case 1:
      return hour >= 9 && hour <= 18 ? 24 : hour >= 7 && hour <= 22 ? 45 : 120;
    case 2:
      return hour >= 1 && hour <= 4 ? 8 : hour == 23 || hour == 0 ? 20 : hour >= 9 && hour <= 18 ? 30 : 70;
    default:
      return hour >= 8 && hour <= 18 ? 40 : 130;
  }
}

// Oracle's control-file stamp of a time.
double stamp_of(DateTime t) {
  return ((((t.year() - 1988) * 12.0 + (t.month() - 1)) * 31 + (t.day() - 1)) * 24 + t.hour()) * 3600 +
         t.minute() * 60 + t.second();
}

struct Thread {
  int number = 0;
  double first_sequence = 0;
  std::vector<DateTime> switches;  // the start of each log, oldest first
};

std::vector<Thread> log_switches(const Cluster& cluster) {
  const DateTime now = cluster.now;
  const DateTime month = DateTime::from_civil(now.year(), now.month(), 1);
  const DateTime from = std::min(month.add_days(-3), now.add_days(-10).date_part());
  const double first_sequence[] = {52340, 61877, 47102};
  std::vector<Thread> threads;
  for (int t = 1; t <= 3; ++t) {
    Thread th;
    th.number = t;
    th.first_sequence = first_sequence[t - 1];
    Rng rng(hash64("redo/" + std::to_string(t)));
    for (DateTime day = from; day <= now; day = day.add_days(1)) {
      // The backup's switch, then the load's until the next midnight, where
      // the next backup's takes over.
      DateTime at = day.add_seconds(t == 1 ? 0 : rng.between(1, 3));
      const DateTime end = std::min(day.add_days(1), now);
      while (at < end) {
        th.switches.push_back(at);
        const double minutes = interval_minutes(t, at.hour()) * rng.real(0.55, 1.45);
        at = at.add_seconds(std::round(minutes * 60 + rng.between(0, 59)));
      }
    }
    // Thread 2 switched a minute and a half ago: its previous log is still
    // needed for crash recovery.
    if (t == 2 && now.add_seconds(-95) > th.switches.back().add_seconds(60)) {
      th.switches.push_back(now.add_seconds(-95));
    }
    threads.push_back(std::move(th));
  }
  return threads;
}

}  // namespace

void write_redo(Writer& out, const Cluster& cluster) {
  const std::vector<Thread> threads = log_switches(cluster);
  const DateTime now = cluster.now;

  // The history: one record per completed log, numbered in the order the
  // logs were completed.
  struct Record {
    int thread;
    double sequence;
    DateTime first, next;
  };
  std::vector<Record> records;
  for (const Thread& th : threads) {
    for (std::size_t k = 0; k + 1 < th.switches.size(); ++k) {
      records.push_back({th.number, th.first_sequence + static_cast<double>(k), th.switches[k], th.switches[k + 1]});
    }
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.next < b.next; });
  const double first_recid = 148203;
  Writer::Batch history(out, "GV$LOG_HISTORY",
                        {"INST_ID", "RECID", "STAMP", "THREAD#", "SEQUENCE#", "FIRST_CHANGE#", "FIRST_TIME",
                         "NEXT_CHANGE#", "RESETLOGS_CHANGE#", "RESETLOGS_TIME", "CON_ID"});
  for (const Instance& inst : cluster.instances) {
    double recid = first_recid;
    for (const Record& r : records) {
      history.add({inst.id, recid++, stamp_of(r.next), r.thread, r.sequence, scn_at(cluster, r.first), r.first,
                   scn_at(cluster, r.next), 1, cluster.created, 0});
    }
  }

  // The online logs: the last three of each thread, the newest CURRENT,
  // the one before ACTIVE while it is still needed for recovery.
  for (const Instance& inst : cluster.instances) {
    for (const Thread& th : threads) {
      const std::size_t n = th.switches.size();
      for (std::size_t back = 0; back < kGroupsPerThread && back < n; ++back) {
        const std::size_t k = n - 1 - back;
        const double sequence = th.first_sequence + static_cast<double>(k);
        const int group = (th.number - 1) * kGroupsPerThread + 1 + static_cast<int>(std::fmod(sequence, 3));
        const bool current = back == 0;
        const double since_switch = (now.micros() - th.switches[n - 1].micros()) / 1e6;
        const bool active = back == 1 && since_switch < 600;
        out.insert("GV$LOG", {{"INST_ID", inst.id},
                              {"GROUP#", group},
                              {"THREAD#", th.number},
                              {"SEQUENCE#", sequence},
                              {"BYTES", kLogBytes},
                              {"BLOCKSIZE", 512},
                              {"MEMBERS", 2},
                              {"ARCHIVED", current ? "NO" : "YES"},
                              {"STATUS", current ? "CURRENT" : active ? "ACTIVE" : "INACTIVE"},
                              {"FIRST_CHANGE#", scn_at(cluster, th.switches[k])},
                              {"FIRST_TIME", th.switches[k]},
                              {"NEXT_CHANGE#", current ? 18446744073709551615.0 : scn_at(cluster, th.switches[k + 1])},
                              {"NEXT_TIME", current ? Value() : Value(th.switches[k + 1])},
                              {"CON_ID", 0}});
      }
    }
    for (int group = 1; group <= 3 * kGroupsPerThread; ++group) {
      const std::string file = std::to_string(256 + group);
      out.insert("GV$LOGFILE", {{"INST_ID", inst.id},
                                {"GROUP#", group},
                                {"STATUS", Value()},
                                {"TYPE", "ONLINE"},
                                {"MEMBER", "+DATA/PRODDB/ONLINELOG/group_" + std::to_string(group) + "." + file +
                                               ".1102353" + std::to_string(100 + group)},
                                {"IS_RECOVERY_DEST_FILE", "NO"},
                                {"CON_ID", 0}});
      out.insert("GV$LOGFILE", {{"INST_ID", inst.id},
                                {"GROUP#", group},
                                {"STATUS", Value()},
                                {"TYPE", "ONLINE"},
                                {"MEMBER", "+FRA/PRODDB/ONLINELOG/group_" + std::to_string(group) + "." + file +
                                               ".1102353" + std::to_string(200 + group)},
                                {"IS_RECOVERY_DEST_FILE", "YES"},
                                {"CON_ID", 0}});
    }
  }
}

}  // namespace orvex::simdb::demo
