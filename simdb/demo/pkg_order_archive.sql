PACKAGE pkg_order_archive AS
  -- The monthly clean-up of the order service: orders closed long ago
  -- leave the live tables.

  -- Removes the items and the orders cancelled or shipped before the date.
  PROCEDURE purge_closed(p_before IN DATE);
END pkg_order_archive;
