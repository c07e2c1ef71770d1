// d_mon_redo_log_switch: how often the redo logs of every instance switched
// in the current month: by hour for yesterday and today, by day before
// that, with the average minutes between two switches of the bucket.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_redo_log_switch{{
    .name = "d_mon_redo_log_switch",
    // A switch at midnight of the month's first day is the month's own.
    .sql = R"SQL(SELECT H.INST_ID,
       H.OCCUR_DTM,
       H.THREAD#,
       COUNT(*) AS OCCUR_CNT,
       ROUND(H.TERM / COUNT(*), 1) AS TERM_MIN -- 발생주기(분), 목표: 15분 이상
  FROM (SELECT L.INST_ID,
               L.THREAD#,
               -- 어제, 오늘은 시간 단위, 그 이전은 일 단위
               CASE WHEN TRUNC(L.FIRST_TIME) >= TRUNC(SYSDATE - 1)
                    THEN TRUNC(L.FIRST_TIME, 'HH24')
                    ELSE TRUNC(L.FIRST_TIME)
               END AS OCCUR_DTM,
               CASE WHEN TRUNC(L.FIRST_TIME) >= TRUNC(SYSDATE - 1)
                    THEN 60
                    ELSE 60 * 24
               END AS TERM
          FROM GV$LOG_HISTORY L
         WHERE L.FIRST_TIME >= TRUNC(SYSDATE, 'MM')) H
 GROUP BY H.INST_ID, H.OCCUR_DTM, H.THREAD#, H.TERM
 ORDER BY H.INST_ID, H.OCCUR_DTM DESC, H.THREAD#)SQL",
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "occur_dtm", .type = Type::DateTime, .header = "발생일시", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "thread", .type = Type::Number, .header = "Thread", .format = "[general]",
                 .align = Align::Center},
                {.name = "occur_cnt", .type = Type::Number, .header = "발생횟수", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "term_min", .type = Type::Number, .header = "발생주기(분)", .format = "#,##0 ",
                 .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::tolmar
