// d_ins_db_instance: every instance with its CPU counts and its physical,
// SGA and PGA-target memory in megabytes (a statistic that is missing gives
// a null), the database's share of the physical memory, and the gauge
// "Database vs OS": the bar r_1 grows with that share across the cell while
// the cell shows what is left to the operating system, below zero when SGA
// and PGA target exceed the physical memory.

#include "halvard/instance/d_ins_db_instance.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_db_instance{{
    .name = "d_ins_db_instance",
    .sql = d_ins_db_instance_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "instance_number", .type = Type::Number, .shown = false},
                {.name = "instance_name", .header = "Inst Name"},
                {.name = "host_name", .header = "Host Name"},
                {.name = "startup_time", .type = Type::DateTime, .header = "Startup Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "status", .header = "Status", .align = Align::Center},
                {.name = "archiver", .header = "Archiver", .align = Align::Center},
                {.name = "database_status", .header = "Database\rStatus", .align = Align::Center},
                {.name = "num_cpu_cores", .type = Type::Number, .header = "CPU\rCores", .align = Align::Center},
                {.name = "num_cpus", .type = Type::Number, .header = "Num\rCPU", .align = Align::Center},
                {.name = "physical_memory", .type = Type::Number, .header = "Physical\rMemory(Mb)",
                 .format = "#,##0 ", .align = Align::Right},
                {.name = "sga_size", .type = Type::Number, .header = "SGA\rSize(Mb)", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "pga_size", .type = Type::Number, .header = "PGA\rSize(Mb)", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "parallel", .shown = false}},
    .computed = {{.name = "cf_db_memory", .expr = " sga_size +  pga_size ", .header = "Database\rMemory(Mb)",
                  .format = "#,##0 ", .align = Align::Right},
                 {.name = "compute_1", .expr = " cf_db_memory /  physical_memory ", .header = "Database\rMemory(%)",
                  .format = "##0.0 % ", .align = Align::Center},
                 {.name = "compute_4", .expr = " (physical_memory - cf_db_memory) /  physical_memory",
                  .header = "Database vs OS", .format = "##.0 % ", .align = Align::Center, .color = "16777215"},
                 {.name = "compute_2", .expr = " sga_size /   physical_memory ", .header = "SGA\r(%)",
                  .format = "##0.0 % ", .align = Align::Center},
                 {.name = "compute_3", .expr = " pga_size /  physical_memory ", .header = "PGA\r(%)",
                  .format = "##0.0 % ", .align = Align::Center}},
    .layout = {"inst_id", "instance_name", "host_name", "startup_time", "status", "archiver", "database_status",
               "num_cpu_cores", "num_cpus", "physical_memory", "cf_db_memory", "compute_1", "compute_4", "sga_size",
               "compute_2", "pga_size", "compute_3"},
    .bars = {{.name = "r_1", .width = "599*( cf_db_memory /  physical_memory )", .frame = 599, .color = 1073741824,
              .under = "compute_4"}},
}};

}  // namespace
}  // namespace orvex::halvard
