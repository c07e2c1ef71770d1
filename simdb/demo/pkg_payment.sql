PACKAGE pkg_payment AS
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
