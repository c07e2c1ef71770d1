// The statements in the demo's shared pools: the application's SQL, the
// payroll and ledger batches, the scheduler, recursive dictionary SQL parsed
// by SYS, and the SQL of monitoring tools, each with its plan and what one
// execution costs.

#include <stdexcept>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

const Statement& SqlCatalog::get(const std::string& key) const {
  for (const Statement& s : statements) {
    if (s.key == key) return s;
  }
  throw std::logic_error("demo instance: no statement " + key);
}

std::string cursor_address(const Statement& s, int inst) {
  return raw_address(0x0000000060000000ULL +
                     ((s.id_value ^ (0x9E3779B9ULL * static_cast<unsigned>(inst))) & 0x1FFFFFF8ULL));
}

double hash_value(const Statement& s) { return static_cast<double>(s.id_value & 0xFFFFFFFFULL); }

namespace {

const std::string kMonths = std::to_string(kMonthlyPartitions);
const std::string kYears = std::to_string(kYearlyPartitions);
const std::string kHash = std::to_string(kHashSubpartitions);
const std::string kAllSubparts = std::to_string(kYearlyPartitions * kHashSubpartitions);

constexpr unsigned kInst1 = 1, kInst2 = 2, kInst3 = 4;

// Oracle's application SQL of the order, payment and catalogue services.
void sales(std::vector<Statement>& out) {
  const std::string app = "SALES_APP";
  out.push_back(
      {.key = "ord_by_id",
       .user = app,
       .schema = app,
       .module = "OrderService",
       .service = "PRODDB_APP",
       .text =
           "SELECT ORDER_ID, CUSTOMER_ID, ORDER_DATE, STATUS, TOTAL_AMOUNT FROM ORDERS WHERE ORDER_ID = :B1",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "TABLE ACCESS", "BY GLOBAL INDEX ROWID")
                    .on("SALES_APP.ORDERS", "ORDERS")
                    .rows(1, 4)
                    .part("ROW LOCATION", "ROW LOCATION"),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("SALES_APP.ORDERS_PK", "ORDERS")
                    .rows(1, 3)
                    .access(R"("ORDER_ID"=:B1)")
                    .search(1)},
       .work = {.execs_per_hour = 52000,
                .elapsed_us = 420,
                .cpu_share = 0.55,
                .io_share = 0.7,
                .cluster_share = 0.22,
                .concurrency_share = 0.04,
                .gets = 5,
                .read_share = 0.02,
                .rows = 1}});
  out.push_back({.key = "ord_by_cust",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .text = "SELECT O.ORDER_ID, O.ORDER_DATE, O.STATUS, O.TOTAL_AMOUNT FROM ORDERS O "
                         "WHERE O.CUSTOMER_ID = :1 AND O.ORDER_DATE >= :2 ORDER BY O.ORDER_DATE DESC",
                 .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(38, 52),
                          L(2, "PARTITION RANGE", "ITERATOR").rows(38, 51).part("KEY", kMonths),
                          L(3, "TABLE ACCESS", "BY LOCAL INDEX ROWID BATCHED")
                              .on("SALES_APP.ORDERS", "O")
                              .rows(38, 51)
                              .part("KEY", kMonths)
                              .filter(R"("O"."ORDER_DATE">=:2)"),
                          L(4, "INDEX", "RANGE SCAN")
                              .on("SALES_APP.ORDERS_IX_CUST", "O")
                              .rows(41, 15)
                              .part("KEY", kMonths)
                              .access(R"("O"."CUSTOMER_ID"=:1)")
                              .search(1)},
                 .work = {.execs_per_hour = 9100,
                          .elapsed_us = 2900,
                          .cpu_share = 0.33,
                          .io_share = 0.74,
                          .cluster_share = 0.2,
                          .concurrency_share = 0.03,
                          .gets = 61,
                          .read_share = 0.08,
                          .rows = 24}});
  out.push_back(
      {.key = "ord_items",
       .user = app,
       .schema = app,
       .module = "OrderService",
       .service = "PRODDB_APP",
       .text = "SELECT I.LINE_NO, I.PRODUCT_ID, P.PRODUCT_NAME, I.QUANTITY, I.UNIT_PRICE "
               "FROM ORDER_ITEMS I JOIN PRODUCTS P ON P.PRODUCT_ID = I.PRODUCT_ID "
               "WHERE I.ORDER_ID = :1 ORDER BY I.LINE_NO",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(4, 12),
                L(2, "NESTED LOOPS").rows(4, 11), L(3, "NESTED LOOPS").rows(4, 11),
                L(4, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("SALES_APP.ORDER_ITEMS", "I").rows(4, 7),
                L(5, "INDEX", "RANGE SCAN")
                    .on("SALES_APP.ORDER_ITEMS_PK", "I")
                    .rows(4, 3)
                    .access(R"("I"."ORDER_ID"=:1)")
                    .search(1),
                L(4, "INDEX", "UNIQUE SCAN")
                    .on("SALES_APP.PRODUCTS_PK", "P")
                    .rows(1, 0)
                    .access(R"("P"."PRODUCT_ID"="I"."PRODUCT_ID")")
                    .search(1),
                L(3, "TABLE ACCESS", "BY INDEX ROWID").on("SALES_APP.PRODUCTS", "P").rows(1, 1)},
       .work = {.execs_per_hour = 30500,
                .elapsed_us = 880,
                .cpu_share = 0.5,
                .io_share = 0.72,
                .cluster_share = 0.2,
                .concurrency_share = 0.05,
                .gets = 18,
                .read_share = 0.03,
                .rows = 4}});
  out.push_back({.key = "inv_update",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .command_type = 6,
                 .text = "UPDATE INVENTORY SET QTY_ON_HAND = QTY_ON_HAND - :B3, UPDATED_AT = SYSDATE "
                         "WHERE PRODUCT_ID = :B2 AND WAREHOUSE_ID = :B1",
                 .plan = {L(0, "UPDATE STATEMENT"), L(1, "UPDATE").on("SALES_APP.INVENTORY", "INVENTORY"),
                          L(2, "INDEX", "UNIQUE SCAN")
                              .on("SALES_APP.INVENTORY_PK", "INVENTORY")
                              .rows(1, 2)
                              .access(R"("PRODUCT_ID"=:B2 AND "WAREHOUSE_ID"=:B1)")
                              .search(2)},
                 .program = "SALES_APP.PKG_ORDER",
                 .entry = "RESERVE_STOCK",
                 .program_line = 212,
                 .work = {.execs_per_hour = 14200,
                          .elapsed_us = 1450,
                          .cpu_share = 0.3,
                          .io_share = 0.3,
                          .cluster_share = 0.3,
                          .concurrency_share = 0.1,
                          .application_share = 0.25,
                          .gets = 9,
                          .read_share = 0.02,
                          .rows = 1}});
  out.push_back({.key = "ord_insert",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .command_type = 2,
                 .text = "INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, ORDER_DATE, STATUS, TOTAL_AMOUNT) "
                         "VALUES (ORDERS_SEQ.NEXTVAL, :B2, SYSDATE, 'NEW', :B1)",
                 .plan = {L(0, "INSERT STATEMENT").rows(0, 1),
                          L(1, "LOAD TABLE CONVENTIONAL").on("SALES_APP.ORDERS", "ORDERS"),
                          L(2, "SEQUENCE").on("SALES_APP.ORDERS_SEQ", "")},
                 .program = "SALES_APP.PKG_ORDER",
                 .entry = "CREATE_ORDER",
                 .program_line = 118,
                 .work = {.execs_per_hour = 3800,
                          .elapsed_us = 1100,
                          .cpu_share = 0.45,
                          .io_share = 0.4,
                          .cluster_share = 0.35,
                          .concurrency_share = 0.15,
                          .gets = 14,
                          .read_share = 0.05,
                          .rows = 1}});
  out.push_back({.key = "item_insert",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .command_type = 2,
                 .text = "INSERT INTO ORDER_ITEMS (ORDER_ID, LINE_NO, PRODUCT_ID, QUANTITY, UNIT_PRICE) "
                         "VALUES (:B4, :B3, :B2, :B1, F_PRICE(:B2))",
                 .plan = {L(0, "INSERT STATEMENT").rows(0, 1),
                          L(1, "LOAD TABLE CONVENTIONAL").on("SALES_APP.ORDER_ITEMS", "ORDER_ITEMS")},
                 .program = "SALES_APP.PKG_ORDER",
                 .entry = "ADD_ITEM",
                 .program_line = 164,
                 .work = {.execs_per_hour = 11200,
                          .elapsed_us = 790,
                          .cpu_share = 0.55,
                          .io_share = 0.4,
                          .cluster_share = 0.3,
                          .concurrency_share = 0.2,
                          .gets = 11,
                          .read_share = 0.04,
                          .rows = 1}});
  out.push_back(
      {.key = "cust_search",
       .user = app,
       .schema = app,
       .module = "CatalogService",
       .service = "PRODDB_APP",
       .text = "SELECT CUSTOMER_ID, CUSTOMER_NAME, EMAIL, GRADE FROM CUSTOMERS "
               "WHERE UPPER(CUSTOMER_NAME) LIKE :1 ORDER BY CUSTOMER_NAME",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(62000, 9850),
                L(2, "TABLE ACCESS", "FULL")
                    .on("SALES_APP.CUSTOMERS", "CUSTOMERS")
                    .rows(62000, 7610)
                    .filter(R"(UPPER("CUSTOMER_NAME") LIKE :1)")},
       .plan_alt =
           {L(0, "SELECT STATEMENT"),
            L(1, "TABLE ACCESS", "BY INDEX ROWID").on("SALES_APP.CUSTOMERS", "CUSTOMERS").rows(62000, 58200),
            L(2, "INDEX", "FULL SCAN")
                .on("SALES_APP.CUSTOMERS_IX_NAME", "CUSTOMERS")
                .rows(62000, 5210)
                .filter(R"(UPPER("CUSTOMER_NAME") LIKE :1)")},
       .alt_instance = 1,
       .work = {.execs_per_hour = 40,
                .elapsed_us = 2.1e6,
                .cpu_share = 0.38,
                .io_share = 0.8,
                .cluster_share = 0.15,
                .concurrency_share = 0.02,
                .gets = 28300,
                .read_share = 0.45,
                .rows = 30}});
  out.push_back(
      {.key = "stock_check",
       .user = app,
       .schema = app,
       .module = "CatalogService",
       .service = "PRODDB_APP",
       .text = "SELECT WAREHOUSE_ID, QTY_ON_HAND, QTY_RESERVED FROM INVENTORY WHERE PRODUCT_ID = :1",
       .plan =
           {L(0, "SELECT STATEMENT"),
            L(1, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("SALES_APP.INVENTORY", "INVENTORY").rows(13, 5),
            L(2, "INDEX", "RANGE SCAN")
                .on("SALES_APP.INVENTORY_PK", "INVENTORY")
                .rows(13, 2)
                .access(R"("PRODUCT_ID"=:1)")
                .search(1)},
       .work = {.execs_per_hour = 20400,
                .elapsed_us = 380,
                .cpu_share = 0.6,
                .io_share = 0.6,
                .cluster_share = 0.3,
                .concurrency_share = 0.05,
                .gets = 7,
                .read_share = 0.01,
                .rows = 13}});
  out.push_back({.key = "prod_catalog",
                 .user = app,
                 .schema = app,
                 .module = "CatalogService",
                 .service = "PRODDB_APP",
                 .text = "SELECT PRODUCT_ID, PRODUCT_NAME, LIST_PRICE FROM PRODUCTS "
                         "WHERE CATEGORY = :1 AND ACTIVE_YN = 'Y' ORDER BY PRODUCT_NAME",
                 .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(310, 48),
                          L(2, "TABLE ACCESS", "BY INDEX ROWID BATCHED")
                              .on("SALES_APP.PRODUCTS", "PRODUCTS")
                              .rows(310, 47)
                              .filter(R"("ACTIVE_YN"='Y')"),
                          L(3, "INDEX", "RANGE SCAN")
                              .on("SALES_APP.PRODUCTS_IX_CAT", "PRODUCTS")
                              .rows(340, 2)
                              .access(R"("CATEGORY"=:1)")
                              .search(1)},
                 .work = {.execs_per_hour = 6100,
                          .elapsed_us = 1900,
                          .cpu_share = 0.62,
                          .io_share = 0.6,
                          .cluster_share = 0.3,
                          .concurrency_share = 0.05,
                          .gets = 52,
                          .read_share = 0.01,
                          .rows = 290}});
  out.push_back(
      {.key = "cust_by_id",
       .user = app,
       .schema = app,
       .module = "OrderService",
       .service = "PRODDB_APP",
       .text = "SELECT CUSTOMER_ID, CUSTOMER_NAME, EMAIL, PHONE, GRADE, CREATED_AT FROM CUSTOMERS "
               "WHERE CUSTOMER_ID = :1",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "TABLE ACCESS", "BY INDEX ROWID").on("SALES_APP.CUSTOMERS", "CUSTOMERS").rows(1, 3),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("SALES_APP.CUSTOMERS_PK", "CUSTOMERS")
                    .rows(1, 2)
                    .access(R"("CUSTOMER_ID"=:1)")
                    .search(1)},
       .work = {.execs_per_hour = 41000,
                .elapsed_us = 310,
                .cpu_share = 0.6,
                .io_share = 0.7,
                .cluster_share = 0.2,
                .concurrency_share = 0.05,
                .gets = 4,
                .read_share = 0.02,
                .rows = 1}});
  out.push_back({.key = "ord_status_upd",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .command_type = 6,
                 .text = "UPDATE ORDERS SET STATUS = :B2 WHERE ORDER_ID = :B1",
                 .plan = {L(0, "UPDATE STATEMENT"), L(1, "UPDATE").on("SALES_APP.ORDERS", "ORDERS"),
                          L(2, "INDEX", "UNIQUE SCAN")
                              .on("SALES_APP.ORDERS_PK", "ORDERS")
                              .rows(1, 2)
                              .access(R"("ORDER_ID"=:B1)")
                              .search(1)},
                 .program = "SALES_APP.PKG_ORDER",
                 .entry = "CANCEL_ORDER",
                 .program_line = 263,
                 .work = {.execs_per_hour = 2600,
                          .elapsed_us = 1200,
                          .cpu_share = 0.4,
                          .io_share = 0.45,
                          .cluster_share = 0.35,
                          .concurrency_share = 0.1,
                          .application_share = 0.05,
                          .gets = 8,
                          .read_share = 0.05,
                          .rows = 1}});
  out.push_back(
      {.key = "ship_pending",
       .user = app,
       .schema = app,
       .module = "OrderService",
       .service = "PRODDB_APP",
       .text = "SELECT S.SHIPMENT_ID, S.ORDER_ID, S.CARRIER FROM SHIPMENTS S "
               "WHERE S.STATUS = 'PENDING' AND S.CREATED_AT < SYSDATE - 1/24",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "TABLE ACCESS", "BY INDEX ROWID BATCHED")
                    .on("SALES_APP.SHIPMENTS", "S")
                    .rows(1800, 412)
                    .filter(R"("S"."CREATED_AT"<SYSDATE@!-.0416666666666666666666666666666666666667)"),
                L(2, "INDEX", "RANGE SCAN")
                    .on("SALES_APP.SHIPMENTS_IX_STATUS", "S")
                    .rows(2300, 11)
                    .access(R"("S"."STATUS"='PENDING')")
                    .search(1)},
       .work = {.execs_per_hour = 60,
                .elapsed_us = 41000,
                .cpu_share = 0.3,
                .io_share = 0.85,
                .cluster_share = 0.1,
                .concurrency_share = 0.01,
                .gets = 2100,
                .read_share = 0.3,
                .rows = 1700}});
  out.push_back({.key = "pay_insert",
                 .user = app,
                 .schema = app,
                 .module = "PaymentAPI",
                 .service = "PRODDB_APP",
                 .command_type = 2,
                 .text = "INSERT INTO PAYMENTS (PAYMENT_ID, ORDER_ID, PAID_AT, AMOUNT, METHOD, STATUS) "
                         "VALUES (PAYMENTS_SEQ.NEXTVAL, :B3, SYSDATE, :B2, :B1, 'AUTH')",
                 .plan = {L(0, "INSERT STATEMENT").rows(0, 1),
                          L(1, "LOAD TABLE CONVENTIONAL").on("SALES_APP.PAYMENTS", "PAYMENTS"),
                          L(2, "SEQUENCE").on("SALES_APP.PAYMENTS_SEQ", "")},
                 .program = "SALES_APP.PKG_PAYMENT",
                 .entry = "AUTHORIZE",
                 .program_line = 57,
                 .work = {.execs_per_hour = 3700,
                          .elapsed_us = 1300,
                          .cpu_share = 0.4,
                          .io_share = 0.4,
                          .cluster_share = 0.4,
                          .concurrency_share = 0.15,
                          .gets = 13,
                          .read_share = 0.05,
                          .rows = 1}});
  out.push_back(
      {.key = "pay_by_order",
       .user = app,
       .schema = app,
       .module = "PaymentAPI",
       .service = "PRODDB_APP",
       .text = "SELECT PAYMENT_ID, PAID_AT, AMOUNT, METHOD, STATUS FROM PAYMENTS WHERE ORDER_ID = :1",
       .plan =
           {L(0, "SELECT STATEMENT"),
            L(1, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("SALES_APP.PAYMENTS", "PAYMENTS").rows(1, 4),
            L(2, "INDEX", "RANGE SCAN")
                .on("SALES_APP.PAYMENTS_IX_ORDER", "PAYMENTS")
                .rows(1, 3)
                .access(R"("ORDER_ID"=:1)")
                .search(1)},
       .work = {.execs_per_hour = 8800,
                .elapsed_us = 520,
                .cpu_share = 0.5,
                .io_share = 0.7,
                .cluster_share = 0.25,
                .concurrency_share = 0.03,
                .gets = 5,
                .read_share = 0.04,
                .rows = 1}});
  // The same count, written with literals by a client that does not bind.
  const char* customers[] = {"100234", "551872", "87410"};
  for (int i = 0; i < 3; ++i) {
    out.push_back({.key = std::string("ord_count_literal") + std::to_string(i + 1),
                   .user = app,
                   .schema = app,
                   .module = "JDBC Thin Client",
                   .service = "PRODDB_APP",
                   .text = std::string("SELECT COUNT(*) FROM ORDERS WHERE CUSTOMER_ID = ") + customers[i],
                   .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "AGGREGATE").rows(1, 17),
                            L(2, "PARTITION RANGE", "ALL").rows(1260, 17).part("1", kMonths),
                            L(3, "INDEX", "RANGE SCAN")
                                .on("SALES_APP.ORDERS_IX_CUST", "ORDERS")
                                .rows(1260, 17)
                                .part("1", kMonths)
                                .access(std::string(R"("CUSTOMER_ID"=)") + customers[i])
                                .search(1)},
                   .instances = kInst1 | kInst2,
                   .work = {.execs_per_hour = 6.0 - i,
                            .elapsed_us = 3100,
                            .cpu_share = 0.4,
                            .io_share = 0.8,
                            .cluster_share = 0.1,
                            .gets = 46,
                            .read_share = 0.2,
                            .rows = 1}});
  }
  out.push_back(
      {.key = "daily_sales",
       .user = "WEB_RO",
       .schema = app,
       .module = "SalesReport",
       .service = "PRODDB_RPT",
       .text =
           "SELECT TRUNC(O.ORDER_DATE) AS SALES_DAY, P.CATEGORY, SUM(I.QUANTITY * I.UNIT_PRICE) AS AMOUNT "
           "FROM ORDERS O JOIN ORDER_ITEMS I ON I.ORDER_ID = O.ORDER_ID "
           "JOIN PRODUCTS P ON P.PRODUCT_ID = I.PRODUCT_ID "
           "WHERE O.ORDER_DATE >= TRUNC(SYSDATE) - 30 GROUP BY TRUNC(O.ORDER_DATE), P.CATEGORY ORDER BY 1, 2",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "GROUP BY").rows(1240, 412000),
                L(2, "HASH JOIN").rows(10200000, 398000).access(R"("P"."PRODUCT_ID"="I"."PRODUCT_ID")"),
                L(3, "TABLE ACCESS", "FULL").on("SALES_APP.PRODUCTS", "P").rows(85200, 310),
                L(3, "HASH JOIN").rows(10200000, 396500).access(R"("I"."ORDER_ID"="O"."ORDER_ID")"),
                L(4, "PARTITION RANGE", "ITERATOR").rows(3100000, 5400).part("KEY", kMonths),
                L(5, "TABLE ACCESS", "FULL")
                    .on("SALES_APP.ORDERS", "O")
                    .rows(3100000, 5400)
                    .part("KEY", kMonths)
                    .filter(R"("O"."ORDER_DATE">=TRUNC(SYSDATE@!)-30)"),
                L(4, "TABLE ACCESS", "FULL").on("SALES_APP.ORDER_ITEMS", "I").rows(161000000, 210000)},
       .work = {.execs_per_hour = 2,
                .elapsed_us = 95e6,
                .cpu_share = 0.35,
                .io_share = 0.85,
                .cluster_share = 0.1,
                .concurrency_share = 0.01,
                .gets = 1.2e6,
                .read_share = 0.9,
                .rows = 1200}});
  // PL/SQL calls of the services: in the shared pool, without a plan.
  out.push_back({.key = "call_create_order",
                 .user = app,
                 .schema = app,
                 .module = "OrderService",
                 .service = "PRODDB_APP",
                 .command_type = 47,
                 .text = "BEGIN PKG_ORDER.CREATE_ORDER(:1, :2, :3); END;",
                 .work = {.execs_per_hour = 3800,
                          .elapsed_us = 9400,
                          .cpu_share = 0.4,
                          .io_share = 0.4,
                          .cluster_share = 0.3,
                          .concurrency_share = 0.1,
                          .application_share = 0.1,
                          .gets = 96,
                          .read_share = 0.04,
                          .rows = 1}});
  out.push_back({.key = "call_settle",
                 .user = app,
                 .schema = app,
                 .module = "PaymentAPI",
                 .service = "PRODDB_APP",
                 .command_type = 47,
                 .text = "BEGIN PKG_PAYMENT.SETTLE(:1); END;",
                 .work = {.execs_per_hour = 3600,
                          .elapsed_us = 5200,
                          .cpu_share = 0.4,
                          .io_share = 0.4,
                          .cluster_share = 0.3,
                          .concurrency_share = 0.1,
                          .application_share = 0.1,
                          .gets = 41,
                          .read_share = 0.04,
                          .rows = 1}});
}

