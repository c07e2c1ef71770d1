PACKAGE pkg_gl_post AS
  -- Posting to the general ledger: a journal's lines become ledger
  -- entries; a period closes when every journal in it balances.

  -- Posts a draft journal's lines to the ledger.
  PROCEDURE post_journal(p_journal_id IN journals.journal_id%TYPE);

  -- Closes a period; refused while a journal of it does not balance.
  PROCEDURE close_period(p_period_id IN journals.period_id%TYPE);

  -- Posts the reverse of a posted journal, dated today.
  PROCEDURE reverse_journal(p_journal_id IN journals.journal_id%TYPE);
END pkg_gl_post;
