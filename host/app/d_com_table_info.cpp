// The objects of the table information view: the table's statistics, its
// columns, and its indexes with their columns, for one owner and table.
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const std::vector<dw::Arg> kTableArgs{{"as_owner", Type::Text}, {"as_table_name", Type::Text}};

const HostObject d_com_table_info{{
    .name = "d_com_table_info",
    .sql = "SELECT T.OWNER, T.TABLE_NAME, T.TABLESPACE_NAME, T.PARTITIONED, T.NUM_ROWS, T.BLOCKS,\n"
           "       T.AVG_ROW_LEN, T.SAMPLE_SIZE, T.LAST_ANALYZED, T.DEGREE, T.LOGGING, T.TEMPORARY\n"
           "  FROM DBA_TABLES T\n"
           " WHERE T.OWNER = :as_owner\n"
           "   AND T.TABLE_NAME = :as_table_name",
    .args = kTableArgs,
    .columns = {{.name = "owner", .type = Type::Text, .header = "Owner"},
                {.name = "table_name", .type = Type::Text, .header = "Table Name"},
                {.name = "tablespace_name", .type = Type::Text, .header = "Tablespace"},
                {.name = "partitioned", .type = Type::Text, .header = "Partitioned"},
                {.name = "num_rows", .type = Type::Number, .header = "Rows", .format = "#,##0", .align = Align::Right},
                {.name = "blocks", .type = Type::Number, .header = "Blocks", .format = "#,##0", .align = Align::Right},
                {.name = "avg_row_len", .type = Type::Number, .header = "Avg Row\rLength", .format = "#,##0",
                 .align = Align::Right},
                {.name = "sample_size", .type = Type::Number, .header = "Sample Size", .format = "#,##0",
                 .align = Align::Right},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"},
                {.name = "degree", .type = Type::Text, .header = "Degree"},
                {.name = "logging", .type = Type::Text, .header = "Logging"},
                {.name = "temporary", .type = Type::Text, .header = "Temporary"}},
}};

const HostObject d_com_table_columns{{
    .name = "d_com_table_columns",
    .sql = "SELECT C.COLUMN_ID, C.COLUMN_NAME,\n"
           "       C.DATA_TYPE || CASE WHEN C.DATA_PRECISION IS NOT NULL\n"
           "                           THEN '(' || TO_CHAR(C.DATA_PRECISION) || CASE WHEN C.DATA_SCALE > 0 THEN ',' || TO_CHAR(C.DATA_SCALE) END || ')'\n"
           "                           WHEN C.DATA_TYPE IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR', 'RAW')\n"
           "                           THEN '(' || TO_CHAR(NVL(C.CHAR_LENGTH, C.DATA_LENGTH)) || ')' END AS DATA_TYPE,\n"
           "       C.NULLABLE, C.NUM_DISTINCT, C.NUM_NULLS, C.DENSITY, C.HISTOGRAM, C.LAST_ANALYZED\n"
           "  FROM DBA_TAB_COLUMNS C\n"
           " WHERE C.OWNER = :as_owner\n"
           "   AND C.TABLE_NAME = :as_table_name\n"
           " ORDER BY C.COLUMN_ID",
    .args = kTableArgs,
    .columns = {{.name = "column_id", .type = Type::Number, .header = "No", .format = "#0", .align = Align::Right},
                {.name = "column_name", .type = Type::Text, .header = "Column Name"},
                {.name = "data_type", .type = Type::Text, .header = "Data Type"},
                {.name = "nullable", .type = Type::Text, .header = "Null"},
                {.name = "num_distinct", .type = Type::Number, .header = "Distinct", .format = "#,##0",
                 .align = Align::Right},
                {.name = "num_nulls", .type = Type::Number, .header = "Nulls", .format = "#,##0", .align = Align::Right},
                {.name = "density", .type = Type::Number, .header = "Density", .align = Align::Right},
                {.name = "histogram", .type = Type::Text, .header = "Histogram"},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"}},
}};

const HostObject d_com_table_indexes{{
    .name = "d_com_table_indexes",
    .sql = "SELECT I.OWNER, I.INDEX_NAME, I.INDEX_TYPE, I.UNIQUENESS,\n"
           "       LISTAGG(C.COLUMN_NAME, ', ') WITHIN GROUP (ORDER BY C.COLUMN_POSITION) AS INDEX_COLUMNS,\n"
           "       I.STATUS, I.BLEVEL, I.LEAF_BLOCKS, I.DISTINCT_KEYS, I.CLUSTERING_FACTOR, I.NUM_ROWS,\n"
           "       I.LAST_ANALYZED, I.PARTITIONED, I.VISIBILITY\n"
           "  FROM DBA_INDEXES I\n"
           "  LEFT OUTER JOIN DBA_IND_COLUMNS C ON C.INDEX_OWNER = I.OWNER AND C.INDEX_NAME = I.INDEX_NAME\n"
           " WHERE I.TABLE_OWNER = :as_owner\n"
           "   AND I.TABLE_NAME = :as_table_name\n"
           " GROUP BY I.OWNER, I.INDEX_NAME, I.INDEX_TYPE, I.UNIQUENESS, I.STATUS, I.BLEVEL, I.LEAF_BLOCKS,\n"
           "          I.DISTINCT_KEYS, I.CLUSTERING_FACTOR, I.NUM_ROWS, I.LAST_ANALYZED, I.PARTITIONED, I.VISIBILITY\n"
           " ORDER BY I.INDEX_NAME",
    .args = kTableArgs,
    .columns = {{.name = "owner", .type = Type::Text, .header = "Owner"},
                {.name = "index_name", .type = Type::Text, .header = "Index Name"},
                {.name = "index_type", .type = Type::Text, .header = "Type"},
                {.name = "uniqueness", .type = Type::Text, .header = "Uniqueness"},
                {.name = "index_columns", .type = Type::Text, .header = "Columns"},
                {.name = "status", .type = Type::Text, .header = "Status"},
                {.name = "blevel", .type = Type::Number, .header = "BLevel", .format = "#0", .align = Align::Right},
                {.name = "leaf_blocks", .type = Type::Number, .header = "Leaf Blocks", .format = "#,##0",
                 .align = Align::Right},
                {.name = "distinct_keys", .type = Type::Number, .header = "Distinct Keys", .format = "#,##0",
                 .align = Align::Right},
                {.name = "clustering_factor", .type = Type::Number, .header = "Clustering\rFactor", .format = "#,##0",
                 .align = Align::Right},
                {.name = "num_rows", .type = Type::Number, .header = "Rows", .format = "#,##0", .align = Align::Right},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"},
                {.name = "partitioned", .type = Type::Text, .header = "Partitioned"},
                {.name = "visibility", .type = Type::Text, .header = "Visibility"}},
}};

}  // namespace
}  // namespace orvex::app
