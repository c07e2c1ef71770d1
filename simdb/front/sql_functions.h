#pragma once
// Oracle's SQL functions registered on an SQLite connection, with Oracle's
// semantics: an empty text is null, nulls propagate as Oracle's do, numbers
// turn into text as Oracle writes them, errors come as "ORA-nnnnn: text".

#include <sqlite3.h>

namespace orvex::simdb {

class Database;

void register_oracle_functions(sqlite3* db, Database* owner);
// Package routines: ORA$CALL for functions, a table per table function.
void register_package_bridge(sqlite3* db, Database* owner);
// ORA$XMLTABLE(document, path, column path...): XMLTABLE's rows (xml_table.cpp).
void register_xml_table(sqlite3* db);

}  // namespace orvex::simdb
