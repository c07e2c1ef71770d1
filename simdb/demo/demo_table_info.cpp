// The demo's description of its tables, as the table information view and
// the text viewer read it: the optimizer statistics of every table
// (DBA_TABLES), their columns (DBA_TAB_COLUMNS, clusters' included), the
// columns of every index in position order (DBA_IND_COLUMNS), and the
// workload repository's text of every statement (DBA_HIST_SQLTEXT). The
// tables, indexes and row counts are the dictionary's; the columns are the
// ones the demo's SQL and programs use, with a few more a real table has.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

// Derives optimizer statistics and column metadata for a fixed list of tables and stores them
// through a Writer in an SQLite database that already holds the dictionary rows. TableInfoWriter
// reads those rows back with read_rows and column when it is constructed. Its write() then matches
// each dictionary table or cluster to its entry in table_columns(), settles a row count and a
// gather time, and expands the short ColumnSpec hints into full rows. Helpers turn declared types
// and values into Oracle's byte forms. A dictionary table or index without an entry stops the
// build with an exception, as does an entry without its table.
std::vector<Row> read_rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error("demo instance: cannot prepare " + sql + ": " + sqlite3_errmsg(db));
  }
  std::vector<Row> rows;
  int rc = SQLITE_ROW;
  // The loop ends on any code other than SQLITE_ROW, so rc still tells a finished query from a
  // failed step when it is tested after the loop.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    Row row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      // An SQL null leaves v default-constructed, the same empty Value() that the writers below
      // insert for a null column.
      Value v;
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
          break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          // Integers and floats both become double, so callers need not care how SQLite stored a
          // number. Integers stay exact up to 2 to the 53rd.
          v = sqlite3_column_double(stmt, i);
          break;
        default:
          // The length comes from SQLite and not from a terminator, so text with embedded zero
          // bytes keeps its full length.
          v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
      }
      row.emplace_back(sqlite3_column_name(stmt, i), std::move(v));
    }
    rows.push_back(std::move(row));
  }
  // The statement is released before the result code is tested, so the throw below does not leak
  // it. Finalizing after a failed step reports that step's error again, so sqlite3_errmsg still
  // describes it.
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw std::runtime_error("demo instance: " + sql + ": " + sqlite3_errmsg(db));
  return rows;
}

// Scans the row from the front and compares names exactly, case included; with duplicate names the
// first one wins. The result refers into the row, so it must not be used after the row is gone. A
// missing name throws, which makes a mistyped query column fail at once.
const Value& column(const Row& row, const std::string& name) {
  for (const auto& [n, v] : row) {
    if (n == name) return v;
  }
  throw std::logic_error("demo instance: no column " + name);
}

namespace {

// ---------------------------------------------------------------------------
// The columns of the demo's tables.

struct ColumnSpec {
  // Must be spelled exactly as in IndexColumns::columns, since index_keys and write_index_columns
  // find the column by comparing these strings.
  std::string name;
  std::string type;   // as declared: NUMBER(12), NUMBER(14,2), NUMBER, VARCHAR2(100), CHAR(1), DATE, RAW(16)
  double nulls = -1;  // the share of rows that hold null; below 0: NOT NULL
  // Distinct values: above 1 a count, up to 1 a share of the non-null rows;
  // 0 takes the distinct keys of a one-column index on it, else the number
  // of `values`, else a few (the square root of the rows).
  double distinct = 0;
  std::vector<std::string> values;  // what a column of few values holds: a frequency histogram
  bool skewed = false;              // a hybrid histogram
  double lo = 0, hi = 0;            // a number column's range; a unique key without one runs from 1
  // SQL expression text, so a string literal keeps its own quotes: 'BRONZE' is stored with them
  // and gets a DEFAULT_LENGTH of 8, not 6. Empty means the column has no default.
  std::string default_value;

