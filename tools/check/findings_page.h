// The findings as a page (txtrebuild-check --html): one self-contained file from the renderer the
// other companions' pages share (tools/report). On top the folder, the totals and the filter box,
// then a summary row per table with findings (its counts by kind, linking to its section), then
// per table its findings in file order: line, row, column, the value (marked) and the detail,
// each a `<tr class="finding" data-table data-line data-column data-finding>` (and data-row,
// which the filter reads). A section shows at most the first kFindingsShown findings of its
// table and says how many more are in the findings file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check.h"

namespace check {

inline constexpr size_t kFindingsShown = 2000;

std::string findings_page(std::string_view folder, std::string_view findings_file, std::string_view total_line,
                          const Report& report);

}  // namespace check
