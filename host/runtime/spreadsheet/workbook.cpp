/*
 * Edits single cells of an xlsx package and writes the package back over the file it was opened
 * from, with untouched parts copied byte for byte. Opening reads just the relationships and the
 * workbook part; worksheets, shared strings and styles are parsed when an edit first needs them
 * and then stay cached as libxml2 trees. The per-part helpers hold plain pointers into those
 * trees, which the cache owns. An edit changes a tree or, for a row the worksheet lacks, a compact
 * list, and marks the part dirty. Saving renders the dirty parts and merges those rows in.
 */
#include "host/runtime/spreadsheet/workbook.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "host/runtime/utf16.h"

namespace orvex::spreadsheet {

namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The grid ends at cell XFD1048576; XFD is 24*676 + 6*26 + 4 = 16384.
constexpr int kMaxColumn = 16384;
constexpr long kMaxRow = 1048576;
// Counted in UTF-16 units, so a character that takes a surrogate pair counts as two.
constexpr std::size_t kMaxCellText = 32767;
// The format a date-time takes in a cell that has no date format.
constexpr const char* kDateTimeFormat = "yyyy-mm-dd hh:mm:ss";

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Compares the local name alone, so elements match whatever namespace prefix the part uses. A null
// node matches nothing.
bool is(const xmlNode* n, const char* local) {
  return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

xmlNode* first_child(xmlNode* parent, const char* local) {
  for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
    if (is(c, local)) return c;
  return nullptr;
}

// An absent attribute and an empty one both come back as "". The copy libxml2 hands out has to be
// freed here.
std::string attr(const xmlNode* n, const char* name) {
  xmlChar* v = xmlGetNoNsProp(n, X(name));
  if (!v) return {};
  std::string out(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return out;
}

// For attributes that carry a namespace, such as the r:id of a sheet, which attr() does not see.
std::string ns_attr(const xmlNode* n, const char* name, const char* ns) {
  xmlChar* v = xmlGetNsProp(n, X(name), X(ns));
  if (!v) return {};
  std::string out(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return out;
}

void set_attr(xmlNode* n, const char* name, const std::string& value) { xmlSetProp(n, X(name), X(value.c_str())); }

void remove_attr(xmlNode* n, const char* name) {
  if (xmlAttr* a = xmlHasNsProp(n, X(name), nullptr)) xmlRemoveProp(a);
}

// The whole text has to be a number: "12" gives 12, while "", "12a" and "+12" give the fallback,
// as does a value too large for a long.
long to_long(const std::string& s, long fallback = 0) {
  long v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

bool truthy(const std::string& s) { return s == "1" || s == "true"; }

std::string text_of(xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  if (!v) return {};
  std::string out(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return out;
}

// A new element in the namespace its parent is in.
// (Its name comes from the document's dictionary when it has one.)
xmlNode* new_element(xmlNode* parent, const char* local) {
  // The node is not linked into the tree yet; the caller has to add it, and from then on the
  // document owns it.
  return xmlNewDocNode(parent->doc, parent->ns, X(local), nullptr);
}

// Takes raw text: going through a text node means that "&" or "<" needs no escaping by the caller.
// The element returned already belongs to the tree.
xmlNode* append_text_element(xmlNode* parent, const char* local, const std::string& text) {
  xmlNode* e = new_element(parent, local);
  xmlAddChild(parent, e);
  xmlAddChild(e, xmlNewText(X(text.c_str())));  // escaped when written
  return e;
}

// A part's folder and a relationship's target resolved against it.
std::string part_folder(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A leading "/" makes the target start at the package root; otherwise it starts at the folder of
// the part. From "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
// "../a.xml" gives "a.xml". A ".." with nothing left to remove is dropped, and the result has no
// leading slash, as the package lookups here use it.
std::string resolve(const std::string& from_part, const std::string& target) {
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : part_folder(from_part) + target;
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t cut = path.find('/', at);
    const std::string segment = path.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    if (segment == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!segment.empty() && segment != ".") {
      parts.push_back(segment);
    }
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root gives
// "_rels/NAME.rels".
std::string rels_part_of(const std::string& part) {
  return part_folder(part) + "_rels/" + part.substr(part_folder(part).size()) + ".rels";
}

// A text as the package's string type carries it: characters XML cannot
// hold as _xHHHH_, and a literal "_xHHHH_" with its underscore escaped.
std::string xml_string(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Tells whether the seven bytes from `at` on look like an escape: "_x", four hex digits, "_".
  const auto hex4 = [](std::string_view s, std::size_t at) {
    if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
  };
  // The byte 0x01 becomes "_x0001_", and a literal "_x0041_" becomes "_x005F_x0041_", which a
  // reader turns back into the same text instead of "A". Only the underscore is replaced, so the
  // scan goes on right behind it and also finds an escape that shares its last underscore with
  // this one.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "_x%04X_", c);
      out += buf;
    } else if (c == '_' && hex4(utf8, i)) {
      out += "_x005F_";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Whether a number format shows a date or a time.
bool is_date_format(int id, const std::string& code) {
  // These are numbers of built-in date and time formats, which have no entry in the styles part.
  // Custom formats start at 164; below that the code text is not looked at.
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
    return true;
  if (id < 164) return false;
  bool quoted = false;
  // Looks for a date or time letter outside literals. Quoted text is skipped, and a backslash, "_"
  // or "*" takes the next character with it, so "0\d" is no date format.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      // A bracket that starts with h, m or s is an elapsed time such as [h]. Others are passed
      // over whole; otherwise the "d" in "[Red]0.00" would make that a date format.
      const std::size_t close = code.find(']', i);
      const std::string inside = code.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
      if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M' ||
                              inside[0] == 's' || inside[0] == 'S'))
        return true;
      if (close == std::string::npos) break;
      i = close;
    } else if (std::strchr("dDmMyYhHsS", c) != nullptr) {
      return true;
    } else if (c == ';') {
      break;  // the first section decides
    }
  }
  return false;
}

// The UTF-16 length of a text, or -1 when it is no valid UTF-8.
long utf16_length(std::string_view s) {
  long n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length of the sequence: 110 two bytes, 1110 three,
    // 11110 four. A byte that cannot start a sequence gives 0 and ends the count with -1, as does
    // a sequence cut short.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return -1;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
    // Four bytes of UTF-8 become a surrogate pair, so an emoji such as U+1F600 counts 2 where "é"
    // counts 1.
    n += len == 4 ? 2 : 1;
    i += len;
  }
  return n;
}

// The fewest digits that read back as the same double, with a point whatever the locale: 0.1 gives
// "0.1". 64 bytes are ample for that form.
std::string shortest(double d) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

}  // namespace

// Takes one to three letters in either case and then a row number without leading zeros. "ab12"
// gives column 1*26 + 2 = 28, row 12; "A", "12", "A0", "$A$1" and "XFE1" give nothing. A fourth
// letter fails as a bad row digit.
std::optional<CellRef> parse_cell(std::string_view address) {
  std::size_t i = 0;
  int column = 0;
  while (i < address.size() && i < 3) {
    char c = address[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + (c - 'A' + 1);
    ++i;
  }
  if (i == 0 || i == address.size() || column > kMaxColumn) return std::nullopt;
  if (address[i] == '0') return std::nullopt;
  long row = 0;
  for (; i < address.size(); ++i) {
    if (address[i] < '0' || address[i] > '9') return std::nullopt;
    row = row * 10 + (address[i] - '0');
    // Checked at each digit, so a long run of digits stops here before the number can overflow.
    if (row > kMaxRow) return std::nullopt;
  }
  return CellRef{column, row};
}

// The reverse of the letters in parse_cell(). There is no digit for zero, hence the minus one in
// each step: 28 gives r = 1, "B", and leaves 27 / 26 = 1, which gives "A", so "AB". Zero or less
// gives an empty text.
std::string column_letters(int column) {
  std::string out;
  while (column > 0) {
    const int r = (column - 1) % 26;
    out.insert(out.begin(), static_cast<char>('A' + r));
    column = (column - 1) / 26;
  }
  return out;
}

// --- parts as XML -----------------------------------------------------------------

struct Workbook::Xml {
  // Owned here. The node pointers in Sheet, Strings and Styles lead into this document and are
  // valid only as long as it lives.
  xmlDocPtr doc = nullptr;
  // Set by whoever changes the tree; save() renders the parts that have it and copies the rest
  // from the package.
  bool dirty = false;
  ~Xml() {
    if (doc) xmlFreeDoc(doc);
  }
  xmlNode* root() const { return xmlDocGetRootElement(doc); }
};

// Parses a part on first use and returns the same tree from then on, so that all edits to a part
// meet in one document. Each tree sits behind a pointer of its own, which keeps the returned
// reference good while other parts are loaded. A missing or unreadable part throws EditRefused.
Workbook::Xml& Workbook::xml(const std::string& part) {
  auto it = xml_.find(part);
  if (it != xml_.end()) return *it->second;
  const Part* p = package_.find(part);
  if (!p) throw EditRefused("the workbook has no part " + part);
  auto x = std::make_unique<Xml>();
  // NONET keeps the parser from fetching anything over the network, and the other two flags keep
  // its messages off stderr. The part name serves only as the document's address.
  x->doc = xmlReadMemory(p->bytes.data(), static_cast<int>(p->bytes.size()), part.c_str(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!x->doc || !x->root()) throw EditRefused("the part " + part + " is no XML");
  return *xml_.emplace(part, std::move(x)).first->second;
}

// --- worksheets -----------------------------------------------------------------

struct Workbook::Sheet {
  Xml* xml = nullptr;
  xmlNode* data = nullptr;  // sheetData
  struct Row {
    xmlNode* node = nullptr;
    // False until a write first reaches the row; before that `style`, the spans and `cells` hold
    // only their defaults.
    bool indexed = false;
    int style = -1;                                 // the row's own format, -1 for none
    long span_lo = 0, span_hi = 0;                  // its spans, 0 when it has none
    std::vector<std::pair<int, xmlNode*>> cells;    // by column, ascending
  };
  std::map<long, Row> rows;
  struct Cols {
    int min, max, style;
  };
  std::vector<Cols> cols;
  // The box around the cells written since the worksheet was loaded, kept by note(). Zero stands
  // for nothing written, since columns and rows count from 1.
  int min_col = 0, max_col = 0;
  long min_row = 0, max_row = 0;
  // The rows the worksheet did not have, which edits made: kept as their
  // cells' text, not as XML nodes, and written out between the others when
  // the workbook is saved. (When <sheetData> carries attributes of its own,
  // every edit goes into the XML instead.)
  struct NewCell {
    int col = 0;
    int style = 0;
    char type = 0;  // 0 a number, 's' a shared string, 'b' a truth value
    // Goes into the XML without escaping, so it may hold only a number, a truth value or a shared
    // string's index; texts go through Strings::add().
    std::string v;
  };
  // By row number, each list ascending by column. A list may be empty, after a cell in it was
  // cleared, and then no row is written.
  std::map<long, std::vector<NewCell>> added;
  // Whether new rows may go to `added`. worksheet_text() writes the <sheetData> tag anew, without
  // attributes, so this holds only if the tag has none and declares no namespaces. It is set once
  // in sheet().
  bool compact = true;

  void index_row(Row& row) {
    if (row.indexed) return;
    row.indexed = true;
    // The row's "s" counts only together with customFormat; without it the row has no format to
    // pass on to new cells.
    if (truthy(attr(row.node, "customFormat"))) row.style = static_cast<int>(to_long(attr(row.node, "s")));
    if (const std::string spans = attr(row.node, "spans"); !spans.empty()) {
      const std::size_t colon = spans.find(':');
      row.span_lo = to_long(spans.substr(0, colon));
      row.span_hi = colon == std::string::npos ? row.span_lo : to_long(spans.substr(colon + 1));
    }
    int last = 0;
    const long r = to_long(attr(row.node, "r"));
    // Cell addresses are optional in the format. A cell without a usable one, or one not past its
    // predecessor, takes the next column: after C5 it becomes D5. The address is written back, so
    // the cell keeps its place when another is inserted before it, and `cells` stays ascending for
    // the binary search in cell().
    for (xmlNode* c = row.node->children; c; c = c->next) {
      if (!is(c, "c")) continue;
      int col = last + 1;
      if (const std::optional<CellRef> at = parse_cell(attr(c, "r")); at && at->column > last) {
        col = at->column;
      } else {
        set_attr(c, "r", column_letters(col) + std::to_string(r));
      }
      row.cells.emplace_back(col, c);
      last = col;
    }
  }

  int column_style(int col) const {
    // The first range holding the column decides; a column in no range has format 0.
    for (const Cols& c : cols)
      if (col >= c.min && col <= c.max) return c.style;
    return 0;
  }

  // A new element named by the document's dictionary, in the namespace of
  // its parent.
  xmlNode* element(xmlNode* parent, const char* local) const {
    return xmlNewDocNode(xml->doc, parent->ns, X(local), nullptr);
  }

  // The cell's element, made where it belongs when it is not there; `fresh`
  // tells which, `style` is the format a fresh one took.
  xmlNode* cell(CellRef at, bool& fresh, int& style) {
    // Looks the row up, or makes it, and then does the same for the cell, keeping both the XML and
    // the index in ascending order. A cell found leaves `style` at 0; the caller reads its format
    // from the node.
    fresh = false;
    style = 0;
    auto it = rows.find(at.row);
    if (it == rows.end()) {
      xmlNode* node = element(data, "row");
      xmlNewProp(node, X("r"), X(std::to_string(at.row).c_str()));
      // The new row goes before the first row with a higher number, or last when there is none,
      // because rows must stand in ascending order.
      const auto next = rows.upper_bound(at.row);
      if (next != rows.end())
        xmlAddPrevSibling(next->second.node, node);
      else
        xmlAddChild(data, node);
      // Marked as indexed from the start, as it has no cells to read. Style -1 lets its cells take
      // the column's format.
      it = rows.emplace(at.row, Row{node, true, -1, 0, 0, {}}).first;
    }
    Row& row = it->second;
    index_row(row);
    // Writing left to right, the column lies past the last cell, so `pos` stays at the end and no
    // search is needed.
    auto pos = row.cells.end();
    if (!row.cells.empty() && row.cells.back().first >= at.column) {
      pos = std::lower_bound(row.cells.begin(), row.cells.end(), at.column,
                             [](const std::pair<int, xmlNode*>& c, int col) { return c.first < col; });
      if (pos != row.cells.end() && pos->first == at.column) return pos->second;
    }
    fresh = true;
    xmlNode* node = element(row.node, "c");
    xmlNewProp(node, X("r"), X((column_letters(at.column) + std::to_string(at.row)).c_str()));
    // The row's format comes before the column's. Format 0 is the default and needs no attribute.
    style = row.style >= 0 ? row.style : column_style(at.column);
    if (style > 0) xmlNewProp(node, X("s"), X(std::to_string(style).c_str()));
    if (pos != row.cells.end())
      xmlAddPrevSibling(pos->second, node);
    else
      xmlAddChild(row.node, node);
    // Comes after the XML insertion, since inserting into the vector invalidates `pos`.
    row.cells.insert(pos, {at.column, node});
    // A row's spans only hint at its cells; they must hold the new one.
    if (row.span_lo > 0 && (at.column < row.span_lo || at.column > row.span_hi)) {
      // With spans "2:5", a cell in column 7 makes them "2:7".
      row.span_lo = std::min<long>(row.span_lo, at.column);
      row.span_hi = std::max<long>(row.span_hi, at.column);
      set_attr(row.node, "spans", std::to_string(row.span_lo) + ":" + std::to_string(row.span_hi));
    }
    return node;
  }

  void note(CellRef at) {
    if (min_col == 0 || at.column < min_col) min_col = at.column;
    if (at.column > max_col) max_col = at.column;
    if (min_row == 0 || at.row < min_row) min_row = at.row;
    if (at.row > max_row) max_row = at.row;
  }

  // The used range in <dimension> grows to hold the cells written.
  void update_dimension() {
    // <dimension> is optional: without one, or without writes, nothing changes. With "B2:C4" and a
    // write to D1 it becomes "B1:D4". Since it only takes the union with the written box, running
    // it again at a later save gives the same result.
    if (min_col == 0) return;
    xmlNode* dim = first_child(xml->root(), "dimension");
    if (!dim) return;
    const std::string ref = attr(dim, "ref");
    const std::size_t colon = ref.find(':');
    const std::optional<CellRef> a = parse_cell(ref.substr(0, colon));
    const std::optional<CellRef> b = colon == std::string::npos ? a : parse_cell(ref.substr(colon + 1));
    int c0 = min_col, c1 = max_col;
    long r0 = min_row, r1 = max_row;
    // "A1" alone is what an empty worksheet says.
    if (a && b && !(ref == "A1" && colon == std::string::npos)) {
      c0 = std::min(c0, a->column);
      c1 = std::max(c1, b->column);
      r0 = std::min(r0, a->row);
      r1 = std::max(r1, b->row);
    }
    const std::string from = column_letters(c0) + std::to_string(r0), to = column_letters(c1) + std::to_string(r1);
    set_attr(dim, "ref", from == to ? from : from + ":" + to);
  }
};

// Worksheets count from 1. The first edit of a worksheet builds its row index; later ones get the
// same Sheet, which has to live on because `added` exists nowhere else.
Workbook::Sheet& Workbook::sheet(int n) {
  if (n < 1 || n > worksheet_count())
    throw EditRefused("the workbook has no worksheet " + std::to_string(n) + " (it has " +
                      std::to_string(worksheet_count()) + ")");
  auto it = edited_.find(n);
  if (it != edited_.end()) return *it->second;
  auto s = std::make_unique<Sheet>();
  s->xml = &xml(sheets_[static_cast<std::size_t>(n - 1)].part);
  xmlNode* root = s->xml->root();
  if (!is(root, "worksheet")) throw EditRefused("worksheet " + std::to_string(n) + " is no worksheet part");
  s->data = first_child(root, "sheetData");
  if (!s->data) throw EditRefused("worksheet " + std::to_string(n) + " has no cell data");
  // A plain <sheetData> can be rewritten as text without losing anything from its tag.
  s->compact = s->data->properties == nullptr && s->data->nsDef == nullptr;
  if (xmlNode* cols = first_child(root, "cols"))
    for (xmlNode* c = cols->children; c; c = c->next)
      if (is(c, "col"))
        s->cols.push_back({static_cast<int>(to_long(attr(c, "min"))), static_cast<int>(to_long(attr(c, "max"))),
                           static_cast<int>(to_long(attr(c, "style")))});
  long last = 0;
  for (xmlNode* r = s->data->children; r; r = r->next) {
    if (!is(r, "row")) continue;
    long number = to_long(attr(r, "r"));
    // A row without a number, or with one not above its predecessor's, takes the next number. It
    // is written back so that the XML and the index agree: a bare row after row 7 becomes row 8.
    if (number <= last) {
      number = last + 1;
      set_attr(r, "r", std::to_string(number));
    }
    s->rows.emplace(number, Sheet::Row{r, false, -1, 0, 0, {}});
    last = number;
  }
  return *edited_.emplace(n, std::move(s)).first->second;
}

// --- shared strings ---------------------------------------------------------------

struct Workbook::Strings {
  Xml* xml = nullptr;
  std::map<std::string, long> index;  // plain strings only
  // The entries in the table, and so also the index the next new one gets.
  long count = 0;
  long base_refs = 0;  // the references the part counted when read
  long refs = 0;

  // Returns the index for the cell's <v>. The key is the text as given, not its escaped form, so a
  // text added here is found again even if it needed escapes.
  long add(const std::string& text) {
    if (auto it = index.find(text); it != index.end()) {
      ++refs;
      return it->second;
    }
    xmlNode* si = new_element(xml->root(), "si");
    xmlAddChild(xml->root(), si);
    xmlNode* t = append_text_element(si, "t", xml_string(text));
    // Without xml:space="preserve" a reader may drop the white space at either end of the text.
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t' ||
                          text.front() == '\n' || text.back() == '\n'))
      xmlSetNsProp(t, xmlSearchNsByHref(xml->doc, t, XML_XML_NAMESPACE), X("space"), X("preserve"));
    index.emplace(text, count);
    ++refs;
    return count++;
  }

  void finish() {
    set_attr(xml->root(), "uniqueCount", std::to_string(count));
    // Computed from the count first read rather than added to the attribute, so that saving twice
    // does not count references twice.
    set_attr(xml->root(), "count", std::to_string(base_refs + refs));
  }
};

// Loads the table on first use and makes the part when the workbook names none. The part has to be
// in the package before xml() can parse it.
Workbook::Strings& Workbook::strings() {
  if (strings_) return *strings_;
  if (strings_part_.empty()) {
    strings_part_ = resolve(workbook_part_, "sharedStrings.xml");
    // A part of that name may be there without a relationship to it; the new table then takes
    // another name and leaves it alone.
    if (package_.find(strings_part_)) strings_part_ = resolve(workbook_part_, "sharedStrings1.xml");
    package_.put(strings_part_, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                                    "<sst xmlns=\"" + kMainNs + "\" count=\"0\" uniqueCount=\"0\"/>");
    add_part_reference(strings_part_, "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
                       "sharedStrings");
  }
  auto s = std::make_unique<Strings>();
  s->xml = &xml(strings_part_);
  s->base_refs = to_long(attr(s->xml->root(), "count"));
  for (xmlNode* si = s->xml->root()->children; si; si = si->next) {
    if (!is(si, "si")) continue;
    xmlNode* t = first_child(si, "t");
    // Plain means a single <t> and no other element. An entry with formatted runs or phonetic text
    // must not be shared with a plain text that reads the same.
    bool plain = t != nullptr;
    for (xmlNode* c = si->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && c != t) plain = false;
    // Only a plain text is shared again; the escapes are left as stored, so
    // a text with one is never matched and gets an entry of its own.
    if (plain) {
      const std::string text = text_of(t);
      // emplace keeps the first of equal entries, so a duplicate text is given its lowest index.
      if (text.find("_x") == std::string::npos) s->index.emplace(text, s->count);
    }
    // Counts the entries that are not indexed as well: cells refer to the position among all of
    // them.
    ++s->count;
  }
  strings_ = std::move(s);
  return *strings_;
}

// --- styles -------------------------------------------------------------------

struct Workbook::Styles {
  Xml* xml = nullptr;
  xmlNode* xfs = nullptr;  // cellXfs
  std::vector<xmlNode*> xf;
  std::map<int, std::string> formats;  // custom number formats
  int date_format = -1;
  std::map<std::pair<int, int>, int> derived;  // (xf, what) -> xf

  xmlNode* numfmts() {
    xmlNode* root = xml->root();
    xmlNode* n = first_child(root, "numFmts");
    if (!n) {
      n = new_element(root, "numFmts");
      set_attr(n, "count", "0");
      // The schema wants numFmts ahead of the other children of the style sheet, so it cannot
      // simply be appended.
      if (root->children)
        xmlAddPrevSibling(first_element(root), n);
      else
        xmlAddChild(root, n);
    }
    return n;
  }
  static xmlNode* first_element(xmlNode* parent) {
    for (xmlNode* c = parent->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) return c;
    return parent->children;
  }

  // Uses a custom format with the same code if the workbook has one; otherwise it adds one under
  // the first free id from 164 on. With 164 and 165 taken that is 166. The id is remembered for
  // later calls.
  int date_format_id() {
    if (date_format >= 0) return date_format;
    for (const auto& [id, code] : formats)
      if (code == kDateTimeFormat) return date_format = id;
    int id = 164;
    while (formats.count(id)) ++id;
    xmlNode* list = numfmts();
    xmlNode* f = new_element(list, "numFmt");
    set_attr(f, "numFmtId", std::to_string(id));
    set_attr(f, "formatCode", kDateTimeFormat);
    xmlAddChild(list, f);
    formats[id] = kDateTimeFormat;
    set_attr(list, "count", std::to_string(formats.size()));
    return date_format = id;
  }

  // What each cell format is, read once: bit 1 a date format, bit 2 the
  // quote prefix; -1 not read yet.
  std::vector<int> traits;
  int trait(int style) {
    if (style < 0 || style >= static_cast<int>(xf.size())) return 0;
    // derive() adds formats after the first read; they come in as -1, not read yet. Entries
    // already read stay right because existing formats do not change.
    if (traits.size() < xf.size()) traits.resize(xf.size(), -1);
    int& t = traits[static_cast<std::size_t>(style)];
    if (t < 0) {
      xmlNode* x = xf[static_cast<std::size_t>(style)];
      const int id = static_cast<int>(to_long(attr(x, "numFmtId")));
      const auto it = formats.find(id);
      t = (is_date_format(id, it == formats.end() ? std::string() : it->second) ? 1 : 0) |
          (truthy(attr(x, "quotePrefix")) ? 2 : 0);
    }
    return t;
  }
  bool shows_date(int style) { return (trait(style) & 1) != 0; }
  bool quoted(int style) { return (trait(style) & 2) != 0; }

  enum What { kDate = 1, kQuote = 2, kUnquote = 3 };
  // The cell format like `style` but with a date format, or with the quote
  // prefix on or off; one per format and change.
  int derive(int style, What what) {
    // A cell may name a format the styles part does not have; the copy is then made from format 0.
    if (style < 0 || style >= static_cast<int>(xf.size())) style = 0;
    if (auto it = derived.find({style, what}); it != derived.end()) return it->second;
    // A deep copy, so that alignment, protection and the font, fill and border numbers carry over.
    xmlNode* copy = xf.empty() ? new_element(xfs, "xf") : xmlCopyNode(xf[static_cast<std::size_t>(style)], 1);
    if (xf.empty()) {
      for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) set_attr(copy, a, "0");
    }
    if (what == kDate) {
      set_attr(copy, "numFmtId", std::to_string(date_format_id()));
      set_attr(copy, "applyNumberFormat", "1");
    } else if (what == kQuote) {
      set_attr(copy, "quotePrefix", "1");
    } else {
      remove_attr(copy, "quotePrefix");
    }
    // Appended at the end, so the numbers cells already hold keep their meaning. With five
    // formats, 0 to 4, the copy becomes 5, and asking for the same change again gives 5 from
    // `derived`.
    xmlAddChild(xfs, copy);
    xf.push_back(copy);
    set_attr(xfs, "count", std::to_string(xf.size()));
    const int made = static_cast<int>(xf.size()) - 1;
    derived[{style, what}] = made;
    return made;
  }
};

// Loads the styles on first use. A workbook without a styles part gets a minimal one, whose single
// cell format 0 matches what cells without "s" already use; its first two fills, none and gray125,
// are the ones spreadsheet programs reserve.
Workbook::Styles& Workbook::styles() {
  if (styles_) return *styles_;
  if (styles_part_.empty()) {
    styles_part_ = resolve(workbook_part_, "styles.xml");
    package_.put(styles_part_, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                                   "<styleSheet xmlns=\"" + kMainNs +
                                   "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                   "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
                                   "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border>"
                                   "<left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs "
                                   "count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                                   "</cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                                   "borderId=\"0\" xfId=\"0\"/></cellXfs></styleSheet>");
    add_part_reference(styles_part_, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                       "styles");
  }
  auto s = std::make_unique<Styles>();
  s->xml = &xml(styles_part_);
  xmlNode* root = s->xml->root();
  if (xmlNode* list = first_child(root, "numFmts"))
    for (xmlNode* f = list->children; f; f = f->next)
      if (is(f, "numFmt")) s->formats[static_cast<int>(to_long(attr(f, "numFmtId")))] = attr(f, "formatCode");
  s->xfs = first_child(root, "cellXfs");
  if (!s->xfs) throw EditRefused("the styles part has no cell formats");
  // In document order, since the position is the format's number.
  for (xmlNode* x = s->xfs->children; x; x = x->next)
    if (is(x, "xf")) s->xf.push_back(x);
  styles_ = std::move(s);
  return *styles_;
}

// Gives the format number the cell should have for the value and may add a format to the styles
// part; the caller stores the number. Numbers, truth values and empty cells keep the format they
// have.
int Workbook::style_for(int current, const CellInput& value) {
  if (value.kind == CellInput::Kind::DateTime) {
    Styles& st = styles();
    // A cell that already shows dates keeps its own date format; only others get kDateTimeFormat.
    if (!st.shows_date(current)) {
      modified_ = true;
      st.xml->dirty = true;
      return st.derive(current, Styles::kDate);
    }
    return current;
  }
  if (value.kind == CellInput::Kind::Text) {
    // The quote prefix lives in the cell format: a text that needs it gets a
    // format with it, one that does not loses it.
    if (value.quote_prefix || current > 0) {
      // Reached only when a prefix is wanted or the cell has a format. Plain text in a cell of
      // format 0 thus never loads or creates the styles part.
      Styles& st = styles();
      if (value.quote_prefix != st.quoted(current)) {
        st.xml->dirty = true;
        return st.derive(current, value.quote_prefix ? Styles::kQuote : Styles::kUnquote);
      }
    }
  }
  return current;
}

// --- the workbook ---------------------------------------------------------------

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

// Returns null and sets `error` on failure. The helpers throw EditRefused for a missing or broken
// part, which is caught at the end and reported the same way. Worksheet parts are only looked up
// here, not parsed, so a broken one shows at its first edit.
std::unique_ptr<Workbook> Workbook::open(const std::filesystem::path& file, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<Workbook> {
    if (error) *error = why;
    return nullptr;
  };
  std::string why;
  std::optional<Package> pkg = Package::read(file, &why);
  if (!pkg) return fail(file.filename().string() + " is no workbook: " + why);
  std::unique_ptr<Workbook> wb(new Workbook());
  wb->path_ = file;
  wb->package_ = std::move(*pkg);
  try {
    // The package's own relationships name its workbook part.
    wb->workbook_part_ = "xl/workbook.xml";
    if (wb->package_.find("_rels/.rels")) {
      Xml& rels = wb->xml("_rels/.rels");
      for (xmlNode* r = rels.root()->children; r; r = r->next)
        if (is(r, "Relationship") && attr(r, "Type") == std::string(kRelTypeBase) + "officeDocument")
          wb->workbook_part_ = resolve("", attr(r, "Target"));
    }
    if (!wb->package_.find(wb->workbook_part_)) return fail(file.filename().string() + " is no workbook: it has no workbook part");
    wb->workbook_rels_part_ = rels_part_of(wb->workbook_part_);
    std::map<std::string, std::pair<std::string, std::string>> targets;  // id -> (type, part)
    if (wb->package_.find(wb->workbook_rels_part_)) {
      Xml& rels = wb->xml(wb->workbook_rels_part_);
      for (xmlNode* r = rels.root()->children; r; r = r->next) {
        // An external target is an address outside the package, not a part.
        if (!is(r, "Relationship") || attr(r, "TargetMode") == "External") continue;
        std::string type = attr(r, "Type");
        // Only the last segment of the type is kept, so ".../relationships/worksheet" becomes
        // "worksheet".
        if (const std::size_t slash = type.rfind('/'); slash != std::string::npos) type = type.substr(slash + 1);
        const std::string part = resolve(wb->workbook_part_, attr(r, "Target"));
        targets[attr(r, "Id")] = {type, part};
        if (type == "sharedStrings") wb->strings_part_ = part;
        if (type == "styles") wb->styles_part_ = part;
      }
    }
    Xml& book = wb->xml(wb->workbook_part_);
    if (!is(book.root(), "workbook")) return fail(file.filename().string() + " is no workbook: its main part is no workbook");
    if (xmlNode* pr = first_child(book.root(), "workbookPr")) wb->date1904_ = truthy(attr(pr, "date1904"));
    if (xmlNode* sheets = first_child(book.root(), "sheets")) {
      for (xmlNode* s = sheets->children; s; s = s->next) {
        if (!is(s, "sheet")) continue;
        // The sheet element names its part by relationship id. The order here is the workbook's
        // own and gives the worksheets their numbers; an entry that is skipped takes up no number.
        const auto it = targets.find(ns_attr(s, "id", kRelNs));
        if (it == targets.end() || it->second.first != "worksheet") continue;  // chart sheets are no worksheets
        if (!wb->package_.find(it->second.second)) continue;
        wb->sheets_.push_back({attr(s, "name"), it->second.second});
      }
    }
  } catch (const EditRefused& e) {
    return fail(file.filename().string() + " is no workbook: " + e.what());
  }
  return wb;
}

// A number out of range gives a reference to a shared empty text instead of throwing as sheet()
// does.
const std::string& Workbook::worksheet_name(int n) const {
  static const std::string none;
  return n >= 1 && n <= worksheet_count() ? sheets_[static_cast<std::size_t>(n - 1)].name : none;
}

// A new part needs two entries: its content type in [Content_Types].xml and a relationship from
// the workbook part. The part has to lie in or below the workbook's folder, because the
// relationship's target is made by cutting that folder off: "xl/styles.xml" becomes "styles.xml".
void Workbook::add_part_reference(const std::string& part, const std::string& content_type,
                                  const std::string& rel_type) {
  Xml& types = xml("[Content_Types].xml");
  xmlNode* o = new_element(types.root(), "Override");
  set_attr(o, "PartName", "/" + part);
  set_attr(o, "ContentType", content_type);
  xmlAddChild(types.root(), o);
  types.dirty = true;
  if (!package_.find(workbook_rels_part_))
    package_.put(workbook_rels_part_,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
  Xml& rels = xml(workbook_rels_part_);
  std::vector<std::string> ids;
  for (xmlNode* r = rels.root()->children; r; r = r->next)
    if (is(r, "Relationship")) ids.push_back(attr(r, "Id"));
  // Starts past the number of ids and climbs to a free one: with rId1 and rId3 present it tries
  // rId3, finds it taken and uses rId4.
  int n = static_cast<int>(ids.size()) + 1;
  while (std::find(ids.begin(), ids.end(), "rId" + std::to_string(n)) != ids.end()) ++n;
  xmlNode* r = new_element(rels.root(), "Relationship");
  set_attr(r, "Id", "rId" + std::to_string(n));
  set_attr(r, "Type", std::string(kRelTypeBase) + rel_type);
  set_attr(r, "Target", part.substr(part_folder(workbook_part_).size()));
  xmlAddChild(rels.root(), r);
  rels.dirty = true;
}

// The checks on position, number, text length and date come before the worksheet is touched, so a
// value they refuse leaves the workbook as it was.
void Workbook::set_cell(int n, CellRef at, const CellInput& value) {
  if (at.column < 1 || at.column > kMaxColumn || at.row < 1 || at.row > kMaxRow)
    throw EditRefused("there is no cell at column " + std::to_string(at.column) + ", row " + std::to_string(at.row));
  double serial = 0;
  if (value.kind == CellInput::Kind::Number && !std::isfinite(value.number))
    throw EditRefused("a cell cannot hold the number " + shortest(value.number));
  std::string repaired;  // a text that is no valid UTF-8, its bad bytes as U+FFFD
  long length = 0;
  if (value.kind == CellInput::Kind::Text) {
    length = utf16_length(value.text);
    if (length < 0) {
      repaired = rt::from_utf16(rt::to_utf16(value.text));
      length = utf16_length(repaired);
    }
    if (length > static_cast<long>(kMaxCellText))
      throw EditRefused("a cell holds at most 32767 characters; the text has " + std::to_string(length));
  }
  if (value.kind == CellInput::Kind::DateTime) {
    // A date is a count of days, its time the fraction. A time alone is just the fraction: 18:00
    // is 0.75. 1970-01-01 is day 25569 in the 1900 date system and, 1462 days less, day 24107 in
    // the 1904 one.
    serial = value.time_of_day ? static_cast<double>(value.when.time_of_day_micros()) / DateTime::kMicrosPerDay
                               : value.when.days() + (date1904_ ? 24107.0 : 25569.0);
    // 9999-12-31 is day 2958465 in the 1900 system, so any time on that day still passes.
    if (serial < 0 || serial >= 2958466)
      throw EditRefused("a cell cannot hold the date " + Value(value.when).to_string());
  }
  Sheet& s = sheet(n);
  // A row the XML has is edited there; a row it lacks goes to `added`, and later writes to that
  // row follow it there because `rows` does not learn of it.
  if (s.compact && !s.rows.count(at.row)) {
    set_added_cell(s, at, value, serial, repaired.empty() ? value.text : repaired);
    return;
  }
  bool fresh = false;
  int current = 0;
  xmlNode* c = s.cell(at, fresh, current);
  s.xml->dirty = true;
  modified_ = true;
  s.note(at);
  if (!fresh) {
    // What the cell held goes: its value, formula and type.
    for (xmlNode* child = c->children; child;) {
      // Read before the node is freed, since the loop could not get on from a freed one.
      xmlNode* next = child->next;
      xmlUnlinkNode(child);
      xmlFreeNode(child);
      child = next;
    }
    // These attributes describe the old content. "r" and "s" stay, so the cell keeps its address
    // and its format.
    for (const char* a : {"t", "cm", "vm", "ph"}) remove_attr(c, a);
    current = static_cast<int>(to_long(attr(c, "s")));
  }
  const int style = style_for(current, value);
  if (style != current) {
    if (style > 0)
      set_attr(c, "s", std::to_string(style));
    else
      remove_attr(c, "s");
  }
  // A number or date needs no "t", as number is the default type. An empty value leaves the cell
  // element with nothing but its address and format.
  switch (value.kind) {
    case CellInput::Kind::Empty: break;
    case CellInput::Kind::Number: append_text_element(c, "v", shortest(value.number)); break;
    case CellInput::Kind::DateTime: append_text_element(c, "v", shortest(serial)); break;
    case CellInput::Kind::Boolean:
      set_attr(c, "t", "b");
      append_text_element(c, "v", value.number != 0 ? "1" : "0");
      break;
    case CellInput::Kind::Text: {
      Strings& st = strings();
      st.xml->dirty = true;
      set_attr(c, "t", "s");
      // With t="s" the value is the text's index in the shared string table, not the text.
      append_text_element(c, "v", std::to_string(st.add(repaired.empty() ? value.text : repaired)));
      break;
    }
  }
}

// The counterpart of the XML path in set_cell(), which has already checked the value and computed
// `serial` and the repaired text. The row must not be in `rows`, or it would be written twice.
void Workbook::set_added_cell(Sheet& s, CellRef at, const CellInput& value, double serial, const std::string& text) {
  std::vector<Sheet::NewCell>& cells = s.added[at.row];
  auto pos = cells.end();
  if (!cells.empty() && cells.back().col >= at.column)
    pos = std::lower_bound(cells.begin(), cells.end(), at.column,
                           [](const Sheet::NewCell& c, int col) { return c.col < col; });
  // `pos` is the cell itself or the place where it belongs, which keeps the list ascending.
  const bool exists = pos != cells.end() && pos->col == at.column;
  s.xml->dirty = true;
  modified_ = true;
  if (value.kind == CellInput::Kind::Empty) {
    // A cell made by an edit can go entirely, as the XML has no element for it.
    if (exists) cells.erase(pos);
    return;
  }
  // After the return above, so that clearing a cell that was never there does not widen the used
  // range.
  s.note(at);
  // A replaced cell keeps its format; a new one takes the column's, as the row has no format of
  // its own.
  const int current = exists ? pos->style : s.column_style(at.column);
  if (!exists) pos = cells.insert(pos, Sheet::NewCell{at.column, current, 0, {}});
  Sheet::NewCell& c = *pos;
  c.style = style_for(current, value);
  // The entry may have held a text or truth value before; numbers and dates carry no type.
  c.type = 0;
  switch (value.kind) {
    case CellInput::Kind::Empty: break;
    case CellInput::Kind::Number: c.v = shortest(value.number); break;
    case CellInput::Kind::DateTime: c.v = shortest(serial); break;
    case CellInput::Kind::Boolean:
      c.type = 'b';
      c.v = value.number != 0 ? "1" : "0";
      break;
    case CellInput::Kind::Text: {
      Strings& st = strings();
      st.xml->dirty = true;
      c.type = 's';
      c.v = std::to_string(st.add(text));
      break;
    }
  }
}

// The worksheet part as text: the XML with the rows that edits added written
// in among the others, in row order.
std::string Workbook::worksheet_text(Sheet& s) {
  // Dumps the document with a processing instruction in place of <sheetData>, builds the rows as
  // text and puts them where the instruction stands. The result is empty when this fails, which
  // save() reports.
  xmlNode* marker = xmlNewDocPI(s.xml->doc, X("orvex-sheet-data"), nullptr);
  xmlReplaceNode(s.data, marker);
  xmlChar* buf = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(s.xml->doc, &buf, &size, "UTF-8");
  // Put back before anything can return: xmlReplaceNode only unlinks the old node, and the tree
  // must be whole again for later edits and for dumping the rows below.
  xmlReplaceNode(marker, s.data);
  xmlFreeNode(marker);
  if (!buf) return {};
  std::string doc(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(size));
  xmlFree(buf);
  // If the part writes its elements with a prefix, such as "x:", the rows made here need it too,
  // or they would fall outside the namespace.
  const std::string p = s.data->ns && s.data->ns->prefix ? reinterpret_cast<const char*>(s.data->ns->prefix) + std::string(":") : "";
  std::string rows = "<" + p + "sheetData>";
  xmlBufferPtr dump = xmlBufferCreate();
  auto held = s.rows.begin();
  auto made = s.added.begin();
  // Merges two ascending maps that share no row number: rows 1 and 4 from the XML with 2 and 3
  // from edits come out as 1, 2, 3, 4.
  while (held != s.rows.end() || made != s.added.end()) {
    if (made == s.added.end() || (held != s.rows.end() && held->first < made->first)) {
      // The buffer is used for each row, and xmlNodeDump appends to it.
      xmlBufferEmpty(dump);
      xmlNodeDump(dump, s.xml->doc, held->second.node, 0, 0);
      rows.append(reinterpret_cast<const char*>(xmlBufferContent(dump)), static_cast<std::size_t>(xmlBufferLength(dump)));
      ++held;
      continue;
    }
    if (!made->second.empty()) {
      const std::string r = std::to_string(made->first);
      rows += "<" + p + "row r=\"" + r + "\">";
      for (const Sheet::NewCell& c : made->second) {
        rows += "<" + p + "c r=\"" + column_letters(c.col) + r + "\"";
        if (c.style > 0) rows += " s=\"" + std::to_string(c.style) + "\"";
        if (c.type) rows += std::string(" t=\"") + c.type + "\"";
        rows += "><" + p + "v>" + c.v + "</" + p + "v></" + p + "c>";
      }
      rows += "</" + p + "row>";
    }
    ++made;
  }
  xmlBufferFree(dump);
  rows += "</" + p + "sheetData>";
  const std::string mark = "<?orvex-sheet-data?>";
  const std::size_t at = doc.find(mark);
  if (at == std::string::npos) return {};
  doc.replace(at, mark.size(), rows);
  return doc;
}

// Renders the dirty parts, builds a new package from them and writes it. Only after that succeeds
// does the new package replace the old one and are the flags cleared, so after a failure the edits
// are still pending and save() can be called again.
bool Workbook::save(std::string* error) {
  // Both steps change trees, so they have to come before any part is rendered.
  for (auto& [n, s] : edited_) s->update_dimension();
  if (strings_) strings_->finish();
  // By the part's name in lower case, as the package compares them.
  const auto key = [](std::string name) {
    for (char& ch : name)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return name;
  };
  std::map<std::string, std::pair<std::string, std::string>> written;
  for (auto& [n, sh] : edited_) {
    // A worksheet without added rows is complete as XML and is left to the general loop below.
    if (!sh->xml->dirty || sh->added.empty()) continue;
    const std::string& part = sheets_[static_cast<std::size_t>(n - 1)].part;
    std::string text = worksheet_text(*sh);
    if (text.empty()) {
      if (error) *error = "the part " + part + " could not be written";
      return false;
    }
    written[key(part)] = {part, std::move(text)};
  }
  for (auto& [part, x] : xml_) {
    // A worksheet rendered above is passed over, since its tree alone lacks the added rows.
    if (!x->dirty || written.count(key(part))) continue;
    xmlChar* buf = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(x->doc, &buf, &size, "UTF-8");
    if (!buf) {
      if (error) *error = "the part " + part + " could not be written";
      return false;
    }
    written[key(part)] = {part, std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(size))};
    xmlFree(buf);
  }
  // The package as it will be: the parts written now, the others as read.
  Package out;
  // Goes through the old package so that the parts keep their order. Each rendered part is taken
  // out of `written` once used, and what is left over follows at the end.
  for (const Part& p : package_.parts()) {
    auto it = written.find(key(p.name));
    if (it == written.end()) {
      out.put(p.name, p.bytes);
    } else {
      out.put(p.name, std::move(it->second.second));
      written.erase(it);
    }
  }
  for (auto& [k, part] : written) out.put(part.first, std::move(part.second));
  if (!out.write(path_, error)) return false;
  package_ = std::move(out);
  // The trees and the added rows stay in memory. A later edit marks its worksheet dirty again, and
  // the next save renders all of it, earlier rows included.
  for (auto& [part, x] : xml_) x->dirty = false;
  modified_ = false;
  return true;
}

}  // namespace orvex::spreadsheet