  // Calling this at all makes the column nullable, even with a share of 0: null(0) gives NULLABLE
  // "Y" and NUM_NULLS 0, while leaving it out gives "N". A share of 1 makes the column entirely
  // null, which also brings its distinct count down to 0.
  ColumnSpec& null(double share) {
    nulls = share;
    return *this;
  }
  // The same number reads two ways around 1: ndv(14) is fourteen values however large the table
  // is, while ndv(0.9) grows with the table, giving 900 for 1,000 non-null rows. ndv(1) says that
  // each non-null row holds its own value.
  ColumnSpec& ndv(double d) {
    distinct = d;
    return *this;
  }
  // The order of the list does not matter, because write_columns searches it for the lowest and
  // highest text. The list also sets the average column length, and it takes precedence over
  // skew() when the histogram is chosen.
  ColumnSpec& of(std::vector<std::string> v) {
    values = std::move(v);
    return *this;
  }
  // Besides the histogram type, this caps SAMPLE_SIZE at 5500 rows and changes the density formula
  // in write_columns.
  ColumnSpec& skew() {
    skewed = true;
    return *this;
  }
  // Neither bound may be negative, as number_raw has no form for values below zero. The upper
  // bound also decides how many bytes the column is taken to need in a row, so widening a range
  // can shrink the text columns beside it.
  ColumnSpec& range(double low, double high) {
    lo = low;
    hi = high;
    return *this;
  }
  ColumnSpec& by_default(std::string expression) {
    default_value = std::move(expression);
    return *this;
  }
};

// Starts a column with every hint at its default: NOT NULL, no default expression, distinct count
// left to be derived. The setters return a reference to this temporary, so they can be chained,
// and the initializer list copies the finished spec before the temporary ends.
ColumnSpec C(std::string name, std::string type) {
  ColumnSpec c;
  c.name = std::move(name);
  c.type = std::move(type);
  return c;
}

// The index name carries no owner, and the columns must be names from the same table's ColumnSpec
// list. The order of the vector becomes COLUMN_POSITION, so swapping two entries changes the index
// that is described.
struct IndexColumns {
  std::string index;
  std::vector<std::string> columns;  // in position order
};

// The one place to edit when a table changes: write() rejects a dictionary table that has no entry
// and an entry that has no dictionary table. The order of columns becomes COLUMN_ID, counted from
// 1.
struct TableColumns {
  std::string table;  // OWNER.NAME, a table or a cluster
  std::vector<ColumnSpec> columns;
  std::vector<IndexColumns> indexes{};
  double rows = 0;  // for SYS's tables outside a cluster index's count
  // The bare cluster name without an owner, unlike `table`; empty for a table that is not
  // clustered. When set, it fills CLUSTER_NAME and makes PCT_FREE 0 instead of 10.
  std::string cluster{};
  // Has three effects: the table is left out of last_gathered, its LAST_ANALYZED is taken from its
  // creation time, and its column statistics are written as null.
  bool user_stats = false;  // statistics set by the application, not gathered
};

// The list is built once, on the first call, and never changes afterwards. write() relies on this,
// because it keeps pointers to the elements for the whole run.
const std::vector<TableColumns>& table_columns() {
  static const std::vector<TableColumns> tables = {
      // --- SALES_APP -----------------------------------------------------------
      {.table = "SALES_APP.CUSTOMERS",
       .columns =
           {C("CUSTOMER_ID", "NUMBER(12)").ndv(1), C("CUSTOMER_NAME", "VARCHAR2(100)").skew(),
            C("EMAIL", "VARCHAR2(120)").null(0.04).ndv(0.99), C("PHONE", "VARCHAR2(30)").null(0.12).ndv(0.97),
            C("GRADE", "VARCHAR2(10)")
                .of({"BRONZE", "SILVER", "GOLD", "PLATINUM", "VIP"})
                .by_default("'BRONZE'"),
            C("ADDRESS", "VARCHAR2(200)").null(0.02).ndv(0.9), C("CITY", "VARCHAR2(60)").null(0.02).ndv(3100),
            C("POSTAL_CODE", "VARCHAR2(10)").null(0.03).ndv(34000),
            C("COUNTRY_CODE", "CHAR(2)").of({"AU", "CN", "DE", "FR", "GB", "JP", "KR", "SG", "US", "VN"}),
            C("STATUS", "VARCHAR2(10)").of({"ACTIVE", "CLOSED", "DORMANT"}).by_default("'ACTIVE'"),
            C("CREATED_AT", "DATE").ndv(0.98).by_default("SYSDATE"),
            C("UPDATED_AT", "DATE").null(0.3).ndv(0.6)},
       .indexes = {{"CUSTOMERS_PK", {"CUSTOMER_ID"}}, {"CUSTOMERS_IX_NAME", {"CUSTOMER_NAME"}}}},
      {.table = "SALES_APP.PRODUCTS",
       .columns = {C("PRODUCT_ID", "NUMBER(10)").ndv(1), C("PRODUCT_NAME", "VARCHAR2(200)").ndv(0.99),
                   C("CATEGORY", "VARCHAR2(40)"),
                   C("LIST_PRICE", "NUMBER(12,2)").ndv(9400).range(0.5, 4890000),
                   C("UNIT", "VARCHAR2(10)").of({"BOX", "EA", "KG", "SET"}).by_default("'EA'"),
                   C("ACTIVE_YN", "CHAR(1)").of({"N", "Y"}).by_default("'Y'"),
                   C("CREATED_AT", "DATE").ndv(0.95).by_default("SYSDATE"),
                   C("UPDATED_AT", "DATE").null(0.4).ndv(0.5)},
       .indexes = {{"PRODUCTS_PK", {"PRODUCT_ID"}}, {"PRODUCTS_IX_CAT", {"CATEGORY"}}}},
      {.table = "SALES_APP.ORDERS",
       .columns = {C("ORDER_ID", "NUMBER(12)").ndv(1),
                   C("CUSTOMER_ID", "NUMBER(12)").skew().range(1, 1327000), C("ORDER_DATE", "DATE").ndv(0.62),
                   C("STATUS", "VARCHAR2(10)")
                       .of({"CANCELLED", "DONE", "NEW", "PAID", "SHIPPED"})
                       .by_default("'NEW'"),
                   C("TOTAL_AMOUNT", "NUMBER(14,2)").ndv(0.04).range(0, 38400000),
                   C("CHANNEL", "VARCHAR2(10)").null(0.01).of({"APP", "CALL", "STORE", "WEB"}),
                   C("CURRENCY", "CHAR(3)").of({"EUR", "JPY", "KRW", "USD"}).by_default("'KRW'"),
                   C("PROMO_CODE", "VARCHAR2(20)").null(0.85).ndv(420),
                   C("UPDATED_AT", "DATE").null(0.1).ndv(0.8)},
       .indexes = {{"ORDERS_PK", {"ORDER_ID"}}, {"ORDERS_IX_CUST", {"CUSTOMER_ID"}}}},
      {.table = "SALES_APP.ORDER_ITEMS",
       .columns = {C("ORDER_ID", "NUMBER(12)").ndv(0.3).range(1, 51700000),
                   C("LINE_NO", "NUMBER(4)").ndv(60).range(1, 60),
                   C("PRODUCT_ID", "NUMBER(10)").range(1, 91000),
                   C("QUANTITY", "NUMBER(8)").ndv(240).range(1, 5000),
                   C("UNIT_PRICE", "NUMBER(12,2)").ndv(9100).range(0.5, 4890000),
                   C("DISCOUNT_PCT", "NUMBER(5,2)").null(0.7).ndv(41).range(0, 60),
                   C("ITEM_STATUS", "VARCHAR2(10)")
                       .of({"CANCELLED", "OPEN", "RESERVED", "RETURNED", "SHIPPED"})
                       .by_default("'OPEN'"),
                   C("TAX_AMOUNT", "NUMBER(12,2)").null(0.02).ndv(8000).range(0, 480000),
                   C("CREATED_AT", "DATE").ndv(0.95).by_default("SYSDATE")},
       .indexes = {{"ORDER_ITEMS_PK", {"ORDER_ID", "LINE_NO"}}, {"ORDER_ITEMS_IX_PROD", {"PRODUCT_ID"}}}},
      {.table = "SALES_APP.INVENTORY",
       .columns = {C("PRODUCT_ID", "NUMBER(10)").ndv(85200).range(1, 91000),
                   C("WAREHOUSE_ID", "NUMBER(4)").ndv(14).range(1, 14),
                   C("QTY_ON_HAND", "NUMBER(10)").ndv(6100).range(0, 250000),
                   C("QTY_RESERVED", "NUMBER(10)").ndv(900).by_default("0").range(0, 12000),
                   C("UPDATED_AT", "DATE").ndv(0.7).by_default("SYSDATE"),
                   C("BIN_LOCATION", "VARCHAR2(12)").null(0.05).ndv(0.2),
                   C("REORDER_LEVEL", "NUMBER(10)").ndv(300).range(0, 5000).by_default("0")},
       .indexes = {{"INVENTORY_PK", {"PRODUCT_ID", "WAREHOUSE_ID"}}}},
      {.table = "SALES_APP.PAYMENTS",
       .columns = {C("PAYMENT_ID", "NUMBER(12)").ndv(1), C("ORDER_ID", "NUMBER(12)").range(1, 51700000),
                   C("PAID_AT", "DATE").ndv(0.7), C("AMOUNT", "NUMBER(14,2)").ndv(0.04).range(0.01, 38400000),
                   C("METHOD", "VARCHAR2(10)").of({"BANK", "CARD", "MOBILE", "POINT"}),
                   C("STATUS", "VARCHAR2(10)").of({"AUTH", "FAILED", "REFUNDED", "SETTLED"}),
                   C("APPROVAL_NO", "VARCHAR2(20)").null(0.03).ndv(0.97)},
       .indexes = {{"PAYMENTS_PK", {"PAYMENT_ID"}}, {"PAYMENTS_IX_ORDER", {"ORDER_ID"}}}},
      {.table = "SALES_APP.SHIPMENTS",
       .columns = {C("SHIPMENT_ID", "NUMBER(12)").ndv(1),
                   C("ORDER_ID", "NUMBER(12)").ndv(0.99).range(1, 51700000),
                   C("CARRIER", "VARCHAR2(30)").of({"CJ", "DHL", "FEDEX", "HANJIN", "LOTTE", "POST"}),
                   C("TRACKING_NO", "VARCHAR2(40)").null(0.05).ndv(0.99),
                   C("STATUS", "VARCHAR2(12)")
                       .of({"CANCELLED", "DELIVERED", "IN_TRANSIT", "LOST", "PACKED", "PENDING", "PICKED",
                            "RETURNED", "SHIPPED"}),
                   C("CREATED_AT", "DATE").ndv(0.97).by_default("SYSDATE"),
                   C("SHIPPED_AT", "DATE").null(0.04).ndv(0.9)},
       .indexes = {{"SYS_C0012871", {"SHIPMENT_ID"}}, {"SHIPMENTS_IX_STATUS", {"STATUS"}}}},
      // --- HR_BATCH ------------------------------------------------------------
      {.table = "HR_BATCH.DEPARTMENTS",
       .columns = {C("DEPT_ID", "NUMBER(6)").ndv(1), C("DEPT_NAME", "VARCHAR2(60)").ndv(1),
                   C("MANAGER_ID", "NUMBER(8)").null(0.05).ndv(0.95).range(1001, 24800),
                   C("LOCATION", "VARCHAR2(30)").of({"BUSAN", "DAEJEON", "INCHEON", "SEOUL"})},
       .indexes = {{"DEPARTMENTS_PK", {"DEPT_ID"}}}},
      {.table = "HR_BATCH.EMPLOYEES",
       .columns = {C("EMP_ID", "NUMBER(8)").ndv(1).range(1001, 24800),
                   C("EMP_NAME", "VARCHAR2(80)").ndv(0.97), C("DEPT_ID", "NUMBER(6)").range(10, 3400),
                   C("JOB_TITLE", "VARCHAR2(60)").ndv(210), C("HIRE_DATE", "DATE").ndv(0.4),
                   C("SALARY", "NUMBER(12,2)").ndv(0.6).range(28000000, 310000000),
                   C("STATUS", "CHAR(1)").of({"A", "L", "T"}).by_default("'A'"),
                   C("EMAIL", "VARCHAR2(100)").null(0.01).ndv(0.99),
                   C("BANK_ACCOUNT", "VARCHAR2(34)").null(0.02).ndv(0.98)},
       .indexes = {{"EMPLOYEES_PK", {"EMP_ID"}}, {"EMPLOYEES_IX_DEPT", {"DEPT_ID"}}}},
      {.table = "HR_BATCH.PAYROLL_RUNS",
       .columns = {C("RUN_ID", "NUMBER(10)").ndv(1), C("PERIOD_CODE", "VARCHAR2(7)").ndv(154),
                   C("RUN_TYPE", "VARCHAR2(10)").of({"ADJUST", "BONUS", "MONTHLY"}),
                   C("STATUS", "VARCHAR2(10)").of({"CALC", "CLOSED", "OPEN", "POSTED"}).by_default("'OPEN'"),
                   C("STARTED_AT", "DATE").ndv(1), C("POSTED_AT", "DATE").null(0.01).ndv(0.99)},
       .indexes = {{"PAYROLL_RUNS_PK", {"RUN_ID"}}}},
      {.table = "HR_BATCH.PAYROLL_LINES",
       .columns = {C("RUN_ID", "NUMBER(10)").range(1, 1840),
                   C("EMP_ID", "NUMBER(8)").ndv(23900).range(1001, 24800),
                   C("PAY_CODE", "VARCHAR2(10)")
                       .of({"BASE", "BONUS", "HEALTH", "INSURANCE", "MEAL", "OVERTIME", "PENSION", "TAX"}),
                   C("AMOUNT", "NUMBER(12,2)").ndv(0.2).range(0, 95000000),
                   C("CREATED_AT", "DATE").ndv(1900).by_default("SYSDATE")},
       .indexes = {{"PAYROLL_LINES_IX_RUN", {"RUN_ID"}}}},
      {.table = "HR_BATCH.PAYROLL_STAGE",
       .columns = {C("EMP_ID", "NUMBER(8)"), C("PAY_CODE", "VARCHAR2(10)"), C("AMOUNT", "NUMBER(12,2)"),
                   C("LOADED_AT", "DATE").by_default("SYSDATE")},
       .user_stats = true},
      // --- FIN_CORE ------------------------------------------------------------
      {.table = "FIN_CORE.GL_ACCOUNTS",
       .columns =
           {C("ACCOUNT_ID", "NUMBER(10)").ndv(1), C("ACCOUNT_CODE", "VARCHAR2(20)"),
            C("ACCOUNT_NAME", "VARCHAR2(100)").ndv(0.98),
            C("ACCOUNT_TYPE", "VARCHAR2(10)").of({"ASSET", "EQUITY", "EXPENSE", "LIABILITY", "REVENUE"}),
            C("PARENT_ID", "NUMBER(10)").null(0.02).ndv(610).range(1, 4400),
            C("ACTIVE_YN", "CHAR(1)").of({"N", "Y"}).by_default("'Y'")},
       .indexes = {{"GL_ACCOUNTS_PK", {"ACCOUNT_ID"}}, {"GL_ACCOUNTS_UK_CODE", {"ACCOUNT_CODE"}}}},
      {.table = "FIN_CORE.JOURNALS",
       .columns = {C("JOURNAL_ID", "NUMBER(12)").ndv(1), C("PERIOD_ID", "NUMBER(6)").range(201601, 202612),
                   C("JOURNAL_DATE", "DATE").ndv(3650),
                   C("SOURCE", "VARCHAR2(10)").of({"AP", "AR", "FA", "GL", "INV", "PAY"}),
                   C("DESCRIPTION", "VARCHAR2(240)").null(0.2).ndv(0.3), C("LINES_DOC", "CLOB"),
                   C("STATUS", "VARCHAR2(10)").of({"DRAFT", "POSTED", "REVERSED"}).by_default("'DRAFT'"),
                   C("CREATED_BY", "VARCHAR2(30)").ndv(140)},
       .indexes = {{"JOURNALS_PK", {"JOURNAL_ID"}}, {"JOURNALS_IX_PERIOD", {"PERIOD_ID"}}}},
      {.table = "FIN_CORE.LEDGER_ENTRIES",
       .columns = {C("ENTRY_ID", "NUMBER(14)").ndv(1),
                   C("JOURNAL_ID", "NUMBER(12)").ndv(12100000).range(1, 12900000),
                   C("ACCOUNT_ID", "NUMBER(10)").range(1, 4400), C("POSTED_DATE", "DATE").ndv(3650),
                   C("DEBIT", "NUMBER(16,2)").ndv(0.05).by_default("0").range(0, 9.8e10),
                   C("CREDIT", "NUMBER(16,2)").ndv(0.05).by_default("0").range(0, 9.8e10),
                   C("CURRENCY", "CHAR(3)").of({"EUR", "JPY", "KRW", "USD"}).by_default("'KRW'"),
                   C("COST_CENTER", "VARCHAR2(10)").null(0.4).ndv(260),
                   C("CREATED_AT", "DATE").ndv(0.9).by_default("SYSDATE")},
       .indexes = {{"LEDGER_ENTRIES_PK", {"ENTRY_ID"}}, {"LEDGER_ENTRIES_IX_ACCT", {"ACCOUNT_ID"}}}},
      // --- SCHED_SVC -----------------------------------------------------------
      {.table = "SCHED_SVC.JOB_QUEUE",
       .columns = {C("JOB_ID", "NUMBER(10)").ndv(1), C("JOB_NAME", "VARCHAR2(100)").ndv(0.9),
                   C("JOB_TYPE", "VARCHAR2(20)").of({"EXPORT", "NOTIFY", "PURGE", "REPORT", "STOCK_SYNC"}),
                   C("PRIORITY", "NUMBER(3)").ndv(10).by_default("5").range(1, 10),
                   C("STATUS", "VARCHAR2(10)")
                       .of({"DONE", "FAILED", "HELD", "READY", "RUNNING"})
                       .by_default("'READY'"),
                   C("NEXT_RUN", "DATE").ndv(1400), C("LAST_RUN", "DATE").null(0.1).ndv(2900),
                   C("RUN_EVERY_MIN", "NUMBER(6)").null(0.2).ndv(38).range(1, 10080),
                   C("PARAMS", "VARCHAR2(400)").null(0.3).ndv(0.5), C("OWNER", "VARCHAR2(30)").ndv(9)},
       .indexes = {{"JOB_QUEUE_PK", {"JOB_ID"}}, {"JOB_QUEUE_IX_STATUS", {"STATUS", "NEXT_RUN"}}}},
      {.table = "SCHED_SVC.JOB_RUNS",
       .columns = {C("RUN_ID", "NUMBER(12)").ndv(1), C("JOB_ID", "NUMBER(10)").ndv(3380).range(1, 3500),
                   C("STARTED_AT", "DATE").ndv(0.98), C("ENDED_AT", "DATE").null(0.001).ndv(0.98),
                   C("STATUS", "VARCHAR2(10)").of({"FAILED", "RUNNING", "STOPPED", "SUCCEEDED"}),
                   C("ERROR_CODE", "NUMBER(6)").null(0.97).ndv(57).range(1, 29913),
                   C("MESSAGE", "VARCHAR2(400)").null(0.9).ndv(2100),
                   C("HOST", "VARCHAR2(30)").null(0.02).ndv(6)},
       .indexes = {{"JOB_RUNS_PK", {"RUN_ID"}}}},
      {.table = "SCHED_SVC.STOCK_FEED",
       .columns = {C("PRODUCT_ID", "NUMBER(10)").ndv(85100).range(1, 91000),
                   C("WAREHOUSE_ID", "NUMBER(4)").ndv(14).range(1, 14),
                   C("QTY", "NUMBER(10)").ndv(6000).range(0, 250000), C("FEED_TIME", "DATE").ndv(1)}},
      // --- SYS and SYSTEM ------------------------------------------------------
      {.table = "SYS.C_OBJ#", .columns = {C("OBJ#", "NUMBER").ndv(1)}, .indexes = {{"I_OBJ#", {"OBJ#"}}}},
      {.table = "SYS.C_FILE#_BLOCK#",
       .columns = {C("TS#", "NUMBER").ndv(9), C("SEGFILE#", "NUMBER").ndv(14),
                   C("SEGBLOCK#", "NUMBER").ndv(0.97)},
       .indexes = {{"I_FILE#_BLOCK#", {"TS#", "SEGFILE#", "SEGBLOCK#"}}}},
      {.table = "SYS.C_USER#", .columns = {C("USER#", "NUMBER").ndv(1)}, .indexes = {{"I_USER#", {"USER#"}}}},
      {.table = "SYS.TAB$",
       .columns = {C("OBJ#", "NUMBER").ndv(1),
                   C("DATAOBJ#", "NUMBER").null(0.1).ndv(1),
                   C("TS#", "NUMBER").ndv(9),
                   C("FILE#", "NUMBER").ndv(14),
                   C("BLOCK#", "NUMBER").ndv(0.9),
                   C("BOBJ#", "NUMBER").null(0.99),
                   C("TAB#", "NUMBER").null(0.97).ndv(12),
                   C("COLS", "NUMBER").ndv(120),
                   C("CLUCOLS", "NUMBER").null(0.97).ndv(3),
                   C("PCTFREE$", "NUMBER").ndv(4),
                   C("PCTUSED$", "NUMBER").ndv(3),
                   C("INITRANS", "NUMBER").ndv(3),
                   C("MAXTRANS", "NUMBER").ndv(1),
                   C("FLAGS", "NUMBER"),
                   C("AUDIT$", "VARCHAR2(38)").ndv(2),
                   C("ROWCNT", "NUMBER").null(0.2),
                   C("BLKCNT", "NUMBER").null(0.2),
                   C("EMPCNT", "NUMBER").null(0.2).ndv(1),
                   C("AVGSPC", "NUMBER").null(0.2),
                   C("CHNCNT", "NUMBER").null(0.2).ndv(4),
                   C("AVGRLN", "NUMBER").null(0.2),
                   C("AVGSPC_FLB", "NUMBER").null(0.2),
                   C("FLBCNT", "NUMBER").null(0.2).ndv(1),
                   C("ANALYZETIME", "DATE").null(0.2),
                   C("SAMPLESIZE", "NUMBER").null(0.2),
                   C("DEGREE", "NUMBER").null(0.95).ndv(3),
                   C("INSTANCES", "NUMBER").null(0.95).ndv(2),
                   C("INTCOLS", "NUMBER").ndv(120),
                   C("KERNELCOLS", "NUMBER").ndv(120),
                   C("PROPERTY", "NUMBER"),
                   C("TRIGFLAG", "NUMBER").null(0).ndv(9),
                   C("SPARE1", "NUMBER").null(0),
                   C("SPARE2", "NUMBER").null(0.1),
                   C("SPARE3", "NUMBER").null(0.9),
                   C("SPARE4", "VARCHAR2(1000)").null(0.95),
                   C("SPARE5", "VARCHAR2(1000)").null(1),
                   C("SPARE6", "DATE").null(0.6)},
       .rows = 2600,
       .cluster = "C_OBJ#"},
      {.table = "SYS.IND$",
       .columns = {C("OBJ#", "NUMBER").ndv(1),
                   C("DATAOBJ#", "NUMBER").null(0.1).ndv(1),
                   C("TS#", "NUMBER").ndv(9),
                   C("FILE#", "NUMBER").ndv(14),
                   C("BLOCK#", "NUMBER").ndv(0.9),
                   C("BO#", "NUMBER").ndv(0.5),
                   C("INDMETHOD#", "NUMBER").ndv(2),
                   C("COLS", "NUMBER").ndv(12),
                   C("PCTFREE$", "NUMBER").ndv(3),
                   C("INITRANS", "NUMBER").ndv(3),
                   C("MAXTRANS", "NUMBER").ndv(1),
                   C("PCTTHRES$", "NUMBER").null(0.99),
                   C("TYPE#", "NUMBER").ndv(8),
                   C("FLAGS", "NUMBER"),
                   C("PROPERTY", "NUMBER"),
                   C("BLEVEL", "NUMBER").null(0.2).ndv(4),
                   C("LEAFCNT", "NUMBER").null(0.2),
                   C("DISTKEY", "NUMBER").null(0.2),
                   C("LBLKKEY", "NUMBER").null(0.2),
                   C("DBLKKEY", "NUMBER").null(0.2),
                   C("CLUFAC", "NUMBER").null(0.2),
                   C("ANALYZETIME", "DATE").null(0.2),
                   C("SAMPLESIZE", "NUMBER").null(0.2),
                   C("ROWCNT", "NUMBER").null(0.2),
                   C("INTCOLS", "NUMBER").ndv(12),
                   C("DEGREE", "NUMBER").null(0.95).ndv(2),
                   C("INSTANCES", "NUMBER").null(0.95).ndv(2),
                   C("TRUNCCNT", "NUMBER").null(0.9),
                   C("SPARE1", "NUMBER").null(0),
                   C("SPARE2", "NUMBER").null(0.8),
                   C("SPARE3", "NUMBER").null(0.9),
                   C("SPARE4", "VARCHAR2(1000)").null(1),
                   C("SPARE5", "VARCHAR2(1000)").null(1),
                   C("SPARE6", "DATE").null(0.6)},
       .rows = 4800,
       .cluster = "C_OBJ#"},
      {.table = "SYS.SEG$",
       .columns = {C("FILE#", "NUMBER").ndv(14),
                   C("BLOCK#", "NUMBER").ndv(0.97),
                   C("TYPE#", "NUMBER").ndv(7),
                   C("TS#", "NUMBER").ndv(9),
                   C("BLOCKS", "NUMBER"),
                   C("EXTENTS", "NUMBER"),
                   C("INIEXTS", "NUMBER").ndv(6),
                   C("MINEXTS", "NUMBER").ndv(1),
                   C("MAXEXTS", "NUMBER").ndv(2),
                   C("EXTSIZE", "NUMBER").ndv(9),
                   C("EXTPCT", "NUMBER").ndv(1),
                   C("USER#", "NUMBER").ndv(16),
                   C("LISTS", "NUMBER").ndv(2),
                   C("GROUPS", "NUMBER").ndv(2),
                   C("BITMAPRANGES", "NUMBER").ndv(3),
                   C("CACHEHINT", "NUMBER").ndv(3),
                   C("SCANHINT", "NUMBER").ndv(1),
                   C("HWMINCR", "NUMBER").ndv(0.99),
                   C("SPARE1", "NUMBER").null(0),
                   C("SPARE2", "NUMBER").null(0.7)},
       .rows = 5200,
       .cluster = "C_FILE#_BLOCK#"},
      {.table = "SYS.OBJ$",
       .columns = {C("OBJ#", "NUMBER").ndv(1),
                   C("DATAOBJ#", "NUMBER").null(0.6).ndv(1),
                   C("OWNER#", "NUMBER").ndv(52),
                   C("NAME", "VARCHAR2(128)").ndv(0.55),
                   C("NAMESPACE", "NUMBER").ndv(21),
                   C("SUBNAME", "VARCHAR2(128)").null(0.85).ndv(1900),
                   C("TYPE#", "NUMBER").ndv(44),
                   C("CTIME", "DATE").ndv(0.4),
                   C("MTIME", "DATE").ndv(0.4),
                   C("STIME", "DATE").ndv(0.3),
                   C("STATUS", "NUMBER").ndv(4),
                   C("REMOTEOWNER", "VARCHAR2(128)").null(1),
                   C("LINKNAME", "VARCHAR2(128)").null(1),
                   C("FLAGS", "NUMBER"),
                   C("OID$", "RAW(16)").null(0.99).ndv(1),
                   C("SPARE1", "NUMBER").null(0),
                   C("SPARE2", "NUMBER").null(0),
                   C("SPARE3", "NUMBER").null(0).ndv(52),
                   C("SPARE4", "VARCHAR2(1000)").null(1),
                   C("SPARE5", "VARCHAR2(1000)").null(1),
                   C("SPARE6", "DATE").null(1),
                   C("SIGNATURE", "RAW(16)").null(0.7).ndv(0.9),
                   C("SPARE7", "NUMBER").null(0),
                   C("SPARE8", "NUMBER").null(0),
                   C("SPARE9", "NUMBER").null(0)},
       .indexes = {{"I_OBJ1", {"OBJ#", "OWNER#", "TYPE#"}},
                   {"I_OBJ2",
                    {"OWNER#", "NAME", "NAMESPACE", "REMOTEOWNER", "LINKNAME", "SUBNAME", "TYPE#", "SPARE3",
                     "CTIME"}}}},
      {.table = "SYS.SMON_SCN_TIME",
       .columns = {C("THREAD", "NUMBER").ndv(3),
                   C("TIME_MP", "NUMBER").ndv(1),
                   C("TIME_DP", "DATE").ndv(1),
                   C("SCN_WRP", "NUMBER").ndv(1),
                   C("SCN_BAS", "NUMBER").ndv(1),
                   C("NUM_MAPPINGS", "NUMBER").ndv(100),
                   C("TIM_SCN_MAP", "RAW(1200)").ndv(1),
                   C("SCN", "NUMBER").ndv(1),
                   C("ORIG_THREAD", "NUMBER").ndv(3)},
       .rows = 1440},
      {.table = "SYS.USER$",
       .columns = {C("USER#", "NUMBER").ndv(1),
                   C("NAME", "VARCHAR2(128)").ndv(1),
                   C("TYPE#", "NUMBER").ndv(2),
                   C("PASSWORD", "VARCHAR2(4000)").null(0.6).ndv(1),
                   C("DATATS#", "NUMBER").ndv(7),
                   C("TEMPTS#", "NUMBER").ndv(1),
                   C("CTIME", "DATE").ndv(0.9),
                   C("PTIME", "DATE").null(0.4).ndv(0.9),
                   C("EXPTIME", "DATE").null(0.5).ndv(0.9),
                   C("LTIME", "DATE").null(0.6).ndv(0.9),
                   C("RESOURCE$", "NUMBER").ndv(2),
                   C("AUDIT$", "VARCHAR2(38)").null(0.4).ndv(1),
                   C("DEFROLE", "NUMBER").ndv(2),
                   C("DEFGRP#", "NUMBER").null(1),
                   C("DEFGRP_SEQ#", "NUMBER").null(1),
                   C("ASTATUS", "NUMBER").ndv(5),
                   C("LCOUNT", "NUMBER").ndv(3),
                   C("DEFSCHCLASS", "VARCHAR2(128)").null(0.6).ndv(3),
                   C("EXT_USERNAME", "VARCHAR2(4000)").null(1),
                   C("SPARE1", "NUMBER").null(0).ndv(3),
                   C("SPARE2", "NUMBER").null(0.8),
                   C("SPARE3", "NUMBER").null(0.9),
                   C("SPARE4", "VARCHAR2(1000)").null(0.5).ndv(1),
                   C("SPARE5", "VARCHAR2(1000)").null(1),
                   C("SPARE6", "DATE").null(0.5).ndv(0.9),
                   C("SPARE7", "NUMBER").null(0.9),
                   C("SPARE8", "NUMBER").null(0.9),
                   C("SPARE9", "NUMBER").null(0.9)},
       .indexes = {{"I_USER1", {"NAME"}}},
       .cluster = "C_USER#"},
      {.table = "SYS.AUDIT_ACTIONS",
       .columns = {C("ACTION", "NUMBER").ndv(1), C("NAME", "VARCHAR2(28)").ndv(1)},
       .indexes = {{"I_AUDIT_ACTIONS", {"ACTION", "NAME"}}}},
      {.table = "SYSTEM.HELP",
       .columns = {C("TOPIC", "VARCHAR2(50)").ndv(73), C("SEQ", "NUMBER").ndv(140).range(1, 140),
                   C("INFO", "VARCHAR2(80)").null(0.06).ndv(0.8)},
       .indexes = {{"HELP_TOPIC_SEQ", {"TOPIC", "SEQ"}}}},
  };
  return tables;
}

// ---------------------------------------------------------------------------
// Oracle's forms of declared types and stored values.

struct DeclaredType {
  std::string data_type;
  double length = 0;  // DATA_LENGTH in bytes
  // Both stay null for a plain NUMBER and for types that are not numbers. NUMBER(12) gets
  // precision 12 and scale 0, so a null scale and a zero scale are different things here.
  Value precision, scale;
  // Decides whether the character set, declared length and CHAR_USED columns are filled; RAW has a
  // length too but is not character data.
  bool character = false;
  bool lob = false;  // no distinct values or range gathered
};

// Splits a declaration at its parenthesis and comma. NUMBER(14,2) yields the type NUMBER,
// precision 14 and scale 2; DATE yields the name and a fixed length. VARCHAR2, CHAR and RAW take
// their length from the parentheses and so must be declared with one.
DeclaredType parse_type(const std::string& declared) {
  DeclaredType t;
  const auto open = declared.find('(');
  // Without a parenthesis `open` is npos, and substr then returns the whole declaration.
  t.data_type = declared.substr(0, open);
  double p = 0, s = 0;
  bool has_scale = false;
  if (open != std::string::npos) {
    const auto comma = declared.find(',', open);
    // std::stod stops at the first character that cannot belong to the number, so the rest of the
    // text, ",2)" or ")", needs no trimming.
    p = std::stod(declared.substr(open + 1));
    if (comma != std::string::npos) {
      s = std::stod(declared.substr(comma + 1));
      has_scale = true;
    }
  }
  if (t.data_type == "NUMBER") {
    // Oracle reports 22 bytes for a NUMBER whatever its precision; the estimate of the bytes used
    // in a row comes from number_bytes instead.
    t.length = 22;
    if (open != std::string::npos) {
      t.precision = p;
      t.scale = has_scale ? s : 0;
    }
  } else if (t.data_type == "DATE") {
    t.length = 7;
  } else if (t.data_type == "VARCHAR2" || t.data_type == "CHAR") {
    t.length = p;
    t.character = true;
  } else if (t.data_type == "RAW") {
    t.length = p;
  } else if (t.data_type == "CLOB") {
    t.length = 4000;
    t.lob = true;
  } else {
    // A type that is not handled above fails here instead of getting a length of 0, so a new type
    // in table_columns() needs a branch of its own first.
    throw std::logic_error("demo instance: no column type " + declared);
  }
  return t;
}

// Writes each byte as two uppercase hex digits, so 193 and 2 become "C102". The buffer has room
// for exactly two digits and the terminator, which the mask to 0xFF guarantees is enough.
std::string hex_bytes(const std::vector<int>& bytes) {
  std::string out;
  char buf[3];
  for (int b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b & 0xFF);
    out += buf;
  }
  return out;
}

