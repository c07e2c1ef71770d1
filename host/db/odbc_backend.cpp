#include "host/db/odbc_backend.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host/db/bind_markers.h"
#include "host/db/odbc_api.h"
#include "host/db/odbc_connection.h"
#include "host/runtime/functions.h"
#include "host/runtime/utf16.h"

namespace orvex::db {

namespace {

// unixODBC's wide characters are UTF-16 code units.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
SQLWCHAR* wide(char16_t* p) { return reinterpret_cast<SQLWCHAR*>(p); }

// A wide text of at most `units` code units that the driver returned,
// ending at its first NUL: a length reported by a driver without wide calls
// may count the bytes of its own text instead.
std::string from_driver(const char16_t* text, std::size_t units) {
  std::u16string_view v(text, units);
  return rt::from_utf16(v.substr(0, v.find(u'\0')));
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// --- handles -----------------------------------------------------------------

// unixODBC carries a wide call to a driver without wide calls (SQLite's) in
// the locale's character set; in UTF-8 every text arrives whole. Set for the
// calling thread only, while the backend works.
class Utf8Calls {
 public:
  Utf8Calls() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8) saved_ = uselocale(utf8);
  }
  ~Utf8Calls() {
    if (saved_) uselocale(saved_);
  }
  Utf8Calls(const Utf8Calls&) = delete;
  Utf8Calls& operator=(const Utf8Calls&) = delete;

 private:
  locale_t saved_ = nullptr;
};

class Handle {
 public:
  Handle() = default;
  Handle(const OdbcApi* api, SQLSMALLINT type, SQLHANDLE h) : api_(api), type_(type), h_(h) {}
  Handle(Handle&& o) noexcept : api_(o.api_), type_(o.type_), h_(o.h_) { o.h_ = SQL_NULL_HANDLE; }
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      reset();
      api_ = o.api_;
      type_ = o.type_;
      h_ = o.h_;
      o.h_ = SQL_NULL_HANDLE;
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  SQLHANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != SQL_NULL_HANDLE; }
  void reset() {
    if (h_ == SQL_NULL_HANDLE) return;
    if (type_ == SQL_HANDLE_DBC) api_->Disconnect(h_);
    api_->FreeHandle(type_, h_);
    h_ = SQL_NULL_HANDLE;
  }

 private:
  const OdbcApi* api_ = nullptr;
  SQLSMALLINT type_ = 0;
  SQLHANDLE h_ = SQL_NULL_HANDLE;
};

// --- diagnostics -------------------------------------------------------------

