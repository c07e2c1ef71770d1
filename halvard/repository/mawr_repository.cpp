/*
 * Runs fixed queries on the shared session sqlnow and turns their outputs into plain numbers and
 * texts. Outputs are preset before the query, so a preset doubles as the answer when it fails. The
 * result of mawr_exist_owner feeds mawr_owner, whose text is a fitting argument for
 * mawr_job_enable.
 */
#include "halvard/repository/mawr_repository.h"

#include "halvard/repository/mawr_exist.sql.h"
#include "halvard/repository/mawr_exist_owner.sql.h"
#include "halvard/repository/mawr_job_enable.sql.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/query.h"
#include "host/runtime/value.h"

namespace orvex::halvard {

namespace {

// A Value without a number, null included, gives the fallback instead of reaching as_number.
int whole(const Value& v, int fallback) {
  if (!v.is_number()) return fallback;
  return static_cast<int>(v.as_number());
}

}  // namespace

int mawr_exist() {
  Value li_mawr_exist(0);
  app::sqlnow.select_into(mawr_exist_sql, {}, {&li_mawr_exist});
  return whole(li_mawr_exist, 0);
}

MawrPresence mawr_exist_owner() {
  Value li_mawr_exist(0), ls_mawr_owner{std::string()};
  app::sqlnow.select_into(mawr_exist_owner_sql, {}, {&li_mawr_exist, &ls_mawr_owner});
  MawrPresence out;
  out.exist = whole(li_mawr_exist, 0);
  if (!app::f_com_isnull(ls_mawr_owner)) out.owner = ls_mawr_owner.to_string();
  return out;
}

std::string mawr_owner(const MawrPresence& found) {
  if (!found.owner.empty()) return found.owner;
  Value user;
  // A failed query and a null USER both fall through to the log-on name.
  if (app::sqlnow.select_into("SELECT USER FROM DUAL", {}, {&user}) && !app::f_com_isnull(user))
    return user.to_string();
  return app::sqlnow.user();
}

int mawr_job_enable(const std::string& owner) {
  Value li_mawr_enable(0);
  app::sqlnow.select_into(mawr_job_enable_sql, {app::bind_arg("as_owner", db::ArgType::Text, Value(owner))},
                          {&li_mawr_enable});
  return whole(li_mawr_enable, 0);
}

}  // namespace orvex::halvard
