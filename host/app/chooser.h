#pragma once
// A modal chooser: a response window that offers entries by their text and
// closes on the one the user takes (the pick list of f_com_search, the
// graph-type chooser). The host program answers one with `choose TEXT`.

#include <string>
#include <vector>

namespace orvex::app {

class Chooser {
 public:
  virtual ~Chooser() = default;
  // The entries offered, by their text, in order.
  virtual std::vector<std::string> entries() const = 0;
  // Takes the entry of that text and confirms, as the user would; false,
  // doing nothing, when no entry has that text.
  virtual bool choose(const std::string& text) = 0;
};

}  // namespace orvex::app
