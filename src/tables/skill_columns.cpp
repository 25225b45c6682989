#include "tables/skill_columns.h"

#include <utility>

LookupColumns::Names joined(std::initializer_list<LookupColumns::Names> parts) {
  LookupColumns::Names all;
  for (const LookupColumns::Names& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

namespace {

// fill_unlisted_column: the key column and the end-of-line column; with collect given, each key
// also becomes the list's next entry (append writes nothing into a list that was never
// allocated; its users then find no entry). Every other column keeps the template's cell.
FillUnlisted key_columns(const SkillTable& table, CodeList* collect) {
  const FillUnlisted key = record_index_key(table.key_column, table.key_prefix, KeySource::always);
  const FillUnlisted eol = table.eol_column.empty() ? FillUnlisted() : end_of_line_writer(table.eol_column);
  return [key, eol, collect](std::string_view header) -> CellHandler {
    CellHandler key_cell = key.handler(header);
    if (!key_cell) return eol.handler(header);
    if (collect == nullptr) return key_cell;
    return [key_cell, collect](const Record& record, uint32_t record_index, std::string_view template_cell,
                               std::string& cell) {
      key_cell(record, record_index, template_cell, cell);
      collect->append(cell);
      return true;
    };
  };
}

}  // namespace

TableDeclaration skill_table_declaration(std::string_view module, const SkillTable& table) {
  NameList accepted = {table.key_column};
  if (!table.eol_column.empty()) accepted.push_back(table.eol_column);
  return {
      .module = module,
      .table = table.file,
      .record_size = table.record_size,
      .layout = &table.layout(),
      .lookups = &table.lookups(),
      .accepted_columns = std::move(accepted),
      .not_used_columns = table.not_used_columns,
      .provides = {{table.list, table.key_column, ListCodes::generated}},
  };
}

int convert_collecting_keys(const RunDirs& dirs, const SkillTable& table, const TableDeclaration& declared) {
  CodeList& list = code_list(declared.provides[0].list);
  list.reset_count();
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = key_columns(table, &list);
  callbacks.on_record_count = list.allocator();
  callbacks.release_list = [&list] { list.release(); };
  return convert_declared(dirs, declared, std::move(callbacks));
}

int convert_resolving_references(const RunDirs& dirs, const SkillTable& table, const TableDeclaration& declared) {
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = key_columns(table, nullptr);
  callbacks.override_column = resolved_by(*declared.lookups);
  callbacks.format_custom = format_flags_only;  // a table without flag columns never calls it
  return convert_declared(dirs, declared, std::move(callbacks));
}