// The driver's text without the "[vendor][component]" prefixes, on one line.
std::string clean_message(const std::string& raw) {
  std::size_t i = 0;
  while (i < raw.size() && raw[i] == '[') {
    const std::size_t e = raw.find(']', i);
    if (e == std::string::npos) break;
    i = e + 1;
  }
  std::string out;
  bool blank = false;
  for (; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Oracle's number from a text "ORA-nnnnn: ...", else 0.
int ora_number(const std::string& text) {
  if (text.rfind("ORA-", 0) != 0) return 0;
  int n = 0;
  std::size_t i = 4;
  for (; i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    n = n * 10 + (text[i] - '0');
  return i == 9 ? n : 0;
}

// Oracle's errors that mean the session is gone.
bool is_lost_session(int code) {
  switch (code) {
    case 28:    // your session has been killed
    case 1012:  // not logged on
    case 1092:  // ORACLE instance terminated
    case 2396:  // exceeded maximum idle time
    case 3113:  // end-of-file on communication channel
    case 3114:  // not connected to ORACLE
    case 3135:  // connection lost contact
      return true;
    default: return false;
  }
}

struct Diagnosis {
  DbError error;
  bool lost = false;  // the connection is gone
};

// --- values in and out -------------------------------------------------------

constexpr double kExactInteger = 9007199254740992.0;  // 2^53
constexpr SQLLEN kPlsqlText = 32767;                  // PL/SQL's longest VARCHAR2
constexpr std::size_t kLongBindBytes = 4000;          // beyond: bound as a long text

// One positional marker's value and buffer; kept in place while the
// statement runs, as the driver holds their addresses.
struct Param {
  SQLSMALLINT io = SQL_PARAM_INPUT;
  SQLSMALLINT c_type = SQL_C_WCHAR;
  SQLSMALLINT sql_type = SQL_VARCHAR;
  SQLULEN size = 1;
  SQLSMALLINT digits = 0;
  std::u16string text;
  char decimal[24] = {};  // a whole number's digits, "-9007199254740992" at most
  double number = 0;
  SQL_TIMESTAMP_STRUCT stamp{};
  SQLLEN ind = SQL_NULL_DATA;
  Var* var = nullptr;  // the in/out variable it returns into

  void* data() {
    switch (c_type) {
      case SQL_C_CHAR: return decimal;
      case SQL_C_DOUBLE: return &number;
      case SQL_C_TYPE_TIMESTAMP: return &stamp;
      default: return text.empty() ? nullptr : text.data();
    }
  }
  SQLLEN capacity() const {
    switch (c_type) {
      case SQL_C_CHAR: return sizeof decimal;
      case SQL_C_DOUBLE: return sizeof number;
      case SQL_C_TYPE_TIMESTAMP: return sizeof stamp;
      default: return static_cast<SQLLEN>(text.size() * sizeof(char16_t));
    }
  }

  void set_null() { ind = SQL_NULL_DATA; }
  void set_text(const std::string& utf8) {
    c_type = SQL_C_WCHAR;
    // An empty text is null, as Oracle holds it.
    if (utf8.empty()) {
      if (text.empty()) text.assign(1, u'\0');
      sql_type = SQL_VARCHAR;
      size = 1;
      set_null();
      return;
    }
    text = rt::to_utf16(utf8);
    ind = static_cast<SQLLEN>(text.size() * sizeof(char16_t));
    sql_type = utf8.size() > kLongBindBytes ? SQL_LONGVARCHAR : SQL_VARCHAR;
    size = utf8.size();
  }
  // A whole number goes as its decimal digits to a NUMERIC marker, which
  // every driver takes (Oracle's drivers refuse 64-bit integers,
  // SQL_C_SBIGINT and SQL_BIGINT); another number as a double.
  void set_number(double v) {
    if (std::trunc(v) == v && std::fabs(v) <= kExactInteger) {
      const int n = std::snprintf(decimal, sizeof decimal, "%.0f", v == 0 ? 0.0 : v);
      c_type = SQL_C_CHAR;
      sql_type = SQL_NUMERIC;
      size = static_cast<SQLULEN>(decimal[0] == '-' ? n - 1 : n);
      digits = 0;
      ind = n;
      return;
    }
    c_type = SQL_C_DOUBLE;
    sql_type = SQL_DOUBLE;
    number = v;
    size = 15;
    digits = 0;
    ind = 0;
  }
  void set_stamp(DateTime t) {
    c_type = SQL_C_TYPE_TIMESTAMP;
    sql_type = SQL_TYPE_TIMESTAMP;
    stamp.year = static_cast<SQLSMALLINT>(t.year());
    stamp.month = static_cast<SQLUSMALLINT>(t.month());
    stamp.day = static_cast<SQLUSMALLINT>(t.day());
    stamp.hour = static_cast<SQLUSMALLINT>(t.hour());
    stamp.minute = static_cast<SQLUSMALLINT>(t.minute());
    stamp.second = static_cast<SQLUSMALLINT>(t.second());
    stamp.fraction = static_cast<SQLUINTEGER>(t.microsecond()) * 1000;
    // Whole seconds bind as a DATE-sized stamp; a fraction keeps its microseconds.
    size = stamp.fraction ? 26 : 19;
    digits = stamp.fraction ? 6 : 0;
    ind = sizeof stamp;
  }
};

DbError bind_error(int code, const std::string& text) {
  char num[16];
  std::snprintf(num, sizeof num, "ORA-%05d: ", code);
  return {code, num + text};
}

// The value of an argument of a declared kind into a marker, as the
// simulator takes it: an empty text is null, a text read as the kind.
bool set_input(Param& p, ArgType kind, const Value& v, DbError& err) {
  if (v.is_null()) {
    if (kind == ArgType::Number)
      p.set_number(0);
    else if (kind == ArgType::DateTime)
      p.set_stamp(DateTime());
    else
      p.set_text("");
    p.set_null();
    return true;
  }
  if (v.is_bool()) {
    p.set_number(v.as_bool() ? 1 : 0);
    return true;
  }
  switch (kind) {
    case ArgType::Number:
      if (v.is_number()) {
        p.set_number(v.as_number());
      } else if (v.is_text() && rt::Trim(v).as_text().empty()) {
        p.set_number(0);
        p.set_null();
      } else if (v.is_text() && rt::is_number(rt::Trim(v).as_text())) {
        p.set_number(rt::Dec(rt::Trim(v)).as_number());
      } else {
        err = bind_error(v.is_text() ? 1722 : 932,
                         v.is_text() ? "invalid number" : "inconsistent datatypes: expected NUMBER got DATE");
        return false;
      }
      return true;
    case ArgType::DateTime:
      if (v.is_stamp()) {
        p.set_stamp(v.as_datetime());
      } else if (v.is_text() && v.as_text().empty()) {
        p.set_stamp(DateTime());
        p.set_null();
      } else if (v.is_text() && rt::IsDate(v).as_bool()) {
        p.set_stamp(rt::DateTimeOf(v).as_datetime());
      } else {
        err = bind_error(1858, "a non-numeric character was found where a numeric was expected");
        return false;
      }
      return true;
    case ArgType::Text:
    case ArgType::TextList: p.set_text(v.to_string()); return true;
  }
  return true;
}

// An in/out variable of a PL/SQL block or a CALL: its type is its value's
// (a null is a text), with room for what the statement writes back.
void set_in_out(Param& p, Var& var) {
  const Value& v = var.value;
  p.io = SQL_PARAM_INPUT_OUTPUT;
  p.var = &var;
  if (v.is_number() || v.is_bool()) {
    // A double both ways: what the statement writes back need not be whole.
    p.c_type = SQL_C_DOUBLE;
    p.sql_type = SQL_DOUBLE;
    p.number = v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_number();
    p.size = 15;
    p.ind = 0;
    return;
  }
  if (v.is_stamp()) {
    p.set_stamp(v.as_datetime());
    p.size = 26;
    p.digits = 6;
    return;
  }
  const std::u16string in = rt::to_utf16(v.to_string());
  const std::size_t units = std::min(in.size(), static_cast<std::size_t>(kPlsqlText));
  p.c_type = SQL_C_WCHAR;
  p.sql_type = SQL_VARCHAR;
  p.size = kPlsqlText;
  p.text.assign(static_cast<std::size_t>(kPlsqlText) + 1, u'\0');
  std::copy_n(in.begin(), units, p.text.begin());
  p.ind = units == 0 ? SQL_NULL_DATA : static_cast<SQLLEN>(units * sizeof(char16_t));
}

Value stamp_value(const SQL_TIMESTAMP_STRUCT& s) {
  return Value(
      DateTime::from_civil(s.year, s.month, s.day, s.hour, s.minute, s.second, static_cast<int>(s.fraction / 1000)));
}

Value value_out(const Param& p) {
  if (p.ind == SQL_NULL_DATA) return Value();
  switch (p.c_type) {
    case SQL_C_DOUBLE: return Value(p.number);
    case SQL_C_TYPE_TIMESTAMP: return stamp_value(p.stamp);
    default: break;
  }
  const std::size_t units =
      std::min(static_cast<std::size_t>(std::max<SQLLEN>(p.ind, 0)) / 2, p.text.empty() ? 0 : p.text.size() - 1);
  if (units == 0) return Value();
  return Value(rt::from_utf16(std::u16string_view(p.text.data(), units)));
}

// How a result column is read, by its type in the driver's description.
enum class Read { Text, Integer, Decimal, Double, Stamp, Time, Binary };

Read read_of(SQLSMALLINT t) {
  switch (t) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT: return Read::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return Read::Decimal;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return Read::Double;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: return Read::Stamp;
    case SQL_TYPE_TIME:
    case SQL_TIME: return Read::Time;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return Read::Binary;
    default: return Read::Text;
  }
}

ValueType type_of(Read r) {
  switch (r) {
    case Read::Integer:
    case Read::Decimal:
    case Read::Double: return ValueType::Number;
    case Read::Stamp: return ValueType::DateTime;
    case Read::Time: return ValueType::Time;
    default: return ValueType::Text;
  }
}

// A number as the driver writes it: "1046", "-.5", "1.5E+20"; a decimal
// comma of the client's national settings is read as the point.
bool parse_number(std::string text, double& out) {
  if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

class OdbcBackend final : public Backend {
 public:
  OdbcBackend(const OdbcApi* api, std::string connection, Login login)
      : api_(api), connection_(std::move(connection)), login_(std::move(login)) {}
  ~OdbcBackend() override {
    dbc_.reset();
    env_.reset();
  }

  bool open(DbError& err);

  bool query(std::string_view sql, const std::vector<Arg>& args, RowSink& sink, DbError& err) override {
    return run(sql, &args, nullptr, &sink, err);
  }
  bool execute(std::string_view sql, std::vector<Var>& vars, DbError& err) override {
    return run(sql, nullptr, &vars, nullptr, err);
  }
  std::string user() override { return user_; }
  bool version(std::string& out, DbError& err) override;
  bool set_clock(DateTime, DbError& err) override {
    err = clock_refused();
    return false;
  }

 private:
  bool connect(DbError& err);
  bool ensure_connected(DbError& err);
  // The first diagnostic record of a handle, with the password never shown.
  Diagnosis diagnose(SQLSMALLINT type, SQLHANDLE h);
  // Fails the statement with the handle's diagnostic; a lost connection is
  // dropped, to be made again by the next statement.
  bool fail(SQLSMALLINT type, SQLHANDLE h, DbError& err);
  std::string info(SQLUSMALLINT what);
  bool run(std::string_view sql, const std::vector<Arg>* args, std::vector<Var>* vars, RowSink* sink, DbError& err);
  bool run_on(SQLHSTMT st, std::string_view sql, const std::vector<Arg>* args, std::vector<Var>* vars, RowSink* sink,
              DbError& err);
  bool fetch(SQLHSTMT st, RowSink& sink, DbError& err);
  bool read_text(SQLHSTMT st, SQLUSMALLINT col, Value& out, DbError& err);
  bool read_binary(SQLHSTMT st, SQLUSMALLINT col, Value& out, DbError& err);
  bool read_cell(SQLHSTMT st, SQLUSMALLINT col, Read how, Value& out, DbError& err);

  const OdbcApi* api_;
  std::string connection_;
  Login login_;
  Handle env_;
  Handle dbc_;
  bool lost_ = false;  // the statement running met a lost connection
  bool oracle_ = false;
  std::string user_;
  std::u16string chunk_ = std::u16string(2048, u'\0');  // one read of a text
};

bool OdbcBackend::open(DbError& err) {
  const Utf8Calls utf8;
  SQLHANDLE env = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(api_->AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    err = {-1, "the ODBC driver manager cannot allocate an environment"};
    return false;
  }
  env_ = Handle(api_, SQL_HANDLE_ENV, env);
  api_->SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return connect(err);
}

std::string OdbcBackend::info(SQLUSMALLINT what) {
  char16_t buf[256] = {};
  SQLSMALLINT len = 0;
  if (!SQL_SUCCEEDED(api_->GetInfoW(dbc_.get(), what, buf, sizeof buf, &len))) return {};
  return from_driver(buf, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)) / 2, 255));
}