void payroll(std::vector<Statement>& out) {
  const std::string hr = "HR_BATCH";
  out.push_back(
      {.key = "payroll_lines_ins",
       .user = hr,
       .schema = hr,
       .module = "HR_PAYROLL_APP",
       .action = "CALC_RUN",
       .service = "PRODDB_BATCH",
       .command_type = 2,
       .text = "INSERT INTO PAYROLL_LINES (RUN_ID, EMP_ID, PAY_CODE, AMOUNT) "
               "SELECT :B1, E.EMP_ID, 'BASE', ROUND(E.SALARY / 12, 2) FROM EMPLOYEES E WHERE E.STATUS = 'A'",
       .plan = {L(0, "INSERT STATEMENT").rows(0, 412),
                L(1, "LOAD TABLE CONVENTIONAL").on("HR_BATCH.PAYROLL_LINES", "PAYROLL_LINES"),
                L(2, "TABLE ACCESS", "FULL")
                    .on("HR_BATCH.EMPLOYEES", "E")
                    .rows(20100, 412)
                    .filter(R"("E"."STATUS"='A')")},
       .instances = kInst2,
       .program = "HR_BATCH.PKG_PAYROLL",
       .entry = "CALC_RUN",
       .program_line = 88,
       .work = {.execs_per_hour = 0.4,
                .elapsed_us = 8.5e6,
                .cpu_share = 0.3,
                .io_share = 0.7,
                .cluster_share = 0.2,
                .concurrency_share = 0.05,
                .gets = 95000,
                .read_share = 0.3,
                .rows = 20100}});
  out.push_back(
      {.key = "payroll_stage_scan",
       .user = hr,
       .schema = hr,
       .module = "HR_PAYROLL_APP",
       .action = "CALC_RUN",
       .service = "PRODDB_BATCH",
       .text = "SELECT EMP_ID, PAY_CODE, SUM(AMOUNT) FROM PAYROLL_STAGE GROUP BY EMP_ID, PAY_CODE",
       .plan =
           {L(0, "SELECT STATEMENT"), L(1, "HASH", "GROUP BY").rows(21000, 1890),
            L(2, "TABLE ACCESS", "FULL").on("HR_BATCH.PAYROLL_STAGE", "PAYROLL_STAGE").rows(412000, 1640)},
       .instances = kInst2,
       .program = "HR_BATCH.PKG_PAYROLL",
       .entry = "CALC_RUN",
       .program_line = 141,
       .work = {.execs_per_hour = 0.4,
                .elapsed_us = 6.1e6,
                .cpu_share = 0.25,
                .io_share = 0.85,
                .cluster_share = 0.1,
                .gets = 6100,
                .read_share = 0.95,
                .rows = 21000}});
  out.push_back(
      {.key = "emp_by_dept",
       .user = hr,
       .schema = hr,
       .module = "HR_PAYROLL_APP",
       .service = "PRODDB_BATCH",
       .text = "SELECT E.EMP_ID, E.EMP_NAME, D.DEPT_NAME FROM EMPLOYEES E "
               "JOIN DEPARTMENTS D ON D.DEPT_ID = E.DEPT_ID WHERE E.DEPT_ID = :1",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "NESTED LOOPS").rows(63, 9),
                L(2, "TABLE ACCESS", "BY INDEX ROWID").on("HR_BATCH.DEPARTMENTS", "D").rows(1, 1),
                L(3, "INDEX", "UNIQUE SCAN")
                    .on("HR_BATCH.DEPARTMENTS_PK", "D")
                    .rows(1, 0)
                    .access(R"("D"."DEPT_ID"=:1)")
                    .search(1),
                L(2, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("HR_BATCH.EMPLOYEES", "E").rows(63, 8),
                L(3, "INDEX", "RANGE SCAN")
                    .on("HR_BATCH.EMPLOYEES_IX_DEPT", "E")
                    .rows(63, 1)
                    .access(R"("E"."DEPT_ID"=:1)")
                    .search(1)},
       .instances = kInst2,
       .work = {.execs_per_hour = 120,
                .elapsed_us = 1600,
                .cpu_share = 0.5,
                .io_share = 0.8,
                .cluster_share = 0.1,
                .gets = 14,
                .read_share = 0.1,
                .rows = 63}});
  out.push_back(
      {.key = "payroll_run_upd",
       .user = hr,
       .schema = hr,
       .module = "HR_PAYROLL_APP",
       .action = "CALC_RUN",
       .service = "PRODDB_BATCH",
       .command_type = 6,
       .text = "UPDATE PAYROLL_RUNS SET STATUS = 'POSTED', POSTED_AT = SYSDATE WHERE RUN_ID = :B1",
       .plan = {L(0, "UPDATE STATEMENT"), L(1, "UPDATE").on("HR_BATCH.PAYROLL_RUNS", "PAYROLL_RUNS"),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("HR_BATCH.PAYROLL_RUNS_PK", "PAYROLL_RUNS")
                    .rows(1, 1)
                    .access(R"("RUN_ID"=:B1)")
                    .search(1)},
       .instances = kInst2,
       .program = "HR_BATCH.PKG_PAYROLL",
       .entry = "POST_LINES",
       .program_line = 203,
       .work = {.execs_per_hour = 0.5,
                .elapsed_us = 2400,
                .cpu_share = 0.4,
                .io_share = 0.5,
                .cluster_share = 0.3,
                .gets = 6,
                .read_share = 0.2,
                .rows = 1}});
  out.push_back({.key = "call_calc_run",
                 .user = hr,
                 .schema = hr,
                 .module = "HR_PAYROLL_APP",
                 .action = "CALC_RUN",
                 .service = "PRODDB_BATCH",
                 .command_type = 47,
                 .text = "BEGIN PKG_PAYROLL.CALC_RUN(:B1); END;",
                 .instances = kInst2,
                 .work = {.execs_per_hour = 0.4,
                          .elapsed_us = 2.9e8,
                          .cpu_share = 0.45,
                          .io_share = 0.7,
                          .cluster_share = 0.2,
                          .gets = 2.1e6,
                          .read_share = 0.2,
                          .rows = 1}});
}

