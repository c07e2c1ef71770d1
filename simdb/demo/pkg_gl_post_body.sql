PACKAGE BODY pkg_gl_post AS
  -- Called by the finance application (FIN_GL_APP) for each journal its
  -- users approve, and by the month-end job for the period close.
  --
  -- The ledger is partitioned by year and hashed by account; entries are
  -- never updated, a correction is a reversing journal.

  c_draft    CONSTANT journals.status%TYPE := 'DRAFT';
  c_posted   CONSTANT journals.status%TYPE := 'POSTED';
  c_reversed CONSTANT journals.status%TYPE := 'REVERSED';

  TYPE t_accounts IS TABLE OF ledger_entries.account_id%TYPE;
  TYPE t_amounts  IS TABLE OF ledger_entries.debit%TYPE;
  TYPE t_dates    IS TABLE OF ledger_entries.posted_date%TYPE;

  PROCEDURE fail(p_code IN PLS_INTEGER, p_text IN VARCHAR2) IS
  BEGIN
    dbms_application_info.set_action(NULL);
    raise_application_error(p_code, p_text);
  END fail;

  -- The journal's status, the journal locked.
  FUNCTION lock_journal(p_journal_id IN journals.journal_id%TYPE) RETURN journals.status%TYPE IS
    l_status journals.status%TYPE;
  BEGIN
    SELECT status
      INTO l_status
      FROM journals
     WHERE journal_id = p_journal_id
       FOR UPDATE;
    RETURN l_status;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      fail(-20401, 'Journal ' || p_journal_id || ' does not exist');
  END lock_journal;

  PROCEDURE post_journal(p_journal_id IN journals.journal_id%TYPE) IS
    l_status   journals.status%TYPE;
    l_dates    t_dates;
    l_accounts t_accounts;
    l_debits   t_amounts;
    l_credits  t_amounts;
    l_balance  NUMBER := 0;
  BEGIN
    dbms_application_info.set_action('POST_JOURNAL');
    l_status := lock_journal(p_journal_id);
    IF l_status <> c_draft THEN
      fail(-20402, 'Journal ' || p_journal_id || ' is ' || LOWER(l_status));
    END IF;

    -- The lines as the application approved them: a JSON array of
    -- {"account": id, "debit": amount, "credit": amount}, every entry
    -- dated with the journal's date.
    -- The application checks the accounts when the user enters a line.
    SELECT j.journal_date, l.account_id, NVL(l.debit, 0), NVL(l.credit, 0)
      BULK COLLECT INTO l_dates, l_accounts, l_debits, l_credits
      FROM journals j,
           JSON_TABLE(j.lines_doc, '$[*]'
                      COLUMNS (account_id NUMBER PATH '$.account',
                               debit      NUMBER PATH '$.debit',
                               credit     NUMBER PATH '$.credit')) l
     WHERE j.journal_id = p_journal_id;
    IF l_accounts.COUNT < 2 THEN
      fail(-20403, 'Journal ' || p_journal_id || ' has fewer than two lines');
    END IF;
    FOR i IN 1 .. l_accounts.COUNT LOOP
      l_balance := l_balance + l_debits(i) - l_credits(i);
    END LOOP;
    IF l_balance <> 0 THEN
      fail(-20404, 'Journal ' || p_journal_id || ' does not balance (' || l_balance || ')');
    END IF;

    FORALL i IN 1 .. l_accounts.COUNT
      INSERT INTO ledger_entries (entry_id, journal_id, account_id, posted_date, debit, credit)
      VALUES (ledger_seq.NEXTVAL, p_journal_id, l_accounts(i), l_dates(1), l_debits(i), l_credits(i));

    UPDATE journals SET status = c_posted WHERE journal_id = p_journal_id;
    dbms_application_info.set_action(NULL);
  END post_journal;

  -- A posted journal is corrected by its reverse: entries with debit and
  -- credit swapped, dated today (the period of the journal may be closed
  -- already), under the same journal id so that the journal nets to zero.
  -- The journal is marked REVERSED; the application creates a new draft
  -- with the right lines when the user asks for one.
  PROCEDURE reverse_journal(p_journal_id IN journals.journal_id%TYPE) IS
    l_status  journals.status%TYPE;
    l_entries PLS_INTEGER;
  BEGIN
    dbms_application_info.set_action('REVERSE_JOURNAL');
    l_status := lock_journal(p_journal_id);
    IF l_status <> c_posted THEN
      fail(-20407, 'Only a posted journal can be reversed');
    END IF;
    SELECT COUNT(*)
      INTO l_entries
      FROM ledger_entries
     WHERE journal_id = p_journal_id;
    IF l_entries = 0 THEN
      -- Posted before the ledger's history was archived.
      fail(-20408, 'Journal ' || p_journal_id || ' has no entries left in the ledger');
    END IF;

    INSERT INTO ledger_entries (entry_id, journal_id, account_id, posted_date, debit, credit)
    SELECT ledger_seq.NEXTVAL, journal_id, account_id, TRUNC(SYSDATE), credit, debit
      FROM ledger_entries
     WHERE journal_id = p_journal_id;
    UPDATE journals SET status = c_reversed WHERE journal_id = p_journal_id;
    dbms_application_info.set_action(NULL);
  END reverse_journal;

  ---------------------------------------------------------------------------
  -- Period close
  ---------------------------------------------------------------------------

  -- A period as people read it: 2026-03.
  FUNCTION period_label(p_period_id IN journals.period_id%TYPE) RETURN VARCHAR2 IS
  BEGIN
    RETURN TRUNC(p_period_id / 100) || '-' || LPAD(MOD(p_period_id, 100), 2, '0');
  END period_label;

  -- The period closes when every journal of it balances in the ledger; a
  -- journal that does not is reported and the close refused. The checks,
  -- in order:
  --   1. no journal of the period is still a draft;
  --   2. the ledger's entries dated in the period balance as a whole (the
  --      trial balance), and none is on an account closed since;
  --   3. every journal of the period balances on its own.
  -- The third is the expensive one: it reads the period's journals and all
  -- their entries. It runs at month end, outside the working day, from
  -- the scheduler's month-end chain; the finance desk runs it again by
  -- hand after correcting a journal. A refused close changes nothing.
  --
  -- Closing itself is the application's: it marks the period closed in
  -- its own settings once this returns without an error.
  PROCEDURE close_period(p_period_id IN journals.period_id%TYPE) IS
    l_drafts     PLS_INTEGER;
    l_unbalanced PLS_INTEGER := 0;
    l_first      DATE;
    l_last       DATE;
    l_debit      NUMBER;
    l_credit     NUMBER;
    l_closed     PLS_INTEGER;
  BEGIN
    dbms_application_info.set_action('CLOSE_PERIOD');
    -- A period id is the year and month: 202603 for March 2026.
    IF p_period_id IS NULL OR MOD(p_period_id, 100) NOT BETWEEN 1 AND 12 THEN
      fail(-20409, 'No period ' || p_period_id);
    END IF;
    l_first := TO_DATE(TO_CHAR(p_period_id), 'YYYYMM');
    l_last  := ADD_MONTHS(l_first, 1) - 1 / 86400;
    IF l_last > SYSDATE THEN
      fail(-20410, 'Period ' || p_period_id || ' has not ended yet');
    END IF;

    -- 1. Drafts.
    SELECT COUNT(*) INTO l_drafts FROM journals WHERE period_id = p_period_id AND status = c_draft;
    IF l_drafts > 0 THEN
      fail(-20405, 'Period ' || period_label(p_period_id) || ' still has ' || l_drafts ||
                   ' draft journals');
    END IF;

    -- 2. The trial balance of the period's entries.
    SELECT NVL(SUM(debit), 0), NVL(SUM(credit), 0)
      INTO l_debit, l_credit
      FROM ledger_entries
     WHERE posted_date BETWEEN l_first AND l_last;
    IF l_debit <> l_credit THEN
      fail(-20411, 'Period ' || p_period_id || ' does not balance: debit ' || l_debit ||
                   ', credit ' || l_credit);
    END IF;

    -- 2b. No entry of the period on an account closed since.
    SELECT COUNT(*)
      INTO l_closed
      FROM ledger_entries e
      JOIN gl_accounts a ON a.account_id = e.account_id
     WHERE e.posted_date BETWEEN l_first AND l_last
       AND a.active_yn = 'N';
    IF l_closed > 0 THEN
      fail(-20412, 'Period ' || period_label(p_period_id) || ' has ' || l_closed ||
                   ' entries on closed accounts');
    END IF;

    -- 3. Each journal, over all its entries whatever their date: a
    --    reversed journal nets to zero with its reverse, dated later. The
    --    loop notes every journal that does not before the close is
    --    refused.

    FOR r IN (SELECT j.journal_id, SUM(l.debit) - SUM(l.credit) AS diff
                FROM journals j
                JOIN ledger_entries l ON l.journal_id = j.journal_id
               WHERE j.period_id = p_period_id
               GROUP BY j.journal_id
              HAVING SUM(l.debit) <> SUM(l.credit)) LOOP
      l_unbalanced := l_unbalanced + 1;
      dbms_application_info.set_client_info('journal ' || r.journal_id || ' off by ' || r.diff);
    END LOOP;
    IF l_unbalanced > 0 THEN
      fail(-20406, 'Period ' || p_period_id || ' has ' || l_unbalanced || ' unbalanced journals');
    END IF;
    dbms_application_info.set_action(NULL);
  END close_period;


END pkg_gl_post;
