// A workbook of seven grids holding 100,000 rows of twenty columns in all,
// written worksheet by worksheet as the manual snapshot export writes it
// (f_com_saveasexcel2, numbers 1 to 7), against the same cells written as
// tab-separated text, one file a grid, through the runtime's file services.
// Prints both times (the best of several runs) and the ratio workbook/text;
// the target is a ratio of at most 3.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/f_com_saveasexcel2.h"
#include "host/app/globals.h"
#include "host/datawindow/datawindow.h"
#include "host/runtime/text_file.h"

namespace {

using orvex::DateTime;
using orvex::Value;
namespace dw = orvex::dw;
namespace fs = std::filesystem;

constexpr long kGridRows[] = {30000, 25000, 15000, 10000, 10000, 5000, 5000};  // 100,000 in all
constexpr int kRuns = 5;

dw::ObjectDef wide_object() {
  dw::ObjectDef def{.name = "d_bench_wide"};
  for (int c = 0; c < 20; ++c) {
    dw::Column col{.name = "c" + std::to_string(c), .header = "Column " + std::to_string(c)};
    if (c % 5 == 1 || c % 5 == 2) {
      col.type = dw::Type::Number;
      col.format = c % 2 ? "#,##0 " : "#,##0.00 ";
    } else if (c % 5 == 3) {
      col.type = dw::Type::Number;
      col.format = "#,### ";
    } else if (c % 10 == 4) {
      col.type = dw::Type::DateTime;
      col.format = "[shortdate] [time]";
    }
    def.columns.push_back(col);
  }
  return def;
}

struct Rng {
  std::uint64_t s = 88172645463325252ULL;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

void fill(dw::DataWindow& grid, long rows, Rng& rng) {
  const char* names[] = {"DB time", "execute count", "db file sequential read", "session logical reads",
                         "LEDGER_ENTRIES", "ORDERS_IX_CUST", "FIN_CORE", "한글 이름", "gc cr request"};
  const dw::ObjectDef& def = grid.definition();
  const DateTime start = DateTime::from_civil(2026, 3, 1);
  for (long r = 0; r < rows; ++r) {
    std::vector<Value> row;
    for (const dw::Column& col : def.columns) {
      if (rng.pick(25) == 0) {
        row.emplace_back();
      } else if (col.type == dw::Type::Number) {
        row.emplace_back(static_cast<double>(rng.pick(100000000)) / 100.0);
      } else if (col.type == dw::Type::DateTime) {
        row.push_back(Value::datetime(start.add_seconds(static_cast<double>(rng.pick(7 * 86400)))));
      } else if (col.name == "c0") {
        // Statement texts, nearly all different.
        row.emplace_back("select * from t where id = " + std::to_string(rng.pick(1000000)));
      } else {
        row.emplace_back(names[rng.pick(std::size(names))]);
      }
    }
    grid.append_row(row);
  }
}

// The grid's heading and rows as tab-separated lines of each cell's text.
std::string as_text(const dw::DataWindow& grid) {
  std::string out;
  const std::vector<std::string> headers = grid.shown_headers();
  const std::vector<std::string> names = grid.shown_names();
  for (std::size_t c = 0; c < headers.size(); ++c) out += (c ? "\t" : "") + headers[c];
  out += "\r\n";
  for (long r = 1; r <= grid.rowcount(); ++r) {
    for (std::size_t c = 0; c < names.size(); ++c) {
      if (c) out += '\t';
      out += grid.getitem(r, names[c]).to_string();
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / "orvex_bench_xls";
  fs::remove_all(root);
  fs::create_directories(root / "report");
  orvex::app::set_root_directory(root);

  Rng rng;
  std::vector<std::unique_ptr<dw::DataWindow>> grids;
  long cells = 0;
  for (long rows : kGridRows) {
    auto grid = std::make_unique<dw::DataWindow>();
    grid->set_dataobject(wide_object());
    fill(*grid, rows, rng);
    cells += rows * 20;
    grids.push_back(std::move(grid));
  }
  const char* const sheet_names[] = {"dbtime", "sysstat", "event", "sysmetric", "resource", "segment", "SQL"};

  std::string why;
  const double xls_best = 1e3 * orvex::bench::best_seconds(kRuns, [&] {
    for (std::size_t i = 0; i < grids.size() && why.empty(); ++i)
      if (orvex::app::f_com_saveasexcel2(Value("bench.xls"), *grids[i], Value(static_cast<long>(i + 1)),
                                         Value(sheet_names[i]), &why) != 1 && why.empty())
        why = "not written";
  });
  if (!why.empty()) {
    std::fprintf(stderr, "workbook: %s\n", why.c_str());
    return 1;
  }
  const auto xls_size = fs::file_size(root / "report" / "bench.xls");

  std::uintmax_t text_size = 0;
  const double text_best = 1e3 * orvex::bench::best_seconds(kRuns, [&] {
    text_size = 0;
    for (std::size_t i = 0; i < grids.size() && why.empty(); ++i) {
      const fs::path file = root / "report" / (std::string(sheet_names[i]) + ".txt");
      if (orvex::rt::write_text_file(file, as_text(*grids[i]), orvex::rt::TextEncoding::Utf8, &why))
        text_size += fs::file_size(file);
      else if (why.empty())
        why = "not written";
    }
  });
  fs::remove_all(root);
  if (!why.empty()) {
    std::fprintf(stderr, "text: %s\n", why.c_str());
    return 1;
  }

  std::printf("seven grids, %ld cells in 100,000 rows of 20 columns\n", cells);
  std::printf("workbook (.xls, %ju bytes)  %8.2f ms\n", static_cast<std::uintmax_t>(xls_size), xls_best);
  std::printf("text (.txt, %ju bytes)      %8.2f ms\n", text_size, text_best);
  orvex::bench::within_target("ratio workbook/text", xls_best / text_best, 3);
  return 0;
}
