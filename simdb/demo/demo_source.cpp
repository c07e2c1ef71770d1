// The stored source of the applications' programs (DBA_SOURCE): the
// PACKAGE and PACKAGE BODY of each package, the stand-alone function and
// procedure, line by line from 1 as Oracle keeps them. The statements the
// shared pools hold from these programs stand at the lines their cursors
// name (PROGRAM_LINE#), and every package declares its subprograms in the
// order of their ids; both are checked as the source is written.

#include <cctype>
#include <stdexcept>

#include "simdb/demo/f_price.sql.h"
#include "simdb/demo/p_refresh_stock.sql.h"
#include "simdb/demo/pkg_gl_post.sql.h"
#include "simdb/demo/pkg_gl_post_body.sql.h"
#include "simdb/demo/pkg_order.sql.h"
#include "simdb/demo/pkg_order_body.sql.h"
#include "simdb/demo/pkg_payment.sql.h"
#include "simdb/demo/pkg_payment_body.sql.h"
#include "simdb/demo/pkg_payroll.sql.h"
#include "simdb/demo/pkg_payroll_body.sql.h"
#include "simdb/demo/pkg_sched.sql.h"
#include "simdb/demo/pkg_sched_body.sql.h"
#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Each unit's text is a file of simdb/demo/, compiled in.
struct Unit {
  const char* owner;
  const char* name;
  const char* type;  // PACKAGE, PACKAGE BODY, FUNCTION, PROCEDURE
  const char* text;  // every line ending with a line feed
};

const std::vector<Unit>& units() {
  static const std::vector<Unit> all = {
      {"SALES_APP", "PKG_ORDER", "PACKAGE", pkg_order_sql},
      {"SALES_APP", "PKG_ORDER", "PACKAGE BODY", pkg_order_body_sql},
      {"SALES_APP", "PKG_PAYMENT", "PACKAGE", pkg_payment_sql},
      {"SALES_APP", "PKG_PAYMENT", "PACKAGE BODY", pkg_payment_body_sql},
      {"SALES_APP", "F_PRICE", "FUNCTION", f_price_sql},
      {"SALES_APP", "P_REFRESH_STOCK", "PROCEDURE", p_refresh_stock_sql},
      {"HR_BATCH", "PKG_PAYROLL", "PACKAGE", pkg_payroll_sql},
      {"HR_BATCH", "PKG_PAYROLL", "PACKAGE BODY", pkg_payroll_body_sql},
      {"FIN_CORE", "PKG_GL_POST", "PACKAGE", pkg_gl_post_sql},
      {"FIN_CORE", "PKG_GL_POST", "PACKAGE BODY", pkg_gl_post_body_sql},
      {"SCHED_SVC", "PKG_SCHED", "PACKAGE", pkg_sched_sql},
      {"SCHED_SVC", "PKG_SCHED", "PACKAGE BODY", pkg_sched_body_sql},
  };
  return all;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The first words of a statement, one blank apart, in capitals.
std::string leading_words(const std::string& text, int count) {
  std::string out;
  std::size_t i = 0;
  for (int n = 0; n < count; ++n) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (start == i) break;
    out += (n ? " " : "") + text.substr(start, i - start);
  }
  return upper(out);
}

// A line of source holds the statement when its first words stand there.
void check_statement_lines(const Unit& body, const std::vector<std::string>& lines, const SqlCatalog& sql) {
  const std::string qualified = std::string(body.owner) + "." + body.name;
  for (const Statement& s : sql.statements) {
    if (s.program != qualified || s.program_line <= 0) continue;
    const auto line = static_cast<std::size_t>(s.program_line);
    const std::string words = leading_words(s.text, 3);
    if (line > lines.size() || upper(lines[line - 1]).find(words) == std::string::npos) {
      throw std::logic_error("demo instance: line " + std::to_string(line) + " of " + qualified +
                             " does not hold " + words);
    }
  }
}

// A PACKAGE (the header of a package) declares its subprograms in the order of
// their ids.
void check_declarations(const Unit& unit, const std::vector<std::string>& lines, const Dictionary& dict) {
  std::size_t at = 0;
  for (const Procedure& p : dict.procedures) {
    if (p.owner != unit.owner || p.object != unit.name || p.procedure.empty()) continue;
    bool found = false;
    for (; at < lines.size() && !found; ++at) {
      const std::string line = upper(lines[at]);
      found = line.find("PROCEDURE " + p.procedure + "(") != std::string::npos ||
              line.find("PROCEDURE " + p.procedure + ";") != std::string::npos ||
              line.find("FUNCTION " + p.procedure + "(") != std::string::npos;
    }
    if (!found) {
      throw std::logic_error("demo instance: " + std::string(unit.owner) + "." + unit.name +
                             " does not declare " + p.procedure + " in its place");
    }
  }
}

}  // namespace

void write_source(Writer& out, const Dictionary& dict, const SqlCatalog& sql) {
  for (const Unit& u : units()) {
    if (!dict.find(std::string(u.owner) + "." + u.name, u.type)) {
      throw std::logic_error("demo instance: source of a program the dictionary lacks: " +
                             std::string(u.name));
    }
    const std::vector<std::string> lines = lines_of(u.text);
    if (std::string(u.type) == "PACKAGE BODY") check_statement_lines(u, lines, sql);
    if (std::string(u.type) == "PACKAGE") check_declarations(u, lines, dict);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out.insert("DBA_SOURCE", {{"OWNER", u.owner},
                                {"NAME", u.name},
                                {"TYPE", u.type},
                                {"LINE", static_cast<int>(i) + 1},
                                {"TEXT", i + 1 < lines.size() ? lines[i] + "\n" : lines[i]},
                                {"ORIGIN_CON_ID", 0}});
    }
  }
  // Every program of the applications' schemas has its source.
  for (const DbObject& o : dict.objects) {
    const bool program =
        o.type == "PACKAGE" || o.type == "PACKAGE BODY" || o.type == "FUNCTION" || o.type == "PROCEDURE";
    if (!program || o.owner == "SYS" || o.owner == "SYSTEM") continue;
    bool found = false;
    for (const Unit& u : units())
      found = found || (o.owner == u.owner && o.name == u.name && o.type == u.type);
    if (!found)
      throw std::logic_error("demo instance: no source for " + o.owner + "." + o.name + " " + o.type);
  }
}

}  // namespace orvex::simdb::demo
