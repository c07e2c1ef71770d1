#pragma once
// The full-scan finder's cleaning of a filter predicate: the plan line's
// alias prefix ("T.") is taken out where it qualifies a name, that is at
// the start of the text or after a character that cannot end a name, and
// never inside a quoted literal, so "T.C1='S.HOLD'" under the prefix "S."
// keeps its literal and under "T." reads "C1='S.HOLD'".

#include <string>

namespace orvex::sennic {

std::string strip_alias_prefix(const std::string& predicate, const std::string& prefix);

}  // namespace orvex::sennic