bool OdbcBackend::connect(DbError& err) {
  SQLHANDLE dbc = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(api_->AllocHandle(SQL_HANDLE_DBC, env_.get(), &dbc))) {
    err = {-1, "the ODBC driver manager cannot allocate a connection"};
    return false;
  }
  std::u16string text = rt::to_utf16(odbc_with_login(connection_, login_));
  const SQLRETURN r = api_->DriverConnectW(dbc, nullptr, wide(text.data()), static_cast<SQLSMALLINT>(text.size()),
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  std::fill(text.begin(), text.end(), u'\0');
  if (!SQL_SUCCEEDED(r)) {
    err = diagnose(SQL_HANDLE_DBC, dbc).error;
    api_->FreeHandle(SQL_HANDLE_DBC, dbc);
    return false;
  }
  dbc_ = Handle(api_, SQL_HANDLE_DBC, dbc);
  user_ = info(SQL_USER_NAME);
  if (user_.empty()) user_ = login_.user;
  // Only Oracle has the package that labels the session; the other servers
  // this path is tested on keep no label.
  oracle_ = info(SQL_DBMS_NAME) == "Oracle";
  if (oracle_ && !set_session_module(*this, err)) {
    dbc_.reset();
    return false;
  }
  return true;
}

// Oracle's own version text ("19.0.0.0.0"); the driver's report of the
// server's version where V$INSTANCE cannot be read, and on other servers.
bool OdbcBackend::version(std::string& out, DbError& err) {
  if (oracle_) {
    struct First : RowSink {
      void columns(const std::vector<Column>&) override {}
      void row(std::vector<Value>&& v) override {
        if (text.empty() && !v.empty()) text = v[0].to_string();
      }
      std::string text;
    } first;
    DbError ignored;
    if (query("SELECT VERSION FROM V$INSTANCE", {}, first, ignored) && !first.text.empty()) {
      out = first.text;
      return true;
    }
  }
  const Utf8Calls utf8;
  if (!ensure_connected(err)) return false;
  out = info(SQL_DBMS_VER);
  return true;
}

