#pragma once
// Named binds (`:name`) of an Oracle statement, found at token level, for a
// driver that takes positional markers (`?`). Literals (including q'[...]'),
// quoted names, comments and hints are passed over whole; nothing else of
// the text is judged or changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::db {

// One occurrence of a bind: its name as Oracle compares it (upper case; a
// quoted name as written) and the bytes it covers, colon included.
struct BindPlace {
  std::string name;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The binds in order of appearance. `:=` and `::` are not binds.
std::vector<BindPlace> find_binds(std::string_view sql);

// The statement with each bind replaced by `markers[i]` markers ("?, ?"),
// markers[i] being the count for places[i]; a count of 0 gives one marker
// (bound as null, so `IN (:empty_list)` matches nothing).
std::string with_markers(std::string_view sql, const std::vector<BindPlace>& places,
                         const std::vector<std::size_t>& markers);

// Whether the statement's binds are in/out variables: an anonymous PL/SQL
// block (BEGIN or DECLARE first, after comments) or a CALL of a procedure.
bool binds_in_out(std::string_view sql);

}  // namespace orvex::db