// A number as Oracle stores it (LOW_VALUE, HIGH_VALUE): an exponent byte
// and base-100 digits plus one, for a value of at most two decimals, not
// below zero.
std::string number_raw(double v) {
  // Works in whole hundredths so that the digits come from integer arithmetic. Rounding matters,
  // because a decimal such as 0.01 times 100 may not be an exact integer in binary.
  const auto cents = static_cast<long long>(std::llround(v * 100));
  // Zero has no digits and is stored by Oracle as the single byte 80. A value that rounds to less
  // than one hundredth ends here too.
  if (cents <= 0) return "80";
  // Base-100 digits of the value with the decimal point after the digit
  // at `point`.
  std::vector<int> digits;
  // Cuts off two decimal digits at a time from the right and puts them in front, leaving the most
  // significant pair first. For 1,327,000 the hundredths are 132,700,000 and the pairs are 1, 32,
  // 70, 0, 0.
  for (long long n = cents; n > 0; n /= 100) digits.insert(digits.begin(), static_cast<int>(n % 100));
  // Five pairs give exponent 3 for 1,327,000, and a lone pair of hundredths, as in 0.5, gives -1.
  // The exponent has to be taken before the trailing zero pairs are dropped, or 100 and 1 would
  // look alike.
  int exponent = static_cast<int>(digits.size()) - 2;  // of the first digit; the last is hundredths
  while (!digits.empty() && digits.front() == 0) {
    digits.erase(digits.begin());
    --exponent;
  }
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  // C1 is the exponent byte for values from 1 to below 100. 1,327,000 becomes C4 followed by 02,
  // 21 and 47, the pairs 1, 32 and 70 plus one in hex; 0.5 becomes C0 33.
  std::vector<int> bytes = {0xC1 + exponent};
  for (int d : digits) bytes.push_back(d + 1);
  return hex_bytes(bytes);
}

