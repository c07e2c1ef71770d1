// Hierarchical queries (START WITH ... CONNECT BY) on SQLite, and the
// flattening of a block's sources that they share with a ROWNUM limit
// before grouping.
//
// A hierarchical block becomes one derived table of walked rows:
//
//   (WITH RECURSIVE ORA$Sn AS MATERIALIZED (the FROM, flattened and
//                                           numbered in sibling order),
//         ORA$Hn (...) AS (the START WITH rows
//                          UNION ALL
//                          each row's children by the CONNECT BY condition)
//    SELECT rows with CONNECT_BY_ISLEAF / ISCYCLE when asked) AS ORA$CBn
//
// Each walked row carries its LEVEL, the keys of its ancestors (the values
// of the PRIOR operands, to find loops), its place in the depth-first order
// (ORA$ORD: each ancestor's sibling number, fixed width) and the values the
// block asks of its root (CONNECT_BY_ROOT), its parent (PRIOR) or its path
// (SYS_CONNECT_BY_PATH). The block's WHERE, GROUP BY, HAVING and select
// list then read the walked rows, so the WHERE filters after the tree is
// built, as Oracle does, and the rows come in the walk's order.

#include <algorithm>
#include <cstdlib>

#include "simdb/ora_error.h"
#include "simdb/front/rewriter.h"

