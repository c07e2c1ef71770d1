SELECT NVL(MAX(1), 0)
  FROM DUAL
 WHERE EXISTS (SELECT 1
                 FROM DBA_ROLE_PRIVS R
                WHERE R.GRANTED_ROLE IN (:as_role1, :as_role2)
                START WITH R.GRANTEE IN (USER, 'PUBLIC')
              CONNECT BY NOCYCLE PRIOR R.GRANTED_ROLE = R.GRANTEE)
    OR EXISTS (SELECT 1
                 FROM DBA_TAB_PRIVS P
                WHERE P.PRIVILEGE = :as_privilege
                  AND P.OWNER = :as_owner
                  AND P.TABLE_NAME = :as_object
                  AND P.GRANTEE IN (SELECT USER FROM DUAL
                                    UNION ALL
                                    SELECT 'PUBLIC' FROM DUAL
                                    UNION ALL
                                    SELECT R.GRANTED_ROLE
                                      FROM DBA_ROLE_PRIVS R
                                     START WITH R.GRANTEE IN (USER, 'PUBLIC')
                                   CONNECT BY NOCYCLE PRIOR R.GRANTED_ROLE = R.GRANTEE))
