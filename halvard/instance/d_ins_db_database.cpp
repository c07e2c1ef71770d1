// d_ins_db_database: the connected database's identity and settings on one
// form: V$DATABASE with the version banner, the character set, the
// optimizer mode and block size, and, only when as_show_data_size is 1, the
// data files' and segments' sizes in whole gigabytes with the free and used
// shares computed from those rounded sizes (empty while the sizes are).

#include "halvard/instance/d_ins_db_database.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;


const dw::Registrar d_ins_db_database{{
    .name = "d_ins_db_database",
    .style = dw::Style::FreeForm,
    .sql = d_ins_db_database_sql,
    .args = {{"as_show_data_size", Type::Number}},
    .columns = {{.name = "dbid", .type = Type::Number, .header = "DB ID :"},
                {.name = "name", .header = "Name :"},
                {.name = "log_mode", .header = "Log Mode :"},
                {.name = "version", .header = "Version :"},
                {.name = "platform_name", .header = "Platform Name :"},
                {.name = "created", .type = Type::DateTime, .header = "Created :", .format = "[shortdate] [time]"},
                {.name = "db_unique_name", .header = "Db Unique Name :"},
                {.name = "open_mode", .header = "Open Mode :"},
                {.name = "character_set", .header = "Character Set :"},
                {.name = "optimizer_mode", .header = "Optimizer Mode :"},
                {.name = "db_block_size", .type = Type::Number, .header = "DB Block Size :", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "data_file_size", .type = Type::Number, .header = "Data File Size :", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "segment_size", .type = Type::Number, .header = "Segment Size :", .format = "#,##0 ",
                 .align = Align::Right}},
    .computed = {{.name = "compute_1", .expr = "( data_file_size -  segment_size )/ data_file_size ",
                  .format = "##0%", .color = "8388608"},
                 {.name = "compute_2", .expr = "(segment_size )/ data_file_size ", .format = "##0%",
                  .color = "8388608"}},
    .form = {{{.text = "DB ID :"}, {.name = "dbid"}, {.text = "Created :"}, {.name = "created"}},
             {{.text = "Name :"}, {.name = "name"}, {.text = "Character Set :"}, {.name = "character_set"}},
             {{.text = "Log Mode :"}, {.name = "log_mode"}, {.text = "Optimizer Mode :"}, {.name = "optimizer_mode"}},
             {{.text = "Platform Name :"}, {.name = "platform_name"}, {.text = "DB Block Size :"},
              {.name = "db_block_size"}, {.text = "Byte"}},
             {{.text = "Db Unique Name :"}, {.name = "db_unique_name"}, {.text = "Data File Size :"},
              {.name = "data_file_size"}, {.text = "Gb"}, {.name = "compute_1"}, {.text = "Free"}},
             {{.text = "Open Mode :"}, {.name = "open_mode"}, {.text = "Segment Size :"}, {.name = "segment_size"},
              {.text = "Gb"}, {.name = "compute_2"}, {.text = "Used"}},
             {{.text = "Version :"}, {.name = "version"}}},
}};


}  // namespace
}  // namespace orvex::halvard