namespace orvex::simdb::rewriting {

namespace {

// The PRIOR operands of a condition, not looking into subqueries.
void prior_operands(const Expr& e, std::vector<const Expr*>& out) {
  if (e.kind == ExprKind::Prior) {
    out.push_back(e.args[0].get());
    return;
  }
  for (const ExprP& a : e.args)
    if (a) prior_operands(*a, out);
}

// An ORDER SIBLINGS BY item may name a select-list alias or position, as an
// ORDER BY item does.
const Expr& sibling_key(const OrderItem& o, const Block& b) {
  const Expr& e = *o.expr;
  if (e.kind == ExprKind::Number) {
    const std::size_t k = static_cast<std::size_t>(std::max(0, std::atoi(e.text.c_str())));
    if (k < 1 || k > b.items.size() || b.items[k - 1].expr->kind == ExprKind::Star)
      raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
    return *b.items[k - 1].expr;
  }
  if (e.kind == ExprKind::Column && e.name.parts.size() == 1)
    for (const SelectItem& item : b.items)
      if (!item.alias.empty() && item.alias == e.name.parts[0]) return *item.expr;
  return e;
}

const char* const kNotAllowed = "Specified pseudocolumn or operator not allowed here.";

}  // namespace

std::string Rewriter::next_name(const char* prefix) { return prefix + std::to_string(++derived_); }

std::string Rewriter::flat_columns(const Scope& sc, std::vector<std::string>* names) {
  std::string out;
  for (const Source& src : sc.sources) {
    if (!src.known) raise(942, "table or view \"" + src.alias + "\" does not exist");
    std::vector<std::string> seen;
    for (const ColumnType& c : src.cols) {
      // A second column of the same name could never be named by the block.
      if (std::any_of(seen.begin(), seen.end(), [&](const std::string& n) { return iequal(n, c.name); })) continue;
      seen.push_back(c.name);
      out += (out.empty() ? "" : ", ") + quote_name(src.sql_alias) + "." + quote_name(c.name) + " AS " +
             quote_name(flat_name(src, c));
      if (names) names->push_back(flat_name(src, c));
    }
  }
  return out;
}

void Rewriter::flatten(Scope& sc, const std::string& table) {
  for (Source& src : sc.sources) src.flat = true;
  sc.flat_table = table;
}

void Rewriter::prepare_walk(const Block& b, Scope& sc, const std::string& from,
                            const std::vector<OrderItem>* siblings, WalkParts& w) {
  const Hierarchy& h = *b.hierarchy;
  if (b.from.size() > 1) unsupported("hierarchical query over a comma-separated FROM list (join with JOIN ... ON)");
  w.id = std::to_string(++derived_);
  w.nocycle = h.nocycle;

  // The FROM as written, each row numbered in the order of its siblings.
  std::string order;
  if (siblings)
    for (const OrderItem& o : *siblings)
      order += (order.empty() ? "ORDER BY " : ", ") + expr(sibling_key(o, b), sc) + order_direction(o);
  const std::string flat = flat_columns(sc, &w.columns);
  w.source = "SELECT ROW_NUMBER() OVER (" + order + ") AS \"ORA$RN\", " + flat + " FROM " + from;
  w.source_unordered = "SELECT 0 AS \"ORA$RN\", " + flat + " FROM " + from;

  w.carried.table = "ORA$CB" + w.id;
  flatten(sc, w.carried.table);
  w.root_walk = {Walk::Root, "1", "", h.nocycle, nullptr};
  w.step_walk = {Walk::Step, "(\"p\".\"ORA$LEVEL\" + 1)", "p", h.nocycle, nullptr};
  w.leaf_walk = {Walk::Step, "(\"h\".\"ORA$LEVEL\" + 1)", "h", h.nocycle, nullptr};
  w.result_walk = {Walk::Result, quote_name(w.carried.table) + ".\"ORA$LEVEL\"", "", h.nocycle, &w.carried};
  auto scope = [&](Scope& s, const char* table, const Walk& walk) {
    s = sc;
    s.flat_table = table;
    s.walk = &walk;
  };
  scope(w.root, "c", w.root_walk);
  scope(w.child, "c", w.step_walk);
  scope(w.parent, "p", w.step_walk);
  scope(w.leaf, "c", w.leaf_walk);
  w.carried.root = &w.root;
  w.carried.child = &w.child;
  w.carried.parent = &w.parent;
  sc.walk = &w.result_walk;

  if (h.start_with) w.start = expr(*h.start_with, w.root);
  w.connect = h.connect_by.get();
  std::vector<const Expr*> keys;
  prior_operands(*w.connect, keys);
  // The key columns of a walk over keys (below): each PRIOR operand a
  // column of the row, read on the row ("c") and named as flattened.
  const std::string on_row = quote_name("c") + ".";
  for (const Expr* k : keys) {
    const std::string at_root = expr(*k, w.root);
    if (k->kind == ExprKind::Column && at_root.rfind(on_row, 0) == 0 &&
        std::find(w.key_columns.begin(), w.key_columns.end(), at_root.substr(on_row.size())) == w.key_columns.end())
      w.key_columns.push_back(at_root.substr(on_row.size()));
    else
      w.plain_keys = false;
  }
  if (keys.empty()) w.plain_keys = false;
  for (const Expr* k : keys) {
    w.keys_root += ", " + expr(*k, w.root);
    w.keys_child += ", " + expr(*k, w.child);
    w.keys_leaf += ", " + expr(*k, w.leaf);
  }
}

std::string Rewriter::cond_text(WalkParts& w) { return expr(*w.connect, w.child); }

std::string Rewriter::walk_from(WalkParts& w) {
  const std::string rows = quote_name("ORA$S" + w.id), walked = quote_name("ORA$H" + w.id);
  const Carried& carried = w.carried;
  std::string columns = "\"ORA$RN\"";
  for (const std::string& c : w.columns) columns += ", " + quote_name(c);
  columns += ", \"ORA$LEVEL\", \"ORA$KEYS\", \"ORA$ORD\"";
  std::string anchors, members;
  for (const Carried::Column& c : carried.columns) {
    columns += ", " + quote_name(c.name);
    anchors += ", " + c.anchor;
    members += ", " + c.member;
  }
  const bool keyed = !w.keys_child.empty();
  // A set of rows (the block keeps distinct rows and reads nothing of a
  // row's place in the tree, and each PRIOR operand is a column): a row's
  // children depend only on its keys, so the walk runs over the distinct
  // keys reached, each once, and the rows are the roots and the children
  // of those keys. The walk ends where the keys end, loops included.
  if (w.distinct_rows && w.plain_keys && carried.columns.empty() && !carried.leaf && !carried.cycle &&
      !w.step_walk.level_read && !w.result_walk.level_read) {
    const std::string keyed_rows = quote_name("ORA$K" + w.id);
    std::string key_list, key_names;
    for (const std::string& k : w.key_columns) {
      key_list += (key_list.empty() ? "" : ", ") + quote_name("c") + "." + k;
      key_names += (key_names.empty() ? "" : ", ") + k;
    }
    const std::string roots = " FROM " + rows + " AS \"c\"" + (w.start.empty() ? "" : " WHERE " + w.start);
    const std::string children = " FROM " + keyed_rows + " AS \"p\" JOIN " + rows + " AS \"c\" ON " + cond_text(w);
    const std::string keys = "(WITH RECURSIVE " + rows + " AS NOT MATERIALIZED (" + w.source_unordered + "), " +
                             keyed_rows + "(" + key_names + ") AS (SELECT " + key_list + roots + " UNION SELECT " +
                             key_list + children + ")";
    // A block that reads no column but the keys has its distinct rows in
    // the keys reached: every walked row's key is one of them, and each of
    // them is a walked row's. The walk is then all there is to run.
    const std::vector<std::string>& read = w.result_walk.read;
    if (std::all_of(read.begin(), read.end(), [&](const std::string& c) {
          return std::find(w.key_columns.begin(), w.key_columns.end(), c) != w.key_columns.end();
        }))
      return keys + " SELECT * FROM " + keyed_rows + ") AS " + quote_name(carried.table);
    return keys + ", " + walked +
           "(" + columns + ") AS (SELECT \"c\".*, 1, NULL, ''" + roots + " UNION ALL SELECT \"c\".*, 1, NULL, ''" +
           children + ") SELECT \"h\".* FROM " + walked + " AS \"h\") AS " + quote_name(carried.table);
  }
  const std::string anchor = "SELECT \"c\".*, 1, " +
                             (keyed ? "\"ORA$CB_KEY\"(NULL" + w.keys_root + ")" : std::string("NULL")) +
                             ", printf('%08X', \"c\".\"ORA$RN\")" + anchors + " FROM " + rows + " AS \"c\"" +
                             (w.start.empty() ? "" : " WHERE " + w.start);
  // The condition is given twice: as a join condition SQLite can index, and
  // inside the check that a child is no loop, which must not see other pairs.
  const std::string cond = expr(*w.connect, w.child);
  const std::string member =
      "SELECT \"c\".*, \"p\".\"ORA$LEVEL\" + 1, " +
      (keyed ? "\"ORA$CB_KEY\"(\"p\".\"ORA$KEYS\"" + w.keys_child + ")" : std::string("NULL")) +
      ", \"p\".\"ORA$ORD\" || printf('%08X', \"c\".\"ORA$RN\")" + members + " FROM " + walked + " AS \"p\" JOIN " +
      rows + " AS \"c\" ON " + cond + " AND \"ORA$CB_STEP\"(CASE WHEN " + cond +
      " THEN 1 ELSE 0 END, \"p\".\"ORA$KEYS\", \"p\".\"ORA$LEVEL\", " + (w.nocycle ? "1" : "0") + w.keys_child + ")";
  std::string result = "SELECT \"h\".*";
  if (carried.leaf || carried.cycle) {
    const std::string children = "SELECT 1 FROM " + rows + " AS \"c\" WHERE " + expr(*w.connect, w.leaf);
    const std::string on_path = "\"ORA$CB_ON_PATH\"(\"h\".\"ORA$KEYS\"" + w.keys_leaf + ")";
    if (carried.leaf)
      result += ", (NOT EXISTS (" + children + (keyed ? " AND NOT " + on_path : "") + ")) AS \"ORA$ISLEAF\"";
    if (carried.cycle)
      result += std::string(", ") + (keyed ? "(EXISTS (" + children + " AND " + on_path + "))" : "0") +
                " AS \"ORA$ISCYCLE\"";
  }
  result += " FROM " + walked + " AS \"h\"";
  return "(WITH RECURSIVE " + rows + " AS MATERIALIZED (" + w.source + "), " + walked + "(" + columns + ") AS (" +
         anchor + " UNION ALL " + member + ") " + result + ") AS " + quote_name(carried.table);
}

// LEVEL, CONNECT_BY_ISLEAF, CONNECT_BY_ISCYCLE, PRIOR, CONNECT_BY_ROOT and
// SYS_CONNECT_BY_PATH, where the block's walk allows them.
std::string Rewriter::walk_form(const Expr& e, const Scope& sc, SqlType& t) {
  const Walk* w = sc.walk;
  const bool pseudo = e.kind == ExprKind::Pseudo;
  const bool path = e.kind == ExprKind::Function;
  if (!w) {
    if (pseudo) raise(1788, "CONNECT BY clause required in this query block");
    if (path) raise(30002, "SYS_CONNECT_BY_PATH function is not allowed here");
    raise(976, kNotAllowed);
  }
  Carried* carried = w->carried;
  // A value the walk carries: one column for each place in the block that asks.
  auto carry = [&](const std::string& anchor, const std::string& member, SqlType type) {
    carried->columns.push_back({&e, "ORA$C" + std::to_string(carried->columns.size() + 1), anchor, member, type});
    t = type;
    return quote_name(carried->table) + "." + quote_name(carried->columns.back().name);
  };
  if (w->mode == Walk::Result)
    for (const Carried::Column& c : carried->columns)
      if (c.expr == &e) {
        t = c.type;
        return quote_name(carried->table) + "." + quote_name(c.name);
      }
  if (pseudo) {
    t = SqlType::Number;
    if (e.text == "LEVEL") {
      if (w->mode != Walk::Root) w->level_read = true;
      return w->level;
    }
    const bool leaf = e.text == "CONNECT_BY_ISLEAF";
    if (!leaf && !w->nocycle) raise(30930, "NOCYCLE keyword is required with CONNECT_BY_ISCYCLE pseudo column");
    if (w->mode != Walk::Result) raise(976, kNotAllowed);
    (leaf ? carried->leaf : carried->cycle) = true;
    return quote_name(carried->table) + (leaf ? ".\"ORA$ISLEAF\"" : ".\"ORA$ISCYCLE\"");
  }
  if (e.kind == ExprKind::Prior) {
    if (w->mode == Walk::Root) raise(976, kNotAllowed);
    if (w->mode == Walk::Step) {
      Scope parent = sc;
      parent.flat_table = w->parent;
      return expr(*e.args[0], parent, t);
    }
    SqlType type = SqlType::Unknown;
    const std::string member = expr(*e.args[0], *carried->parent, type);
    return carry("NULL", member, type);
  }
  if (e.kind == ExprKind::ConnectByRoot) {
    if (w->mode != Walk::Result)
      raise(30007, "CONNECT BY ROOT operator is not supported in the START WITH or in the CONNECT BY condition");
    SqlType type = SqlType::Unknown;
    const std::string anchor = expr(*e.args[0], *carried->root, type);
    return carry(anchor, "\"p\"." + quote_name("ORA$C" + std::to_string(carried->columns.size() + 1)), type);
  }
  // SYS_CONNECT_BY_PATH(value, separator): the values from the root down,
  // each led by the separator.
  if (w->mode != Walk::Result) raise(30002, "SYS_CONNECT_BY_PATH function is not allowed here");
  if (e.args.size() != 2) raise(909, "invalid number of arguments");
  auto step = [&](const Scope& at, const std::string& before) {
    SqlType vt = SqlType::Unknown;
    std::string value = expr(*e.args[0], at, vt);
    value = as_text(value, vt);
    return "\"ORA$CB_PATH\"(" + before + ", " + value + ", " + expr(*e.args[1], at) + ")";
  };
  const std::string own = quote_name("ORA$C" + std::to_string(carried->columns.size() + 1));
  const std::string anchor = step(*carried->root, "NULL");
  const std::string member = step(*carried->child, "\"p\"." + own);
  return carry(anchor, member, SqlType::Text);
}

}  // namespace orvex::simdb::rewriting
