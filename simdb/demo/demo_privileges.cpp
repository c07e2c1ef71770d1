// System privileges and roles: Oracle's own roles with their usual grants,
// the application schemas' roles, and the monitoring users' way to the
// ADVISOR privilege: SYSTEM (the demo's session user) through DBA, OPS_MON
// through a role granted to its role, DBSNMP directly; the application users
// have none.

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

// Fills the two grant tables, DBA_SYS_PRIVS and DBA_ROLE_PRIVS, from fixed lists, one inserted row
// per list entry. No direct grant is expanded into the privileges it implies, so what a user can
// do comes from joining the two: follow GRANTED_ROLE from grantee to grantee, then look up each
// name reached in DBA_SYS_PRIVS. The lists are tied together only by the spelling of the names,
// which nothing here checks.
void write_privileges(Writer& out) {
  struct SysPriv {
    // A user or a role; nothing in the row tells which.
    const char* grantee;
    const char* privilege;
    const char* admin;
  };
  // A privilege given to a role reaches all its holders: ADVISOR on CONNECT would give it to
  // SALES_APP and the other application users. DBSNMP needs its own CREATE SESSION because it
  // isn't granted CONNECT below.
  static const SysPriv kSysPrivs[] = {
      {"DBA", "ADVISOR", "YES"},
      {"DBA", "ADMINISTER SQL TUNING SET", "YES"},
      {"DBA", "SELECT ANY DICTIONARY", "YES"},
      {"DBA", "CREATE SESSION", "YES"},
      {"DBA", "ALTER SYSTEM", "YES"},
      {"DBA", "CREATE JOB", "YES"},
      {"CONNECT", "CREATE SESSION", "NO"},
      {"RESOURCE", "CREATE TABLE", "NO"},
      {"RESOURCE", "CREATE SEQUENCE", "NO"},
      {"RESOURCE", "CREATE PROCEDURE", "NO"},
      {"RESOURCE", "CREATE TRIGGER", "NO"},
      {"OEM_ADVISOR", "ADVISOR", "NO"},
      {"OEM_ADVISOR", "ADMINISTER SQL TUNING SET", "NO"},
      {"OEM_MONITOR", "SELECT ANY DICTIONARY", "NO"},
      {"OEM_MONITOR", "CREATE JOB", "NO"},
      {"DBSNMP", "ADVISOR", "NO"},
      {"DBSNMP", "CREATE SESSION", "NO"},
      {"SYS", "ADVISOR", "YES"},
      {"SCHED_SVC", "CREATE JOB", "NO"},
      {"GG_ADMIN", "SELECT ANY DICTIONARY", "NO"},
  };
  for (const SysPriv& p : kSysPrivs)
    out.insert("DBA_SYS_PRIVS", {{"GRANTEE", p.grantee},
                                 {"PRIVILEGE", p.privilege},
                                 {"ADMIN_OPTION", p.admin},
                                 {"COMMON", "NO"},
                                 {"INHERITED", "NO"}});

  struct RolePriv {
    const char* grantee;
    const char* role;
    const char* admin;
  };
  // OPS_MON reaches ADVISOR in two role steps, ORVEX_MONITOR then OEM_ADVISOR, so a lookup of its
  // direct roles alone misses it. SELECT_CATALOG_ROLE has no row in kSysPrivs, so it adds no
  // system privilege to RPT_USER.
  static const RolePriv kRolePrivs[] = {
      {"SYS", "DBA", "YES"},
      {"SYSTEM", "DBA", "YES"},
      {"SYS", "OEM_ADVISOR", "YES"},
      {"SYS", "OEM_MONITOR", "YES"},
      {"SYS", "ORVEX_MONITOR", "YES"},
      {"ORVEX_MONITOR", "OEM_ADVISOR", "NO"},
      {"ORVEX_MONITOR", "OEM_MONITOR", "NO"},
      {"OPS_MON", "ORVEX_MONITOR", "NO"},
      {"OPS_MON", "CONNECT", "NO"},
      {"DBSNMP", "OEM_MONITOR", "NO"},
      {"SALES_APP", "CONNECT", "NO"},
      {"SALES_APP", "RESOURCE", "NO"},
      {"FIN_CORE", "CONNECT", "NO"},
      {"FIN_CORE", "RESOURCE", "NO"},
      {"HR_BATCH", "CONNECT", "NO"},
      {"HR_BATCH", "RESOURCE", "NO"},
      {"SCHED_SVC", "CONNECT", "NO"},
      {"WEB_RO", "CONNECT", "NO"},
      {"RPT_USER", "CONNECT", "NO"},
      {"RPT_USER", "SELECT_CATALOG_ROLE", "NO"},
      {"GG_ADMIN", "CONNECT", "NO"},
      {"GG_ADMIN", "RESOURCE", "NO"},
  };
  // DEFAULT_ROLE is YES on each row, so no grant is shown as needing SET ROLE first.
  for (const RolePriv& r : kRolePrivs)
    out.insert("DBA_ROLE_PRIVS", {{"GRANTEE", r.grantee},
                                  {"GRANTED_ROLE", r.role},
                                  {"ADMIN_OPTION", r.admin},
                                  {"DELEGATE_OPTION", "NO"},
                                  {"DEFAULT_ROLE", "YES"},
                                  {"COMMON", "NO"},
                                  {"INHERITED", "NO"}});
}

}  // namespace orvex::simdb::demo
