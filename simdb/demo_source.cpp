// The stored source of the applications' programs (DBA_SOURCE): the
// PACKAGE and PACKAGE BODY of each package, the stand-alone function and
// procedure, line by line from 1 as Oracle keeps them. The statements the
// shared pools hold from these programs stand at the lines their cursors
// name (PROGRAM_LINE#), and every package declares its subprograms in the
// order of their ids; both are checked as the source is written.

#include <cctype>
#include <stdexcept>

#include "simdb/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// One stored program as it goes into DBA_SOURCE. The pointers refer to string literals, which live
// as long as the program, so a Unit owns nothing and can be copied freely. Owner, name and type
// together identify the unit; a package has two entries that differ in type and text.
struct Unit {
  // Owner, name and type are compared letter by letter with the dictionary's entries and the
  // catalog's program names, so they stand in capitals even though the source text writes the
  // names in small letters.
  const char* owner;
  const char* name;
  // The type also picks the check in write_source: a PACKAGE BODY is compared with the cursors'
  // statement lines, a PACKAGE with the dictionary's subprograms, and a FUNCTION or PROCEDURE is
  // written without a check of its lines.
  const char* type;  // PACKAGE, PACKAGE BODY, FUNCTION, PROCEDURE
  const char* text;  // every line ending with a line feed
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for every caller. The order of its entries is the order in which the rows reach
// DBA_SOURCE. write_source goes through it once to write the rows and again for each program of
// the dictionary.
const std::vector<Unit>& units() {
  // The PL/SQL here is data: it is stored as rows and never run, and its syntax is not checked.
  // What counts is where its lines stand. Blank lines and comments are counted too, so adding or
  // removing a single line in a package body shifts every statement after it and breaks the match
  // with PROGRAM_LINE#. Reword a comment within its lines, or change the line numbers in the
  // statement catalog along with it.
  static const std::vector<Unit> all = {
      {"SALES_APP", "PKG_ORDER", "PACKAGE", R"plsql(PACKAGE pkg_order AS
  -- Orders of the order service: creation, items, cancellation and the
  -- stock reserved for them.

  c_status_new       CONSTANT VARCHAR2(10) := 'NEW';
  c_status_paid      CONSTANT VARCHAR2(10) := 'PAID';
  c_status_shipped   CONSTANT VARCHAR2(10) := 'SHIPPED';
  c_status_cancelled CONSTANT VARCHAR2(10) := 'CANCELLED';

  e_order_not_found  EXCEPTION;
  e_order_closed     EXCEPTION;
  e_out_of_stock     EXCEPTION;
  PRAGMA EXCEPTION_INIT(e_order_not_found, -20101);
  PRAGMA EXCEPTION_INIT(e_order_closed, -20102);
  PRAGMA EXCEPTION_INIT(e_out_of_stock, -20103);

  -- Creates an order of the customer; gives its id.
  PROCEDURE create_order(p_customer_id IN  orders.customer_id%TYPE,
                         p_total       IN  orders.total_amount%TYPE,
                         p_order_id    OUT orders.order_id%TYPE);

  -- Adds a line of a product to an open order, at today's price.
  PROCEDURE add_item(p_order_id   IN order_items.order_id%TYPE,
                     p_product_id IN order_items.product_id%TYPE,
                     p_quantity   IN order_items.quantity%TYPE);

  -- Cancels an order that has not shipped and gives its stock back.
  PROCEDURE cancel_order(p_order_id IN orders.order_id%TYPE);

  -- Takes the quantity off the warehouse's stock.
  PROCEDURE reserve_stock(p_product_id   IN inventory.product_id%TYPE,
                          p_warehouse_id IN inventory.warehouse_id%TYPE,
                          p_qty          IN inventory.qty_on_hand%TYPE);
END pkg_order;
)plsql"},
      {"SALES_APP", "PKG_ORDER", "PACKAGE BODY", R"plsql(PACKAGE BODY pkg_order AS
  -- The order service calls these through its connection pool; every
  -- procedure leaves the transaction to the caller.
  --
  -- History
  --   1.0  first version, split from the checkout package
  --   1.1  add_item prices through f_price instead of the list price
  --   1.2  reserve_stock serves from the warehouse holding most stock
  --   1.3  cancel_order gives the stock back line by line
  --   1.4  check_customer refuses dormant accounts

  c_active      CONSTANT customers.status%TYPE := 'ACTIVE';
  c_max_lines   CONSTANT PLS_INTEGER := 60;
  c_default_wh  CONSTANT inventory.warehouse_id%TYPE := 1;

  TYPE t_order IS RECORD (
    order_id    orders.order_id%TYPE,
    customer_id orders.customer_id%TYPE,
    status      orders.status%TYPE,
    total       orders.total_amount%TYPE
  );

  ---------------------------------------------------------------------------
  -- Private helpers
  ---------------------------------------------------------------------------

  PROCEDURE mark(p_action IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(p_action);
  END mark;

  PROCEDURE fail(p_code IN PLS_INTEGER, p_text IN VARCHAR2) IS
  BEGIN
    mark(NULL);
    raise_application_error(p_code, p_text);
  END fail;

  -- The order, locked for the caller's transaction.
  FUNCTION lock_order(p_order_id IN orders.order_id%TYPE) RETURN t_order IS
    l_order t_order;
  BEGIN
    SELECT order_id, customer_id, status, total_amount
      INTO l_order
      FROM orders
     WHERE order_id = p_order_id
       FOR UPDATE;
    RETURN l_order;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20101, 'Order ' || p_order_id || ' does not exist');
  END lock_order;

  -- A customer may order while the account is active.
  PROCEDURE check_customer(p_customer_id IN customers.customer_id%TYPE) IS
    l_status customers.status%TYPE;
  BEGIN
    SELECT status
      INTO l_status
      FROM customers
     WHERE customer_id = p_customer_id;
    IF l_status <> c_active THEN
      fail(-20104, 'Customer ' || p_customer_id || ' is ' || LOWER(l_status));
    END IF;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20104, 'Customer ' || p_customer_id || ' does not exist');
  END check_customer;

  -- The next free line number of an order.
  FUNCTION next_line(p_order_id IN orders.order_id%TYPE) RETURN PLS_INTEGER IS
    l_line PLS_INTEGER;
  BEGIN
    SELECT NVL(MAX(line_no), 0) + 1
      INTO l_line
      FROM order_items
     WHERE order_id = p_order_id;
    IF l_line > c_max_lines THEN
      fail(-20105, 'Order ' || p_order_id || ' has ' || c_max_lines || ' lines already');
    END IF;
    RETURN l_line;
  END next_line;

  -- The warehouse that serves a product: the one that holds most of it.
  FUNCTION serving_warehouse(p_product_id IN inventory.product_id%TYPE)
    RETURN inventory.warehouse_id%TYPE IS
    l_warehouse inventory.warehouse_id%TYPE;
  BEGIN
    SELECT MAX(warehouse_id) KEEP (DENSE_RANK LAST ORDER BY qty_on_hand - qty_reserved)
      INTO l_warehouse
      FROM inventory
     WHERE product_id = p_product_id;
    RETURN NVL(l_warehouse, c_default_wh);
  END serving_warehouse;

  ---------------------------------------------------------------------------
  -- Orders
  ---------------------------------------------------------------------------

  PROCEDURE create_order(p_customer_id IN  orders.customer_id%TYPE,
                         p_total       IN  orders.total_amount%TYPE,
                         p_order_id    OUT orders.order_id%TYPE) IS
  BEGIN
    mark('CREATE_ORDER');
    IF p_customer_id IS NULL THEN
      fail(-20104, 'An order needs a customer');
    END IF;
    check_customer(p_customer_id);
    IF p_total IS NULL THEN
      fail(-20106, 'An order needs a total');
    END IF;
    IF p_total < 0 THEN
      fail(-20106, 'An order total cannot be negative');
    END IF;

    -- The id comes from the sequence and is read back from it: the service
    -- shows it to the customer before the first item is added.
    -- The total is the checkout's; add_item does not change it.
    INSERT INTO orders (order_id, customer_id, order_date, status, total_amount)
    VALUES (orders_seq.NEXTVAL, p_customer_id, SYSDATE, 'NEW', p_total);
    p_order_id := orders_seq.CURRVAL;
    mark(NULL);
  END create_order;

  -- A product may be ordered while it is active.
  PROCEDURE check_product(p_product_id IN products.product_id%TYPE) IS
    l_active products.active_yn%TYPE;
  BEGIN
    SELECT active_yn
      INTO l_active
      FROM products
     WHERE product_id = p_product_id;
    IF l_active <> 'Y' THEN
      fail(-20108, 'Product ' || p_product_id || ' is no longer sold');
    END IF;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20108, 'Product ' || p_product_id || ' does not exist');
  END check_product;

  PROCEDURE add_item(p_order_id   IN order_items.order_id%TYPE,
                     p_product_id IN order_items.product_id%TYPE,
                     p_quantity   IN order_items.quantity%TYPE) IS
    l_order t_order;
    l_line  PLS_INTEGER;
  BEGIN
    mark('ADD_ITEM');
    l_order := lock_order(p_order_id);
    IF l_order.status <> c_status_new THEN
      fail(-20102, 'Order ' || p_order_id || ' is ' || LOWER(l_order.status));
    END IF;
    IF p_quantity <= 0 THEN
      fail(-20107, 'A quantity must be above zero');
    END IF;
    IF p_quantity > 5000 THEN
      fail(-20107, 'A line holds at most 5000 of a product');
    END IF;
    check_product(p_product_id);
    -- Lines are numbered in the order they are added; a cancelled line
    -- keeps its number.
    l_line := next_line(p_order_id);

    -- The price is the one of the moment the item is added, whatever the
    -- list says later.
    INSERT INTO order_items (order_id, line_no, product_id, quantity, unit_price)
    VALUES (p_order_id, l_line, p_product_id, p_quantity, f_price(p_product_id));
    reserve_stock(p_product_id, serving_warehouse(p_product_id), p_quantity);
    mark(NULL);
  END add_item;

  ---------------------------------------------------------------------------
  -- Stock
  ---------------------------------------------------------------------------

  -- Stock is counted per product and warehouse. A reservation takes the
  -- quantity off what is on hand at once; the nightly feed
  -- (pkg_sched.run_job, STOCK_SYNC) sets the quantities again from the
  -- warehouses' own systems. Sessions reserving the same product in the
  -- same warehouse wait on each other's row lock until the first commits,
  -- so callers commit right after the order's last item.
  --
  PROCEDURE reserve_stock(p_product_id   IN inventory.product_id%TYPE,
                          p_warehouse_id IN inventory.warehouse_id%TYPE,
                          p_qty          IN inventory.qty_on_hand%TYPE) IS
    l_left inventory.qty_on_hand%TYPE;
  BEGIN
    mark('RESERVE_STOCK');
    IF p_qty = 0 THEN
      mark(NULL);
      RETURN;
    END IF;
    SELECT qty_on_hand
      INTO l_left
      FROM inventory
     WHERE product_id = p_product_id
       AND warehouse_id = p_warehouse_id;
    IF l_left < p_qty THEN
      fail(-20103, 'Product ' || p_product_id || ' has ' || l_left || ' left in warehouse ' ||
                   p_warehouse_id);
    END IF;
    -- A negative quantity gives stock back (a cancelled order); it is
    -- never refused.
    IF p_qty < 0 THEN
      NULL;
    ELSIF l_left - p_qty < 10 THEN
      -- Low stock: the nightly feed refills it, but the buyers want to know
      -- now.
      dbms_application_info.set_client_info('low stock ' || p_product_id || '@' || p_warehouse_id);
    END IF;

    -- The row stays locked until the caller commits: keep the transaction
    -- short.
    UPDATE inventory SET qty_on_hand = qty_on_hand - p_qty, updated_at = SYSDATE
     WHERE product_id = p_product_id AND warehouse_id = p_warehouse_id;
    mark(NULL);
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20103, 'Product ' || p_product_id || ' is not stocked in warehouse ' || p_warehouse_id);
  END reserve_stock;

