// The demo's cursors: GV$SQL with figures that follow each statement's
// workload since it was loaded, and GV$SQL_PLAN with the plan lines in
// Oracle's layout (parents, positions, costs, bytes, predicates, outline).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of a long
// string is not scanned.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Only the shape of the plan counts: depth, operation, options and object of each line in order.
// Costs, cardinalities, aliases and predicates stay out, so two plans that differ in these alone
// get the same hash. The low 32 bits are kept.
std::uint32_t plan_hash(const std::vector<PlanLine>& plan) {
  std::string shape;
  for (const PlanLine& l : plan) {
    shape += std::to_string(l.depth) + "|" + l.operation + "|" + l.options + "|" + l.object + ";";
  }
  return static_cast<std::uint32_t>(hash64(shape) & 0xFFFFFFFFULL);
}

// The query block a line belongs to, as Oracle names it: SEL$1 for a query,
// UPD$1/INS$1/MRG$1 for the statement's own DML step.
std::string query_block(const Statement& s, const PlanLine& line) {
  // Update, delete and merge give their one block to each line of the plan, also to lines that
  // read other tables. An insert is split by line: its load and sequence steps are INS$1, the
  // query feeding them SEL$1.
  switch (s.command_type) {
    case 6:
      return "UPD$1";
    case 7:
      return "DEL$1";
    case 189:
      return "MRG$1";
    case 2:
      return line.operation == "LOAD TABLE CONVENTIONAL" || line.operation == "SEQUENCE" ? "INS$1" : "SEL$1";
    default:
      return "SEL$1";
  }
}

// Alias O in block SEL$1 becomes "O"@"SEL$1", the form shared by OBJECT_ALIAS and the outline
// hints.
std::string quoted_alias(const std::string& alias, const std::string& qb) {
  return "\"" + alias + "\"@\"" + qb + "\"";
}

