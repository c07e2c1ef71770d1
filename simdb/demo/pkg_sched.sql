PACKAGE pkg_sched AS
  -- The application's job queue: a dispatcher session polls for jobs that
  -- are due and runs them; each run is recorded in JOB_RUNS.

  -- Runs due jobs until the service stops it (an endless loop that sleeps
  -- between polls).
  PROCEDURE dispatch;

  -- Runs one job now and records the run.
  PROCEDURE run_job(p_job_id IN job_queue.job_id%TYPE);

  -- Puts a failed or held job back in the queue.
  PROCEDURE requeue(p_job_id IN job_queue.job_id%TYPE,
                    p_at     IN job_queue.next_run%TYPE DEFAULT SYSDATE);
END pkg_sched;