// Oracle's seven-byte date: century and year of the century are raised by 100, the time parts by
// 1, and month and day stay as they are. The year 2000 starts with 78 64, 22:00:00 ends with 17 01
// 01, and midnight ends with 01 01 01.
std::string date_raw(DateTime t) {
  return hex_bytes({t.year() / 100 + 100, t.year() % 100 + 100, t.month(), t.day(), t.hour() + 1,
                    t.minute() + 1, t.second() + 1});
}

// Keeps the first 32 bytes, so longer values that differ later on give the same result. "VIP"
// becomes 564950.
std::string text_raw(const std::string& s) {
  std::vector<int> bytes;
  for (std::size_t i = 0; i < s.size() && i < 32; ++i) bytes.push_back(static_cast<unsigned char>(s[i]));
  return hex_bytes(bytes);
}

// Bytes a number takes in a row: its length byte, the exponent and one per
// two digits.
int number_bytes(double v) {
  // Counts the digits of the whole part; decimals are not seen here, so write_columns adds a byte
  // for them. 51,700,000 has 8 digits and takes 2 + 4 = 6 bytes, while 60 takes 3.
  int digits = 1;
  for (double n = std::floor(std::fabs(v)); n >= 10; n /= 10) ++digits;
  return 2 + (digits + 1) / 2;
}