// Text with its literals replaced, as force matching sees it; `count` gets
// the number of literals replaced.
std::string without_literals(const std::string& text, int& count) {
  // Example: a = 'X' AND T2.b = 10 becomes a = :"SYS_B_0" AND T2.b = :"SYS_B_1", and count ends at
  // 2. The 2 of T2 stays because a name character stands before it.
  std::string out;
  count = 0;
  // Characters that can stand before a digit inside a name or a bind. A digit after one of them
  // belongs to that name, as in :1 or T2, and is no literal.
  auto ident = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == ':' ||
           c == '"';
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // A quoted identifier is copied whole, so digits and apostrophes inside it are not taken for
    // literals. Without a closing quote it runs to the end of the text.
    if (c == '"') {
      const auto end = text.find('"', i + 1);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
      out.append(text, i, stop - i);
      i = stop;
    } else if (c == '\'') {
      // The literal is skipped with both its quotes; an unclosed one takes the rest of the text.
      auto end = text.find('\'', i + 1);
      i = end == std::string::npos ? text.size() : end + 1;
      out += ":\"SYS_B_" + std::to_string(count++) + "\"";
    } else if (std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || !ident(text[i - 1]))) {
      while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
      out += ":\"SYS_B_" + std::to_string(count++) + "\"";
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// What a plan line shows of its object. A line without an object, or with one nothing is known of,
// leaves number and type unset.
struct LineObject {
  Value number;  // OBJECT#
  Value type;    // OBJECT_TYPE
  // Bytes per row; 0 means unknown, and write_plan then derives the width from the line's
  // children.
  int width = 0;
};

// The dictionary is asked first. Only names it lacks are judged by their prefix, and a name
// matching no prefix returns the empty default.
LineObject line_object(const Dictionary& dict, const PlanLine& line) {
  LineObject o;
  if (line.object.empty()) return o;
  if (const DbObject* d = dict.find(line.object)) {
    o.number = d->id;
    o.type = d->plan_type;
    o.width = d->row_bytes;
    return o;
  }
  // The part after the owner's dot; a name without a dot is taken whole, since find then gives
  // npos and adding 1 wraps to 0.
  const std::string name = line.object.substr(line.object.find('.') + 1);
  if (starts_with(name, "X$")) {
    // Fixed tables get a number from 4294950000 to 4294955999 hashed from the name, so it is the
    // same wherever the table appears. The name is cut at its first blank, so text after the blank
    // does not change the number.
    o.number = 4294950000.0 + static_cast<double>(hash64(name.substr(0, name.find(' '))) % 6000);
    o.type = "TABLE (FIXED)";
    o.width = 60;
  } else if (starts_with(name, "GV$") || starts_with(name, "V$") || starts_with(name, "DBA_")) {
    o.type = "VIEW";
    o.width = 80;
  }
  return o;
}

// Builds the OTHER_XML text from the plan lines themselves, so the hints follow the plan when it
// is changed. The hints are gathered first, then wrapped one by one.
std::string outline_xml(const Statement& s, const std::vector<PlanLine>& plan, std::uint32_t phv) {
  std::vector<std::string> hints = {"IGNORE_OPTIM_EMBEDDED_HINTS", "OPTIMIZER_FEATURES_ENABLE('19.1.0')",
                                    "DB_VERSION('19.1.0')", "ALL_ROWS"};
  // A set, so each query block gets one OUTLINE_LEAF however many lines it has, in sorted order.
  std::set<std::string> blocks;
  for (const PlanLine& l : plan) blocks.insert(query_block(s, l));
  for (const std::string& qb : blocks) hints.push_back("OUTLINE_LEAF(@\"" + qb + "\")");
  // The aliases in the order the plan first reaches them, which serves as the join order.
  std::vector<std::string> order;
  bool hash_join = false, nested_loops = false;
  for (const PlanLine& l : plan) {
    hash_join |= l.operation == "HASH JOIN";
    nested_loops |= l.operation == "NESTED LOOPS";
    // Lines without an alias or object, such as joins and sorts, have been noted by the two flags
    // above and give no access hint.
    if (l.alias.empty() || l.object.empty()) continue;
    const std::string qb = query_block(s, l);
    const std::string a = quoted_alias(l.alias, qb);
    const std::string index = "\"" + l.object.substr(l.object.find('.') + 1) + "\"";
    if (l.operation == "TABLE ACCESS" && l.options == "FULL")
      hints.push_back("FULL(@\"" + qb + "\" " + a + ")");
    if (l.operation == "INDEX" && l.options == "RANGE SCAN") {
      hints.push_back("INDEX_RS_ASC(@\"" + qb + "\" " + a + " " + index + ")");
    }
    if (l.operation == "INDEX" && (l.options == "UNIQUE SCAN" || l.options == "FULL SCAN")) {
      hints.push_back("INDEX(@\"" + qb + "\" " + a + " " + index + ")");
    }
    if (l.options.find("BATCHED") != std::string::npos) {
      hints.push_back("BATCH_TABLE_ACCESS_BY_ROWID(@\"" + qb + "\" " + a + ")");
    }
    // A table reached through its index shows the same alias on both lines; it enters the join
    // order once.
    if ((l.operation == "TABLE ACCESS" || l.operation == "INDEX") &&
        std::find(order.begin(), order.end(), a) == order.end()) {
      order.push_back(a);
    }
  }
  // Join hints need at least two row sources. The first alias drives the join and so gets no USE_
  // hint; with a hash join anywhere in the plan, USE_HASH is given to the others and USE_NL to
  // none.
  if (order.size() > 1) {
    std::string leading = "LEADING(@\"SEL$1\"";
    for (const std::string& a : order) leading += " " + a;
    hints.push_back(leading + ")");
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (hash_join) hints.push_back("USE_HASH(@\"SEL$1\" " + order[i] + ")");
      if (nested_loops && !hash_join) hints.push_back("USE_NL(@\"SEL$1\" " + order[i] + ")");
    }
  }
  // plan_hash_full and plan_hash_2 are the same hash of phv, so they agree with each other and
  // change whenever the plan hash does.
  std::string xml =
      "<other_xml><info type=\"db_version\">19.0.0.0</info><info type=\"parse_schema\"><![CDATA[\"" +
      s.schema + "\"]]></info><info type=\"plan_hash_full\">" +
      std::to_string(hash64(std::to_string(phv)) & 0xFFFFFFFFULL) + "</info><info type=\"plan_hash\">" +
      std::to_string(phv) + "</info><info type=\"plan_hash_2\">" +
      std::to_string(hash64(std::to_string(phv)) & 0xFFFFFFFFULL) + "</info><outline_data>";
  // CDATA lets the double quotes and other marks of the hints stand unescaped.
  for (const std::string& h : hints) xml += "<hint><![CDATA[" + h + "]]></hint>";
  return xml + "</outline_data></other_xml>";
}

