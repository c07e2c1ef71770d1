// The repository's three tests on the user's schema: presence, presence
// with the owner, and the collection job's state.

#include "halvard/repository/mawr_repository.h"

#include <gtest/gtest.h>

#include <functional>

#include "halvard/repository/tests/mawr_fixture.h"

namespace orvex::halvard {
namespace {

using testing::MawrTest;

// synonym_owner is what mawr_exist_owner must report, owner what mawr_owner must make of it. They
// differ when no synonym names an owner: "own table" expects an empty text first and SYSTEM after.
struct PresenceCase {
  const char* name;
  std::function<void()> seed;
  int exist;
  const char* synonym_owner;
  const char* owner;
};

class MawrRepository : public MawrTest {};

TEST_F(MawrRepository, FindsTheRepositoryAndItsOwnerAsTheUserNamesResolve) {
  const PresenceCase cases[] = {
      {"own table", [] { object("SYSTEM", "MAWR_CONTROL", "TABLE"); }, 1, "", "SYSTEM"},
      {"own view", [] { object("SYSTEM", "MAWR_CONTROL", "VIEW"); }, 1, "", "SYSTEM"},
      {"private synonym of another owner", [] { synonym("SYSTEM", "MAWR_CONTROL", "OPS_MON"); }, 1, "OPS_MON",
       "OPS_MON"},
      {"synonym over a database link",
       [] { synonym("SYSTEM", "MAWR_CONTROL", Value(), Value("MONDB.CORP")); }, 1, "", "SYSTEM"},
      {"public synonym only", [] { synonym("PUBLIC", "MAWR_CONTROL", "OPS_MON"); }, 0, "", "SYSTEM"},
      {"quoted lower-case name", [] { object("SYSTEM", "mawr_control", "TABLE"); }, 0, "", "SYSTEM"},
      {"another owner's table only", [] { object("OPS_MON", "MAWR_CONTROL", "TABLE"); }, 0, "", "SYSTEM"},
      {"nothing", [] {}, 0, "", "SYSTEM"},
  };
  for (const PresenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied because synonym() writes a row to each. The table row of the first
    // case, left in place, would make "nothing" report 1.
    exec("DELETE FROM DBA_OBJECTS");
    exec("DELETE FROM DBA_SYNONYMS");
    c.seed();
    EXPECT_EQ(mawr_exist(), c.exist);
    const MawrPresence found = mawr_exist_owner();
    EXPECT_EQ(found.exist, c.exist);
    EXPECT_EQ(found.owner, c.synonym_owner);
    EXPECT_EQ(mawr_owner(found), c.owner);
  }
}

TEST_F(MawrRepository, AFailingTestCountsAsAbsent) {
  object("SYSTEM", "MAWR_CONTROL", "TABLE");
  job("SYSTEM", "TRUE", "SCHEDULED");
  // The seeded rows would give 1 from each of the three tests, so the zeros below come from the
  // lost connection. The job test gives 0 here, not -1, which means the database answered that
  // there is no such job.
  app::sqlnow.disconnect();
  EXPECT_EQ(mawr_exist(), 0);
  EXPECT_EQ(mawr_exist_owner().exist, 0);
  EXPECT_EQ(mawr_job_enable("SYSTEM"), 0);
}

TEST_F(MawrRepository, TheOwnerIsTheUserAsTheDatabaseNamesIt) {
  // USER, not the log-on text: the dictionary names owners as USER does.
  exec("UPDATE SIM$SETTING SET VALUE = 'OPS_MON' WHERE NAME = 'user'");
  object("OPS_MON", "MAWR_CONTROL", "TABLE");
  // The table is the user's own, so the presence result carries no owner and mawr_owner has to ask
  // for USER.
  EXPECT_EQ(mawr_owner(mawr_exist_owner()), "OPS_MON");
}

TEST_F(MawrRepository, JobStateOfTheOwner) {
  struct JobCase {
    const char* name;
    const char* owner;
    const char* enabled;
    const char* state;
    int expected;
  };
  // The question is put for SYSTEM in each case; a job of OPS_MON therefore counts as no job (-1),
  // while a job of SYSTEM that is disabled or broken gives 0.
  const JobCase cases[] = {
      {"enabled and scheduled", "SYSTEM", "TRUE", "SCHEDULED", 1},
      {"enabled and running now", "SYSTEM", "TRUE", "RUNNING", 1},
      {"disabled", "SYSTEM", "FALSE", "DISABLED", 0},
      {"enabled and broken", "SYSTEM", "TRUE", "BROKEN", 0},
      {"only another owner's", "OPS_MON", "TRUE", "SCHEDULED", -1},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves the one job of the case, so that no earlier row can answer for it.
    exec("DELETE FROM DBA_SCHEDULER_JOBS");
    job(c.owner, c.enabled, c.state);
    EXPECT_EQ(mawr_job_enable("SYSTEM"), c.expected);
  }
  exec("DELETE FROM DBA_SCHEDULER_JOBS");
  EXPECT_EQ(mawr_job_enable("SYSTEM"), -1);
}

}  // namespace
}  // namespace orvex::halvard