// ---------------------------------------------------------------------------

struct IndexRow {
  std::string owner, name, table_owner, table;
  double distinct_keys = 0, rows = 0;
};

class TableInfoWriter {
 public:
  // Reads indexes, creation times and default tablespaces once, up front. DBA_INDEXES, DBA_OBJECTS
  // and DBA_USERS must therefore be filled before the object is constructed; rows added later are
  // not noticed.
  TableInfoWriter(Writer& out, const Cluster& cluster, const Dictionary& dict)
      : out_(out), cluster_(cluster), now_(cluster.now), dict_(dict) {
    for (const Row& r :
         read_rows(out.db(),
                   "SELECT OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME, DISTINCT_KEYS, NUM_ROWS "
                   "FROM DBA_INDEXES ORDER BY OWNER, INDEX_NAME")) {
      indexes_.push_back({column(r, "OWNER").as_text(), column(r, "INDEX_NAME").as_text(),
                          column(r, "TABLE_OWNER").as_text(), column(r, "TABLE_NAME").as_text(),
                          column(r, "DISTINCT_KEYS").as_number(), column(r, "NUM_ROWS").as_number()});
    }
    // The null SUBOBJECT_NAME leaves out partitions, which share their table's name and could
    // otherwise overwrite its creation time in the map.
    for (const Row& r : read_rows(out.db(),
                                  "SELECT OWNER, OBJECT_NAME, CREATED FROM DBA_OBJECTS WHERE OBJECT_TYPE IN "
                                  "('TABLE', 'CLUSTER') AND SUBOBJECT_NAME IS NULL")) {
      created_[column(r, "OWNER").as_text() + "." + column(r, "OBJECT_NAME").as_text()] =
          DateTime::from_days(column(r, "CREATED").as_number());
    }
    for (const Row& r : read_rows(out.db(), "SELECT USERNAME, DEFAULT_TABLESPACE FROM DBA_USERS")) {
      tablespaces_[column(r, "USERNAME").as_text()] = column(r, "DEFAULT_TABLESPACE").as_text();
    }
  }