bool OdbcBackend::ensure_connected(DbError& err) {
  if (dbc_) return true;
  DbError why;
  if (connect(why)) return true;
  err = {3114,
         "ORA-03114: not connected to ORACLE (the connection was lost and reconnecting failed: " + why.text + ")"};
  return false;
}

Diagnosis OdbcBackend::diagnose(SQLSMALLINT type, SQLHANDLE h) {
  Diagnosis d;
  char16_t state[6] = {};
  SQLINTEGER native = 0;
  std::u16string msg(1024, u'\0');
  SQLSMALLINT len = 0;
  SQLRETURN r =
      api_->GetDiagRecW(type, h, 1, wide(state), &native, wide(msg.data()), static_cast<SQLSMALLINT>(msg.size()), &len);
  if (r == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(msg.size())) {
    msg.assign(static_cast<std::size_t>(len) + 1, u'\0');
    r = api_->GetDiagRecW(type, h, 1, wide(state), &native, wide(msg.data()), static_cast<SQLSMALLINT>(msg.size()),
                          &len);
  }
  if (!SQL_SUCCEEDED(r)) {
    d.error = {-1, "the ODBC driver gave no diagnostic"};
    return d;
  }
  std::string text = clean_message(from_driver(
      msg.data(), std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)), msg.size())));
  if (!login_.password.empty())
    for (std::size_t at; (at = text.find(login_.password)) != std::string::npos;)
      text.replace(at, login_.password.size(), "********");
  const std::string sqlstate = from_driver(state, 5);
  int code = ora_number(text);
  if (code == 0) code = native != 0 ? static_cast<int>(native) : -1;
  d.error = {code, text.empty() ? "ODBC error " + sqlstate : text};
  d.lost = sqlstate.rfind("08", 0) == 0 || is_lost_session(ora_number(text));
  if (!d.lost && type != SQL_HANDLE_ENV && dbc_) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(api_->GetConnectAttrW(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
      d.lost = dead == SQL_CD_TRUE;
  }
  return d;
}

