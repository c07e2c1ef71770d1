#pragma once
// The schema files of simdb/schema/, compiled into the library in name order.

#include <cstddef>

namespace orvex::simdb {

struct SchemaFile {
  const char* name;
  const char* sql;
};

extern const SchemaFile kSchemaFiles[];
extern const std::size_t kSchemaFileCount;

}  // namespace orvex::simdb