  // Walks the dictionary's tables and clusters and writes each one's table row and column rows,
  // then the index columns. The gather time is settled in three steps, each overriding the last:
  // the slot in the maintenance window, the job's last gathering, and the creation time for a
  // table with its own statistics.
  void write() {
    std::map<std::string, const TableColumns*> entries;
    for (const TableColumns& t : table_columns()) entries[t.table] = &t;
    // Statistics were gathered by the statistics job in the maintenance
    // windows, each table when a run last found it stale; Oracle's own
    // tables by the window two nights ago, table after table.
    const DateTime window = now_.add_days(-2).date_part().add_seconds(22 * 3600);
    // Has no entry for SYS, SYSTEM, clusters or user_stats tables, and none at all when there were
    // no runs; those keep the window time unless user_stats overrides it.
    const std::map<std::string, DateTime> gathered = last_gathered(entries);
    int order = 0;
    std::set<std::string> described;
    for (const DbObject& o : dict_.objects) {
      // Objects with a subname are parts of a table. They get no rows here; partitions() counts
      // them when write_table needs to know whether the table is partitioned.
      if (!o.subname.empty() || (o.type != "TABLE" && o.type != "CLUSTER")) continue;
      const std::string qualified = o.owner + "." + o.name;
      auto it = entries.find(qualified);
      if (it == entries.end()) throw std::logic_error("demo instance: no columns for " + qualified);
      described.insert(qualified);
      const TableColumns& entry = *it->second;
      const double rows = rows_of(entry, qualified);
      // Each object takes a slot 41 seconds after the one before it, the first at 22:00:00 and the
      // third at 22:01:22. The counter also advances for tables whose time is replaced below, so
      // the remaining times can have gaps.
      DateTime analyzed = window.add_seconds(41.0 * order++);
      if (const auto g = gathered.find(qualified); g != gathered.end()) analyzed = g->second;
      // The payroll run creates its stage table afresh and sets its
      // statistics itself.
      if (entry.user_stats) analyzed = created(qualified).add_seconds(380);
      // A cluster gets column rows but no row in DBA_TABLES, since it is not a table itself.
      if (o.type == "TABLE") write_table(o, entry, rows, analyzed);
      write_columns(o, entry, rows, analyzed);
    }
    // The reverse check: the loop above finds dictionary tables without an entry, this one finds
    // entries that no dictionary object used, such as a table renamed on one side.
    for (const TableColumns& t : table_columns()) {
      if (!described.count(t.table)) throw std::logic_error("demo instance: no table " + t.table);
    }
    write_index_columns(entries);
  }

 private:
  // Looks up "OWNER.NAME" and throws when it is absent. write_columns calls this for every date
  // column that holds values, so clusters and SYS tables with dates need a creation time as well.
  DateTime created(const std::string& qualified) const {
    auto it = created_.find(qualified);
    if (it == created_.end()) throw std::logic_error("demo instance: no creation time of " + qualified);
    return it->second;
  }

  // The dictionary's rows for the applications' tables; a table of SYS's
  // counts as many rows as the largest index on it, unless its own figure
  // is given.
  double rows_of(const TableColumns& entry, const std::string& qualified) const {
    // A count of 0 is treated as no count at all and falls through to the next source, so the
    // result is above zero or an exception is thrown.
    if (const double rows = table_rows(qualified); rows > 0) return rows;
    if (entry.rows > 0) return entry.rows;
    double rows = 0;
    for (const IndexRow& ix : indexes_) {
      // The largest index is used because Oracle leaves rows with entirely null keys out of a
      // B-tree index; a smaller count may just be missing them.
      if (ix.table_owner + "." + ix.table == qualified) rows = std::max(rows, ix.rows);
    }
    if (rows <= 0) throw std::logic_error("demo instance: no row count for " + qualified);
    return rows;
  }

  // Counts the dictionary objects that share the table's owner and name and have the given type; 0
  // means the table has no such parts.
  int partitions(const DbObject& table, const char* type) const {
    int n = 0;
    for (const DbObject& o : dict_.objects) {
      if (o.owner == table.owner && o.name == table.name && o.type == type) ++n;
    }
    return n;
  }

  // When the statistics job last gathered each application table whose
  // statistics it keeps (the tables it sees in DBA_TABLES): the end of its
  // newest gathering; a table no run of the month found stale, before them.
  std::map<std::string, DateTime> last_gathered(const std::map<std::string, const TableColumns*>& entries) const {
    // Collects the tables whose gathering is to be simulated. A table that sets its own statistics
    // is left out, so it can never receive a time from the job.
    std::vector<std::string> tables;
    for (const DbObject& o : dict_.objects) {
      if (!o.subname.empty() || o.type != "TABLE" || o.owner == "SYS" || o.owner == "SYSTEM") continue;
      const auto it = entries.find(o.owner + "." + o.name);
      if (it != entries.end() && !it->second->user_stats) tables.push_back(o.owner + "." + o.name);
    }
    const std::vector<StatsJobRun> runs = stats_job_runs(cluster_);
    // Because runs come newest first, the first finished gathering stored for a table is its
    // latest, and the count() test keeps older runs from replacing it. A gathering that ends after
    // now_ is passed over, so a table in the middle of one keeps its earlier time.
    std::map<std::string, DateTime> out;
    for (const StatsJobRun& run : runs)  // newest first
      for (const TableGather& g : stats_job_gathers(cluster_, run, tables))
        if (!(now_ < g.end) && !out.count(g.table)) out[g.table] = g.end;
    // Must come before runs.back(), which is not allowed on an empty vector. The caller then falls
    // back to the window time.
    if (runs.empty()) return out;
    // The last element is the oldest run. Three days before its start is earlier than anything the
    // listed runs did, which fits a table that none of them gathered.
    const DateTime before = runs.back().start.add_days(-3);
    for (const std::string& t : tables)
      if (!out.count(t)) out[t] = before;
    return out;
  }