void ledger(std::vector<Statement>& out) {
  const std::string fin = "FIN_CORE";
  out.push_back(
      {.key = "ledger_by_acct",
       .user = fin,
       .schema = fin,
       .module = "FIN_GL_APP",
       .service = "PRODDB_FIN",
       .text = "SELECT ENTRY_ID, POSTED_DATE, DEBIT, CREDIT, JOURNAL_ID FROM LEDGER_ENTRIES "
               "WHERE ACCOUNT_ID = :1 AND POSTED_DATE BETWEEN :2 AND :3",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "FILTER").rows(410, 1210).filter("TO_DATE(:2)<=TO_DATE(:3)"),
                L(2, "PARTITION RANGE", "ITERATOR").rows(410, 1210).part("KEY", "KEY"),
                L(3, "PARTITION HASH", "ALL").rows(410, 1210).part("1", kHash),
                L(4, "TABLE ACCESS", "BY LOCAL INDEX ROWID BATCHED")
                    .on("FIN_CORE.LEDGER_ENTRIES", "LEDGER_ENTRIES")
                    .rows(410, 1210)
                    .part("KEY", "KEY")
                    .filter(R"("POSTED_DATE">=:2 AND "POSTED_DATE"<=:3)"),
                L(5, "INDEX", "RANGE SCAN")
                    .on("FIN_CORE.LEDGER_ENTRIES_IX_ACCT", "LEDGER_ENTRIES")
                    .rows(15500, 62)
                    .part("KEY", "KEY")
                    .access(R"("ACCOUNT_ID"=:1)")
                    .search(1)},
       .instances = kInst1 | kInst3,
       .work = {.execs_per_hour = 2100,
                .elapsed_us = 38000,
                .cpu_share = 0.22,
                .io_share = 0.7,
                .cluster_share = 0.25,
                .concurrency_share = 0.02,
                .gets = 1450,
                .read_share = 0.35,
                .rows = 380}});
  out.push_back(
      {.key = "ledger_insert",
       .user = fin,
       .schema = fin,
       .module = "FIN_GL_APP",
       .service = "PRODDB_FIN",
       .command_type = 2,
       .text = "INSERT INTO LEDGER_ENTRIES (ENTRY_ID, JOURNAL_ID, ACCOUNT_ID, POSTED_DATE, DEBIT, CREDIT) "
               "VALUES (LEDGER_SEQ.NEXTVAL, :B5, :B4, :B3, :B2, :B1)",
       .plan = {L(0, "INSERT STATEMENT").rows(0, 1),
                L(1, "LOAD TABLE CONVENTIONAL").on("FIN_CORE.LEDGER_ENTRIES", "LEDGER_ENTRIES"),
                L(2, "SEQUENCE").on("FIN_CORE.LEDGER_SEQ", "")},
       .instances = kInst1 | kInst3,
       .program = "FIN_CORE.PKG_GL_POST",
       .entry = "POST_JOURNAL",
       .program_line = 74,
       .work = {.execs_per_hour = 16800,
                .elapsed_us = 950,
                .cpu_share = 0.5,
                .io_share = 0.4,
                .cluster_share = 0.35,
                .concurrency_share = 0.2,
                .gets = 12,
                .read_share = 0.05,
                .rows = 1}});
  out.push_back(
      {.key = "journal_unbalanced",
       .user = fin,
       .schema = fin,
       .module = "FIN_GL_APP",
       .service = "PRODDB_FIN",
       .text = "SELECT J.JOURNAL_ID, SUM(L.DEBIT) - SUM(L.CREDIT) AS DIFF FROM JOURNALS J "
               "JOIN LEDGER_ENTRIES L ON L.JOURNAL_ID = J.JOURNAL_ID WHERE J.PERIOD_ID = :B1 "
               "GROUP BY J.JOURNAL_ID HAVING SUM(L.DEBIT) <> SUM(L.CREDIT)",
       .plan =
           {L(0, "SELECT STATEMENT"),
            L(1, "FILTER").rows(1, 96100).filter(R"(SUM("L"."DEBIT")<>SUM("L"."CREDIT"))"),
            L(2, "HASH", "GROUP BY").rows(1, 96100),
            L(3, "HASH JOIN").rows(2600000, 95800).access(R"("L"."JOURNAL_ID"="J"."JOURNAL_ID")"),
            L(4, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("FIN_CORE.JOURNALS", "J").rows(101000, 1890),
            L(5, "INDEX", "RANGE SCAN")
                .on("FIN_CORE.JOURNALS_IX_PERIOD", "J")
                .rows(101000, 290)
                .access(R"("J"."PERIOD_ID"=:B1)")
                .search(1),
            L(4, "PARTITION RANGE", "ALL").rows(310000000, 88400).part("1", kYears),
            L(5, "PARTITION HASH", "ALL").rows(310000000, 88400).part("1", kHash),
            L(6, "TABLE ACCESS", "FULL")
                .on("FIN_CORE.LEDGER_ENTRIES", "L")
                .rows(310000000, 88400)
                .part("1", kAllSubparts)},
       .instances = kInst1 | kInst3,
       .program = "FIN_CORE.PKG_GL_POST",
       .entry = "CLOSE_PERIOD",
       .program_line = 190,
       .work = {.execs_per_hour = 0.1,
                .elapsed_us = 7.4e8,
                .cpu_share = 0.3,
                .io_share = 0.85,
                .cluster_share = 0.1,
                .gets = 3.3e6,
                .read_share = 0.97,
                .rows = 2}});
  out.push_back(
      {.key = "gl_acct",
       .user = fin,
       .schema = fin,
       .module = "FIN_GL_APP",
       .service = "PRODDB_FIN",
       .text = "SELECT ACCOUNT_ID, ACCOUNT_NAME, ACCOUNT_TYPE FROM GL_ACCOUNTS WHERE ACCOUNT_CODE = :1",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "TABLE ACCESS", "BY INDEX ROWID").on("FIN_CORE.GL_ACCOUNTS", "GL_ACCOUNTS").rows(1, 2),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("FIN_CORE.GL_ACCOUNTS_UK_CODE", "GL_ACCOUNTS")
                    .rows(1, 1)
                    .access(R"("ACCOUNT_CODE"=:1)")
                    .search(1)},
       .instances = kInst1 | kInst3,
       .work = {.execs_per_hour = 9400,
                .elapsed_us = 160,
                .cpu_share = 0.85,
                .io_share = 0.5,
                .cluster_share = 0.4,
                .gets = 3,
                .read_share = 0.001,
                .rows = 1}});
  out.push_back({.key = "call_post_journal",
                 .user = fin,
                 .schema = fin,
                 .module = "FIN_GL_APP",
                 .service = "PRODDB_FIN",
                 .command_type = 47,
                 .text = "BEGIN PKG_GL_POST.POST_JOURNAL(:1); END;",
                 .instances = kInst1 | kInst3,
                 .work = {.execs_per_hour = 2200,
                          .elapsed_us = 14000,
                          .cpu_share = 0.45,
                          .io_share = 0.4,
                          .cluster_share = 0.35,
                          .concurrency_share = 0.1,
                          .gets = 110,
                          .read_share = 0.05,
                          .rows = 1}});
}

