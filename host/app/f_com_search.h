#pragma once
// `f_com_search`: the host's pick list (w_com_search) of a kind, with the
// text the list starts from. It returns once the user has closed the list:
// the picked entry's name is then in the message object's string parameter
// (empty when cancelled), its columns in gst_parm.str from 1 (for
// "METRICNAME": name, id, unit; for "PROGRAMNAME": the program's name,
// object id, type and owner; for "TABLENAME": name, owner, rows, last
// analyzed). The third argument is the kind's filter: for "TABLENAME" the
// owner whose tables are listed; other kinds do not use it. A kind without
// a list opens nothing.
//
// The program list serves two callers that name a program differently.
// The SQL search shows the pick as "OWNER.NAME" and looks for programs by
// that text (ProgramNames::Qualified, the default); the PL/SQL program
// sheet looks for the name itself in the text of the blocks that call the
// program, so its entries are the bare names, and its text finds a program
// by its name as well as by "OWNER.NAME" (ProgramNames::Bare). Either way
// the list offers the stored units that issue SQL (procedures, functions,
// package bodies, triggers, type bodies; a package by its body, whose
// object id its cursors carry), and a cancel leaves the record as it was.

#include <string>

#include "host/runtime/value.h"

namespace orvex::app {

enum class ProgramNames { Qualified, Bare };

void f_com_search(const Value& as_kind, const Value& as_text, const Value& as_filter,
                  ProgramNames names = ProgramNames::Qualified);

// What the list of a kind offers for a text, without opening it: the count
// of its entries and the greatest name among them ("" for none). -1 for a
// kind without a list or a failed query.
long search_matches(const std::string& kind, const std::string& text, std::string* greatest,
                    const std::string& filter = "");

}  // namespace orvex::app