  // Writes the DBA_TABLES row. For a partitioned table, storage attributes such as tablespace,
  // PCT_FREE and logging are null, as Oracle keeps them with the partitions; row and block counts
  // are still given for the whole table.
  void write_table(const DbObject& o, const TableColumns& entry, double rows, DateTime analyzed) {
    const bool partitioned = partitions(o, "TABLE PARTITION") > 0;
    const bool oracle = o.owner == "SYS" || o.owner == "SYSTEM";
    // at() throws when the owner has no row in DBA_USERS, so an application schema must have its
    // user written first.
    const std::string tablespace = oracle ? "SYSTEM" : tablespaces_.at(o.owner);
    // Blocks of 8 KB filled to about 85% after the block and row headers.
    const double blocks = std::max(5.0, std::ceil(rows * (o.row_bytes + 3) / (8192 * 0.85)));
    // Taking a Value lets one helper wrap both the text and the numeric attributes in the list
    // below.
    auto unless_partitioned = [&](Value v) { return partitioned ? Value() : v; };
    // BLOCKS follows from the formula above: 10,000 rows averaging 97 bytes need 1,000,000 /
    // 6,963.2, rounded up to 144, and tiny tables stay at 5. A user_stats table still shows its
    // row and block figures here, although write_columns leaves its column statistics null.
    out_.insert("DBA_TABLES", {{"OWNER", o.owner},
                               {"TABLE_NAME", o.name},
                               {"TABLESPACE_NAME", unless_partitioned(tablespace)},
                               {"CLUSTER_NAME", entry.cluster.empty() ? Value() : Value(entry.cluster)},
                               {"IOT_NAME", Value()},
                               {"STATUS", "VALID"},
                               {"PCT_FREE", unless_partitioned(entry.cluster.empty() ? 10 : 0)},
                               {"INI_TRANS", unless_partitioned(oracle ? 1 : 2)},
                               {"LOGGING", unless_partitioned("YES")},
                               {"BACKED_UP", "N"},
                               {"NUM_ROWS", rows},
                               {"BLOCKS", blocks},
                               {"EMPTY_BLOCKS", 0},
                               {"AVG_SPACE", 0},
                               {"CHAIN_CNT", 0},
                               {"AVG_ROW_LEN", o.row_bytes},
                               {"SAMPLE_SIZE", rows},
                               {"LAST_ANALYZED", analyzed},
                               {"DEGREE", "1"},
                               {"INSTANCES", "1"},
                               {"CACHE", "N"},
                               {"TABLE_LOCK", "ENABLED"},
                               {"PARTITIONED", partitioned ? "YES" : "NO"},
                               {"IOT_TYPE", Value()},
                               {"TEMPORARY", "N"},
                               {"SECONDARY", "N"},
                               {"NESTED", "NO"},
                               {"BUFFER_POOL", unless_partitioned("DEFAULT")},
                               {"ROW_MOVEMENT", partitioned ? "ENABLED" : "DISABLED"},
                               {"GLOBAL_STATS", entry.user_stats ? "NO" : "YES"},
                               {"USER_STATS", entry.user_stats ? "YES" : "NO"},
                               {"DURATION", Value()},
                               {"MONITORING", "YES"},
                               {"DEPENDENCIES", "DISABLED"},
                               {"COMPRESSION", unless_partitioned("DISABLED")},
                               {"COMPRESS_FOR", Value()},
                               {"DROPPED", "NO"},
                               {"READ_ONLY", "NO"}});
  }

  // Finds the number of distinct values from an index on this column alone. A composite index does
  // not help, because its key count is for the combination of columns. 0 means nothing was found,
  // and the caller goes on to its next source.
  double index_keys(const std::string& owner, const std::string& table, const std::string& col,
                    const TableColumns& entry) const {
    for (const IndexColumns& ix : entry.indexes) {
      if (ix.columns.size() != 1 || ix.columns[0] != col) continue;
      for (const IndexRow& row : indexes_) {
        // Compares the index owner with the table's owner, so an index held by another schema is
        // not used.
        if (row.owner == owner && row.name == ix.index && row.table == table) return row.distinct_keys;
      }
    }
    return 0;
  }

  // Makes two passes over the columns. The first estimates lengths, which must be finished for all
  // columns before free text can be scaled to fit the row; the second derives the statistics and
  // inserts the rows.
  void write_columns(const DbObject& o, const TableColumns& entry, double rows, DateTime analyzed) {
    // Average lengths: numbers and dates as stored; text columns share what
    // is left of the row's average length.
    std::vector<double> lengths;
    // `fixed` sums the lengths that are taken as they are, and `text` those that may be stretched
    // or shrunk to match the row's average length.
    double fixed = 0, text = 0;
    for (const ColumnSpec& c : entry.columns) {
      const DeclaredType t = parse_type(c.type);
      double len = 0;
      if (t.data_type == "NUMBER") {
        // Sizes the number by its largest expected value: the range's upper end, the row count for
        // a unique key, or 1000 when nothing is known. LIST_PRICE reaches 4,890,000, seven digits,
        // so it takes 6 bytes, plus one for its decimals.
        const double top = c.hi > 0 ? c.hi : c.distinct == 1 ? rows : 1000;
        len = number_bytes(top) + (t.scale.is_number() && t.scale.as_number() > 0 ? 1 : 0);
      } else if (t.data_type == "DATE") {
        // Seven bytes of date and one length byte.
        len = 8;
      } else if (t.data_type == "CHAR" || t.data_type == "RAW") {
        len = t.length + 1;
      } else if (t.lob) {
        len = 24;  // the locator kept in the row
      } else if (!c.values.empty()) {
        double sum = 0;
        for (const std::string& v : c.values) sum += static_cast<double>(v.size());
        // The plain mean of the listed values plus a length byte, with no weighting by frequency.
        // The five grades have 27 letters in all, 5.4 on average, which rounds to 5 and gives 6.
        len = std::round(sum / static_cast<double>(c.values.size())) + 1;
      } else {
        // A first guess of 40% of the declared size, so VARCHAR2(100) starts at 40. Only its
        // proportion to the other free text matters much, since the scaling below corrects the
        // total.
        len = std::max(2.0, std::round(t.length * 0.4));
      }
      // Nulls add almost nothing to the average, so the length shrinks by their share: 48 bytes
      // with 4% nulls become 46. The floor of 1 keeps the length above zero, which the sign marker
      // below depends on.
      if (c.nulls > 0) len = std::max(1.0, std::round(len * (1 - c.nulls)));
      const bool free_text = t.data_type == "VARCHAR2" && c.values.empty() && c.nulls < 1;
      (free_text ? text : fixed) += len;
      // A negative length marks free text that still has to be scaled. Lengths are at least 1, so
      // the sign is never ambiguous, and the second pass needs no second list.
      lengths.push_back(free_text ? -len : len);
    }
    const double room = o.row_bytes - fixed;
    // With 120 bytes per row, 40 of them fixed and guesses adding up to 160, the scale is 0.5 and
    // a guess of 40 becomes 20. If the fixed columns already exceed the row, the scale is 0 and
    // text falls to its minimum. The test on `text` avoids a division by zero.
    const double scale = text > 0 ? std::max(room, 0.0) / text : 1;

    int id = 0;
    for (std::size_t i = 0; i < entry.columns.size(); ++i) {
      const ColumnSpec& c = entry.columns[i];
      const DeclaredType t = parse_type(c.type);
      ++id;
      // Scaled text is held between 2 bytes and the declared length plus its length byte, so the
      // column lengths need not add up to exactly the row's average.
      const double avg_len = lengths[i] < 0
                                 ? std::min(t.length + 1, std::max(2.0, std::round(-lengths[i] * scale)))
                                 : lengths[i];
      // In a table of 1,000,000 rows, a null share of 0.04 makes 40,000 nulls and 960,000 filled
      // rows. A distinct share of 0.99 is then taken from the filled rows and gives 950,400.
      const double nulls = c.nulls > 0 ? std::round(rows * std::min(1.0, c.nulls)) : 0;
      const double filled = rows - nulls;
      double distinct = c.distinct;
      // An index is asked before the value list, so that NUM_DISTINCT agrees with the index's own
      // key count. SHIPMENTS.STATUS lists nine values but also has an index of its own, and the
      // index's count is used when there is one.
      if (distinct == 0) distinct = index_keys(o.owner, o.name, c.name, entry);
      if (distinct == 0 && !c.values.empty()) distinct = static_cast<double>(c.values.size());
      // With no better source, a table of 10,000 rows gets 100 distinct values.
      if (distinct == 0) distinct = std::round(std::sqrt(rows));
      // Tests the original hint as well as the current figure. An index that reports a single
      // distinct key also arrives here as 1, and without the second test it would be read as a
      // share and turned into the number of filled rows.
      if (distinct <= 1 && c.distinct > 0 && c.distinct <= 1) distinct = std::round(filled * c.distinct);
      // There cannot be more distinct values than filled rows, nor fewer than one if any row is
      // filled. A fixed count such as 3,100 is thus cut down in a small table, and an entirely
      // null column ends at 0.
      distinct = std::min(std::max(distinct, filled > 0 ? 1.0 : 0.0), filled);

      std::string histogram = "NONE";
      // A column without a histogram has one bucket, from its low to its high value, and none when
      // it holds no values.
      double buckets = distinct > 0 ? 1 : 0;
      if (!c.values.empty() && filled > 0) {
        histogram = "FREQUENCY";
        buckets = distinct;
      } else if (c.skewed) {
        histogram = "HYBRID";
        buckets = 254;
      }
      // The first case guards the divisions. 200 distinct values without a histogram give 0.005,
      // and a frequency histogram over 1,000 filled rows gives 0.0005. That histogram is chosen
      // only when rows are filled, so its divisor is above zero.
      const double density = distinct <= 0              ? 0
                             : histogram == "FREQUENCY" ? 0.5 / filled
                             : histogram == "HYBRID"    ? 0.7 / distinct
                                                        : 1 / distinct;

      // Both stay null for an entirely null column, for free text, and for numbers that have
      // neither a range nor a distinct share of 1.
      Value low, high;
      if (filled > 0) {
        if (t.data_type == "DATE") {
          // Dates run from the table's creation to an hour before its statistics were gathered, so
          // no value appears to be newer than the gathering that found it.
          low = date_raw(created(o.owner + "." + o.name));
          high = date_raw(analyzed.add_seconds(-3600));
        } else if (t.data_type == "NUMBER" && (c.lo > 0 || c.hi > 0)) {
          // An explicit range is tested before the unique-key case, so EMP_ID starts at 1001 even
          // though it is unique. A lower bound of 0 still counts when the upper one is set, and is
          // written as 80.
          low = number_raw(c.lo);
          high = number_raw(c.hi);
        } else if (t.data_type == "NUMBER" && c.distinct == 1) {
          low = number_raw(1);
          // A unique key without a range starts at 1 and ends 7% above the row count, as if some
          // numbers had been skipped or deleted: 1,000 rows end at 1070.
          high = number_raw(std::round(rows * 1.07));
        } else if (!c.values.empty()) {
          // Compares the texts by byte value, in line with how their raw bytes are stored, so the
          // result does not depend on the order of the list.
          low = text_raw(*std::min_element(c.values.begin(), c.values.end()));
          high = text_raw(*std::max_element(c.values.begin(), c.values.end()));
        }
      }
      const bool stats = !entry.user_stats;
      // Two filters decide what is shown. This one blanks a figure when the table's statistics
      // were set by the application.
      auto stat = [&](Value v) { return stats ? v : Value(); };
      // This one also blanks figures that depend on comparing values, which a CLOB does not have.
      // A CLOB therefore still shows its null count, sample size and average length.
      auto value_stat = [&](Value v) { return stats && !t.lob ? v : Value(); };
      // DATA_LENGTH is the declared maximum while AVG_COL_LEN is the estimate from above.
      // CHAR_USED "B" says that the declared length counts bytes, which is why the same number
      // serves as DATA_LENGTH and CHAR_LENGTH.
      out_.insert("DBA_TAB_COLUMNS",
                  {{"OWNER", o.owner},
                   {"TABLE_NAME", o.name},
                   {"COLUMN_NAME", c.name},
                   {"DATA_TYPE", t.data_type},
                   {"DATA_TYPE_OWNER", Value()},
                   {"DATA_LENGTH", t.length},
                   {"DATA_PRECISION", t.precision},
                   {"DATA_SCALE", t.scale},
                   {"NULLABLE", c.nulls < 0 ? "N" : "Y"},
                   {"COLUMN_ID", id},
                   {"DEFAULT_LENGTH",
                    c.default_value.empty() ? Value() : Value(static_cast<double>(c.default_value.size()))},
                   {"DATA_DEFAULT", c.default_value.empty() ? Value() : Value(c.default_value)},
                   {"NUM_DISTINCT", value_stat(distinct)},
                   {"LOW_VALUE", value_stat(low)},
                   {"HIGH_VALUE", value_stat(high)},
                   {"DENSITY", value_stat(density)},
                   {"NUM_NULLS", stat(nulls)},
                   {"NUM_BUCKETS", value_stat(buckets)},
                   {"LAST_ANALYZED", stat(analyzed)},
                   {"SAMPLE_SIZE", stat(c.skewed ? std::min(5500.0, filled) : filled)},
                   {"CHARACTER_SET_NAME", t.character || t.lob ? Value("CHAR_CS") : Value()},
                   {"CHAR_COL_DECL_LENGTH", t.character ? Value(t.length) : Value()},
                   {"GLOBAL_STATS", stats ? "YES" : "NO"},
                   {"USER_STATS", "NO"},
                   {"AVG_COL_LEN", stat(avg_len)},
                   {"CHAR_LENGTH", t.character ? t.length : 0},
                   {"CHAR_USED", t.character ? Value("B") : Value()},
                   {"HISTOGRAM", stats ? histogram : "NONE"}});
    }
  }

