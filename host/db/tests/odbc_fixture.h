#pragma once
// Real ODBC drivers for the ODBC backend's tests, configured here: SQLite's
// driver on a file of the test's own, and a PostgreSQL server of the test's
// own on a free port in a temporary directory. No data source is
// registered anywhere.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/db/odbc_api.h"
#include "host/db/transaction.h"

#include "host/runtime/tests/temp_folder.h"

namespace orvex::db::testing {

// Where the drivers and the server's programs are (found at configure time;
// scripts/setup installs them).
inline const std::string kSqliteDriver = ORVEX_SQLITE_ODBC_DRIVER;
inline const std::string kPostgresDriver = ORVEX_POSTGRES_ODBC_DRIVER;
inline const std::string kPostgresBin = ORVEX_POSTGRES_BIN;

inline bool installed(const std::string& path) { return path.find("NOTFOUND") == std::string::npos && !path.empty(); }

// A SQLite database file, removed at the end, and its connect target.
class SqliteFile {
 public:
  SqliteFile() : dir_(orvex::unique_temp_folder("orvex_odbc").string()) {}
  ~SqliteFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  std::string target() const { return "odbc:Driver=" + kSqliteDriver + ";Database=" + dir_ + "/test.db"; }

 private:
  std::string dir_;
};

// A PostgreSQL cluster of its own with one user, `kUser`, whose password is
// `kPassword`, listening on 127.0.0.1 only. As root its programs run as the
// postgres user, since the server refuses to run as root.
class PostgresServer {
 public:
  static constexpr const char* kUser = "orvex";
  static constexpr const char* kPassword = "pw;{s3cret}";

  PostgresServer() : dir_(orvex::unique_temp_folder("orvex_pg").string()), port_(free_port()) {
    std::ofstream(dir_ + "/pw") << kPassword << '\n';
    if (geteuid() == 0) {
      const passwd* pg = getpwnam("postgres");
      if (!pg) throw std::runtime_error("there is no postgres user to run the server as");
      as_ = "runuser -u postgres -- ";
      for (const char* f : {"", "/pw"})
        if (chown((dir_ + f).c_str(), pg->pw_uid, pg->pw_gid) != 0) throw std::runtime_error("chown failed");
    }
    if (!run(kPostgresBin + "/initdb -D " + dir_ + "/data -U " + kUser +
             " --auth=scram-sha-256 --pwfile=" + dir_ + "/pw -E UTF8 --no-locale --no-sync >" + dir_ +
             "/initdb.log 2>&1"))
      throw std::runtime_error("initdb failed: see " + dir_ + "/initdb.log");
  }
  ~PostgresServer() {
    if (running_) stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool start() {
    running_ = run(kPostgresBin + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o \"-p " +
                   std::to_string(port_) + " -k " + dir_ + " -c listen_addresses=127.0.0.1 -c fsync=off\" start" +
                   " >/dev/null 2>&1");
    return running_;
  }
  bool stop() {
    running_ = !run(kPostgresBin + "/pg_ctl -D " + dir_ + "/data -m fast -w stop >/dev/null 2>&1");
    return !running_;
  }
  // The connect target without user and password.
  std::string target() const {
    return "odbc:Driver=" + kPostgresDriver + ";Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=postgres";
  }

 private:
  static int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("no free port");
    close(s);
    return ntohs(a.sin_port);
  }
  bool run(const std::string& command) const { return std::system((as_ + command).c_str()) == 0; }

  std::string dir_;
  int port_;
  std::string as_;
  bool running_ = false;
};

// The C type and SQL type of every marker the backend binds while it
// lives, recorded on the way to the driver manager, which still binds them.
class BindRecorder {
 public:
  using Types = std::vector<std::pair<SQLSMALLINT, SQLSMALLINT>>;
  BindRecorder() {
    std::string why;
    // The driver manager's calls are a table the backend reads at each call.
    api_ = const_cast<OdbcApi*>(odbc_api(why));
    if (api_ == nullptr) throw std::runtime_error(why);
    original() = api_->BindParameter;
    api_->BindParameter = &record;
    types().clear();
  }
  ~BindRecorder() { api_->BindParameter = original(); }
  BindRecorder(const BindRecorder&) = delete;
  BindRecorder& operator=(const BindRecorder&) = delete;
  static Types& types() {
    static Types t;
    return t;
  }

 private:
  static decltype(&::SQLBindParameter)& original() {
    static decltype(&::SQLBindParameter) f = nullptr;
    return f;
  }
  static SQLRETURN SQL_API record(SQLHSTMT st, SQLUSMALLINT n, SQLSMALLINT io, SQLSMALLINT c_type,
                                  SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits, SQLPOINTER data,
                                  SQLLEN capacity, SQLLEN* ind) {
    types().emplace_back(c_type, sql_type);
    return original()(st, n, io, c_type, sql_type, size, digits, data, capacity, ind);
  }
  OdbcApi* api_ = nullptr;
};

// Whole numbers (a SID, a DBID, a snapshot id up to 2^53) bind as decimal
// digits to NUMERIC, every other number as a double: the forms every
// Oracle ODBC driver takes. Each comes back exactly. The table
// `nums (id, n)` exists on the transaction's connection.
inline void expect_numbers_bind_in_oracle_forms(Transaction& tx) {
  struct Rows : RowSink {
    void columns(const std::vector<Column>&) override {}
    void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
    std::vector<std::vector<Value>> rows;
  };
  const std::pair<double, std::pair<SQLSMALLINT, SQLSMALLINT>> cases[] = {
      {0, {SQL_C_CHAR, SQL_NUMERIC}},
      {-7, {SQL_C_CHAR, SQL_NUMERIC}},
      {3774581396, {SQL_C_CHAR, SQL_NUMERIC}},
      {9007199254740992, {SQL_C_CHAR, SQL_NUMERIC}},
      {0.1, {SQL_C_DOUBLE, SQL_DOUBLE}},
      {-2.5, {SQL_C_DOUBLE, SQL_DOUBLE}},
  };
  long id = 0;
  for (const auto& [value, types] : cases) {
    ++id;
    BindRecorder bound;
    std::vector<Var> vars = {{"id", Value(id)}, {"n", Value(value)}};
    ASSERT_TRUE(tx.execute("INSERT INTO nums (id, n) VALUES (:id, :n)", vars)) << value << ": " << tx.last_error().text;
    EXPECT_EQ(bound.types(), (BindRecorder::Types{{SQL_C_CHAR, SQL_NUMERIC}, types})) << value;
    Rows r;
    ASSERT_TRUE(tx.retrieve("SELECT n FROM nums WHERE id = :id", {Arg{"id", ArgType::Number, Value(id), {}}}, r))
        << tx.last_error().text;
    ASSERT_EQ(r.rows.size(), 1u) << value;
    EXPECT_EQ(r.rows[0][0], Value(value));
  }
}

}  // namespace orvex::db::testing
