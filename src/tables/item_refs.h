// Pieces the item tables share: the property groups of their layouts (prop1 par1 min1 max1,
// mod1code mod1param ...), the rule that a property's parameter is shown only when its
// property resolves, and the collecting and text columns of the providers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/code_list.h"

// Adds one int32 column per stem at at, at + 4, ...: the property group stem + n + tail
// ("prop", "par", "min", "max" make prop3, par3, min3, max3).
void add_int32_group(Layout& layout, std::initializer_list<std::string_view> stems, uint32_t n, std::string_view tail,
                     uint32_t at);

// One member of a property group whose headers share the stem and differ in their suffix
// (mod1code, mod1param ...): header stem + n + suffix, its field at the group's offset + at.
struct GroupMember {
  std::string_view suffix;
  uint32_t at;
  FieldType type;
  int32_t width;
};

// Adds the members of group n, the group's first field at offset.
void add_group(Layout& layout, std::string_view stem, uint32_t n, uint32_t offset,
               std::initializer_list<GroupMember> members);

// The parameter of a property group: "%d" of the parameter when the group's property
// resolves through the properties list, else empty. Written by an override, so a parameter of
// 0 with a valid property shows "0".
std::string group_parameter_cell(uint32_t property, int32_t parameter);

// The parameter columns of property groups (parN, aparNa, PParamN ...), named by header with
// their fields taken from the layout: a parameter's int32 field follows its group's property
// field. resolve() writes group_parameter_cell as an override_column.
class GroupParameters {
 public:
  GroupParameters(const Layout& layout, const std::vector<std::string>& headers);
  bool resolve(const Record& record, std::string_view header, std::string& cell) const;
  // The override of one parameter column, or none for any other header.
  CellHandler handler(std::string_view header) const;

 private:
  std::map<std::string, uint32_t, std::less<>> parameter_offsets_;
};

using OverrideColumn = OverrideHook;

// override_column of a provider's phase 1 that collects from a text column: meeting header
// appends the record's text field (trailing blanks removed) to the list; the cell keeps its
// default formatting.
OverrideColumn text_collector(std::string_view header, uint32_t offset, uint32_t width, List list);

// fill_unlisted_column for a key column the records lack: the cell of header is key(record).
// With a list (phase 1 of a provider) the key also becomes the list's next entry, trailing
// blanks removed.
FillUnlisted key_column_writer(std::string_view header, std::function<std::string(const Record&)> key,
                               std::optional<List> collect_into = std::nullopt);

// fill_unlisted_column made of several: the first writer that answers the column writes it.
FillUnlisted fill_columns(std::vector<FillUnlisted> writers);

// Runs phase 1 of each named module, in order (a module's phase 2).
void run_dependencies(std::initializer_list<std::string_view> names);
