// The holders of a system privilege (d_ins_sec_spu) on a dictionary of
// 2,000 users and 500 roles nested five deep, retrieved into its grid
// through sqlnow (the hierarchical walk rewritten by the simulator's
// front), against a hand-written recursive query of the same rows run bare
// on SQLite. Prints the times and their ratio; the target is at most 1.5.

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/uo_datawindow.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

constexpr int kUsers = 2000;
constexpr int kRolesPerLevel = 100;
constexpr int kLevels = 5;
constexpr int kRuns = 7;
const char* const kPriv = "SELECT ANY DICTIONARY";

void exec(sqlite3* h, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
    sqlite3_free(err);
  }
}

std::string role(int level, int n) { return "R" + std::to_string(level) + "_" + std::to_string(n); }
std::string user(int n) { return "U" + std::to_string(n); }

// Level 1 roles hold privileges (every fifth the one asked for); each role
// of a level is granted to two roles of the next; each user holds two roles
// of the levels in turn and, one in forty, the privilege itself.
void fill(sqlite3* h) {
  exec(h, "BEGIN");
  sqlite3_stmt* u = nullptr;
  sqlite3_stmt* sp = nullptr;
  sqlite3_stmt* rp = nullptr;
  sqlite3_prepare_v2(h, "INSERT INTO DBA_USERS (USERNAME, USER_ID) VALUES (?, ?)", -1, &u, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO DBA_SYS_PRIVS (GRANTEE, PRIVILEGE) VALUES (?, ?)", -1, &sp, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO DBA_ROLE_PRIVS (GRANTEE, GRANTED_ROLE) VALUES (?, ?)", -1, &rp, nullptr);
  auto add = [](sqlite3_stmt* st, const std::string& a, const std::string& b) {
    sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  };
  for (const char* name : {"SYS", "SYSTEM"}) add(u, name, "0");
  for (int i = 0; i < kUsers; ++i) add(u, user(i), std::to_string(100 + i));
  for (int r = 0; r < kRolesPerLevel; ++r) {
    add(sp, role(1, r), r % 5 == 0 ? kPriv : "CREATE SESSION");
    add(sp, role(1, r), "CREATE TABLE");
  }
  for (int level = 1; level < kLevels; ++level)
    for (int r = 0; r < kRolesPerLevel; ++r) {
      add(rp, role(level + 1, r), role(level, r));
      add(rp, role(level + 1, (r + 37) % kRolesPerLevel), role(level, r));
    }
  for (int i = 0; i < kUsers; ++i) {
    const int level = 1 + i % kLevels;
    add(rp, user(i), role(level, i % kRolesPerLevel));
    add(rp, user(i), role(level, (i * 7 + 3) % kRolesPerLevel));
    if (i % 40 == 0) add(sp, user(i), kPriv);
  }
  add(rp, "SYS", role(kLevels, 0));
  sqlite3_finalize(u);
  sqlite3_finalize(sp);
  sqlite3_finalize(rp);
  exec(h, "COMMIT");
  exec(h, "ANALYZE");
}

// The same holders, written by hand for SQLite: the roles that hold the
// privilege, every grantee they reach through roles, the users among them.
const char* const kBare = R"sql(
WITH RECURSIVE ROOTS(R) AS (
  SELECT P.GRANTEE FROM DBA_SYS_PRIVS P
   WHERE P.PRIVILEGE = ?1 AND P.GRANTEE NOT IN (SELECT USERNAME FROM DBA_USERS)
), WALK(G) AS (
  SELECT R.GRANTEE FROM DBA_ROLE_PRIVS R WHERE R.GRANTED_ROLE IN (SELECT R FROM ROOTS)
  UNION
  SELECT R.GRANTEE FROM DBA_ROLE_PRIVS R JOIN WALK W ON R.GRANTED_ROLE = W.G
), HOLDERS(USERNAME, KIND) AS (
  SELECT P.GRANTEE, 'D' FROM DBA_SYS_PRIVS P
   WHERE P.PRIVILEGE = ?1 AND P.GRANTEE IN (SELECT USERNAME FROM DBA_USERS)
  UNION ALL
  SELECT G, 'R' FROM WALK WHERE G IN (SELECT USERNAME FROM DBA_USERS)
)
SELECT ?1, USERNAME, MAX(CASE WHEN KIND = 'D' THEN 1 END), MAX(CASE WHEN KIND = 'R' THEN 1 END)
  FROM HOLDERS
 WHERE USERNAME LIKE ?2 AND USERNAME NOT IN ('SYS', 'SYSTEM')
 GROUP BY USERNAME
 ORDER BY USERNAME
)sql";

long bare_rows(sqlite3* h) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, kBare, -1, &st, nullptr);
  sqlite3_bind_text(st, 1, kPriv, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "%", -1, SQLITE_STATIC);
  long n = 0;
  std::vector<std::string> names;
  while (sqlite3_step(st) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    ++n;
  }
  sqlite3_finalize(st);
  return n;
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 6, 1), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  fill(h);

  app::uo_datawindow grid("dw_spu");
  grid.ib_pointer_change = false;
  if (grid.set_dataobject("d_ins_sec_spu") != 1) {
    std::fprintf(stderr, "no d_ins_sec_spu\n");
    return 1;
  }
  grid.settransobject(app::sqlnow);
  long grid_rows = 0, sqlite_rows = 0;
  const double walk = bench::best_seconds(kRuns, [&] { grid_rows = grid.retrieve(kPriv, "%"); });
  const double bare = bench::best_seconds(kRuns, [&] { sqlite_rows = bare_rows(h); });
  if (grid_rows != sqlite_rows || grid_rows < 1000) {
    std::fprintf(stderr, "row counts differ: %ld, %ld\n", grid_rows, sqlite_rows);
    return 1;
  }
  const double ratio = walk / bare;
  std::printf("holders of %s among %d users and %d roles five deep: %.2f ms (%ld rows)\n", kPriv, kUsers,
              kRolesPerLevel * kLevels, walk * 1e3, grid_rows);
  std::printf("a hand-written recursive query bare on SQLite:            %.2f ms\n", bare * 1e3);
  bench::within_target("ratio", ratio, 1.5);
  return 0;
}