  ---------------------------------------------------------------------------
  -- Cancellation
  ---------------------------------------------------------------------------

  -- An order can be cancelled until it ships. Its lines keep their rows,
  -- marked cancelled, so that the order history stays whole; the stock
  -- goes back to the warehouse that served each line.
  -- Cancelling twice is refused, like cancelling a shipped order.
  -- The payment service watches for cancelled orders and refunds them.
  -- Called by the order service and by the customer-care desk.
  --
  PROCEDURE cancel_order(p_order_id IN orders.order_id%TYPE) IS
    l_order t_order;
    l_settled PLS_INTEGER;
  BEGIN
    mark('CANCEL_ORDER');
    l_order := lock_order(p_order_id);
    IF l_order.status IN (c_status_shipped, c_status_cancelled) THEN
      fail(-20102, 'Order ' || p_order_id || ' is ' || LOWER(l_order.status));
    END IF;

    -- Give the reserved stock back, line by line.
    FOR r IN (SELECT product_id, quantity
                FROM order_items
               WHERE order_id = p_order_id
               ORDER BY line_no) LOOP
      reserve_stock(r.product_id, serving_warehouse(r.product_id), -r.quantity);
    END LOOP;

    -- A settled payment is refunded by the payment service; note it for
    -- the service's queue.
    SELECT COUNT(*)
      INTO l_settled
      FROM payments
     WHERE order_id = p_order_id
       AND status = 'SETTLED';
    IF l_settled > 0 THEN
      dbms_application_info.set_client_info('refund ' || p_order_id);
    END IF;