bool OdbcBackend::fail(SQLSMALLINT type, SQLHANDLE h, DbError& err) {
  const Diagnosis d = diagnose(type, h);
  err = d.error;
  if (d.lost) lost_ = true;
  return false;
}

bool OdbcBackend::run(std::string_view sql, const std::vector<Arg>* args, std::vector<Var>* vars, RowSink* sink,
                      DbError& err) {
  const Utf8Calls utf8;
  if (!ensure_connected(err)) return false;
  bool ok = false;
  {
    SQLHANDLE st = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(api_->AllocHandle(SQL_HANDLE_STMT, dbc_.get(), &st)))
      return fail(SQL_HANDLE_DBC, dbc_.get(), err);
    Handle stmt(api_, SQL_HANDLE_STMT, st);
    ok = run_on(st, sql, args, vars, sink, err);
  }
  // The statement's handle is freed before the lost connection it met.
  if (lost_) {
    dbc_.reset();
    lost_ = false;
  }
  return ok;
}

bool OdbcBackend::run_on(SQLHSTMT st, std::string_view sql, const std::vector<Arg>* args, std::vector<Var>* vars,
                         RowSink* sink, DbError& err) {
  const std::vector<BindPlace> places = find_binds(sql);
  const bool block = vars && binds_in_out(sql);
  // Each place's argument (or variable) and its number of markers.
  std::vector<const Arg*> place_args(places.size(), nullptr);
  std::vector<Var*> place_vars(places.size(), nullptr);
  std::vector<std::size_t> markers(places.size(), 1);
  auto same = [](const std::string& place, const std::string& name) {
    return place == upper_ascii(!name.empty() && name[0] == ':' ? std::string_view(name).substr(1) : name);
  };
  std::size_t total = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (args) {
      for (const Arg& a : *args)
        if (same(places[i].name, a.name)) place_args[i] = &a;
      if (place_args[i] && place_args[i]->type == ArgType::TextList)
        markers[i] = std::max<std::size_t>(place_args[i]->list.size(), 1);
    } else {
      for (Var& v : *vars)
        if (same(places[i].name, v.name) && !place_vars[i]) place_vars[i] = &v;
    }
    if (!place_args[i] && !place_vars[i]) {
      err = bind_error(1008, "not all variables bound");
      return false;
    }
    total += markers[i];
  }

  std::u16string text = rt::to_utf16(with_markers(sql, places, markers));
  if (!SQL_SUCCEEDED(api_->PrepareW(st, wide(text.data()), SQL_NTS))) return fail(SQL_HANDLE_STMT, st, err);

  // Sized once: the driver keeps the buffers' addresses.
  std::vector<Param> params(total);
  std::size_t k = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (const Arg* a = place_args[i]) {
      if (a->type == ArgType::TextList) {
        if (a->list.empty()) {
          params[k].set_text("");
          ++k;
        }
        for (const Value& v : a->list)
          if (!set_input(params[k++], ArgType::Text, v, err)) return false;
      } else if (!set_input(params[k++], a->type, a->value, err)) {
        return false;
      }
    } else {
      Var& v = *place_vars[i];
      if (block) {
        set_in_out(params[k++], v);
      } else {
        const ArgType kind = v.value.is_number() || v.value.is_bool() ? ArgType::Number
                             : v.value.is_stamp()                     ? ArgType::DateTime
                                                                      : ArgType::Text;
        if (!set_input(params[k++], kind, v.value, err)) return false;
      }
    }
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    Param& p = params[i];
    if (!SQL_SUCCEEDED(api_->BindParameter(st, static_cast<SQLUSMALLINT>(i + 1), p.io, p.c_type, p.sql_type, p.size,
                                           p.digits, p.data(), p.capacity(), &p.ind)))
      return fail(SQL_HANDLE_STMT, st, err);
  }

  const SQLRETURN r = api_->Execute(st);
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) return fail(SQL_HANDLE_STMT, st, err);
  if (block) {
    // A variable named at several places takes the value of its first.
    std::vector<const Var*> done;
    for (const Param& p : params) {
      if (!p.var || std::find(done.begin(), done.end(), p.var) != done.end()) continue;
      p.var->value = value_out(p);
      done.push_back(p.var);
    }
  }
  return sink ? fetch(st, *sink, err) : true;
}