void scheduler(std::vector<Statement>& out) {
  const std::string svc = "SCHED_SVC";
  out.push_back(
      {.key = "job_next",
       .user = svc,
       .schema = svc,
       .module = "SchedulerDaemon",
       .service = "PRODDB_APP",
       .text =
           "SELECT JOB_ID, JOB_NAME, NEXT_RUN FROM JOB_QUEUE WHERE STATUS = 'READY' AND NEXT_RUN <= SYSDATE "
           "ORDER BY PRIORITY, NEXT_RUN",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(12, 6),
                L(2, "TABLE ACCESS", "BY INDEX ROWID BATCHED")
                    .on("SCHED_SVC.JOB_QUEUE", "JOB_QUEUE")
                    .rows(12, 5)
                    .filter(R"("NEXT_RUN"<=SYSDATE@!)"),
                L(3, "INDEX", "RANGE SCAN")
                    .on("SCHED_SVC.JOB_QUEUE_IX_STATUS", "JOB_QUEUE")
                    .rows(40, 1)
                    .access(R"("STATUS"='READY')")
                    .search(1)},
       .instances = kInst1 | kInst2,
       .program = "SCHED_SVC.PKG_SCHED",
       .entry = "DISPATCH",
       .program_line = 45,
       .work = {.execs_per_hour = 720,
                .elapsed_us = 240,
                .cpu_share = 0.8,
                .io_share = 0.5,
                .cluster_share = 0.45,
                .gets = 9,
                .read_share = 0.001,
                .rows = 2}});
  out.push_back({.key = "job_run_ins",
                 .user = svc,
                 .schema = svc,
                 .module = "SchedulerDaemon",
                 .service = "PRODDB_APP",
                 .command_type = 2,
                 .text = "INSERT INTO JOB_RUNS (RUN_ID, JOB_ID, STARTED_AT, STATUS) "
                         "VALUES (JOB_RUNS_SEQ.NEXTVAL, :B1, SYSDATE, 'RUNNING')",
                 .plan = {L(0, "INSERT STATEMENT").rows(0, 1),
                          L(1, "LOAD TABLE CONVENTIONAL").on("SCHED_SVC.JOB_RUNS", "JOB_RUNS"),
                          L(2, "SEQUENCE").on("SCHED_SVC.JOB_RUNS_SEQ", "")},
                 .instances = kInst1 | kInst2,
                 .program = "SCHED_SVC.PKG_SCHED",
                 .entry = "RUN_JOB",
                 .program_line = 97,
                 .work = {.execs_per_hour = 210,
                          .elapsed_us = 900,
                          .cpu_share = 0.5,
                          .io_share = 0.5,
                          .cluster_share = 0.4,
                          .gets = 10,
                          .read_share = 0.05,
                          .rows = 1}});
  out.push_back(
      {.key = "stock_sync",
       .user = svc,
       .schema = svc,
       .module = "DBMS_SCHEDULER",
       .action = "NIGHTLY_STOCK_SYNC",
       .service = "SYS$USERS",
       .command_type = 189,
       .text = "MERGE INTO SALES_APP.INVENTORY T USING STOCK_FEED S "
               "ON (T.PRODUCT_ID = S.PRODUCT_ID AND T.WAREHOUSE_ID = S.WAREHOUSE_ID) "
               "WHEN MATCHED THEN UPDATE SET T.QTY_ON_HAND = S.QTY, T.UPDATED_AT = SYSDATE "
               "WHEN NOT MATCHED THEN INSERT (PRODUCT_ID, WAREHOUSE_ID, QTY_ON_HAND, UPDATED_AT) "
               "VALUES (S.PRODUCT_ID, S.WAREHOUSE_ID, S.QTY, SYSDATE)",
       .plan =
           {L(0, "MERGE STATEMENT"), L(1, "MERGE").on("SALES_APP.INVENTORY", "T"),
            L(2, "VIEW").rows(1130000, 2210),
            L(3, "HASH JOIN", "OUTER")
                .rows(1130000, 2210)
                .access(
                    R"("T"."PRODUCT_ID"(+)="S"."PRODUCT_ID" AND "T"."WAREHOUSE_ID"(+)="S"."WAREHOUSE_ID")"),
            L(4, "TABLE ACCESS", "FULL").on("SCHED_SVC.STOCK_FEED", "S").rows(1130000, 640),
            L(4, "TABLE ACCESS", "FULL").on("SALES_APP.INVENTORY", "T").rows(1130000, 1120)},
       .instances = kInst2,
       .program = "SCHED_SVC.PKG_SCHED",
       .entry = "RUN_JOB",
       .program_line = 152,
       .work = {.execs_per_hour = 0.05,
                .elapsed_us = 4.1e8,
                .cpu_share = 0.35,
                .io_share = 0.6,
                .cluster_share = 0.3,
                .concurrency_share = 0.05,
                .gets = 4.6e6,
                .read_share = 0.4,
                .rows = 1130000}});
  out.push_back({.key = "call_dispatch",
                 .user = svc,
                 .schema = svc,
                 .module = "SchedulerDaemon",
                 .service = "PRODDB_APP",
                 .command_type = 47,
                 .text = "BEGIN PKG_SCHED.DISPATCH; END;",
                 .instances = kInst1 | kInst2,
                 .work = {.execs_per_hour = 1,
                          .elapsed_us = 3.5e9,
                          .cpu_share = 0.02,
                          .io_share = 0.5,
                          .cluster_share = 0.4,
                          .gets = 31000,
                          .read_share = 0.001,
                          .rows = 1}});
}

