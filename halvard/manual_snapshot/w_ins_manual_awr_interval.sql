SELECT (TO_DATE(:as_end_time, 'DD-MM-YYYY HH24:MI:SS') - TO_DATE(:as_begin_time, 'DD-MM-YYYY HH24:MI:SS'))
       * 24 * 60 * 60
  FROM DUAL
