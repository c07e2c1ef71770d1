SELECT NVL(MAX(1), 0)
  FROM DUAL
 WHERE EXISTS (SELECT 1
                 FROM DBA_SYS_PRIVS P
                WHERE P.PRIVILEGE LIKE :as_pattern
                  AND P.GRANTEE IN (SELECT USER FROM DUAL
                                    UNION ALL
                                    SELECT 'PUBLIC' FROM DUAL
                                    UNION ALL
                                    SELECT R.GRANTED_ROLE
                                      FROM DBA_ROLE_PRIVS R
                                     START WITH R.GRANTEE IN (USER, 'PUBLIC')
                                   CONNECT BY NOCYCLE PRIOR R.GRANTED_ROLE = R.GRANTEE))
