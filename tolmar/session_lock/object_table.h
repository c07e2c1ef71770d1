#pragma once
// The "TABLE" drill-down of the session, lock and transaction lists: the table
// information view for the object of a row.

#include "host/runtime/value.h"

namespace orvex::tolmar {

// Opens the table information view (f_com_table) for an object given by
// owner, name and type. The first five characters of the type decide: a
// "TABLE" (a table, its partitions and subpartitions) opens itself; an
// "INDEX" (an index, its partitions and subpartitions) opens the table that
// DBA_INDEXES gives for it, read through sqlnow. Any other type, an index
// DBA_INDEXES does not hold, or a failed look-up opens nothing.
void open_table_of_object(const Value& owner, const Value& name, const Value& type);

}  // namespace orvex::tolmar
