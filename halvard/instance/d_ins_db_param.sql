SELECT /* 초기화 파라미터: 메모리, 옵티마이저 관련 구분 */
       P.NAME,
       P.NUM,
       P.VALUE,
       P.DISPLAY_VALUE,
       P.INST_ID,
       P.ISDEFAULT,
       P.ISMODIFIED,
       P.ISSES_MODIFIABLE,
       P.ISSYS_MODIFIABLE,
       P.ISINSTANCE_MODIFIABLE,
       P.DESCRIPTION,
       CASE WHEN P.NAME IN (
                       TRIM('memory_max_target             '),
                       TRIM('memory_target                 '),
                       TRIM('sga_max_size                  '),
                       TRIM('sga_target                    '),
                       TRIM('pga_aggregate_target          '),
                       TRIM('db_cache_size                 '),
                       TRIM('db_keep_cache_size            '),
                       TRIM('db_2k_cache_size              '),
                       TRIM('db_4k_cache_size              '),
                       TRIM('db_8k_cache_size              '),
                       TRIM('db_16k_cache_size             '),
                       TRIM('db_32k_cache_size             '),
                       TRIM('java_pool_size                '),
                       TRIM('large_pool_size               '),
                       TRIM('shared_pool_size              '),
                       TRIM('streams_pool_size             '),
                       TRIM('sort_area_retained_size       '),
                       TRIM('sort_area_size                '),
                       TRIM('hash_area_size                '),
                       TRIM('log_buffer                    '),
                       TRIM('lock_sga                      '),
                       TRIM('result_cache_max_size         '),
                       TRIM('workarea_size_policy          '),
                       TRIM('sessions                      '),
                       TRIM('processes                     '),
                       TRIM('open_cursors                  '),
                       TRIM('open_links                    '),
                       TRIM('open_links_per_instance       '))
            THEN 'MEMORY'
            WHEN LOWER(P.NAME) LIKE '%optimize%'
              OR P.NAME LIKE '\_%' ESCAPE '\'
              OR P.NAME IN ('db_file_multiblock_read_count', 'statistics_level')
            THEN 'OPTIMIZER'
       END AS PARM_TYPE
  FROM GV$SYSTEM_PARAMETER P
 ORDER BY P.NAME, P.INST_ID
