// The host's system-privilege test: every way a grant reaches the session's
// user, the pattern, the name's case, and views that cannot be read.

#include "host/app/sys_privilege.h"

#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::app {
namespace {

class SysPrivilege : public testing::SheetTest {
 protected:
  static void as_user(const char* user) {
    exec("UPDATE SIM$SETTING SET VALUE = :u WHERE NAME = 'user'", {{"u", Value(user)}});
  }
  static void grant(const char* grantee, const char* privilege) {
    insert("DBA_SYS_PRIVS", {{"GRANTEE", grantee}, {"PRIVILEGE", privilege}});
  }
  static void grant_role(const char* grantee, const char* role) {
    insert("DBA_ROLE_PRIVS", {{"GRANTEE", grantee}, {"GRANTED_ROLE", role}});
  }
};

TEST_F(SysPrivilege, FollowsEveryWayAGrantReachesTheSessionsUser) {
  grant("DIRECT_USER", "CREATE JOB");
  grant("JOB_ROLE", "CREATE JOB");
  grant_role("ROLE_USER", "JOB_ROLE");
  grant_role("OUTER_ROLE", "JOB_ROLE");
  grant_role("NESTED_USER", "OUTER_ROLE");
  grant("ANY_USER", "CREATE ANY JOB");
  grant("EXTERNAL_ROLE", "CREATE EXTERNAL JOB");
  grant_role("EXTERNAL_USER", "EXTERNAL_ROLE");
  grant("PLAIN_USER", "CREATE SESSION");
  grant("PLAIN_USER", "CREATE JOB CLASS");  // ends otherwise: no match
  grant_role("PLAIN_USER", "CONNECT");
  // Roles that grant one another close a loop without ending the walk.
  grant_role("LOOP_A", "LOOP_B");
  grant_role("LOOP_B", "LOOP_A");
  grant_role("LOOP_USER", "LOOP_A");

  struct Case {
    const char* user;
    bool held;
  };
  const Case cases[] = {{"DIRECT_USER", true},   {"ROLE_USER", true},   {"NESTED_USER", true},
                        {"ANY_USER", true},      {"EXTERNAL_USER", true}, {"PLAIN_USER", false},
                        {"direct_user", false},  {"LOOP_USER", false},  {"NOBODY", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    as_user(c.user);
    EXPECT_EQ(f_com_has_sys_privilege("CREATE%JOB"), c.held);
  }
}

TEST_F(SysPrivilege, GrantsToPublicCountForEveryone) {
  as_user("SOMEONE");
  EXPECT_FALSE(f_com_has_sys_privilege("CREATE%JOB"));
  grant("PUBLIC_JOBS", "CREATE JOB");
  grant_role("PUBLIC", "PUBLIC_JOBS");
  EXPECT_TRUE(f_com_has_sys_privilege("CREATE%JOB"));
  exec("DELETE FROM DBA_ROLE_PRIVS");
  grant("PUBLIC", "CREATE JOB");
  EXPECT_TRUE(f_com_has_sys_privilege("CREATE%JOB"));
  EXPECT_FALSE(f_com_has_sys_privilege("ADVISOR"));
}

TEST_F(SysPrivilege, ViewsThatCannotBeReadGiveFalseWithoutAMessage) {
  as_user("DIRECT_USER");
  grant("DIRECT_USER", "CREATE JOB");
  exec("DROP TABLE DBA_ROLE_PRIVS");
  EXPECT_FALSE(f_com_has_sys_privilege("CREATE%JOB"));
  EXPECT_TRUE(rt::runtime().messages().empty());
}

}  // namespace
}  // namespace orvex::app