bool OdbcBackend::fetch(SQLHSTMT st, RowSink& sink, DbError& err) {
  SQLSMALLINT n = 0;
  if (!SQL_SUCCEEDED(api_->NumResultCols(st, &n))) return fail(SQL_HANDLE_STMT, st, err);
  std::vector<Column> cols(static_cast<std::size_t>(n));
  std::vector<Read> how(static_cast<std::size_t>(n));
  for (SQLSMALLINT c = 1; c <= n; ++c) {
    char16_t name[512] = {};
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(api_->DescribeColW(st, static_cast<SQLUSMALLINT>(c), wide(name), 512, &len, &type, &size,
                                          &digits, &nullable)))
      return fail(SQL_HANDLE_STMT, st, err);
    const std::size_t i = static_cast<std::size_t>(c - 1);
    how[i] = read_of(type);
    cols[i].name = upper_ascii(
        from_driver(name, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)), 511)));
    cols[i].type = type_of(how[i]);
  }
  sink.columns(cols);
  if (n == 0) return true;
  for (;;) {
    const SQLRETURN r = api_->Fetch(st);
    if (r == SQL_NO_DATA) return true;
    if (!SQL_SUCCEEDED(r)) return fail(SQL_HANDLE_STMT, st, err);
    std::vector<Value> row(static_cast<std::size_t>(n));
    for (SQLSMALLINT c = 1; c <= n; ++c)
      if (!read_cell(st, static_cast<SQLUSMALLINT>(c), how[static_cast<std::size_t>(c - 1)],
                     row[static_cast<std::size_t>(c - 1)], err))
        return false;
    sink.row(std::move(row));
  }
}

