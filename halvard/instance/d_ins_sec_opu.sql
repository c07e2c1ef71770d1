WITH QTT_USER AS (
  SELECT /*+ NO_MERGE MATERIALIZE */ U.USERNAME FROM DBA_USERS U
)
SELECT CAST(:as_owner AS VARCHAR2(30)) AS OWNER,
       CAST(:as_object_name AS VARCHAR2(30)) AS OBJECT_NAME,
       CAST(:as_priv AS VARCHAR2(100)) AS PRIVILEGE,
       A.USERNAME,
       MAX(CASE WHEN A.GRANT_KIND = 'D' THEN 1 END) AS DIRECT_YN,
       MAX(CASE WHEN A.GRANT_KIND = 'R' THEN 1 END) AS ROLE_YN
  FROM (-- 1) 객체 권한을 직접 부여받은 유저
        SELECT T.GRANTEE AS USERNAME, 'D' AS GRANT_KIND
          FROM DBA_TAB_PRIVS T
         WHERE T.OWNER LIKE :as_owner
           AND T.TABLE_NAME = :as_object_name
           AND T.PRIVILEGE = :as_priv
           AND T.GRANTEE IN (SELECT Q.USERNAME FROM QTT_USER Q)
        UNION ALL
        -- 2) ANY 시스템 권한을 직접 부여받은 유저
        SELECT P.GRANTEE AS USERNAME, 'D' AS GRANT_KIND
          FROM DBA_SYS_PRIVS P
         WHERE P.PRIVILEGE = :as_priv || ' ANY ' || :as_obj_type
           AND P.GRANTEE IN (SELECT Q.USERNAME FROM QTT_USER Q)
        UNION ALL
        -- 3) 객체 권한을 ROLE로 부여받은 유저
        SELECT DISTINCT R.GRANTEE AS USERNAME, 'R' AS GRANT_KIND
          FROM DBA_ROLE_PRIVS R
         WHERE R.GRANTEE IN (SELECT Q.USERNAME FROM QTT_USER Q)
         START WITH R.GRANTED_ROLE IN (SELECT T.GRANTEE
                                         FROM DBA_TAB_PRIVS T
                                        WHERE T.OWNER LIKE :as_owner
                                          AND T.TABLE_NAME = :as_object_name
                                          AND T.PRIVILEGE = :as_priv
                                          AND T.GRANTEE NOT IN (SELECT Q.USERNAME FROM QTT_USER Q))
       CONNECT BY PRIOR R.GRANTEE = R.GRANTED_ROLE
        UNION ALL
        -- 4) ANY 시스템 권한을 ROLE로 부여받은 유저
        SELECT DISTINCT R.GRANTEE AS USERNAME, 'R' AS GRANT_KIND
          FROM DBA_ROLE_PRIVS R
         WHERE R.GRANTEE IN (SELECT Q.USERNAME FROM QTT_USER Q)
         START WITH R.GRANTED_ROLE IN (SELECT P.GRANTEE
                                         FROM DBA_SYS_PRIVS P
                                        WHERE P.PRIVILEGE = :as_priv || ' ANY ' || :as_obj_type
                                          AND P.GRANTEE NOT IN (SELECT Q.USERNAME FROM QTT_USER Q))
       CONNECT BY PRIOR R.GRANTEE = R.GRANTED_ROLE) A
 WHERE A.USERNAME NOT IN ('SYS', 'SYSTEM')
   AND A.USERNAME LIKE :as_user
 GROUP BY A.USERNAME
