PACKAGE BODY pkg_sched AS
  -- The scheduler daemon (module SchedulerDaemon) keeps one session in
  -- dispatch on each of instances 1 and 2; the nightly stock feed runs as
  -- a database scheduler job that calls run_job directly.

  c_ready    CONSTANT job_queue.status%TYPE := 'READY';
  c_running  CONSTANT job_queue.status%TYPE := 'RUNNING';
  c_failed   CONSTANT job_queue.status%TYPE := 'FAILED';
  c_poll_s   CONSTANT NUMBER := 5;  -- seconds between polls

  PROCEDURE set_job(p_job_id IN job_queue.job_id%TYPE,
                    p_status IN job_queue.status%TYPE) IS
  BEGIN
    UPDATE job_queue SET status = p_status WHERE job_id = p_job_id;
  END set_job;

  -- The next run of a job that repeats every so many minutes, counted
  -- from its planned time so that a late run does not shift the next;
  -- null for a job that runs once.
  FUNCTION following_run(p_planned IN job_queue.next_run%TYPE,
                    p_minutes IN job_queue.run_every_min%TYPE) RETURN DATE IS
    l_next DATE := p_planned;
  BEGIN
    IF p_minutes IS NULL THEN
      RETURN NULL;
    END IF;
    WHILE l_next <= SYSDATE LOOP
      l_next := l_next + p_minutes / 1440;
    END LOOP;
    RETURN l_next;
  END following_run;

  ---------------------------------------------------------------------------
  -- The dispatcher
  ---------------------------------------------------------------------------

  PROCEDURE dispatch IS
    l_claimed PLS_INTEGER;
  BEGIN
    dbms_application_info.set_module('SchedulerDaemon', 'DISPATCH');
    LOOP
      -- Due jobs, most urgent first; a job another dispatcher claimed
      -- first is skipped (the update finds it RUNNING). The claim commits
      -- at once so that the other dispatcher sees it.
      FOR r IN (SELECT job_id, job_name, next_run FROM job_queue
                 WHERE status = 'READY' AND next_run <= SYSDATE
                 ORDER BY priority, next_run) LOOP
        UPDATE job_queue SET status = c_running WHERE job_id = r.job_id AND status = c_ready;
        l_claimed := SQL%ROWCOUNT;
        COMMIT;
        IF l_claimed = 1 THEN
          run_job(r.job_id);
        END IF;
      END LOOP;
      dbms_lock.sleep(c_poll_s);
    END LOOP;
  END dispatch;

  -- Puts a held or failed job back in the queue at the given time.
  PROCEDURE requeue(p_job_id IN job_queue.job_id%TYPE,
                    p_at     IN job_queue.next_run%TYPE DEFAULT SYSDATE) IS
  BEGIN
    UPDATE job_queue SET status = c_ready, next_run = p_at
     WHERE job_id = p_job_id AND status IN (c_failed, 'HELD');
    IF SQL%ROWCOUNT = 0 THEN
      raise_application_error(-20501, 'Job ' || p_job_id || ' is neither failed nor held');
    END IF;
  END requeue;

  ---------------------------------------------------------------------------
  -- Running a job
  ---------------------------------------------------------------------------

  -- A run: the job's row says what to do, a JOB_RUNS row records it from
  -- start to end. The run commits its own work; a failure rolls back what
  -- the job did, records the error and leaves the job FAILED for the
  -- operators (requeue puts it back).
  -- The dispatcher claims a job before it calls run_job; the database
  -- scheduler's jobs call it without a claim: it does not look for one.
  PROCEDURE run_job(p_job_id IN job_queue.job_id%TYPE) IS
    l_job    job_queue%ROWTYPE;
    l_run_id job_runs.run_id%TYPE;
    l_error  job_runs.error_code%TYPE;
    l_others PLS_INTEGER;
    l_rows   PLS_INTEGER;
    l_fed    DATE;
  BEGIN
    SELECT * INTO l_job FROM job_queue WHERE job_id = p_job_id;
    IF l_job.status = 'HELD' THEN
      raise_application_error(-20502, 'Job ' || p_job_id || ' is held');
    END IF;
    IF l_job.job_type NOT IN ('STOCK_SYNC', 'PURGE', 'REPORT', 'EXPORT', 'NOTIFY') THEN
      raise_application_error(-20503, 'Job ' || p_job_id || ' has an unknown type ' || l_job.job_type);
    END IF;
    dbms_application_info.set_action(SUBSTR(l_job.job_name, 1, 32));

    INSERT INTO job_runs (run_id, job_id, started_at, status)
    VALUES (job_runs_seq.NEXTVAL, p_job_id, SYSDATE, 'RUNNING');
    l_run_id := job_runs_seq.CURRVAL;
    COMMIT;

    -- One run of a job at a time: a run started by the database scheduler
    -- while the dispatcher runs the same job gives way. It is recorded as
    -- STOPPED so that the operators see both attempts; the job's own row
    -- is left to the run that goes on. Two dispatchers cannot get here
    -- for the same job: the claim in dispatch lets one of them through.
    SELECT COUNT(*)
      INTO l_others
      FROM job_runs
     WHERE job_id = p_job_id
       AND status = 'RUNNING'
       AND run_id <> l_run_id;
    IF l_others > 0 THEN
      UPDATE job_runs SET status = 'STOPPED', ended_at = SYSDATE WHERE run_id = l_run_id;
      COMMIT;
      dbms_application_info.set_action(NULL);
      RETURN;
    END IF;

    BEGIN
      CASE l_job.job_type
        WHEN 'STOCK_SYNC' THEN
          -- The feed table is loaded by the warehouses' interface between
          -- midnight and two; it holds one row per product and warehouse,
          -- all of one FEED_TIME. A feed that is missing or a day old is
          -- not applied: the stock of yesterday would overwrite the
          -- reservations made since.
          SELECT COUNT(*), MIN(feed_time)
            INTO l_rows, l_fed
            FROM stock_feed;
          IF l_rows = 0 THEN
            raise_application_error(-20504, 'The stock feed is empty');
          END IF;
          IF l_fed < TRUNC(SYSDATE) THEN
            raise_application_error(-20505, 'The stock feed is of ' || TO_CHAR(l_fed, 'YYYY-MM-DD'));
          END IF;

          -- The warehouses' stock, as their systems sent it tonight. The
          -- merge updates about a million rows of SALES_APP's inventory in
          -- one statement; it waits for the order service's row locks on
          -- the products being ordered at that moment, which is why it
          -- runs at night. Products new to a warehouse get their row.
          -- Reserved quantities stay: the order service releases them as
          -- orders ship or are cancelled.
          --
          -- On a busy night the merge takes several minutes; the job's
          -- session shows module DBMS_SCHEDULER and action
          -- NIGHTLY_STOCK_SYNC while it runs. The feed table is truncated
          -- by the interface before its next load, not here, so that the
          -- night's feed can be checked the next morning.
          --
          MERGE INTO sales_app.inventory t USING stock_feed s
             ON (t.product_id = s.product_id AND t.warehouse_id = s.warehouse_id)
           WHEN MATCHED THEN UPDATE SET t.qty_on_hand = s.qty, t.updated_at = SYSDATE
           WHEN NOT MATCHED THEN INSERT (product_id, warehouse_id, qty_on_hand, updated_at)
                VALUES (s.product_id, s.warehouse_id, s.qty, SYSDATE);
        WHEN 'PURGE' THEN
          DELETE FROM job_runs WHERE ended_at < SYSDATE - 90;
        ELSE
          -- Reports, exports and notices run outside the database: the
          -- daemon's worker picks up the run row.
          NULL;
      END CASE;
      UPDATE job_runs SET status = 'SUCCEEDED', ended_at = SYSDATE WHERE run_id = l_run_id;
      UPDATE job_queue
         SET status = CASE WHEN run_every_min IS NULL THEN 'DONE' ELSE c_ready END,
             last_run = SYSDATE,
             next_run = NVL(following_run(l_job.next_run, l_job.run_every_min), next_run)
       WHERE job_id = p_job_id;
      COMMIT;
    EXCEPTION
      WHEN OTHERS THEN
        l_error := SQLCODE;
        ROLLBACK;
        UPDATE job_runs SET status = 'FAILED', ended_at = SYSDATE, error_code = -l_error
         WHERE run_id = l_run_id;
        set_job(p_job_id, c_failed);
        COMMIT;
    END;
    dbms_application_info.set_action(NULL);
  END run_job;

END pkg_sched;
