/*
 * Hands out the compiled-in script as a view, without copying it.
 */
#include "halvard/repository/mawr_script.h"

#include "halvard/repository/mawr.sql.h"

namespace orvex::halvard {

std::string_view shipped_mawr_script() { return mawr_sql; }

}  // namespace orvex::halvard
