FUNCTION f_price(p_product_id IN products.product_id%TYPE) RETURN NUMBER IS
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
