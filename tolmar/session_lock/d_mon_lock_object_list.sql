SELECT /*+ ALL_ROWS */
       A.OWNER AS OBJECT_OWNER,
       A.OBJECT_NAME,
       A.OBJECT_TYPE,
       DECODE(A.LOCKED_MODE, 0, 'None', 1, 'Null', 2, 'Row-S (SS)', 3, 'Row-X (SX)', 4, 'Share',
              5, 'S/Row-X (SSX)', 6, 'Exclusive', TO_CHAR(A.LOCKED_MODE)) AS LOCKED_MODE,
       A.INST_ID,
       A.SESSION_ID,
       S.SERIAL# AS SERIAL,
       S.STATUS,
       S.STATE,
       S.EVENT,
       S.USERNAME,
       S.SQL_ID,
       S.SQL_CHILD_NUMBER AS CHILD_NUMBER,
       S.BLOCKING_INSTANCE AS BLOCKING_INST_ID,
       S.BLOCKING_SESSION,
       S.BLOCKING_SESSION_STATUS,
       A.PROCESS,
       (SELECT C.NAME FROM AUDIT_ACTIONS C WHERE C.ACTION = S.COMMAND) AS COMMAND,
       S.MACHINE,
       S.PROGRAM,
       S.MODULE,
       A.XIDUSN,
       A.XIDSLOT,
       A.XIDSQN
  -- 파티션 이름은 읽지 않는다: 한 세션이 한 모드로 잡은 테이블의 파티션들은 한 행
  FROM (SELECT /*+ LEADING(A, B, C) USE_HASH(B) */ DISTINCT
               B.OWNER,
               B.OBJECT_NAME,
               SUBSTR(B.OBJECT_TYPE, 1, 5) AS OBJECT_TYPE,
               A.INST_ID,
               A.SESSION_ID,
               A.PROCESS,
               A.XIDUSN,
               A.XIDSLOT,
               A.XIDSQN,
               A.LOCKED_MODE
          FROM (SELECT /*+ ALL_ROWS NO_MERGE */
                       ROWNUM AS RNUM,
                       L.OBJECT_ID,
                       L.INST_ID,
                       L.SESSION_ID,
                       L.PROCESS,
                       L.XIDUSN,
                       L.XIDSLOT,
                       L.XIDSQN,
                       L.LOCKED_MODE
                  FROM GV$LOCKED_OBJECT L) A
          JOIN DBA_OBJECTS B
            ON B.OBJECT_ID = A.OBJECT_ID) A
  JOIN GV$SESSION S
    ON S.INST_ID = A.INST_ID
   AND S.SID = A.SESSION_ID
 WHERE S.TYPE <> 'BACKGROUND'
   -- 이 프로그램과 같은 사용자, 스키마, 단말, 머신, 모듈, OS 사용자의 세션은 제외
   AND (S.USERNAME, S.SCHEMANAME, S.TERMINAL, S.MACHINE, S.MODULE, S.OSUSER) NOT IN
       ((SYS_CONTEXT('USERENV', 'CURRENT_USER'),
         SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA'),
         SYS_CONTEXT('USERENV', 'TERMINAL'),
         SYS_CONTEXT('USERENV', 'HOST'),
         SYS_CONTEXT('USERENV', 'MODULE'),
         SYS_CONTEXT('USERENV', 'OS_USER')))
 ORDER BY A.OWNER,
          A.OBJECT_NAME,
          A.OBJECT_TYPE,
          A.INST_ID,
          A.SESSION_ID