// Recursive dictionary SQL, parsed by SYS.
void recursive(std::vector<Statement>& out) {
  out.push_back(
      {.key = "sys_obj",
       .user = "SYS",
       .schema = "SYS",
       .service = "SYS$USERS",
       .text = "select obj#,type#,ctime,mtime,stime, status, dataobj#, flags, oid$, spare1, spare2, spare3, "
               "signature, spare7, spare8, spare9 from obj$ where owner#=:1 and name=:2 and namespace=:3 "
               "and remoteowner is null and linkname is null and subname is null",
       .plan =
           {L(0, "SELECT STATEMENT"),
            L(1, "TABLE ACCESS", "BY INDEX ROWID BATCHED").on("SYS.OBJ$", "OBJ$").rows(1, 4),
            L(2, "INDEX", "RANGE SCAN")
                .on("SYS.I_OBJ2", "OBJ$")
                .rows(1, 3)
                .access(
                    R"("OWNER#"=:1 AND "NAME"=:2 AND "NAMESPACE"=:3 AND "REMOTEOWNER" IS NULL AND "LINKNAME" IS NULL AND "SUBNAME" IS NULL)")
                .filter(R"(("REMOTEOWNER" IS NULL AND "LINKNAME" IS NULL AND "SUBNAME" IS NULL))")
                .search(6)},
       .work = {.execs_per_hour = 1500,
                .elapsed_us = 60,
                .cpu_share = 0.9,
                .io_share = 0.6,
                .cluster_share = 0.3,
                .gets = 4,
                .read_share = 0.001,
                .rows = 1}});
  out.push_back(
      {.key = "sys_tab",
       .user = "SYS",
       .schema = "SYS",
       .service = "SYS$USERS",
       .text = "select t.ts#,t.file#,t.block#,nvl(t.bobj#,0),nvl(t.tab#,0),t.intcols,nvl(t.clucols,0),"
               "t.flags,t.pctfree$,t.pctused$,t.initrans,t.maxtrans,t.rowcnt,t.blkcnt,t.empcnt,t.avgspc,"
               "t.chncnt,t.avgrln,t.analyzetime,t.samplesize,t.cols,t.property,nvl(t.degree,1),"
               "nvl(t.instances,1),t.avgspc_flb,t.flbcnt,t.kernelcols,nvl(t.trigflag, 0),nvl(t.spare1,0),"
               "nvl(t.spare2,0),t.spare4,t.spare6 from tab$ t where t.obj#=:1",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "TABLE ACCESS", "CLUSTER").on("SYS.TAB$", "T").rows(1, 2),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("SYS.I_OBJ#", "T")
                    .rows(1, 1)
                    .access(R"("T"."OBJ#"=:1)")
                    .search(1)},
       .work = {.execs_per_hour = 310,
                .elapsed_us = 85,
                .cpu_share = 0.9,
                .io_share = 0.6,
                .cluster_share = 0.3,
                .gets = 3,
                .read_share = 0.002,
                .rows = 1}});
  out.push_back(
      {.key = "sys_user",
       .user = "SYS",
       .schema = "SYS",
       .service = "SYS$USERS",
       .text = "select user#,password,datats#,tempts#,type#,defrole,resource$,ptime,exptime,ltime,astatus,"
               "lcount,decode(defschclass,NULL,'DEFAULT_CONSUMER_GROUP',defschclass),spare1,spare4,"
               "ext_username,spare2,nvl(spare3,16382),nvl(spare9,0) from user$ where name=:1",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "TABLE ACCESS", "BY INDEX ROWID").on("SYS.USER$", "USER$").rows(1, 1),
                L(2, "INDEX", "UNIQUE SCAN")
                    .on("SYS.I_USER1", "USER$")
                    .rows(1, 0)
                    .access(R"("NAME"=:1)")
                    .search(1)},
       .work = {.execs_per_hour = 95,
                .elapsed_us = 70,
                .cpu_share = 0.92,
                .io_share = 0.6,
                .cluster_share = 0.3,
                .gets = 3,
                .read_share = 0.001,
                .rows = 1}});
  out.push_back(
      {.key = "stats_gather",
       .user = "SYS",
       .schema = "SYS",
       .module = "DBMS_SCHEDULER",
       .action = "ORA$AT_OS_OPT_SY_3182",
       .service = "SYS$USERS",
       .text =
           "select /*+ full(t) no_parallel(t) no_parallel_index(t) dbms_stats cursor_sharing_exact "
           "use_weak_name_resl dynamic_sampling(0) no_monitoring xmlindex_sel_idx_tbl "
           "opt_param('optimizer_inmemory_aware' 'false') no_substrb_pad */to_char(count(\"ORDER_ID\")),"
           "substrb(dump(min(\"ORDER_ID\"),16,0,64),1,240),substrb(dump(max(\"ORDER_ID\"),16,0,64),1,240),"
           "to_char(count(\"PRODUCT_ID\")),substrb(dump(min(\"PRODUCT_ID\"),16,0,64),1,240),"
           "substrb(dump(max(\"PRODUCT_ID\"),16,0,64),1,240),count(rowidtochar(rowid)) "
           "from \"SALES_APP\".\"ORDER_ITEMS\" t",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "AGGREGATE").rows(1, 212000),
                L(2, "TABLE ACCESS", "FULL").on("SALES_APP.ORDER_ITEMS", "T").rows(161000000, 212000)},
       .instances = kInst1,
       .program = "SYS.DBMS_STATS",
       .entry = "GATHER_DATABASE_STATS_JOB_PROC",
       .program_line = 23105,
       .work = {.execs_per_hour = 0.02,
                .elapsed_us = 3.1e9,
                .cpu_share = 0.3,
                .io_share = 0.9,
                .cluster_share = 0.05,
                .gets = 1.06e6,
                .read_share = 0.99,
                .rows = 1}});
  // The same job's histogram of ORDERS.CUSTOMER_ID: a group-by and a sort
  // of every customer, too large for their work areas.
  out.push_back(
      {.key = "stats_histogram",
       .user = "SYS",
       .schema = "SYS",
       .module = "DBMS_SCHEDULER",
       .action = "ORA$AT_OS_OPT_SY_3182",
       .service = "SYS$USERS",
       .text = "select substrb(dump(val,16,0,64),1,240) ep, freq, cdn, ndv, (sum(pop) over()) popcnt, "
               "(sum(pop*freq) over()) popfreq from (select val, freq, (sum(freq) over()) cdn, "
               "(count(*) over()) ndv, (case when freq > ((sum(freq) over())/254) then 1 else 0 end) pop from "
               "(select /*+ no_parallel(t) no_parallel_index(t) dbms_stats cursor_sharing_exact "
               "use_weak_name_resl dynamic_sampling(0) no_monitoring */ \"CUSTOMER_ID\" val, "
               "count(\"CUSTOMER_ID\") freq from \"SALES_APP\".\"ORDERS\" t where \"CUSTOMER_ID\" is not null "
               "group by \"CUSTOMER_ID\")) order by val",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(1240000, 301000),
                L(2, "VIEW").rows(1240000, 298000), L(3, "WINDOW", "BUFFER").rows(1240000, 298000),
                L(4, "VIEW").rows(1240000, 296000), L(5, "HASH", "GROUP BY").rows(1240000, 296000),
                L(6, "PARTITION RANGE", "ALL").rows(48300000, 84000).part("1", kMonths),
                L(7, "TABLE ACCESS", "FULL")
                    .on("SALES_APP.ORDERS", "T")
                    .rows(48300000, 84000)
                    .part("1", kMonths)
                    .filter(R"("CUSTOMER_ID" IS NOT NULL)")},
       .instances = kInst1,
       .program = "SYS.DBMS_STATS",
       .entry = "GATHER_DATABASE_STATS_JOB_PROC",
       .program_line = 24410,
       .work = {.execs_per_hour = 0.02,
                .elapsed_us = 2.2e8,
                .cpu_share = 0.35,
                .io_share = 0.9,
                .cluster_share = 0.05,
                .gets = 380000,
                .read_share = 0.98,
                .rows = 1240000}});
  out.push_back({.key = "call_stats_job",
                 .user = "SYS",
                 .schema = "SYS",
                 .module = "DBMS_SCHEDULER",
                 .action = "ORA$AT_OS_OPT_SY_3182",
                 .service = "SYS$USERS",
                 .command_type = 47,
                 .text = "call dbms_stats.gather_database_stats_job_proc (  )",
                 .instances = kInst1,
                 .work = {.execs_per_hour = 0.02,
                          .elapsed_us = 4.4e9,
                          .cpu_share = 0.35,
                          .io_share = 0.9,
                          .cluster_share = 0.05,
                          .gets = 2.4e6,
                          .read_share = 0.8,
                          .rows = 1}});
}

