SELECT /*+ ALL_ROWS */
       A.INST_ID,
       A.SID AS SESSION_ID,
       S.STATUS,
       S.STATE,
       A.TYPE AS LOCK_TYPE,
       DECODE(A.LMODE, 0, 'None', 1, 'Null', 2, 'Row-S (SS)', 3, 'Row-X (SX)', 4, 'Share',
              5, 'S/Row-X (SSX)', 6, 'Exclusive', TO_CHAR(A.LMODE)) AS MODE_HELD,
       DECODE(A.REQUEST, 0, 'None', 1, 'Null', 2, 'Row-S (SS)', 3, 'Row-X (SX)', 4, 'Share',
              5, 'S/Row-X (SSX)', 6, 'Exclusive', TO_CHAR(A.REQUEST)) AS MODE_REQUESTED,
       O.OWNER AS OBJECT_OWNER,
       O.OBJECT_NAME,
       O.OBJECT_TYPE,
       S.USERNAME,
       S.EVENT,
       DECODE(A.BLOCK, 0, 'Not Blocking', 1, 'Blocking', 2, 'Global', TO_CHAR(A.BLOCK)) AS BLOCKING_OTHERS,
       S.BLOCKING_INSTANCE,
       S.BLOCKING_SESSION,
       S.SQL_ID,
       S.SQL_CHILD_NUMBER AS CHILD_NUMBER,
       S.SCHEMANAME,
       S.MACHINE,
       S.PROGRAM,
       S.MODULE,
       S.ACTION,
       -- TX 락의 ID1 은 언두 세그먼트 번호(상위 16비트)와 슬롯(하위 16비트), ID2 는 순번
       DECODE(A.TYPE, 'TX', TRUNC(A.ID1/POWER(2,16))) AS XIDUSN,
       DECODE(A.TYPE, 'TX', BITAND(A.ID1, TO_NUMBER('FFFF', 'XXXX')) + 0) AS XIDSLOT,
       DECODE(A.TYPE, 'TX', A.ID2) AS XIDSQN,
       S.OSUSER,
       S.TERMINAL,
       S.LOGON_TIME,
       A.CTIME AS LAST_CONVERT
  FROM (SELECT /*+ ALL_ROWS NO_MERGE */
               ROWNUM AS RNUM,
               L.INST_ID,
               L.SID,
               L.TYPE,
               L.ID1,
               L.ID2,
               L.LMODE,
               L.REQUEST,
               L.CTIME,
               L.BLOCK
          FROM GV$LOCK L) A
  -- TM 락만 객체를 가진다: TX 행의 객체 컬럼은 비어 있다
  LEFT OUTER JOIN DBA_OBJECTS O
    ON O.OBJECT_ID = A.ID1
   AND A.TYPE = 'TM'
  JOIN GV$SESSION S
    ON S.INST_ID = A.INST_ID
   AND S.SID = A.SID
 WHERE A.TYPE IN ('TX', 'TM')
   AND S.TYPE <> 'BACKGROUND'
   -- 이 프로그램과 같은 사용자, 스키마, 단말, 머신, 모듈, OS 사용자의 세션은 제외
   AND (S.USERNAME, S.SCHEMANAME, S.TERMINAL, S.MACHINE, S.MODULE, S.OSUSER) NOT IN
       ((SYS_CONTEXT('USERENV', 'CURRENT_USER'),
         SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA'),
         SYS_CONTEXT('USERENV', 'TERMINAL'),
         SYS_CONTEXT('USERENV', 'HOST'),
         SYS_CONTEXT('USERENV', 'MODULE'),
         SYS_CONTEXT('USERENV', 'OS_USER')))
 ORDER BY A.INST_ID,
          A.SID,
          A.TYPE