// What the plan rows repeat from their cursor's row, so that both join on address, child and plan
// hash. It points to the statement and does not own it, so the statement must outlive it.
struct CursorIdentity {
  const Statement* s;
  int inst;
  int child;
  std::string address, child_address;
  std::uint32_t phv;
  DateTime loaded;
};

// Turns the flat list of lines into a tree by depth, derives row widths from the leaves up, then
// writes one row per line. The plan must not be empty, as its first line is read for the total
// cost.
void write_plan(Writer& out, const Dictionary& dict, const CursorIdentity& c,
                const std::vector<PlanLine>& plan) {
  const std::size_t n = plan.size();
  std::vector<int> parent(n, -1), position(n, 0), width(n, 0);
  std::vector<std::vector<std::size_t>> children(n);
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = i; j-- > 0;) {
      if (plan[j].depth == plan[i].depth - 1) {
        parent[i] = static_cast<int>(j);
        break;
      }
    }
    children[static_cast<std::size_t>(parent[i])].push_back(i);
    position[i] = static_cast<int>(children[static_cast<std::size_t>(parent[i])].size());
  }
  std::vector<LineObject> objects;
  for (const PlanLine& l : plan) objects.push_back(line_object(dict, l));
  // Children stand after their parents, so going backwards has their widths ready when the parent
  // needs them.
  for (std::size_t i = n; i-- > 0;) {
    if (objects[i].width > 0) {
      width[i] = objects[i].width;
    } else if (!children[i].empty()) {
      // A join's row holds the columns of both inputs, so widths add up: 80 and 120 give 200.
      // Other operations pass on the row of their first child.
      const bool join = plan[i].operation == "HASH JOIN" || plan[i].operation == "NESTED LOOPS";
      for (std::size_t k : children[i]) {
        if (join || k == children[i].front()) width[i] += width[k];
      }
    } else {
      // A leaf without a known object gets a nominal width, so that its BYTES is not zero.
      width[i] = 40;
    }
  }
  const double total_cost = plan[0].cost > 0 ? plan[0].cost : (n > 1 ? plan[1].cost : 0);
  for (std::size_t i = 0; i < n; ++i) {
    const PlanLine& l = plan[i];
    const bool estimated = i > 0 && l.cardinality > 0;
    const double bytes = std::round(l.cardinality * width[i]);
    const bool cpu_heavy = starts_with(l.operation, "SORT") || starts_with(l.operation, "HASH") ||
                           l.operation == "WINDOW" || l.operation == "FILTER";
    // The CPU part of the cost is 6% for sorting, hashing and filtering and 2% otherwise, rounded
    // to whole units. A sort of cost 100 has an IO cost of 94; a table access of cost 10 keeps all
    // 10.
    const double io_cost = l.cost - std::round(l.cost * (cpu_heavy ? 0.06 : 0.02));
    // With 1000 rows and a table access of cost 100, this is 150000 + 7521 + 2 * 2.7e7 = 54157521.
    const double cpu_cost = std::round(l.cardinality * 150 + 7521 + (l.cost - io_cost) * 2.7e7);
    Value partition_id;
    if (!l.partition_start.empty()) {
      for (int j = static_cast<int>(i); j >= 0; j = parent[static_cast<std::size_t>(j)]) {
        if (starts_with(plan[static_cast<std::size_t>(j)].operation, "PARTITION")) {
          partition_id = j;
          break;
        }
      }
    }
    const std::string qb = query_block(*c.s, l);
    // Oracle keeps an empty string as null, so the empty fields of a plan line are written that
    // way.
    auto text_or_null = [](const std::string& t) { return t.empty() ? Value() : Value(t); };
    const std::string owner = l.object.empty() ? "" : l.object.substr(0, l.object.find('.'));
    const std::string name = l.object.empty() ? "" : l.object.substr(l.object.find('.') + 1);
    out.insert(
        "GV$SQL_PLAN",
        {{"INST_ID", c.inst},
         {"ADDRESS", c.address},
         {"HASH_VALUE", hash_value(*c.s)},
         {"SQL_ID", c.s->sql_id},
         {"PLAN_HASH_VALUE", static_cast<double>(c.phv)},
         {"CHILD_ADDRESS", c.child_address},
         {"CHILD_NUMBER", c.child},
         {"TIMESTAMP", c.loaded},
         {"OPERATION", l.operation},
         {"OPTIONS", text_or_null(l.options)},
         {"OBJECT_NODE", text_or_null(l.object_node)},
         {"OBJECT#", objects[i].number},
         {"OBJECT_OWNER", text_or_null(owner)},
         {"OBJECT_NAME", text_or_null(name)},
         {"OBJECT_ALIAS", l.alias.empty() || l.object.empty() ? Value() : Value(quoted_alias(l.alias, qb))},
         {"OBJECT_TYPE", objects[i].type},
         {"OPTIMIZER", i == 0 ? Value("ALL_ROWS") : Value()},
         {"ID", static_cast<int>(i)},
         {"PARENT_ID", i == 0 ? Value() : Value(parent[i])},
         {"DEPTH", l.depth},
         {"POSITION", i == 0 ? total_cost : position[i]},
         {"SEARCH_COLUMNS", l.search_columns},
         {"COST", i == 0      ? Value(total_cost)
                  : estimated ? Value(l.cost)
                              : Value()},
         {"CARDINALITY", estimated ? Value(l.cardinality) : Value()},
         {"BYTES", estimated ? Value(bytes) : Value()},
         {"OTHER_TAG", text_or_null(l.other_tag)},
         {"PARTITION_START", text_or_null(l.partition_start)},
         {"PARTITION_STOP", text_or_null(l.partition_stop)},
         {"PARTITION_ID", partition_id},
         {"DISTRIBUTION", text_or_null(l.distribution)},
         {"CPU_COST", estimated ? Value(cpu_cost) : Value()},
         {"IO_COST", estimated ? Value(io_cost) : Value()},
         {"TEMP_SPACE", estimated && cpu_heavy && bytes > 2e8 ? Value(std::round(bytes * 1.15)) : Value()},
         {"ACCESS_PREDICATES", text_or_null(l.access_predicates)},
         {"FILTER_PREDICATES", text_or_null(l.filter_predicates)},
         {"TIME", estimated ? Value(std::max(1.0, std::ceil(l.cost * 0.012))) : Value()},
         {"QBLOCK_NAME", i == 0 ? Value() : Value(qb)},
         {"OTHER_XML", i == 1 ? Value(outline_xml(*c.s, plan, c.phv)) : Value()},
         {"CON_ID", 0}});
  }
}