// Administrators' and monitoring tools' SQL: the non-business part of the
// shared pool.
void tools(std::vector<Statement>& out) {
  out.push_back(
      {.key = "mon_sessions",
       .user = "OPS_MON",
       .schema = "OPS_MON",
       .module = "Orvex - Tarsel",
       .service = "SYS$USERS",
       .text = "SELECT A.INST_ID, A.SID, A.\"SERIAL#\" AS SERIAL, A.STATUS, A.USERNAME, A.SCHEMANAME, "
               "(SELECT NAME FROM AUDIT_ACTIONS WHERE ACTION = A.COMMAND) AS COMMAND, A.OSUSER, A.MACHINE, "
               "A.TERMINAL, A.PROGRAM, A.MODULE, A.ACTION, NVL(A.SQL_ID, A.PREV_SQL_ID) AS SQL_ID, A.EVENT, "
               "A.WAIT_CLASS, A.STATE, B.PID, B.SPID, B.PGA_ALLOC_MEM / 1024 / 1024 AS PGA_ALLOC_MEM "
               "FROM GV$SESSION A LEFT OUTER JOIN GV$PROCESS B ON B.INST_ID = A.INST_ID AND B.ADDR = A.PADDR "
               "WHERE A.TYPE <> 'BACKGROUND' AND A.LOGON_TIME BETWEEN :1 AND :2 "
               "AND A.INST_ID IN (:3, :4, :5) AND A.STATUS LIKE :6 ORDER BY A.INST_ID, A.SID, A.\"SERIAL#\"",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "INDEX", "RANGE SCAN")
                    .on("SYS.I_AUDIT_ACTIONS", "AUDIT_ACTIONS")
                    .rows(1, 1)
                    .access(R"("ACTION"=:B1)")
                    .search(1),
                L(1, "SORT", "ORDER BY").rows(12, 4),
                L(2, "HASH JOIN", "RIGHT OUTER")
                    .rows(12, 3)
                    .access(R"("B"."INST_ID"="A"."INST_ID" AND "B"."ADDR"="A"."PADDR")"),
                L(3, "VIEW").on("SYS.GV$PROCESS", "B").rows(100, 1),
                L(4, "FIXED TABLE", "FULL").on("SYS.X$KSUPR", "X$KSUPR").rows(100, 0),
                L(3, "VIEW").on("SYS.GV$SESSION", "A").rows(12, 2),
                L(4, "FIXED TABLE", "FULL")
                    .on("SYS.X$KSUSE", "S")
                    .rows(12, 1)
                    .filter(R"((BITAND("S"."KSSPAFLG",1)<>0 AND BITAND("S"."KSUSEFLG",1)<>0))")},
       .instances = kInst1 | kInst2,
       .work = {.execs_per_hour = 180,
                .elapsed_us = 21000,
                .cpu_share = 0.92,
                .io_share = 0.2,
                .cluster_share = 0.6,
                .gets = 12,
                .read_share = 0.0,
                .rows = 190}});
  out.push_back(
      {.key = "mon_sql_detail",
       .user = "OPS_MON",
       .schema = "OPS_MON",
       .module = "Orvex - Tarsel",
       .service = "SYS$USERS",
       .text = "SELECT INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, EXECUTIONS, ELAPSED_TIME, CPU_TIME, "
               "BUFFER_GETS, DISK_READS, ROWS_PROCESSED FROM GV$SQL WHERE SQL_ID = :1 "
               "ORDER BY INST_ID, CHILD_NUMBER",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(1, 1),
                L(2, "VIEW").on("SYS.GV$SQL", "GV$SQL").rows(1, 0),
                L(3, "FIXED TABLE", "FIXED INDEX")
                    .on("SYS.X$KGLCURSOR_CHILD (ind:2)", "X$KGLCURSOR_CHILD")
                    .rows(1, 0)
                    .access(R"("KGLOBT03"=:1)")},
       .instances = kInst1 | kInst2,
       .work = {.execs_per_hour = 30,
                .elapsed_us = 2400,
                .cpu_share = 0.95,
                .io_share = 0.1,
                .cluster_share = 0.6,
                .gets = 0,
                .read_share = 0.0,
                .rows = 2}});
  out.push_back(
      {.key = "tool_params",
       .user = "OPS_MON",
       .schema = "OPS_MON",
       .module = "Orvex.exe",
       .service = "SYS$USERS",
       .text = "SELECT NAME, VALUE, ISDEFAULT FROM V$PARAMETER "
               "WHERE NAME IN ('sessions', 'processes', 'db_block_size')",
       .plan =
           {L(0, "SELECT STATEMENT"), L(1, "HASH JOIN").rows(3, 1).access(R"("X"."INDX"="Y"."INDX")"),
            L(2, "FIXED TABLE", "FULL")
                .on("SYS.X$KSPPI", "X")
                .rows(3, 0)
                .filter(
                    R"(("X"."KSPPINM"='db_block_size' OR "X"."KSPPINM"='processes' OR "X"."KSPPINM"='sessions'))"),
            L(2, "FIXED TABLE", "FULL").on("SYS.X$KSPPCV", "Y").rows(100, 0)},
       .instances = kInst3,
       .work = {.execs_per_hour = 2,
                .elapsed_us = 5300,
                .cpu_share = 0.95,
                .io_share = 0.1,
                .cluster_share = 0.6,
                .gets = 0,
                .read_share = 0.0,
                .rows = 3}});
  out.push_back(
      {.key = "dba_sessions",
       .user = "SYSTEM",
       .schema = "SYSTEM",
       .module = "sqlplus@dbnode1 (TNS V1-V3)",
       .service = "SYS$USERS",
       .text = "SELECT USERNAME, STATUS, COUNT(*) FROM GV$SESSION GROUP BY USERNAME, STATUS ORDER BY 3 DESC",
       .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(100, 3),
                L(2, "HASH", "GROUP BY").rows(100, 3), L(3, "PX COORDINATOR"),
                L(4, "PX SEND", "QC (RANDOM)")
                    .on("SYS.:TQ10000", "")
                    .rows(100, 2)
                    .px(":Q1000", "PARALLEL_TO_SERIAL", "QC (RANDOM)"),
                L(5, "VIEW")
                    .on("SYS.GV$SESSION", "GV$SESSION")
                    .rows(100, 1)
                    .px(":Q1000", "PARALLEL_COMBINED_WITH_PARENT", ""),
                L(6, "FIXED TABLE", "FULL")
                    .on("SYS.X$KSUSE", "S")
                    .rows(100, 0)
                    .filter(R"((BITAND("S"."KSSPAFLG",1)<>0 AND BITAND("S"."KSUSEFLG",1)<>0))")
                    .px(":Q1000", "PARALLEL_COMBINED_WITH_PARENT", "")},
       .instances = kInst1,
       .work = {.execs_per_hour = 1,
                .elapsed_us = 41000,
                .cpu_share = 0.7,
                .io_share = 0.1,
                .cluster_share = 0.8,
                .gets = 3,
                .read_share = 0.0,
                .rows = 24}});
  out.push_back({.key = "dba_segments",
                 .user = "SYS",
                 .schema = "SYS",
                 .module = "sqlplus@dbnode3 (TNS V1-V3)",
                 .service = "SYS$USERS",
                 .text =
                     "SELECT OWNER, SEGMENT_NAME, SEGMENT_TYPE, BYTES / 1024 / 1024 AS MB FROM DBA_SEGMENTS "
                     "WHERE OWNER = 'SALES_APP' ORDER BY BYTES DESC",
                 .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(41, 96),
                          L(2, "VIEW").on("SYS.DBA_SEGMENTS", "DBA_SEGMENTS").rows(41, 95),
                          L(3, "NESTED LOOPS").rows(41, 95),
                          L(4, "TABLE ACCESS", "FULL").on("SYS.SEG$", "S").rows(5200, 54),
                          L(4, "TABLE ACCESS", "BY INDEX ROWID BATCHED")
                              .on("SYS.OBJ$", "O")
                              .rows(1, 1)
                              .filter(R"("O"."OWNER#"=111)"),
                          L(5, "INDEX", "RANGE SCAN")
                              .on("SYS.I_OBJ1", "O")
                              .rows(1, 0)
                              .access(R"("S"."OBJ#"="O"."OBJ#")")
                              .search(1)},
                 .instances = kInst3,
                 .work = {.execs_per_hour = 1,
                          .elapsed_us = 310000,
                          .cpu_share = 0.6,
                          .io_share = 0.8,
                          .cluster_share = 0.15,
                          .gets = 16200,
                          .read_share = 0.05,
                          .rows = 41}});
  out.push_back(
      {.key = "rpt_top_customers",
       .user = "RPT_USER",
       .schema = "RPT_USER",
       .module = "SQL*Plus",
       .service = "PRODDB_RPT",
       .text = "SELECT C.CUSTOMER_NAME, SUM(O.TOTAL_AMOUNT) AS AMOUNT FROM SALES_APP.CUSTOMERS C "
               "JOIN SALES_APP.ORDERS O ON O.CUSTOMER_ID = C.CUSTOMER_ID "
               "WHERE O.ORDER_DATE >= ADD_MONTHS(TRUNC(SYSDATE, 'MM'), -3) "
               "GROUP BY C.CUSTOMER_NAME ORDER BY 2 DESC FETCH FIRST 20 ROWS ONLY",
       .plan = {L(0, "SELECT STATEMENT"),
                L(1, "VIEW").rows(20, 61200).filter(R"("from$_subquery$_004"."rowlimit_$$_rownumber"<=20)"),
                L(2, "WINDOW", "SORT PUSHED RANK")
                    .rows(1150000, 61200)
                    .filter(R"(ROW_NUMBER() OVER ( ORDER BY SUM("O"."TOTAL_AMOUNT") DESC )<=20)"),
                L(3, "HASH", "GROUP BY").rows(1150000, 61200),
                L(4, "HASH JOIN").rows(12100000, 33400).access(R"("O"."CUSTOMER_ID"="C"."CUSTOMER_ID")"),
                L(5, "TABLE ACCESS", "FULL").on("SALES_APP.CUSTOMERS", "C").rows(1240000, 7610),
                L(5, "PARTITION RANGE", "ITERATOR").rows(12100000, 21200).part("KEY", kMonths),
                L(6, "TABLE ACCESS", "FULL")
                    .on("SALES_APP.ORDERS", "O")
                    .rows(12100000, 21200)
                    .part("KEY", kMonths)
                    .filter(R"("O"."ORDER_DATE">=ADD_MONTHS(TRUNC(SYSDATE@!,'fmmm'),-3))")},
       .instances = kInst1 | kInst3,
       .work = {.execs_per_hour = 0.3,
                .elapsed_us = 1.9e8,
                .cpu_share = 0.4,
                .io_share = 0.85,
                .cluster_share = 0.1,
                .gets = 4.1e5,
                .read_share = 0.8,
                .rows = 20}});
  out.push_back({.key = "rpt_order_lookup",
                 .user = "RPT_USER",
                 .schema = "RPT_USER",
                 .module = "SQL*Plus",
                 .service = "PRODDB_RPT",
                 .text = "SELECT * FROM SALES_APP.ORDERS WHERE ORDER_ID = 81234567",
                 .plan = {L(0, "SELECT STATEMENT"),
                          L(1, "TABLE ACCESS", "BY GLOBAL INDEX ROWID")
                              .on("SALES_APP.ORDERS", "ORDERS")
                              .rows(1, 4)
                              .part("ROW LOCATION", "ROW LOCATION"),
                          L(2, "INDEX", "UNIQUE SCAN")
                              .on("SALES_APP.ORDERS_PK", "ORDERS")
                              .rows(1, 3)
                              .access(R"("ORDER_ID"=81234567)")
                              .search(1)},
                 .instances = kInst1 | kInst3,
                 .work = {.execs_per_hour = 0.5,
                          .elapsed_us = 2100,
                          .cpu_share = 0.3,
                          .io_share = 0.9,
                          .cluster_share = 0.05,
                          .gets = 5,
                          .read_share = 0.6,
                          .rows = 1}});
  out.push_back(
      {.key = "gg_archived_logs",
       .user = "GG_ADMIN",
       .schema = "GG_ADMIN",
       .module = "GoldenGate",
       .service = "SYS$USERS",
       .text = "SELECT SEQUENCE#, FIRST_CHANGE#, NEXT_CHANGE#, NAME FROM V$ARCHIVED_LOG "
               "WHERE THREAD# = :1 AND SEQUENCE# >= :2 AND STANDBY_DEST = 'NO' ORDER BY SEQUENCE#",
       .plan =
           {L(0, "SELECT STATEMENT"), L(1, "SORT", "ORDER BY").rows(1, 1),
            L(2, "FIXED TABLE", "FULL")
                .on("SYS.X$KCCAL", "X$KCCAL")
                .rows(1, 0)
                .filter(
                    R"(("THREAD#"=:1 AND "SEQUENCE#">=:2 AND "STANDBY_DEST"='NO' AND "INST_ID"=USERENV('INSTANCE')))")},
       .instances = kInst1,
       .work = {.execs_per_hour = 360,
                .elapsed_us = 900,
                .cpu_share = 0.9,
                .io_share = 0.5,
                .cluster_share = 0.3,
                .gets = 0,
                .read_share = 0.0,
                .rows = 2}});
}

}  // namespace

// Literal SQL: one look-up written 150 times with its order number spliced
// in, each text its own statement on every instance; and two index scans
// with a filter on the scanned index.
void literals(std::vector<Statement>& out) {
  const std::string app = "SALES_APP";
  for (int k = 1; k <= 150; ++k) {
    const std::string id = std::to_string(1000100 + k);
    out.push_back({.key = "ord_literal_" + std::to_string(k),
                   .user = app,
                   .schema = app,
                   .module = "order_entry",
                   .service = "PRODDB_APP",
                   .text = "SELECT O.ORDER_ID, O.CUSTOMER_ID, O.ORDER_DATE, O.STATUS, O.TOTAL_AMOUNT "
                           "FROM SALES_APP.ORDERS O WHERE O.ORDER_ID = " + id,
                   .plan = {L(0, "SELECT STATEMENT"),
                            L(1, "TABLE ACCESS", "BY GLOBAL INDEX ROWID")
                                .on("SALES_APP.ORDERS", "O")
                                .rows(1, 4)
                                .part("ROW LOCATION", "ROW LOCATION"),
                            L(2, "INDEX", "UNIQUE SCAN")
                                .on("SALES_APP.ORDERS_PK", "O")
                                .rows(1, 3)
                                .access("\"O\".\"ORDER_ID\"=" + id)
                                .search(1)},
                   .work = {.execs_per_hour = 0.2, .elapsed_us = 900, .gets = 5, .rows = 1}});
  }
  out.push_back({.key = "ord_hold_count",
                 .user = app,
                 .schema = app,
                 .module = "SalesReport",
                 .service = "PRODDB_APP",
                 .text = "SELECT /*+ INDEX_SS(O ORDERS_IX_CUST) */ COUNT(*) FROM ORDERS O WHERE O.STATUS = 'HOLD'",
                 .plan = {L(0, "SELECT STATEMENT"), L(1, "SORT", "AGGREGATE").rows(1, 9),
                          L(2, "INDEX", "SKIP SCAN")
                              .on("SALES_APP.ORDERS_IX_CUST", "O")
                              .rows(2400, 410)
                              .filter(R"("O"."STATUS"='HOLD')")},
                 .instances = 1,
                 .work = {.execs_per_hour = 2, .elapsed_us = 650000, .gets = 2000, .rows = 1}});
  out.push_back({.key = "cust_ids_after",
                 .user = app,
                 .schema = app,
                 .module = "CatalogService",
                 .service = "PRODDB_APP",
                 .text = "SELECT C.CUSTOMER_ID FROM CUSTOMERS C WHERE C.CUSTOMER_ID > :B1",
                 .plan = {L(0, "SELECT STATEMENT"),
                          L(1, "INDEX", "FAST FULL SCAN")
                              .on("SALES_APP.CUSTOMERS_PK", "C")
                              .rows(30000, 95)
                              .filter(R"("C"."CUSTOMER_ID">:B1)")},
                 .instances = 1,
                 .work = {.execs_per_hour = 1, .elapsed_us = 700000, .gets = 9000, .rows = 30000}});
}

SqlCatalog build_sql_catalog() {
  SqlCatalog catalog;
  sales(catalog.statements);
  payroll(catalog.statements);
  ledger(catalog.statements);
  scheduler(catalog.statements);
  recursive(catalog.statements);
  tools(catalog.statements);
  literals(catalog.statements);
  for (Statement& s : catalog.statements) {
    s.id_value = hash64(s.text);
    s.sql_id = sql_id_of(s.id_value);
  }
  return catalog;
}

}  // namespace orvex::simdb::demo
