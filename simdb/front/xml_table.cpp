// XMLTABLE on SQLite: the eponymous table function ORA$XMLTABLE(document,
// path, column path...), which the front writes for
//   XMLTABLE('path' PASSING XMLTYPE(doc) COLUMNS c VARCHAR2(n) PATH 'p', ...)
// One row per node that the path selects in the document, in document
// order; column k (C1, C2, ...) is the text of what its path selects from
// that node (text and CDATA alike), null when it selects nothing. A null
// document gives no rows. libxml2 parses the document and runs the paths.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "simdb/ora_error.h"
#include "simdb/front/sql_functions.h"

namespace orvex::simdb {

namespace {

constexpr int kColumns = 16;
// The hidden arguments follow the columns: the document, the path, then
// one path a column.
constexpr int kDoc = kColumns;

using Row = std::vector<std::optional<std::string>>;

struct Cursor {
  sqlite3_vtab_cursor base;
  std::vector<Row> rows;
  std::size_t at = 0;
};

void silent(void*, const char*, ...) {}
void silent_structured(void*, xmlErrorPtr) {}

std::string text_of(sqlite3_value* v) {
  return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                     static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

// The text a column's path gives for one node: the string value of the one
// node it selects (none: null), or the value of an expression that is no
// node set.
std::optional<std::string> column_value(xmlXPathContextPtr ctx, xmlNodePtr node, const std::string& path) {
  xmlXPathObjectPtr r = xmlXPathNodeEval(node, reinterpret_cast<const xmlChar*>(path.c_str()), ctx);
  if (!r) raise(31013, "Invalid XPATH expression");
  std::optional<std::string> out;
  if (r->type == XPATH_NODESET) {
    const int n = r->nodesetval ? r->nodesetval->nodeNr : 0;
    if (n > 1) {
      xmlXPathFreeObject(r);
      raise(19279, "XPTY0004 - XQuery dynamic type mismatch: expected singleton sequence - got multi-item sequence");
    }
    if (n == 1) {
      xmlChar* s = xmlXPathCastNodeToString(r->nodesetval->nodeTab[0]);
      out = std::string(reinterpret_cast<const char*>(s));
      xmlFree(s);
    }
  } else {
    xmlChar* s = xmlXPathCastToString(r);
    out = std::string(reinterpret_cast<const char*>(s));
    xmlFree(s);
  }
  xmlXPathFreeObject(r);
  if (out && out->empty()) out.reset();  // an empty text is null
  return out;
}

std::vector<Row> evaluate(const std::string& doc, const std::string& path, const std::vector<std::string>& columns) {
  xmlSetGenericErrorFunc(nullptr, silent);
  xmlSetStructuredErrorFunc(nullptr, silent_structured);
  xmlDocPtr d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, "UTF-8",
                              XML_PARSE_NOCDATA | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!d) raise(31011, "XML parsing failed");
  xmlXPathContextPtr ctx = xmlXPathNewContext(d);
  std::vector<Row> rows;
  try {
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), ctx);
    if (!r) raise(31013, "Invalid XPATH expression");
    if (r->type == XPATH_NODESET && r->nodesetval) {
      try {
        for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
          Row row;
          for (const std::string& c : columns) row.push_back(column_value(ctx, r->nodesetval->nodeTab[i], c));
          rows.push_back(std::move(row));
        }
      } catch (...) {
        xmlXPathFreeObject(r);
        throw;
      }
    }
    xmlXPathFreeObject(r);
  } catch (...) {
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(d);
    throw;
  }
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(d);
  return rows;
}

int vt_connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char** err) {
  std::string ddl = "CREATE TABLE x(";
  for (int i = 1; i <= kColumns; ++i) ddl += "C" + std::to_string(i) + " TEXT, ";
  ddl += "DOC HIDDEN, PATH HIDDEN";
  for (int i = 1; i <= kColumns; ++i) ddl += ", P" + std::to_string(i) + " HIDDEN";
  ddl += ")";
  const int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) {
    *err = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    return rc;
  }
  auto* t = new sqlite3_vtab();
  std::memset(t, 0, sizeof *t);
  *out = t;
  return SQLITE_OK;
}