    UPDATE order_items SET item_status = c_status_cancelled WHERE order_id = p_order_id;
    -- A paid order is refunded by the payment service once it sees the
    -- cancellation.
    UPDATE orders SET status = c_status_cancelled WHERE order_id = p_order_id;
    mark(NULL);
  END cancel_order;

END pkg_order;
)plsql"},
      {"SALES_APP", "PKG_PAYMENT", "PACKAGE", R"plsql(PACKAGE pkg_payment AS
  -- Payments of orders: authorisation at checkout, settlement when the
  -- acquirer confirms, refunds of cancelled orders.

  -- Records an authorised payment of an order; gives its id.
  PROCEDURE authorize(p_order_id   IN  payments.order_id%TYPE,
                      p_amount     IN  payments.amount%TYPE,
                      p_method     IN  payments.method%TYPE,
                      p_payment_id OUT payments.payment_id%TYPE);

  -- Marks an authorised payment settled and its order paid.
  PROCEDURE settle(p_payment_id IN payments.payment_id%TYPE);

  -- Refunds a settled payment.
  PROCEDURE refund(p_payment_id IN payments.payment_id%TYPE);
END pkg_payment;
)plsql"},
      {"SALES_APP", "PKG_PAYMENT", "PACKAGE BODY", R"plsql(PACKAGE BODY pkg_payment AS
  -- The payment API calls these in its own transactions: authorize at
  -- checkout, settle when the acquirer's confirmation arrives (usually
  -- within seconds), refund when the order service cancels a paid order.
  -- A payment belongs to one order; an order may have several when the
  -- customer retries with another method.

  c_methods CONSTANT VARCHAR2(40) := ',BANK,CARD,MOBILE,POINT,';

  TYPE t_payment IS RECORD (
    payment_id payments.payment_id%TYPE,
    order_id   payments.order_id%TYPE,
    amount     payments.amount%TYPE,
    status     payments.status%TYPE
  );

  PROCEDURE fail(p_code IN PLS_INTEGER, p_text IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(NULL);
    raise_application_error(p_code, p_text);
  END fail;

  -- The payment, locked for the caller's transaction.
  FUNCTION lock_payment(p_payment_id IN payments.payment_id%TYPE) RETURN t_payment IS
    l_payment t_payment;
  BEGIN
    SELECT payment_id, order_id, amount, status
      INTO l_payment
      FROM payments
     WHERE payment_id = p_payment_id
       FOR UPDATE;
    RETURN l_payment;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20201, 'Payment ' || p_payment_id || ' does not exist');
  END lock_payment;

  PROCEDURE authorize(p_order_id   IN  payments.order_id%TYPE,
                      p_amount     IN  payments.amount%TYPE,
                      p_method     IN  payments.method%TYPE,
                      p_payment_id OUT payments.payment_id%TYPE) IS
    l_status orders.status%TYPE;
  BEGIN
    dbms_application_info.set_action('AUTHORIZE');
    IF INSTR(c_methods, ',' || p_method || ',') = 0 THEN
      fail(-20202, 'Unknown payment method ' || p_method);
    END IF;
    IF p_amount IS NULL OR p_amount <= 0 THEN
      fail(-20203, 'A payment must be above zero');
    END IF;
    SELECT status INTO l_status FROM orders WHERE order_id = p_order_id;
    IF l_status <> pkg_order.c_status_new THEN
      fail(-20204, 'Order ' || p_order_id || ' is ' || LOWER(l_status));
    END IF;

    -- The acquirer's approval number comes with the settlement.
    INSERT INTO payments (payment_id, order_id, paid_at, amount, method, status)
    VALUES (payments_seq.NEXTVAL, p_order_id, SYSDATE, p_amount, p_method, 'AUTH');
    p_payment_id := payments_seq.CURRVAL;
    dbms_application_info.set_action(NULL);
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20204, 'Order ' || p_order_id || ' does not exist');
  END authorize;

  PROCEDURE settle(p_payment_id IN payments.payment_id%TYPE) IS
    l_payment t_payment;
  BEGIN
    dbms_application_info.set_action('SETTLE');
    l_payment := lock_payment(p_payment_id);
    IF l_payment.status <> 'AUTH' THEN
      fail(-20205, 'Payment ' || p_payment_id || ' is ' || LOWER(l_payment.status));
    END IF;
    UPDATE payments SET status = 'SETTLED' WHERE payment_id = p_payment_id;
    -- The order is paid once its payment settles; the order row may be
    -- locked by the order service for a moment.
    UPDATE orders SET status = pkg_order.c_status_paid WHERE order_id = l_payment.order_id;
    dbms_application_info.set_action(NULL);
  END settle;

  PROCEDURE refund(p_payment_id IN payments.payment_id%TYPE) IS
    l_payment t_payment;
  BEGIN
    dbms_application_info.set_action('REFUND');
    l_payment := lock_payment(p_payment_id);
    IF l_payment.status <> 'SETTLED' THEN
      fail(-20206, 'Only a settled payment can be refunded');
    END IF;
    UPDATE payments SET status = 'REFUNDED' WHERE payment_id = p_payment_id;
    dbms_application_info.set_action(NULL);
  END refund;

