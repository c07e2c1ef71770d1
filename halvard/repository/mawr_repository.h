#pragma once
// The snapshot repository as the sheets find it on sqlnow: whether the
// log-on user's schema holds MAWR_CONTROL (its own table or view, or a
// private synonym; a public synonym alone does not count), who owns it, and
// whether its collection job runs. Each test is one query; a test that
// fails leaves its outputs as they started (0, empty), so a failed presence
// test reads as an absent repository.

#include <string>

namespace orvex::halvard {

// The presence test: 1 when the user's own objects hold MAWR_CONTROL, else 0.
int mawr_exist();

struct MawrPresence {
  int exist = 0;
  // The owner the user's private synonym MAWR_CONTROL names; empty for the
  // user's own table or view, for no object, and for a synonym that names
  // no owner (an object behind a database link).
  std::string owner;
};
// The presence and owner test.
MawrPresence mawr_exist_owner();

// The repository owner for a presence result: the synonym's owner, else the
// session user as the database names it (USER), which a login typed in
// lower case does not change; the log-on name as sqlnow holds it only when
// the database does not answer.
std::string mawr_owner(const MawrPresence& found);

// The job-state test for an owner: 1 when its JOB_MAWR_CREATE_SNAPSHOT is
// enabled and scheduled or running now, 0 when it exists otherwise (or the
// test fails), -1 when the owner has no such job.
int mawr_job_enable(const std::string& owner);

}  // namespace orvex::halvard
