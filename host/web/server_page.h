#pragma once
// The page's files, compiled into the program (host/web/page/*, named by
// their path below it), and the script of the sign-in page.

#include <string_view>

namespace orvex::web {

struct PageFile {
  std::string_view content_type;
  std::string_view text;
};

// The page's file of that name ("index.html", "main.js"), or nothing.
const PageFile* page_file(std::string_view name);

// The script that posts the address's token and loads the page again.
std::string_view sign_in_script();

}  // namespace orvex::web