END pkg_payment;
)plsql"},
      {"SALES_APP", "F_PRICE", "FUNCTION",
       R"plsql(FUNCTION f_price(p_product_id IN products.product_id%TYPE) RETURN NUMBER IS
  -- The selling price of a product now: its list price, less the
  -- category's discount of the week when there is one, rounded to the won.
  -- Used in the order service's SQL (add_item), so it must stay cheap.
  l_price    products.list_price%TYPE;
  l_category products.category%TYPE;
BEGIN
  SELECT list_price, category
    INTO l_price, l_category
    FROM products
   WHERE product_id = p_product_id
     AND active_yn = 'Y';
  IF l_category IN ('CLEARANCE', 'SEASONAL') THEN
    l_price := l_price * 0.8;
  END IF;
  RETURN ROUND(l_price, 0);
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    raise_application_error(-20108, 'Product ' || p_product_id || ' is not sold');
END f_price;
)plsql"},
      {"SALES_APP", "P_REFRESH_STOCK", "PROCEDURE",
       R"plsql(PROCEDURE p_refresh_stock(p_product_id IN inventory.product_id%TYPE DEFAULT NULL) IS
  -- Releases reservations left on stock rows that nothing has touched for
  -- thirty days (orders abandoned before checkout), for one product or for
  -- all. Run by the operators; commits its work.
BEGIN
  UPDATE inventory
     SET qty_reserved = 0,
         updated_at = SYSDATE
   WHERE qty_reserved > 0
     AND updated_at < SYSDATE - 30
     AND (p_product_id IS NULL OR product_id = p_product_id);
  COMMIT;
END p_refresh_stock;
)plsql"},
      {"HR_BATCH", "PKG_PAYROLL", "PACKAGE", R"plsql(PACKAGE pkg_payroll AS
  -- The monthly payroll: a run computes every active employee's lines,
  -- adds what the stage table brought from the time and attendance system,
  -- posts the run and closes it when the bank has paid.

  -- Computes the lines of an open run and posts them.
  PROCEDURE calc_run(p_run_id IN payroll_runs.run_id%TYPE);

  -- Marks a computed run posted.
  PROCEDURE post_lines(p_run_id IN payroll_runs.run_id%TYPE);

  -- Closes a posted run.
  PROCEDURE close_run(p_run_id IN payroll_runs.run_id%TYPE);
END pkg_payroll;
)plsql"},
      {"HR_BATCH", "PKG_PAYROLL", "PACKAGE BODY", R"plsql(PACKAGE BODY pkg_payroll AS
  -- Runs as HR_BATCH from the payroll application's batch server, one run
  -- at a time: the application takes a user lock on the run before it
  -- calls calc_run.
  --
  -- History
  --   1.0  first version
  --   1.1  stage lines loaded by the interface, summed here
  --   1.2  lines inserted in one statement instead of row by row
  --   1.3  post_lines split from calc_run so the desk can re-post

  c_status_open   CONSTANT payroll_runs.status%TYPE := 'OPEN';
  c_status_calc   CONSTANT payroll_runs.status%TYPE := 'CALC';
  c_status_posted CONSTANT payroll_runs.status%TYPE := 'POSTED';
  c_status_closed CONSTANT payroll_runs.status%TYPE := 'CLOSED';
  -- Pay codes: BASE from the salary, TAX, PENSION and HEALTH deducted from
  -- it, the others (OVERTIME, MEAL, BONUS, INSURANCE) from the stage table.

  -- Deductions, as shares of the base pay (the rates of the year; the
  -- payroll desk updates them in January).
  c_tax_rate      CONSTANT NUMBER := 0.089;
  c_pension_rate  CONSTANT NUMBER := 0.045;
  c_health_rate   CONSTANT NUMBER := 0.0354;

  TYPE t_emp_ids IS TABLE OF payroll_lines.emp_id%TYPE;
  TYPE t_codes   IS TABLE OF payroll_lines.pay_code%TYPE;
  TYPE t_amounts IS TABLE OF payroll_lines.amount%TYPE;

  PROCEDURE fail(p_code IN PLS_INTEGER, p_text IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(NULL);
    raise_application_error(p_code, p_text);
  END fail;

  PROCEDURE step(p_action IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(p_action);
  END step;

  -- The run's status, the run locked.
  FUNCTION lock_run(p_run_id IN payroll_runs.run_id%TYPE) RETURN payroll_runs.status%TYPE IS
    l_status payroll_runs.status%TYPE;
  BEGIN
    SELECT status
      INTO l_status
      FROM payroll_runs
     WHERE run_id = p_run_id
       FOR UPDATE;
    RETURN l_status;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20301, 'Payroll run ' || p_run_id || ' does not exist');
  END lock_run;

  PROCEDURE set_status(p_run_id IN payroll_runs.run_id%TYPE,
                       p_status IN payroll_runs.status%TYPE) IS
  BEGIN
    UPDATE payroll_runs SET status = p_status WHERE run_id = p_run_id;
  END set_status;

  ---------------------------------------------------------------------------
  -- The run
  ---------------------------------------------------------------------------

  PROCEDURE calc_run(p_run_id IN payroll_runs.run_id%TYPE) IS
    l_status   payroll_runs.status%TYPE;
    l_emp_ids  t_emp_ids;
    l_codes    t_codes;
    l_amounts  t_amounts;
    l_lines    PLS_INTEGER := 0;
    l_staged   PLS_INTEGER;
    l_loaded   DATE;
    l_negative PLS_INTEGER;
  BEGIN
    step('CALC_RUN');
    l_status := lock_run(p_run_id);
    IF l_status <> c_status_open THEN
      fail(-20302, 'Payroll run ' || p_run_id || ' is ' || LOWER(l_status));
    END IF;
    set_status(p_run_id, c_status_calc);

    -- The run stays CALC until post_lines marks it POSTED: a failed run
    -- is computed again from the start.
    DELETE FROM payroll_lines WHERE run_id = p_run_id;

    -- 1. The base pay of every active employee: a twelfth of the yearly
    --    salary, rounded to the won.
    INSERT INTO payroll_lines (run_id, emp_id, pay_code, amount)
    SELECT p_run_id, e.emp_id, 'BASE', ROUND(e.salary / 12, 2)
      FROM employees e
     WHERE e.status = 'A';
    l_lines := SQL%ROWCOUNT;

    -- 1b. Deductions from the base pay: income tax, pension and health
    --     insurance, each a share of the base, rounded down to the won.
    --     They are lines of their own with negative amounts, so that the
    --     net pay is the sum of an employee's lines and the bank file
    --     and the payslips read the same rows. Employees on leave ('L')
    --     have no base line and so no deductions; their allowances come
    --     through the stage table like everyone's.
    --     The rates are those of the run's year (see the constants).
    --
    INSERT INTO payroll_lines (run_id, emp_id, pay_code, amount)
    SELECT run_id, emp_id, 'TAX', -TRUNC(amount * c_tax_rate)
      FROM payroll_lines
     WHERE run_id = p_run_id
       AND pay_code = 'BASE';

    INSERT INTO payroll_lines (run_id, emp_id, pay_code, amount)
    SELECT run_id, emp_id, 'PENSION', -TRUNC(amount * c_pension_rate)
      FROM payroll_lines
     WHERE run_id = p_run_id
       AND pay_code = 'BASE';

    INSERT INTO payroll_lines (run_id, emp_id, pay_code, amount)
    SELECT run_id, emp_id, 'HEALTH', -TRUNC(amount * c_health_rate)
      FROM payroll_lines
     WHERE run_id = p_run_id
       AND pay_code = 'BASE';
    l_lines := l_lines * 4;
    step('CALC_RUN STAGE');


    -- The interface loads the stage table after the month's last shift;
    -- a run started before it finished would miss lines.
    SELECT COUNT(*), MAX(loaded_at)
      INTO l_staged, l_loaded
      FROM payroll_stage;
    IF l_staged = 0 THEN
      fail(-20305, 'The stage table is empty: the interface has not run');
    END IF;
    IF l_loaded > SYSDATE - 5 / 1440 THEN
      -- Still loading: rows arrived in the last five minutes.
      fail(-20306, 'The stage table is still loading (last row at ' ||
                   TO_CHAR(l_loaded, 'HH24:MI:SS') || ')');
    END IF;

    -- 2. What the time and attendance interface staged for the month:
    --    overtime, meals, bonuses; one row per event, summed per employee
    --    and code.
    SELECT emp_id, pay_code, SUM(amount)
      BULK COLLECT INTO l_emp_ids, l_codes, l_amounts
      FROM payroll_stage
     GROUP BY emp_id, pay_code;

    FORALL i IN 1 .. l_emp_ids.COUNT
      INSERT INTO payroll_lines (run_id, emp_id, pay_code, amount)
      VALUES (p_run_id, l_emp_ids(i), l_codes(i), l_amounts(i));
    l_lines := l_lines + l_emp_ids.COUNT;

    -- Nobody's net pay may be negative: deductions above the pay point at
    -- a stage line booked twice, or at a salary left at zero by HR. The
    -- run fails as a whole; the desk corrects the stage table or the
    -- employee and starts the run again, which deletes what this one
    -- wrote.
    SELECT COUNT(*)
      INTO l_negative
      FROM (SELECT emp_id
              FROM payroll_lines
             WHERE run_id = p_run_id
             GROUP BY emp_id
            HAVING SUM(amount) < 0);
    IF l_negative > 0 THEN
      fail(-20307, l_negative || ' employees would be paid less than nothing');
    END IF;

    IF l_lines = 0 THEN
      fail(-20303, 'Payroll run ' || p_run_id || ' has no lines');
    END IF;
    post_lines(p_run_id);
    step(NULL);
  END calc_run;

  -- Posting hands the run to the bank interface, which reads the POSTED
  -- runs every quarter of an hour. calc_run posts what it computed; the
  -- payroll desk posts again a run it corrected by hand.
  -- Posting twice is harmless: the bank interface pays a run once, by
  -- its id, whatever the status says.
  -- The lines themselves do not change here; only the run's status and
  -- the time of posting, which the payslips print.
  --
  PROCEDURE post_lines(p_run_id IN payroll_runs.run_id%TYPE) IS
    l_status payroll_runs.status%TYPE;
    l_count  PLS_INTEGER;
  BEGIN
    step('POST_LINES');
    l_status := lock_run(p_run_id);
    IF l_status NOT IN (c_status_calc, c_status_posted) THEN
      fail(-20308, 'Payroll run ' || p_run_id || ' is ' || LOWER(l_status));
    END IF;
    SELECT COUNT(*)
      INTO l_count
      FROM payroll_lines
     WHERE run_id = p_run_id;
    IF l_count = 0 THEN
      fail(-20303, 'Payroll run ' || p_run_id || ' has no lines');
    END IF;
    -- The bank interface reads the posting time to order its files: set
    -- it from the database clock, not the batch server's.
    --
    -- The status is set by name here, not through set_status, so that
    -- the statement is the same for every run and stays shared.
    UPDATE payroll_runs SET status = 'POSTED', posted_at = SYSDATE WHERE run_id = p_run_id;
    step(NULL);
  END post_lines;

  PROCEDURE close_run(p_run_id IN payroll_runs.run_id%TYPE) IS
    l_status payroll_runs.status%TYPE;
  BEGIN
    step('CLOSE_RUN');
    l_status := lock_run(p_run_id);
    IF l_status <> c_status_posted THEN
      fail(-20304, 'Only a posted run can be closed');
    END IF;
    set_status(p_run_id, c_status_closed);
    step(NULL);
  END close_run;

END pkg_payroll;
)plsql"},
      {"FIN_CORE", "PKG_GL_POST", "PACKAGE", R"plsql(PACKAGE pkg_gl_post AS
  -- Posting to the general ledger: a journal's lines become ledger
  -- entries; a period closes when every journal in it balances.

  -- Posts a draft journal's lines to the ledger.
  PROCEDURE post_journal(p_journal_id IN journals.journal_id%TYPE);

  -- Closes a period; refused while a journal of it does not balance.
  PROCEDURE close_period(p_period_id IN journals.period_id%TYPE);

  -- Posts the reverse of a posted journal, dated today.
  PROCEDURE reverse_journal(p_journal_id IN journals.journal_id%TYPE);
END pkg_gl_post;
)plsql"},
      {"FIN_CORE", "PKG_GL_POST", "PACKAGE BODY", R"plsql(PACKAGE BODY pkg_gl_post AS
  -- Called by the finance application (FIN_GL_APP) for each journal its
  -- users approve, and by the month-end job for the period close.
  --
  -- The ledger is partitioned by year and hashed by account; entries are
  -- never updated, a correction is a reversing journal.

  c_draft    CONSTANT journals.status%TYPE := 'DRAFT';
  c_posted   CONSTANT journals.status%TYPE := 'POSTED';
  c_reversed CONSTANT journals.status%TYPE := 'REVERSED';

  TYPE t_accounts IS TABLE OF ledger_entries.account_id%TYPE;
  TYPE t_amounts  IS TABLE OF ledger_entries.debit%TYPE;
  TYPE t_dates    IS TABLE OF ledger_entries.posted_date%TYPE;

  PROCEDURE fail(p_code IN PLS_INTEGER, p_text IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(NULL);
    raise_application_error(p_code, p_text);
  END fail;

  -- The journal's status, the journal locked.
  FUNCTION lock_journal(p_journal_id IN journals.journal_id%TYPE) RETURN journals.status%TYPE IS
    l_status journals.status%TYPE;
  BEGIN
    SELECT status
      INTO l_status
      FROM journals
     WHERE journal_id = p_journal_id
       FOR UPDATE;
    RETURN l_status;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20401, 'Journal ' || p_journal_id || ' does not exist');
  END lock_journal;

  PROCEDURE post_journal(p_journal_id IN journals.journal_id%TYPE) IS
    l_status   journals.status%TYPE;
    l_dates    t_dates;
    l_accounts t_accounts;
    l_debits   t_amounts;
    l_credits  t_amounts;
    l_balance  NUMBER := 0;
  BEGIN
    dbms_application_info.set_action('POST_JOURNAL');
    l_status := lock_journal(p_journal_id);
    IF l_status <> c_draft THEN
      fail(-20402, 'Journal ' || p_journal_id || ' is ' || LOWER(l_status));
    END IF;

    -- The lines as the application approved them: a JSON array of
    -- {"account": id, "debit": amount, "credit": amount}, every entry
    -- dated with the journal's date.
    -- The application checks the accounts when the user enters a line.
    SELECT j.journal_date, l.account_id, NVL(l.debit, 0), NVL(l.credit, 0)
      BULK COLLECT INTO l_dates, l_accounts, l_debits, l_credits
      FROM journals j,
           JSON_TABLE(j.lines_doc, '$[*]'
                      COLUMNS (account_id NUMBER PATH '$.account',
                               debit      NUMBER PATH '$.debit',
                               credit     NUMBER PATH '$.credit')) l
     WHERE j.journal_id = p_journal_id;
    IF l_accounts.COUNT < 2 THEN
      fail(-20403, 'Journal ' || p_journal_id || ' has fewer than two lines');
    END IF;
    FOR i IN 1 .. l_accounts.COUNT LOOP
      l_balance := l_balance + l_debits(i) - l_credits(i);
    END LOOP;
    IF l_balance <> 0 THEN
      fail(-20404, 'Journal ' || p_journal_id || ' does not balance (' || l_balance || ')');
    END IF;

    FORALL i IN 1 .. l_accounts.COUNT
      INSERT INTO ledger_entries (entry_id, journal_id, account_id, posted_date, debit, credit)
      VALUES (ledger_seq.NEXTVAL, p_journal_id, l_accounts(i), l_dates(1), l_debits(i), l_credits(i));

    UPDATE journals SET status = c_posted WHERE journal_id = p_journal_id;
    dbms_application_info.set_action(NULL);
  END post_journal;

  -- A posted journal is corrected by its reverse: entries with debit and
  -- credit swapped, dated today (the period of the journal may be closed
  -- already), under the same journal id so that the journal nets to zero.
  -- The journal is marked REVERSED; the application creates a new draft
  -- with the right lines when the user asks for one.
  PROCEDURE reverse_journal(p_journal_id IN journals.journal_id%TYPE) IS
    l_status  journals.status%TYPE;
    l_entries PLS_INTEGER;
  BEGIN
    dbms_application_info.set_action('REVERSE_JOURNAL');
    l_status := lock_journal(p_journal_id);
    IF l_status <> c_posted THEN
      fail(-20407, 'Only a posted journal can be reversed');
    END IF;
    SELECT COUNT(*)
      INTO l_entries
      FROM ledger_entries
     WHERE journal_id = p_journal_id;
    IF l_entries = 0 THEN
      -- Posted before the ledger's history was archived.
      fail(-20408, 'Journal ' || p_journal_id || ' has no entries left in the ledger');
    END IF;

    INSERT INTO ledger_entries (entry_id, journal_id, account_id, posted_date, debit, credit)
    SELECT ledger_seq.NEXTVAL, journal_id, account_id, TRUNC(SYSDATE), credit, debit
      FROM ledger_entries
     WHERE journal_id = p_journal_id;
    UPDATE journals SET status = c_reversed WHERE journal_id = p_journal_id;
    dbms_application_info.set_action(NULL);
  END reverse_journal;

  ---------------------------------------------------------------------------
  -- Period close
  ---------------------------------------------------------------------------

  -- A period as people read it: 2026-03.
  FUNCTION period_label(p_period_id IN journals.period_id%TYPE) RETURN VARCHAR2 IS
  BEGIN
    RETURN TRUNC(p_period_id / 100) || '-' || LPAD(MOD(p_period_id, 100), 2, '0');
  END period_label;

  -- The period closes when every journal of it balances in the ledger; a
  -- journal that does not is reported and the close refused. The checks,
  -- in order:
  --   1. no journal of the period is still a draft;
  --   2. the ledger's entries dated in the period balance as a whole (the
  --      trial balance), and none is on an account closed since;
  --   3. every journal of the period balances on its own.
  -- The third is the expensive one: it reads the period's journals and all
  -- their entries. It runs at month end, outside the working day, from
  -- the scheduler's month-end chain; the finance desk runs it again by
  -- hand after correcting a journal. A refused close changes nothing.
  --
  -- Closing itself is the application's: it marks the period closed in
  -- its own settings once this returns without an error.
  PROCEDURE close_period(p_period_id IN journals.period_id%TYPE) IS
    l_drafts     PLS_INTEGER;
    l_unbalanced PLS_INTEGER := 0;
    l_first      DATE;
    l_last       DATE;
    l_debit      NUMBER;
    l_credit     NUMBER;
    l_closed     PLS_INTEGER;
  BEGIN
    dbms_application_info.set_action('CLOSE_PERIOD');
    -- A period id is the year and month: 202603 for March 2026.
    IF p_period_id IS NULL OR MOD(p_period_id, 100) NOT BETWEEN 1 AND 12 THEN
      fail(-20409, 'No period ' || p_period_id);
    END IF;
    l_first := TO_DATE(TO_CHAR(p_period_id), 'YYYYMM');
    l_last  := ADD_MONTHS(l_first, 1) - 1 / 86400;
    IF l_last > SYSDATE THEN
      fail(-20410, 'Period ' || p_period_id || ' has not ended yet');
    END IF;

    -- 1. Drafts.
    SELECT COUNT(*) INTO l_drafts FROM journals WHERE period_id = p_period_id AND status = c_draft;
    IF l_drafts > 0 THEN
      fail(-20405, 'Period ' || period_label(p_period_id) || ' still has ' || l_drafts ||
                   ' draft journals');
    END IF;

    -- 2. The trial balance of the period's entries.
    SELECT NVL(SUM(debit), 0), NVL(SUM(credit), 0)
      INTO l_debit, l_credit
      FROM ledger_entries
     WHERE posted_date BETWEEN l_first AND l_last;
    IF l_debit <> l_credit THEN
      fail(-20411, 'Period ' || p_period_id || ' does not balance: debit ' || l_debit ||
                   ', credit ' || l_credit);
    END IF;

    -- 2b. No entry of the period on an account closed since.
    SELECT COUNT(*)
      INTO l_closed
      FROM ledger_entries e
      JOIN gl_accounts a ON a.account_id = e.account_id
     WHERE e.posted_date BETWEEN l_first AND l_last
       AND a.active_yn = 'N';
    IF l_closed > 0 THEN
      fail(-20412, 'Period ' || period_label(p_period_id) || ' has ' || l_closed ||
                   ' entries on closed accounts');
    END IF;

    -- 3. Each journal, over all its entries whatever their date: a
    --    reversed journal nets to zero with its reverse, dated later. The
    --    loop notes every journal that does not before the close is
    --    refused.

    FOR r IN (SELECT j.journal_id, SUM(l.debit) - SUM(l.credit) AS diff
                FROM journals j
                JOIN ledger_entries l ON l.journal_id = j.journal_id
               WHERE j.period_id = p_period_id
               GROUP BY j.journal_id
              HAVING SUM(l.debit) <> SUM(l.credit)) LOOP
      l_unbalanced := l_unbalanced + 1;
      dbms_application_info.set_client_info('journal ' || r.journal_id || ' off by ' || r.diff);
    END LOOP;
    IF l_unbalanced > 0 THEN
      fail(-20406, 'Period ' || p_period_id || ' has ' || l_unbalanced || ' unbalanced journals');
    END IF;
    dbms_application_info.set_action(NULL);
  END close_period;


END pkg_gl_post;
)plsql"},
      {"SCHED_SVC", "PKG_SCHED", "PACKAGE", R"plsql(PACKAGE pkg_sched AS
  -- The application's job queue: a dispatcher session polls for jobs that
  -- are due and runs them; each run is recorded in JOB_RUNS.

  -- Runs due jobs until the service stops it (an endless loop that sleeps
  -- between polls).
  PROCEDURE dispatch;

  -- Runs one job now and records the run.
  PROCEDURE run_job(p_job_id IN job_queue.job_id%TYPE);

  -- Puts a failed or held job back in the queue.
  PROCEDURE requeue(p_job_id IN job_queue.job_id%TYPE,
                    p_at     IN job_queue.next_run%TYPE DEFAULT SYSDATE);
END pkg_sched;
)plsql"},
      {"SCHED_SVC", "PKG_SCHED", "PACKAGE BODY", R"plsql(PACKAGE BODY pkg_sched AS
  -- The scheduler daemon (module SchedulerDaemon) keeps one session in
  -- dispatch on each of instances 1 and 2; the nightly stock feed runs as
  -- a database scheduler job that calls run_job directly.

  c_ready    CONSTANT job_queue.status%TYPE := 'READY';
  c_running  CONSTANT job_queue.status%TYPE := 'RUNNING';
  c_failed   CONSTANT job_queue.status%TYPE := 'FAILED';
  c_poll_s   CONSTANT NUMBER := 5;  -- seconds between polls

  PROCEDURE set_job(p_job_id IN job_queue.job_id%TYPE,
                    p_status IN job_queue.status%TYPE) IS
  BEGIN
    UPDATE job_queue SET status = p_status WHERE job_id = p_job_id;
  END set_job;

  -- The next run of a job that repeats every so many minutes, counted
  -- from its planned time so that a late run does not shift the next;
  -- null for a job that runs once.
  FUNCTION following_run(p_planned IN job_queue.next_run%TYPE,
                    p_minutes IN job_queue.run_every_min%TYPE) RETURN DATE IS
    l_next DATE := p_planned;
  BEGIN
    IF p_minutes IS NULL THEN
      RETURN NULL;
    END IF;
    WHILE l_next <= SYSDATE LOOP
      l_next := l_next + p_minutes / 1440;
    END LOOP;
    RETURN l_next;
  END following_run;

  ---------------------------------------------------------------------------
  -- The dispatcher
  ---------------------------------------------------------------------------

  PROCEDURE dispatch IS
    l_claimed PLS_INTEGER;
  BEGIN
    dbms_application_info.set_module('SchedulerDaemon', 'DISPATCH');
    LOOP
      -- Due jobs, most urgent first; a job another dispatcher claimed
      -- first is skipped (the update finds it RUNNING). The claim commits
      -- at once so that the other dispatcher sees it.
      FOR r IN (SELECT job_id, job_name, next_run FROM job_queue
                 WHERE status = 'READY' AND next_run <= SYSDATE
                 ORDER BY priority, next_run) LOOP
        UPDATE job_queue SET status = c_running WHERE job_id = r.job_id AND status = c_ready;
        l_claimed := SQL%ROWCOUNT;
        COMMIT;
        IF l_claimed = 1 THEN
          run_job(r.job_id);
        END IF;
      END LOOP;
      dbms_lock.sleep(c_poll_s);
    END LOOP;
  END dispatch;

  -- Puts a held or failed job back in the queue at the given time.
  PROCEDURE requeue(p_job_id IN job_queue.job_id%TYPE,
                    p_at     IN job_queue.next_run%TYPE DEFAULT SYSDATE) IS
  BEGIN
    UPDATE job_queue SET status = c_ready, next_run = p_at
     WHERE job_id = p_job_id AND status IN (c_failed, 'HELD');
    IF SQL%ROWCOUNT = 0 THEN
      raise_application_error(-20501, 'Job ' || p_job_id || ' is neither failed nor held');
    END IF;
  END requeue;

  ---------------------------------------------------------------------------
  -- Running a job
  ---------------------------------------------------------------------------

  -- A run: the job's row says what to do, a JOB_RUNS row records it from
  -- start to end. The run commits its own work; a failure rolls back what
  -- the job did, records the error and leaves the job FAILED for the
  -- operators (requeue puts it back).
  -- The dispatcher claims a job before it calls run_job; the database
  -- scheduler's jobs call it without a claim: it does not look for one.
  PROCEDURE run_job(p_job_id IN job_queue.job_id%TYPE) IS
    l_job    job_queue%ROWTYPE;
    l_run_id job_runs.run_id%TYPE;
    l_error  job_runs.error_code%TYPE;
    l_others PLS_INTEGER;
    l_rows   PLS_INTEGER;
    l_fed    DATE;
  BEGIN
    SELECT * INTO l_job FROM job_queue WHERE job_id = p_job_id;
    IF l_job.status = 'HELD' THEN
      raise_application_error(-20502, 'Job ' || p_job_id || ' is held');
    END IF;
    IF l_job.job_type NOT IN ('STOCK_SYNC', 'PURGE', 'REPORT', 'EXPORT', 'NOTIFY') THEN
      raise_application_error(-20503, 'Job ' || p_job_id || ' has an unknown type ' || l_job.job_type);
    END IF;
    dbms_application_info.set_action(SUBSTR(l_job.job_name, 1, 32));

    INSERT INTO job_runs (run_id, job_id, started_at, status)
    VALUES (job_runs_seq.NEXTVAL, p_job_id, SYSDATE, 'RUNNING');
    l_run_id := job_runs_seq.CURRVAL;
    COMMIT;

    -- One run of a job at a time: a run started by the database scheduler
    -- while the dispatcher runs the same job gives way. It is recorded as
    -- STOPPED so that the operators see both attempts; the job's own row
    -- is left to the run that goes on. Two dispatchers cannot get here
    -- for the same job: the claim in dispatch lets one of them through.
    SELECT COUNT(*)
      INTO l_others
      FROM job_runs
     WHERE job_id = p_job_id
       AND status = 'RUNNING'
       AND run_id <> l_run_id;
    IF l_others > 0 THEN
      UPDATE job_runs SET status = 'STOPPED', ended_at = SYSDATE WHERE run_id = l_run_id;
      COMMIT;
      dbms_application_info.set_action(NULL);
      RETURN;
    END IF;

    BEGIN
      CASE l_job.job_type
        WHEN 'STOCK_SYNC' THEN
          -- The feed table is loaded by the warehouses' interface between
          -- midnight and two; it holds one row per product and warehouse,
          -- all of one FEED_TIME. A feed that is missing or a day old is
          -- not applied: the stock of yesterday would overwrite the
          -- reservations made since.
          SELECT COUNT(*), MIN(feed_time)
            INTO l_rows, l_fed
            FROM stock_feed;
          IF l_rows = 0 THEN
            raise_application_error(-20504, 'The stock feed is empty');
          END IF;
          IF l_fed < TRUNC(SYSDATE) THEN
            raise_application_error(-20505, 'The stock feed is of ' || TO_CHAR(l_fed, 'YYYY-MM-DD'));
          END IF;

          -- The warehouses' stock, as their systems sent it tonight. The
          -- merge updates about a million rows of SALES_APP's inventory in
          -- one statement; it waits for the order service's row locks on
          -- the products being ordered at that moment, which is why it
          -- runs at night. Products new to a warehouse get their row.
          -- Reserved quantities stay: the order service releases them as
          -- orders ship or are cancelled.
          --
          -- On a busy night the merge takes several minutes; the job's
          -- session shows module DBMS_SCHEDULER and action
          -- NIGHTLY_STOCK_SYNC while it runs. The feed table is truncated
          -- by the interface before its next load, not here, so that the
          -- night's feed can be checked the next morning.
          --
          MERGE INTO sales_app.inventory t USING stock_feed s
             ON (t.product_id = s.product_id AND t.warehouse_id = s.warehouse_id)
           WHEN MATCHED THEN UPDATE SET t.qty_on_hand = s.qty, t.updated_at = SYSDATE
           WHEN NOT MATCHED THEN INSERT (product_id, warehouse_id, qty_on_hand, updated_at)
                VALUES (s.product_id, s.warehouse_id, s.qty, SYSDATE);
        WHEN 'PURGE' THEN
          DELETE FROM job_runs WHERE ended_at < SYSDATE - 90;
        ELSE
          -- Reports, exports and notices run outside the database: the
          -- daemon's worker picks up the run row.
          NULL;
      END CASE;
      UPDATE job_runs SET status = 'SUCCEEDED', ended_at = SYSDATE WHERE run_id = l_run_id;
      UPDATE job_queue
         SET status = CASE WHEN run_every_min IS NULL THEN 'DONE' ELSE c_ready END,
             last_run = SYSDATE,
             next_run = NVL(following_run(l_job.next_run, l_job.run_every_min), next_run)
       WHERE job_id = p_job_id;
      COMMIT;
    EXCEPTION
      WHEN OTHERS THEN
        l_error := SQLCODE;
        ROLLBACK;
        UPDATE job_runs SET status = 'FAILED', ended_at = SYSDATE, error_code = -l_error
         WHERE run_id = l_run_id;
        set_job(p_job_id, c_failed);
        COMMIT;
    END;
    dbms_application_info.set_action(NULL);
  END run_job;

END pkg_sched;
)plsql"},
  };
  return all;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // After a final line feed start equals the size and the loop ends, so a text that ends with a
  // line feed does not get an extra empty line.
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    // Without a further line feed, end is npos and the length is far too large; substr cuts it at
    // the end of the text, which gives the unfinished last line.
    lines.push_back(text.substr(start, end - start));
    // The break is needed because npos + 1 wraps around to 0: the loop would start again at the
    // first line and never end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Gives a copy in capitals, so that the source's small letters can be compared with the capitals
