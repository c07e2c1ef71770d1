// d_sql_advisor_task_list: the SQL Tuning Advisor tasks named after a SQL ID
// and a data class ("TUNTASK_" + SQL ID + "_SQL" for current data, "_AWR"
// for the repository's, either for another class), of every owner, by name.
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_advisor_task_list.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_advisor_task_list{{
    .name = "d_sql_advisor_task_list",
    .sql = d_sql_advisor_task_list_sql,
    .args = {{"as_sql_id", Type::Text}, {"as_data_type", Type::Text}},
    .columns = {{.name = "task_name", .header = "Task Name", .format = "[general]"},
                {.name = "owner", .header = "Owner", .format = "[general]"},
                {.name = "description", .header = "Description", .format = "[general]"},
                {.name = "execution_type", .shown = false},
                {.name = "created", .type = Type::DateTime, .header = "Created", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "last_modified", .type = Type::DateTime, .header = "Last Modified",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "execution_start", .type = Type::DateTime, .header = "Execution Start",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "execution_end", .type = Type::DateTime, .header = "Execution End",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "status",
                 .header = "Status",
                 .format = "[general]",
                 .align = Align::Center,
                 .look = dw::bold_detail_look()}},
    .layout = {"task_name", "owner", "status", "execution_start", "execution_end", "created", "last_modified",
               "description"},
}};

}  // namespace
}  // namespace orvex::sennic
