PACKAGE BODY pkg_payroll AS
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
