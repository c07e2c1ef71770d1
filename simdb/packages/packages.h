#pragma once
// Built-in packages modelled in C++ (DBMS_XPLAN, DBMS_APPLICATION_INFO, ...).
// A package is registered with one call; its functions are then callable
// from SQL (`PKG.FN(...)`, `TABLE(PKG.FN(...))`, `PKG.FN(...).ATTR`) and its
// procedures and functions from anonymous PL/SQL blocks.
//
// Bodies receive the arguments in declared order, defaults filled in, each
// converted to the parameter's type (Number, Text or DateTime; null stays
// null). A procedure writes its OUT and IN OUT values back into the vector.
// Errors are thrown as OraError.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::simdb {

class Database;

enum class ParamMode { In, Out, InOut };

struct Param {
  std::string name;
  ValueType type = ValueType::Text;
  ParamMode mode = ParamMode::In;
  bool has_default = false;
  Value default_value;  // used when has_default
};

// A parameter with a default value.
Param param(std::string name, ValueType type, Value default_value);
// A parameter the caller must pass.
Param param(std::string name, ValueType type, ParamMode mode = ParamMode::In);

using Args = std::vector<Value>;
using Rows = std::vector<std::vector<Value>>;

struct Routine {
  enum Kind { Function, TableFunction, Procedure } kind = Function;
  std::string name;                  // within the package: "DISPLAY_CURSOR"
  std::vector<Param> params;
  ValueType returns = ValueType::Text;  // Function
  // TableFunction: the row columns. Function returning an object: its
  // attributes, read as `PKG.FN(...).ATTR`.
  std::vector<std::pair<std::string, ValueType>> columns;
  std::function<Value(Database&, Args&)> function;
  std::function<Args(Database&, Args&)> object;  // attribute values in `columns` order
  std::function<Rows(Database&, Args&)> table;
  std::function<void(Database&, Args&)> procedure;

  std::string qualified;  // "DBMS_XPLAN.DISPLAY_CURSOR", set on registration
};

struct Package {
  std::string name;
  std::vector<Routine> routines;
  std::vector<std::pair<std::string, Value>> constants;  // DBMS_SQLTUNE.SCOPE_COMPREHENSIVE
};

// Registers (or replaces) a package. Names are upper case.
void register_package(Package package);

// "PKG.NAME", upper case; nullptr when unknown.
const Routine* find_routine(std::string_view qualified);
const Value* find_constant(std::string_view qualified);
bool is_package(std::string_view name);
// Every registered table function, for the database to expose as a table.
std::vector<const Routine*> table_functions();

// Runs `body` once per process before any database opens: models register
// their packages through it from a static initialiser.
struct PackageRegistrar {
  explicit PackageRegistrar(Package (*make)());
};

}  // namespace orvex::simdb
