/*
 * Supplies the shared building blocks of the table modules: helpers that lay out numbered column
 * groups, and factories that return column hooks. A hook works in two stages: it is asked once
 * with a header and answers with a handler for that column or with an empty one, and the handler
 * then runs on a record and its cell.
 */
#include "tables/item_refs.h"

#include "base/registry.h"

void add_int32_group(Layout& layout, std::initializer_list<std::string_view> stems, uint32_t n, std::string_view tail,
                     uint32_t at) {
  for (const std::string_view stem : stems) {
    layout.add(numbered_header(stem, n, tail), at, FT_INT32, 4);
    // Stems are packed in list order: four stems starting at 16 land at 16, 20, 24 and 28.
    at += 4;
  }
}

void add_group(Layout& layout, std::string_view stem, uint32_t n, uint32_t offset,
               std::initializer_list<GroupMember> members) {
  for (const GroupMember& member : members) {
    layout.add(numbered_header(stem, n, member.suffix), offset + member.at, member.type, member.width);
  }
}

std::string group_parameter_cell(uint32_t property, int32_t parameter) {
  if (!code_list(List::properties).at(property)) return {};
  return std::to_string(parameter);
}

OverrideColumn text_collector(std::string_view header, uint32_t offset, uint32_t width, List list) {
  // The header is captured as a view, so its text must outlive the hook; a string literal does.
  return [header, offset, width, list](std::string_view column) -> CellHandler {
    if (column != header) return {};
    return [offset, width, list](const Record& record, uint32_t, std::string_view, std::string&) {
      code_list(list).append(record.text(offset, width));
      // False leaves the cell to its default formatting; the append is the only effect.
      return false;
    };
  };
}

FillUnlisted key_column_writer(std::string_view header, std::function<std::string(const Record&)> key,
                               std::optional<List> collect_into) {
  return [header, key = std::move(key), collect_into](std::string_view column) -> CellHandler {
    if (column != header) return {};
    return [key, collect_into](const Record& record, uint32_t, std::string_view, std::string& cell) {
      cell = key(record);
      if (collect_into) code_list(*collect_into).append(cell);
      return true;
    };
  };
}

FillUnlisted fill_columns(std::vector<FillUnlisted> writers) {
  return [writers = std::move(writers)](std::string_view header) {
    std::vector<CellHandler> handlers;
    // Empty handlers are added too, so the list keeps the writers' order, which decides who
    // answers first.
    for (const FillUnlisted& writer : writers) handlers.push_back(writer.handler(header));
    return first_answer(std::move(handlers));
  };
}

GroupParameters::GroupParameters(const Layout& layout, const std::vector<std::string>& headers) {
  for (const std::string& header : headers) {
    // A header the layout lacks is skipped without notice. The search uses the normalized name,
    // but the map keeps the header as given, so later lookups need that exact spelling.
    if (const ColumnDescriptor* field = layout.find(normalize_column_name(header))) {
      parameter_offsets_.emplace(header, field->offset);
    }
  }
}

CellHandler GroupParameters::handler(std::string_view header) const {
  const auto found = parameter_offsets_.find(header);
  if (found == parameter_offsets_.end()) return {};
  const uint32_t at = found->second;
  return [at](const Record& record, uint32_t, std::string_view, std::string& cell) {
    // The property is read from the four bytes before the parameter: a parameter at 20 takes its
    // property from 16. An offset below 4 would wrap around.
    cell = group_parameter_cell(record.u32(at - 4), record.i32(at));
    return true;
  };
}

// Does the same as handler() for one cell in a single call; for an unknown header it returns false
// and leaves the cell untouched.
bool GroupParameters::resolve(const Record& record, std::string_view header, std::string& cell) const {
  const auto found = parameter_offsets_.find(header);
  if (found == parameter_offsets_.end()) return false;
  const uint32_t at = found->second;
  cell = group_parameter_cell(record.u32(at - 4), record.i32(at));
  return true;
}

void run_dependencies(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) run_dependency(name);
}