bool OdbcBackend::read_cell(SQLHSTMT st, SQLUSMALLINT col, Read how, Value& out, DbError& err) {
  SQLLEN ind = 0;
  switch (how) {
    case Read::Text: return read_text(st, col, out, err);
    case Read::Binary: return read_binary(st, col, out, err);
    case Read::Integer: {
      SQLBIGINT v = 0;
      if (!SQL_SUCCEEDED(api_->GetData(st, col, SQL_C_SBIGINT, &v, sizeof v, &ind)))
        return fail(SQL_HANDLE_STMT, st, err);
      if (ind != SQL_NULL_DATA) out = Value(static_cast<double>(v));
      return true;
    }
    case Read::Double: {
      double v = 0;
      if (!SQL_SUCCEEDED(api_->GetData(st, col, SQL_C_DOUBLE, &v, sizeof v, &ind)))
        return fail(SQL_HANDLE_STMT, st, err);
      if (ind != SQL_NULL_DATA) out = Value(v);
      return true;
    }
    case Read::Decimal: {
      // Read as the driver writes the number, so a decimal figure is the
      // double nearest to it and a 64-bit integer arrives whole.
      char buf[128] = {};
      if (!SQL_SUCCEEDED(api_->GetData(st, col, SQL_C_CHAR, buf, sizeof buf, &ind)))
        return fail(SQL_HANDLE_STMT, st, err);
      if (ind == SQL_NULL_DATA) return true;
      double v = 0;
      if (!parse_number(buf, v)) {
        err = {1722, std::string("ORA-01722: invalid number (the driver gave '") + buf + "')"};
        return false;
      }
      out = Value(v);
      return true;
    }
    case Read::Stamp:
    case Read::Time: {
      SQL_TIMESTAMP_STRUCT s{};
      if (how == Read::Time) {
        SQL_TIME_STRUCT t{};
        if (!SQL_SUCCEEDED(api_->GetData(st, col, SQL_C_TYPE_TIME, &t, sizeof t, &ind)))
          return fail(SQL_HANDLE_STMT, st, err);
        if (ind != SQL_NULL_DATA) out = Value::time(DateTime::from_civil(1970, 1, 1, t.hour, t.minute, t.second));
        return true;
      }
      if (!SQL_SUCCEEDED(api_->GetData(st, col, SQL_C_TYPE_TIMESTAMP, &s, sizeof s, &ind)))
        return fail(SQL_HANDLE_STMT, st, err);
      if (ind != SQL_NULL_DATA) out = stamp_value(s);
      return true;
    }
  }
  return true;
}