// of the dictionary and of the statement words. The argument is taken by value and changed in
// place, which leaves the caller's string alone.
std::string upper(std::string s) {
  // The cast to unsigned char is required: std::toupper is undefined for a negative value, and a
  // plain char holding a byte above 127 may be negative.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The first words of a statement, one blank apart, in capitals.
std::string leading_words(const std::string& text, int count) {
  // Line breaks, tabs and runs of blanks between words all become one blank: "select  a,\n  b from
  // t" with a count of 3 gives "SELECT A, B". Punctuation stays attached to its word, because only
  // white space separates words.
  std::string out;
  // The position carries over from word to word, so the text is read once and no further than the
  // last word asked for.
  std::size_t i = 0;
  for (int n = 0; n < count; ++n) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // The loop before this has skipped the white space, so start is the first letter of the next
    // word or the end of the text.
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // No progress means the text has run out. A statement with fewer words than asked for gives
    // those it has, without a trailing blank.
    if (start == i) break;
    // The blank goes in front of each word but the first, so the result neither begins nor ends
    // with one.
    out += (n ? " " : "") + text.substr(start, i - start);
  }
  return upper(out);
}

// A line of source holds the statement when its first words stand there.
void check_statement_lines(const Unit& body, const std::vector<std::string>& lines, const SqlCatalog& sql) {
  // The catalog names a program as owner and package joined by a dot, for example
  // SALES_APP.PKG_ORDER, so the unit's name is put together the same way for the comparison.
  const std::string qualified = std::string(body.owner) + "." + body.name;
  for (const Statement& s : sql.statements) {
    // Statements of other programs are left to their own unit's turn. A line of zero or less means
    // there is no place to check, and passing it on would also break the conversion to an unsigned
    // index below.
    if (s.program != qualified || s.program_line <= 0) continue;
    const auto line = static_cast<std::size_t>(s.program_line);
    // Three words are enough to tell the statement and its table, as in UPDATE INVENTORY SET or
    // DELETE FROM JOB_RUNS. The rest is not compared, so bind names and line breaks further on may
    // differ between the cursor's text and the source.
    const std::string words = leading_words(s.text, 3);
    // The size is tested first, so the index line - 1 stays in range. The words may stand anywhere
    // in the line, which allows for indentation and for a query inside a loop heading such as FOR
    // r IN (SELECT job_id, job_name, next_run. They must all be on that one line with single
    // blanks between them, because only the statement's white space is evened out, not the
    // source's.
    if (line > lines.size() || upper(lines[line - 1]).find(words) == std::string::npos) {
      // A logic_error, since a mismatch comes from the built-in data and not from the database.
      // The message names the line and the words expected there, which shows whether the source
      // moved or the catalog's line number is wrong.
      throw std::logic_error("demo instance: line " + std::to_string(line) + " of " + qualified +
                             " does not hold " + words);
    }
  }
}

