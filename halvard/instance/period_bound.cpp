/*
 * Passes only non-empty text to the date-time conversion; otherwise the untouched Value stays
 * null.
 */
#include "halvard/instance/period_bound.h"

#include "host/runtime/functions.h"

namespace orvex::halvard {

Value period_bound(const rt::EditMask& em) {
  Value v;
  if (!em.text().empty()) v = rt::DateTimeOf(em.text());
  return v;
}

}  // namespace orvex::halvard
