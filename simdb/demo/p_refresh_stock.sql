PROCEDURE p_refresh_stock(p_product_id IN inventory.product_id%TYPE DEFAULT NULL) IS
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