// A PACKAGE (the header of a package) declares its subprograms in the order of
// their ids.
void check_declarations(const Unit& unit, const std::vector<std::string>& lines, const Dictionary& dict) {
  // The position is kept from one subprogram to the next, and this is what checks the order: each
  // search starts behind the declaration found before. If the dictionary listed ADD_ITEM ahead of
  // CREATE_ORDER, the search for CREATE_ORDER would start below its declaration in PKG_ORDER,
  // reach the end and fail. The check relies on dict.procedures being in the order of the ids.
  std::size_t at = 0;
  for (const Procedure& p : dict.procedures) {
    // Entries of other packages are passed over, as are those with an empty procedure name, for
    // which there is no declaration to look for.
    if (p.owner != unit.owner || p.object != unit.name || p.procedure.empty()) continue;
    bool found = false;
    // The step to the next line is taken even after a match, before the condition ends the loop.
    // The next search therefore begins on the following line, so two entries of the same name need
    // two declarations and one line cannot serve for both.
    for (; at < lines.size() && !found; ++at) {
      // The dictionary's names are searched for as they are, so a name that is not in capitals
      // there would not be found.
      const std::string line = upper(lines[at]);
      // The parenthesis or semicolon after the name makes it match as a whole: POST would not be
      // found in PROCEDURE post_lines(. The form with a semicolon is for a procedure without
      // parameters, such as dispatch in PKG_SCHED. There must be exactly one blank before the name
      // and none behind it.
      found = line.find("PROCEDURE " + p.procedure + "(") != std::string::npos ||
              line.find("PROCEDURE " + p.procedure + ";") != std::string::npos ||
              line.find("FUNCTION " + p.procedure + "(") != std::string::npos;
    }
    // Reached when a declaration is absent or stands above that of an earlier id. A subprogram
    // that is in the text but not in the dictionary does not lead here; the search simply passes
    // over its line.
    if (!found) {
      throw std::logic_error("demo instance: " + std::string(unit.owner) + "." + unit.name +
                             " does not declare " + p.procedure + " in its place");
    }
  }
}

}  // namespace

