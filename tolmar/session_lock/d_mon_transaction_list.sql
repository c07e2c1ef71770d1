SELECT /*+ ALL_ROWS USE_HASH(D) */
       A.INST_ID,
       B.USERNAME,
       B.SID,
       B.MACHINE,
       A.STATUS,
       A.USED_UBLK,
       A.USED_UREC,
       A.LOG_IO,
       A.PHY_IO,
       A.CR_GET,
       A.CR_CHANGE,
       A.START_DATE AS START_DAT,
       -- 시작부터 데이터베이스의 현재 시각까지의 초
       ROUND((SYSDATE - A.START_DATE)*24*60*60) AS ELAP_TIME,
       C.TYPE AS LOCK_TYPE,
       D.OBJECT_OWNER,
       D.OBJECT_NAME,
       D.OBJECT_TYPE,
       A.XIDUSN,
       A.XIDSLOT,
       A.XIDSQN,
       A.UBAFIL,
       A.UBABLK,
       A.UBASQN,
       A.UBAREC
  FROM GV$TRANSACTION A
  JOIN GV$SESSION B
    ON B.INST_ID = A.INST_ID
   AND B.SADDR = A.SES_ADDR
  LEFT OUTER JOIN GV$TRANSACTION_ENQUEUE C
    ON C.INST_ID = A.INST_ID
   AND C.ADDR = A.ADDR
  -- 세션이 기다리는 행의 객체
  LEFT OUTER JOIN (SELECT /*+ NO_MERGE */
                          OBJECT_ID,
                          OWNER AS OBJECT_OWNER,
                          OBJECT_NAME,
                          OBJECT_TYPE
                     FROM DBA_OBJECTS) D
    ON D.OBJECT_ID = B.ROW_WAIT_OBJ#
 WHERE B.TYPE <> 'BACKGROUND'
   -- 이 프로그램과 같은 사용자, 스키마, 단말, 머신, 모듈, OS 사용자의 세션은 제외
   AND (B.USERNAME, B.SCHEMANAME, B.TERMINAL, B.MACHINE, B.MODULE, B.OSUSER) NOT IN
       ((SYS_CONTEXT('USERENV', 'CURRENT_USER'),
         SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA'),
         SYS_CONTEXT('USERENV', 'TERMINAL'),
         SYS_CONTEXT('USERENV', 'HOST'),
         SYS_CONTEXT('USERENV', 'MODULE'),
         SYS_CONTEXT('USERENV', 'OS_USER')))