int vt_disconnect(sqlite3_vtab* vt) {
  delete vt;
  return SQLITE_OK;
}

// idxNum: bit k set when argument k (the document, the path, the column
// paths) is given; they reach xFilter in that order.
int vt_best_index(sqlite3_vtab*, sqlite3_index_info* info) {
  int slot[kColumns + 2];
  for (int& s : slot) s = -1;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    const int a = c.iColumn - kDoc;
    if (a < 0 || a >= kColumns + 2 || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (!c.usable) return SQLITE_CONSTRAINT;  // wait for the table that supplies it
    slot[a] = i;
  }
  if (slot[0] < 0 || slot[1] < 0) return SQLITE_CONSTRAINT;
  int mask = 0, n = 0;
  for (int a = 0; a < kColumns + 2; ++a) {
    if (slot[a] < 0) continue;
    mask |= 1 << a;
    info->aConstraintUsage[slot[a]].argvIndex = ++n;
    info->aConstraintUsage[slot[a]].omit = 1;
  }
  info->idxNum = mask;
  info->estimatedCost = 10;
  info->estimatedRows = 20;
  return SQLITE_OK;
}

int vt_open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  auto* c = new Cursor();
  *out = &c->base;
  return SQLITE_OK;
}

int vt_close(sqlite3_vtab_cursor* cur) {
  delete reinterpret_cast<Cursor*>(cur);
  return SQLITE_OK;
}

int vt_filter(sqlite3_vtab_cursor* cur, int mask, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  c->rows.clear();
  c->at = 0;
  try {
    std::vector<sqlite3_value*> args(kColumns + 2, nullptr);
    for (int a = 0, k = 0; a < kColumns + 2 && k < argc; ++a)
      if (mask & (1 << a)) args[static_cast<std::size_t>(a)] = argv[k++];
    if (!args[0] || sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_bytes(args[0]) == 0) return SQLITE_OK;
    if (!args[1] || sqlite3_value_type(args[1]) == SQLITE_NULL) raise(31013, "Invalid XPATH expression");
    std::vector<std::string> columns;
    for (int k = 0; k < kColumns; ++k) {
      sqlite3_value* v = args[static_cast<std::size_t>(k + 2)];
      if (!v) break;
      columns.push_back(sqlite3_value_type(v) == SQLITE_NULL ? std::string(".") : text_of(v));
    }
    c->rows = evaluate(text_of(args[0]), text_of(args[1]), columns);
    return SQLITE_OK;
  } catch (const std::exception& e) {
    sqlite3_free(cur->pVtab->zErrMsg);
    cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
    return SQLITE_ERROR;
  }
}

int vt_next(sqlite3_vtab_cursor* cur) {
  ++reinterpret_cast<Cursor*>(cur)->at;
  return SQLITE_OK;
}

int vt_eof(sqlite3_vtab_cursor* cur) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  return c->at >= c->rows.size();
}

int vt_column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  const Row& row = c->rows[c->at];
  const auto k = static_cast<std::size_t>(col);
  if (col < kColumns && k < row.size() && row[k])
    sqlite3_result_text(ctx, row[k]->data(), static_cast<int>(row[k]->size()), SQLITE_TRANSIENT);
  else
    sqlite3_result_null(ctx);
  return SQLITE_OK;
}

int vt_rowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
  *rowid = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cur)->at + 1);
  return SQLITE_OK;
}

sqlite3_module make_module() {
  sqlite3_module m;
  std::memset(&m, 0, sizeof m);
  m.xConnect = vt_connect;
  m.xBestIndex = vt_best_index;
  m.xDisconnect = vt_disconnect;
  m.xDestroy = vt_disconnect;
  m.xOpen = vt_open;
  m.xClose = vt_close;
  m.xFilter = vt_filter;
  m.xNext = vt_next;
  m.xEof = vt_eof;
  m.xColumn = vt_column;
  m.xRowid = vt_rowid;
  return m;
}

const sqlite3_module kModule = make_module();

}  // namespace

void register_xml_table(sqlite3* db) { sqlite3_create_module_v2(db, "ORA$XMLTABLE", &kModule, nullptr, nullptr); }

}  // namespace orvex::simdb
