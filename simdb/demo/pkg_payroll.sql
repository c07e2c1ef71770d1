PACKAGE pkg_payroll AS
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