// Writes the source rows and holds the source, the dictionary and the statement catalog to each
// other. Each unit must be known to the dictionary and pass the check for its type before its own
// rows are written, and afterwards each program of the dictionary must have a unit. Both arguments
// must therefore be complete before the call. A mismatch ends in an exception, at which point the
// rows of earlier units have already been inserted.
void write_source(Writer& out, const Dictionary& dict, const SqlCatalog& sql) {
  for (const Unit& u : units()) {
    // The lookup includes the type, so a package body needs an entry of its own in the dictionary
    // beside that of the package.
    if (!dict.find(std::string(u.owner) + "." + u.name, u.type)) {
      throw std::logic_error("demo instance: source of a program the dictionary lacks: " +
                             std::string(u.name));
    }
    // Both checks and the insert use this one split, so the line numbers that were checked are the
    // ones that are stored.
    const std::vector<std::string> lines = lines_of(u.text);
    // The type is turned into a std::string because == on two character pointers would compare
    // addresses, not letters.
    if (std::string(u.type) == "PACKAGE BODY") check_statement_lines(u, lines, sql);
    // The declarations are checked in the package alone. Its body may hold private helpers, such
    // as lock_order, and define its subprograms in another order, as PKG_SCHED does with requeue
    // and run_job.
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
    // Other kinds of objects have no entry in the source table and are not asked for one. A
    // package and its body are looked up separately, so a package whose body is absent from the
    // table is noticed.
    const bool program =
        o.type == "PACKAGE" || o.type == "PACKAGE BODY" || o.type == "FUNCTION" || o.type == "PROCEDURE";
    // SYS and SYSTEM are Oracle's own schemas, and the table of units holds the applications'
    // programs only.
    if (!program || o.owner == "SYS" || o.owner == "SYSTEM") continue;
    // This is the reverse of the lookup at the top of the function: that one catches source
    // without an object, this one an object without source. A program added to the dictionary
    // therefore needs its text in units() as well.
    bool found = false;
    // The whole table is searched again for each program, which is cheap with so few units. Owner,
    // name and type must all agree, since one name occurs both as PACKAGE and as PACKAGE BODY.
    for (const Unit& u : units())
      found = found || (o.owner == u.owner && o.name == u.name && o.type == u.type);
    if (!found)
      throw std::logic_error("demo instance: no source for " + o.owner + "." + o.name + " " + o.type);
  }
}

}  // namespace orvex::simdb::demo
