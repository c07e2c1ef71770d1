PACKAGE BODY pkg_payment AS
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
