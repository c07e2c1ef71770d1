PACKAGE pkg_order AS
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