  // Starts from the indexes read out of DBA_INDEXES and takes only the column lists from the
  // entries, so each index already in the dictionary must be described or the build stops. The
  // table may also be a cluster, as for I_OBJ# on C_OBJ#.
  void write_index_columns(const std::map<std::string, const TableColumns*>& entries) {
    for (const IndexRow& ix : indexes_) {
      auto it = entries.find(ix.table_owner + "." + ix.table);
      const IndexColumns* found = nullptr;
      if (it != entries.end()) {
        for (const IndexColumns& c : it->second->indexes) {
          if (c.index == ix.name) found = &c;
        }
      }
      // This also covers a table without any entry, since `found` is then still null. Past this
      // point the entry is known to exist, which is why `it` is used below without another test.
      if (!found) throw std::logic_error("demo instance: no columns for index " + ix.owner + "." + ix.name);
      int position = 0;
      for (const std::string& name : found->columns) {
        const ColumnSpec* col = nullptr;
        for (const ColumnSpec& c : it->second->columns) {
          if (c.name == name) col = &c;
        }
        // Catches an index list that names a column its table does not declare, before any length
        // is taken from it.
        if (!col) {
          throw std::logic_error("demo instance: index " + ix.name + " names no column " + name + " of " +
                                 ix.table);
        }
        const DeclaredType t = parse_type(col->type);
        // The position is raised before it is stored, so the first column gets 1. COLUMN_LENGTH is
        // the declared length in bytes, 22 for a NUMBER, while CHAR_LENGTH is 0 for anything but
        // character data.
        out_.insert("DBA_IND_COLUMNS", {{"INDEX_OWNER", ix.owner},
                                        {"INDEX_NAME", ix.name},
                                        {"TABLE_OWNER", ix.table_owner},
                                        {"TABLE_NAME", ix.table},
                                        {"COLUMN_NAME", name},
                                        {"COLUMN_POSITION", ++position},
                                        {"COLUMN_LENGTH", t.length},
                                        {"CHAR_LENGTH", t.character ? t.length : 0},
                                        {"DESCEND", "ASC"}});
      }
    }
  }

  // The writer, cluster and dictionary are held by reference and must outlive this object;
  // write_table_info uses it as a temporary within one statement.
  Writer& out_;
  const Cluster& cluster_;
  DateTime now_;
  const Dictionary& dict_;
  std::vector<IndexRow> indexes_;
  // Keyed by "OWNER.NAME", for tables and clusters alike.
  std::map<std::string, DateTime> created_;
  // Default tablespace by user name; write_table takes it as the location of an application's
  // tables.
  std::map<std::string, std::string> tablespaces_;
};

// Every statement of the shared pools, once, as the workload repository
// keeps its text.
void write_sql_texts(Writer& out, const SqlCatalog& sql) {
  const auto db = read_rows(out.db(), "SELECT DBID FROM \"V$DATABASE\"");
  // The database row must have been written already, and there must be just one: its DBID goes
  // into every text row, so with none or several there would be no single right value.
  if (db.size() != 1) throw std::logic_error("demo instance: no single database row");
  const Value dbid = column(db[0], "DBID");
  std::set<std::string> written;
  for (const Statement& s : sql.statements) {
    // insert() reports false for an SQL_ID seen before, so a statement that occurs more than once
    // is written with the text of its first occurrence.
    if (!written.insert(s.sql_id).second) continue;
    out.insert("DBA_HIST_SQLTEXT", {{"DBID", dbid},
                                    {"SQL_ID", s.sql_id},
                                    {"SQL_TEXT", s.text},
                                    {"COMMAND_TYPE", s.command_type},
                                    {"CON_DBID", dbid},
                                    {"CON_ID", 0}});
  }
}

}  // namespace

// Entry point for this part of the build. DBA_INDEXES, DBA_OBJECTS, DBA_USERS and V$DATABASE must
// be filled beforehand, because the first and last steps read them back. An exception from any
// step passes to the caller, and rows inserted up to then are not removed here.
void write_table_info(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql) {
  TableInfoWriter(out, cluster, dict).write();
  write_source(out, dict, sql);
  write_sql_texts(out, sql);
}

}  // namespace orvex::simdb::demo