// What the sessions show of one cursor, that is one statement, instance and child. write_sql
// tallies it before any cursor is written, since load time and execution count depend on it.
struct Live {
  int executing = 0;
  int opening = 0;
  // Holds a meaningful time only once used is true.
  DateTime earliest_use;  // the earliest start of a session's run of it
  bool used = false;
  void use(DateTime start) {
    if (!used || start < earliest_use) earliest_use = start;
    used = true;
  }
};

// An unexecuted cursor was parsed and never run: no execution, only the
// parse's time.
void write_cursor(Writer& out, const Cluster& cluster, const Dictionary& dict, const Statement& s, int inst,
                  int child, const Live& live, bool unexecuted) {
  // The figures build on each other: age gives executions, executions give elapsed time and gets,
  // and elapsed time is split into CPU and waits. Changing an early one moves those after it.
  const Instance& instance = cluster.instance(inst);
  const DateTime now = cluster.now;
  // Seeded by the cursor's own identity, so its figures do not depend on the order of writing. The
  // draws form one sequence: adding or removing one shifts the figures drawn later for that
  // cursor.
  Rng rng(hash64(s.sql_id + "/" + std::to_string(inst) + "/" + std::to_string(child)));
  const std::vector<PlanLine>& plan = child == 0 ? s.plan : s.plan_alt;

  // Statements of the applications and the dictionary are loaded soon after
  // start-up; those of people and tools when they last ran them; a second
  // child when the optimizer saw new binds hours ago.
  const bool since_startup = s.service.rfind("PRODDB_", 0) == 0 || s.module.empty();
  const double up = (now.micros() - instance.startup.micros()) / 1e6;
  // Seconds since the load. With ten days (864000 s) of uptime, a start-up statement is loaded
  // between 300 and 43200 s after the start, so its age is between 820800 and 863700. The quarter
  // of the uptime takes over as the limit when the instance is young.
  double age = child == 1      ? rng.real(2, 30) * 3600
               : since_startup ? up - rng.real(300, std::min(43200.0, up / 4))
                               : std::min(up - 600, rng.real(1200, 30000));
  age = std::round(std::max(age, 900.0));
  // Loaded before any session that shows it started running it.
  if (live.used) {
    // Puts the load 5 to 600 seconds before the earliest run a session shows, but no earlier than
    // a minute after the instance started.
    const double before_use = (now.micros() - live.earliest_use.micros()) / 1e6 + rng.between(5, 600);
    age = std::min(std::max(age, before_use), std::floor(up - 60));
  }
  const DateTime loaded = now.add_seconds(-age);
  // Indexed by instance number less one, so instance numbers must lie between 1 and 3.
  const double inst_factor[] = {1.0, 0.85, 0.7};
  // With a second plan, child 0 keeps 80% of the rate and child 1 gets 25%; a statement with one
  // plan keeps the full rate.
  const double share = child == 1 ? 0.25 : s.plan_alt.empty() ? 1.0 : 0.8;
  // 3600 executions an hour over an age of 36000 s on instance 2 give 36000 * 0.85 = 30600, before
  // the share and the random spread.
  double execs =
      std::round(s.work.execs_per_hour * age / 3600 * inst_factor[inst - 1] * share * rng.real(0.8, 1.25));
  // One more than the sessions now running it, so a cursor that has run shows at least one
  // finished execution.
  execs = unexecuted ? 0 : std::max(execs, static_cast<double>(std::max(1, live.executing + 1)));

  const double per_plan = child == 1 ? s.work.second_share : 1.0;
  // Without executions the time is the parse alone, 1.5 to 40 ms in microseconds. Gets, reads and
  // rows are multiplied by the executions and come out as 0.
  const double elapsed = unexecuted ? std::round(rng.real(1500, 40000))
                                    : std::round(execs * s.work.elapsed_us * per_plan * rng.real(0.75, 1.35));
  // Held to 98% of the elapsed time, and rounded down, so the remainder left for the waits is
  // never negative.
  const double cpu = std::floor(elapsed * std::min(0.98, s.work.cpu_share * rng.real(0.9, 1.1)));
  const double rest = elapsed - cpu;
  // In the order I/O, cluster, concurrency, application; the insert below picks them by these
  // positions.
  double waits[] = {rest * s.work.io_share * rng.real(0.9, 1.05),
                    rest * s.work.cluster_share * rng.real(0.9, 1.05),
                    rest * s.work.concurrency_share * rng.real(0.9, 1.05),
                    rest * s.work.application_share * rng.real(0.9, 1.05)};
  const double wait_sum = waits[0] + waits[1] + waits[2] + waits[3];
  // Waits that exceed the time left beside the CPU are scaled down together. With 100 left and a
  // sum of 125, a wait of 50 becomes 40. CPU and waits thus never add up to more than the elapsed
  // time.
  for (double& w : waits) w = std::floor(wait_sum > rest ? w * rest / wait_sum : w);
  const double gets = std::round(execs * s.work.gets * per_plan * rng.real(0.85, 1.2));
  // The factor is capped at 1, so disk reads never exceed buffer gets.
  const double reads = std::floor(gets * std::min(1.0, s.work.read_share * rng.real(0.8, 1.2)));
  const double rows = std::round(execs * s.work.rows * rng.real(0.9, 1.1));
  const bool query = s.command_type == 3;
  // Statements from these clients are parsed at each execution; for others PARSE_CALLS is a small
  // fraction of the executions.
  const bool adhoc =
      s.module == "JDBC Thin Client" || s.module == "SQL*Plus" || starts_with(s.module, "sqlplus@");
  bool sorts = false;
  for (const PlanLine& l : plan)
    sorts |= (l.operation == "SORT" && l.options != "AGGREGATE") || l.operation == "WINDOW";
  // One cursor in five was loaded a second time, which also gives it one invalidation and a last
  // load later than its first.
  const double loads = rng.chance(0.2) ? 2 : 1;
  const DateTime last_load = loads > 1 ? loaded.add_seconds(std::round(age * rng.real(0.3, 0.9))) : loaded;
  const double per_exec_gap = 3600 / std::max(s.work.execs_per_hour, 0.01);
  // A running cursor is active now. Otherwise the last run lies up to 1.5 average gaps back, but
  // always after the first load.
  const DateTime last_active =
      live.executing > 0 ? now
      : unexecuted       ? last_load
                         : now.add_seconds(-std::round(std::min(age - 1, per_exec_gap * rng.real(0.1, 1.5))));
  const double sharable = std::round(12000 + 4100 * static_cast<double>(plan.size()) + rng.real(0, 6000));
  int literals = 0;
  const std::string normalized = without_literals(s.text, literals);
  // Dropping 11 bits of the 64-bit hash leaves 53, which a double holds exactly, so equal
  // signatures compare equal after the conversion.
  const double exact = static_cast<double>(hash64("exact:" + s.text) >> 11);
  // Statements that differ only in their literals share this signature. Without literals it equals
  // the exact one.
  const double force = literals ? static_cast<double>(hash64("force:" + normalized) >> 11) : exact;
  const double total_cost = plan.empty()       ? 0
                            : plan[0].cost > 0 ? plan[0].cost
                            : plan.size() > 1  ? plan[1].cost
                                               : 0;
  const std::uint32_t phv = plan.empty() ? 0 : plan_hash(plan);
  const std::string address = cursor_address(s, inst);
  // The mask clears the low three bits, so the address is a multiple of 8 from 0x70000000 to
  // 0x7FFFFFF8.
  const std::string child_address =
      raw_address(0x0000000070000000ULL + (hash64(address + std::to_string(child)) & 0x0FFFFFF8ULL));
  Value program_id = 0;
  if (!s.program.empty()) {
    // A package has two objects of one name, and the statements stand in its body, so the body is
    // tried first. A stand-alone program is found by the second search; an unknown one leaves 0.
    const DbObject* unit = dict.find(s.program, "PACKAGE BODY");
    if (!unit) unit = dict.find(s.program);
    if (unit) program_id = unit->id;
  }
  const std::string first_text = s.text.substr(0, 1000);
  const double done = std::max(0.0, execs - live.executing);

  // Written at the demo's clock; write_measurement gives it the rates of the
  // sessions running it.
  out.insert("SIM$SQL",
             {{"INST_ID", inst},
              {"SQL_ID", s.sql_id},
              {"CHILD_NUMBER", child},
              {"SQL_TEXT", first_text},
              {"SQL_FULLTEXT", s.text},
              {"ADDRESS", address},
              {"HASH_VALUE", hash_value(s)},
              {"CHILD_ADDRESS", child_address},
              {"PLAN_HASH_VALUE", static_cast<double>(phv)},
              {"PARSING_USER_ID", dict.user_id(s.user)},
              {"PARSING_SCHEMA_ID", dict.user_id(s.schema)},
              {"PARSING_SCHEMA_NAME", s.schema},
              {"MODULE", s.module.empty() ? Value() : Value(s.module)},
              {"ACTION", s.action.empty() ? Value() : Value(s.action)},
              {"SERVICE", s.service},
              {"COMMAND_TYPE", s.command_type},
              {"OPTIMIZER_MODE", "ALL_ROWS"},
              {"OPTIMIZER_COST", total_cost},
              {"OPTIMIZER_ENV_HASH_VALUE", child == 1 ? 2231956412.0 : 3894617741.0},
              {"SHARABLE_MEM", sharable},
              {"PERSISTENT_MEM", std::round(sharable * 0.35)},
              {"RUNTIME_MEM", std::round(sharable * 0.28)},
              {"SORTS", sorts ? execs : 0},
              {"LOADED_VERSIONS", 1},
              {"OPEN_VERSIONS", live.opening > 0 ? 1 : 0},
              {"USERS_OPENING", live.opening},
              {"USERS_EXECUTING", live.executing},
              {"FETCHES", query ? execs * (1 + std::floor(s.work.rows / 50)) : 0},
              {"EXECUTIONS", execs},
              {"PX_SERVERS_EXECUTIONS", s.key == "dba_sessions" ? execs * 2 : 0},
              {"END_OF_FETCH_COUNT", done},
              {"LOADS", loads},
              {"FIRST_LOAD_TIME", stamp_text(loaded, '/')},
              {"LAST_LOAD_TIME", stamp_text(last_load, '/')},
              {"LAST_ACTIVE_TIME", last_active},
              {"INVALIDATIONS", loads - 1},
              {"PARSE_CALLS", adhoc ? std::max(1.0, execs) : std::max(1.0, std::round(execs * rng.real(0.001, 0.02)))},
              {"DISK_READS", reads},
              {"DIRECT_WRITES", sorts && reads > 1e6 ? std::floor(reads * 0.01) : 0},
              {"BUFFER_GETS", gets},
              {"ROWS_PROCESSED", rows},
              {"CPU_TIME", cpu},
              {"ELAPSED_TIME", elapsed},
              {"APPLICATION_WAIT_TIME", waits[3]},
              {"CONCURRENCY_WAIT_TIME", waits[2]},
              {"CLUSTER_WAIT_TIME", waits[1]},
              {"USER_IO_WAIT_TIME", waits[0]},
              {"PLSQL_EXEC_TIME", unexecuted                                     ? 0
                                  : s.command_type == 47                           ? std::floor(cpu * 0.6)
                                  : s.text.find("F_PRICE(") != std::string::npos ? std::floor(cpu * 0.2)
                                                                                 : 0},
              {"JAVA_EXEC_TIME", 0},
              {"PROGRAM_ID", program_id},
              {"PROGRAM_LINE#", s.program_line},
              {"IS_BIND_SENSITIVE", s.key == "cust_search" ? "Y" : "N"},
              {"IS_BIND_AWARE", "N"},
              {"IS_SHAREABLE", "Y"},
              {"IS_OBSOLETE", "N"},
              {"OBJECT_STATUS", "VALID"},
              {"LITERAL_HASH_VALUE", literals ? static_cast<double>(hash64(normalized) & 0xFFFFFFFFULL) : 0},
              {"EXACT_MATCHING_SIGNATURE", exact},
              {"FORCE_MATCHING_SIGNATURE", force},
              {"CON_ID", 0},
              {"BASE_TIME", now}});
  // A statement without a plan has a plan hash of 0 and no plan rows.
  if (!plan.empty()) write_plan(out, dict, {&s, inst, child, address, child_address, phv, loaded}, plan);
}

}  // namespace