// A text whole, however long (a CLOB), in chunks; an empty text is null, as
// Oracle gives it.
bool OdbcBackend::read_text(SQLHSTMT st, SQLUSMALLINT col, Value& out, DbError& err) {
  const SQLLEN room = static_cast<SQLLEN>(chunk_.size() * sizeof(char16_t));
  std::u16string more;  // only for a text longer than one chunk
  for (bool first = true;; first = false) {
    SQLLEN ind = 0;
    const SQLRETURN r = api_->GetData(st, col, SQL_C_WCHAR, chunk_.data(), room, &ind);
    if (r == SQL_NO_DATA && !first) break;
    if (!SQL_SUCCEEDED(r)) return fail(SQL_HANDLE_STMT, st, err);
    if (ind == SQL_NULL_DATA) return true;
    // The last piece comes with SQL_SUCCESS; a longer text fills the chunk
    // but for its terminating NUL.
    const bool whole = r == SQL_SUCCESS || (ind != SQL_NO_TOTAL && ind <= room - static_cast<SQLLEN>(sizeof(char16_t)));
    const std::size_t units = !whole ? chunk_.size() - 1
                              : ind == SQL_NO_TOTAL
                                  ? std::u16string_view(chunk_.data()).size()
                                  : std::min(static_cast<std::size_t>(ind) / sizeof(char16_t), chunk_.size() - 1);
    if (first && whole) {
      if (units > 0) out = Value(rt::from_utf16(std::u16string_view(chunk_.data(), units)));
      return true;
    }
    more.append(chunk_.data(), units);
    if (whole) break;
  }
  if (!more.empty()) out = Value(rt::from_utf16(more));
  return true;
}

// Bytes as Oracle's RAWTOHEX shows them: two upper-case hex digits each.
bool OdbcBackend::read_binary(SQLHSTMT st, SQLUSMALLINT col, Value& out, DbError& err) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  unsigned char buf[4096];
  std::string hex;
  for (bool first = true;; first = false) {
    SQLLEN ind = 0;
    const SQLRETURN r = api_->GetData(st, col, SQL_C_BINARY, buf, sizeof buf, &ind);
    if (r == SQL_NO_DATA && !first) break;
    if (!SQL_SUCCEEDED(r)) return fail(SQL_HANDLE_STMT, st, err);
    if (ind == SQL_NULL_DATA) return true;
    const bool whole = ind != SQL_NO_TOTAL && (r == SQL_SUCCESS || ind <= static_cast<SQLLEN>(sizeof buf));
    const std::size_t bytes = whole ? std::min(static_cast<std::size_t>(ind), sizeof buf) : sizeof buf;
    for (std::size_t i = 0; i < bytes; ++i) {
      hex += kHex[buf[i] >> 4];
      hex += kHex[buf[i] & 15];
    }
    if (whole) break;
  }
  if (!hex.empty()) out = Value(std::move(hex));
  return true;
}

}  // namespace

DbError clock_refused() { return {-1, "a real database keeps its own clock, which cannot be set"}; }

std::unique_ptr<Backend> open_odbc_backend(std::string_view connection, const Login& login, DbError& err) {
  const std::string text = odbc_connection_string(connection);
  if (odbc_holds_password(text)) {
    err = {-1, "a connection string must not hold the password: it is taken from ORVEX_PASSWORD or asked for"};
    return nullptr;
  }
  std::string why;
  const OdbcApi* api = odbc_api(why);
  if (!api) {
    err = {-1, why};
    return nullptr;
  }
  auto backend = std::make_unique<OdbcBackend>(api, text, login);
  if (!backend->open(err)) return nullptr;
  return backend;
}

}  // namespace orvex::db
