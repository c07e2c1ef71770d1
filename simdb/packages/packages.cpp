/*
 * Holds one process-wide registry of built-in packages and answers lookups by qualified name.
 * Registration takes ownership of a package on the heap and indexes its routines and constants by
 * pointers into that object, so lookups return addresses and copy nothing. Replacing a package
 * first removes its old index entries, then retires the old object without destroying it.
 */
#include "simdb/packages/packages.h"

#include <map>
#include <memory>

namespace orvex::simdb {

namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<Package>, std::less<>> packages;
  std::map<std::string, const Routine*, std::less<>> routines;
  std::map<std::string, const Value*, std::less<>> constants;
  // A replaced package stays alive: open databases may still point into it.
  std::vector<std::unique_ptr<Package>> retired;
};

Registry& registry() {
  // Built on first use, so registrars in other files' static initialisers find it ready whatever
  // order they run in.
  static Registry r;
  return r;
}

}  // namespace

Param param(std::string name, ValueType type, Value default_value) {
  Param p;
  p.name = std::move(name);
  p.type = type;
  p.has_default = true;
  p.default_value = std::move(default_value);
  return p;
}

Param param(std::string name, ValueType type, ParamMode mode) {
  Param p;
  p.name = std::move(name);
  p.type = type;
  p.mode = mode;
  return p;
}

void register_package(Package package) {
  Registry& r = registry();
  // Moved to its final place before indexing, since the maps below keep addresses of its elements.
  auto owned = std::make_unique<Package>(std::move(package));
  // Drop what an earlier registration of the same package left.
  const std::string prefix = owned->name + ".";
  // The dot in the prefix limits the match to this package: "DBMS_SQL." does not match
  // "DBMS_SQLTUNE.X".
  for (auto it = r.routines.begin(); it != r.routines.end();)
    it = it->first.rfind(prefix, 0) == 0 ? r.routines.erase(it) : std::next(it);
  for (auto it = r.constants.begin(); it != r.constants.end();)
    it = it->first.rfind(prefix, 0) == 0 ? r.constants.erase(it) : std::next(it);
  for (Routine& routine : owned->routines) {
    routine.qualified = prefix + routine.name;
    r.routines[routine.qualified] = &routine;
  }
  for (auto& [name, value] : owned->constants) r.constants[prefix + name] = &value;
  auto& slot = r.packages[owned->name];
  // The slot is null on a first registration, so there is nothing to retire.
  if (slot) r.retired.push_back(std::move(slot));
  slot = std::move(owned);
}

const Routine* find_routine(std::string_view qualified) {
  const Registry& r = registry();
  auto it = r.routines.find(qualified);
  return it == r.routines.end() ? nullptr : it->second;
}

const Value* find_constant(std::string_view qualified) {
  const Registry& r = registry();
  auto it = r.constants.find(qualified);
  return it == r.constants.end() ? nullptr : it->second;
}

bool is_package(std::string_view name) {
  const Registry& r = registry();
  return r.packages.find(name) != r.packages.end();
}

std::vector<const Routine*> table_functions() {
  std::vector<const Routine*> out;
  for (const auto& [name, routine] : registry().routines)
    if (routine->kind == Routine::TableFunction) out.push_back(routine);
  return out;
}

PackageRegistrar::PackageRegistrar(Package (*make)()) { register_package(make()); }

}  // namespace orvex::simdb
