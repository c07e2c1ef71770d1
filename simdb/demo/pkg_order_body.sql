PACKAGE BODY pkg_order AS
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