// Works in three passes: tally the sessions' use of each cursor, choose the cursors parsed but
// never run, then write them. The choice needs the tally, as a cursor some session ran cannot be
// unexecuted.
void write_sql(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
               const std::vector<Session>& sessions) {
  // Keyed by the statement's address, so the sessions must point into this same catalog and its
  // statements must not move meanwhile.
  std::map<std::tuple<const Statement*, int, int>, Live> live;
  for (const Session& s : sessions) {
    if (s.sql.statement) {
      Live& l = live[{s.sql.statement, s.inst, s.sql.child}];
      ++l.executing;
      ++l.opening;
      l.use(s.sql_exec_start);
    }
    if (s.prev.statement) {
      Live& l = live[{s.prev.statement, s.inst, s.prev.child}];
      // A session whose previous statement is also its current one has already been counted as
      // opening it. An idle session still counts for its previous statement.
      if (s.prev.statement != s.sql.statement) ++l.opening;
      l.use(s.prev_exec_start);
    }
  }
  // On each instance up to three rarely run statements of people's tools
  // and of the dictionary were parsed there and never run (a describe, a statement
  // prepared and then abandoned), as a real shared pool holds a few:
  // statements no session runs, issued by no program and by no job (the
  // session history samples none of them), too short for real-time
  // monitoring to have recorded a run.
  std::set<std::pair<const Statement*, int>> unexecuted;
  for (const Instance& inst : cluster.instances) {
    std::vector<const Statement*> rare;
    for (const Statement& s : sql.statements) {
      const bool tool = s.module.empty() || s.module == "SQL*Plus" || starts_with(s.module, "sqlplus@") ||
                        s.module == "JDBC Thin Client" || starts_with(s.module, "Orvex");
      // Looking up a cursor no session uses adds an empty entry, which reads as unused here and in
      // the last loop.
      if (tool && s.has_child(inst.id, 0) && !live[{&s, inst.id, 0}].used &&
          s.key.find("literal") == std::string::npos && s.command_type != 47 && s.program.empty() &&
          !monitored(s)) {
        rare.push_back(&s);
      }
    }
    // Of the rarer half, three drawn by their SQL IDs.
    std::sort(rare.begin(), rare.end(), [](const Statement* a, const Statement* b) {
      // Equal rates are ordered by SQL ID, so the cut below does not depend on the order of the
      // catalog.
      return std::tie(a->work.execs_per_hour, a->sql_id) < std::tie(b->work.execs_per_hour, b->sql_id);
    });
    // Rounded up: of 5 candidates 3 stay, and of one, that one; an empty list stays empty.
    rare.resize((rare.size() + 1) / 2);
    const auto draw = [&inst](const Statement* s) {
      // The instance is part of the hash, so each instance makes its own draw from the same
      // candidates.
      return hash64("unexecuted/" + s->sql_id + "/" + std::to_string(inst.id));
    };
    std::sort(rare.begin(), rare.end(), [&draw](const Statement* a, const Statement* b) { return draw(a) < draw(b); });
    for (std::size_t i = 0; i < std::min<std::size_t>(3, rare.size()); ++i) unexecuted.emplace(rare[i], inst.id);
  }
  for (const Statement& s : sql.statements) {
    for (const Instance& inst : cluster.instances) {
      for (int child = 0; child <= 1; ++child) {
        if (!s.has_child(inst.id, child)) continue;
        // Only child 0 can be unexecuted; a second child always gets executions.
        write_cursor(out, cluster, dict, s, inst.id, child, live[{&s, inst.id, child}],
                     child == 0 && unexecuted.count({&s, inst.id}) > 0);
      }
    }
  }
}

}  // namespace orvex::simdb::demo
