PACKAGE BODY pkg_order_archive AS
  -- Run by the operators at the start of each month, from SQL*Plus; its
  -- statements run once a month and leave the shared pool soon after.

  PROCEDURE purge_closed(p_before IN DATE) IS
  BEGIN
    DELETE FROM order_items i
     WHERE i.order_id IN (SELECT o.order_id
                            FROM orders o
                           WHERE o.status IN ('CANCELLED', 'SHIPPED')
                             AND o.order_date < p_before);
    DELETE FROM orders o
     WHERE o.status IN ('CANCELLED', 'SHIPPED')
       AND o.order_date < p_before;
    COMMIT;
  END purge_closed;
END pkg_order_archive;
