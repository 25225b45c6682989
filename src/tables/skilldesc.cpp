// skilldesc: how each skill is described on the skill page (its page, row and column, icon,
// the strings of its name and description lines and the formulas of the numbers shown in them),
// one 288-byte record each. Provides the "sd" key list the skills table reads: description N is
// "sd" + N. Its second conversion turns string indexes into string keys, shows element types
// and missiles by their keys and rebuilds its 42 formula columns from the skilldesccode formulas.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "tables/skill_columns.h"
#include "tables/skill_layouts.h"

namespace {

// The description lines come in three groups (desc, dsc2, dsc3) of 6, 4 and 7 lines; every line
// has a line kind, two texts (a and b) and two formulas (a and b), each kind of field stored as
// one run of all 17 lines.
struct LineGroup {
  std::string_view prefix;  // "desc", "dsc2", "dsc3"
  uint32_t lines;
  uint32_t line_offset;  // uint8 per line
  uint32_t texta_offset;  // uint16 per line
  uint32_t textb_offset;
  uint32_t calca_offset;  // uint32 per line
  uint32_t calcb_offset;
};
constexpr LineGroup kLineGroups[] = {
    {"desc", 6, 66, 84, 118, 152, 220},
    {"dsc2", 4, 72, 96, 130, 176, 244},
    {"dsc3", 7, 76, 104, 138, 192, 260},
};

std::string named(std::string_view prefix, std::string_view field) {
  std::string name(prefix);
  name += field;
  return name;
}

}  // namespace

const Layout& skilldesc_layout() {
  static const Layout columns = [] {
    Layout made = {
        {"SkillPage", 2, FT_UINT8, 1}, {"SkillRow", 3, FT_UINT8, 1},   {"SkillColumn", 4, FT_UINT8, 1},
        {"ListRow", 5, FT_UINT8, 1},   {"ListPool", 6, FT_UINT8, 1},   {"IconCel", 7, FT_UINT8, 1},
        {"str name", 8, FT_UINT16, 2}, {"str short", 10, FT_UINT16, 2}, {"str long", 12, FT_UINT16, 2},
        {"str alt", 14, FT_UINT16, 2}, {"str mana", 16, FT_UINT16, 2}, {"descdam", 18, FT_UINT16, 2},
        {"descatt", 20, FT_UINT16, 2},
    };
    add_numbered(made, "p", 1, 3, 32, 1, FT_UINT8, 1, "dmelem");
    add_numbered(made, "descmissile", 1, 3, 60, 2, FT_UINT16, 2);
    for (const LineGroup& group : kLineGroups) {
      add_numbered(made, named(group.prefix, "line"), 1, group.lines, group.line_offset, 1, FT_UINT8, 1);
    }
    for (const LineGroup& group : kLineGroups) {
      add_numbered(made, named(group.prefix, "texta"), 1, group.lines, group.texta_offset, 2, FT_UINT16, 2);
    }
    for (const LineGroup& group : kLineGroups) {
      add_numbered(made, named(group.prefix, "textb"), 1, group.lines, group.textb_offset, 2, FT_UINT16, 2);
    }
    add_numbered(made, "ddam calc", 1, 2, 24, 4, FT_UINT32, 4);
    add_numbered(made, "p", 1, 3, 36, 4, FT_UINT32, 4, "dmmin");
    add_numbered(made, "p", 1, 3, 48, 4, FT_UINT32, 4, "dmmax");
    for (const LineGroup& group : kLineGroups) {
      add_numbered(made, named(group.prefix, "calca"), 1, group.lines, group.calca_offset, 4, FT_UINT32, 4);
    }
    for (const LineGroup& group : kLineGroups) {
      add_numbered(made, named(group.prefix, "calcb"), 1, group.lines, group.calcb_offset, 4, FT_UINT32, 4);
    }
    return made;
  }();
  return columns;
}

const LookupColumns& skilldesc_lookups() {
  static const LookupColumns columns = [] {
    LookupColumns made(skilldesc_layout());
    made.minus_one_byte("ListRow")
        .filtered_string_keys({"str name", "str short", "str long", "str alt", "str mana"})
        .codes(List::elemtypes, numbered("p", 1, 3, "dmelem"))
        .codes(List::missiles, numbered("descmissile", 1, 3))
        .formulas(FormulaStore::skilldesccode, numbered("ddam calc", 1, 2))
        .formulas(FormulaStore::skilldesccode, numbered("p", 1, 3, "dmmin"))
        .formulas(FormulaStore::skilldesccode, numbered("p", 1, 3, "dmmax"));
    for (const LineGroup& group : kLineGroups) {
      made.filtered_string_keys(numbered(named(group.prefix, "texta"), 1, group.lines))
          .filtered_string_keys(numbered(named(group.prefix, "textb"), 1, group.lines))
          .formulas(FormulaStore::skilldesccode, numbered(named(group.prefix, "calca"), 1, group.lines))
          .formulas(FormulaStore::skilldesccode, numbered(named(group.prefix, "calcb"), 1, group.lines));
    }
    return made;
  }();
  return columns;
}

namespace {

const SkillTable kSkilldesc = {
    .file = "skilldesc",
    .record_size = 288,
    .list = List::skilldesc,
    .key_column = "skilldesc",
    .key_prefix = "sd",
    .eol_column = "eol",
    .layout = skilldesc_layout,
    .lookups = skilldesc_lookups,
    .not_used_columns = {},
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = skill_table_declaration("skilldesc", kSkilldesc);
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_collecting_keys(dirs, kSkilldesc, declaration());
    case 2:
      for (const char* dependency : {"string", "itemtypes", "elemtypes", "missiles"}) run_dependency(dependency);
      return load_formula_store(FormulaStore::skilldesccode, dirs) == 1 ? 1 : 0;
    case 5: return convert_resolving_references(dirs, kSkilldesc, declaration());
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(skilldesc, handle);
DECLARE_TABLE(skilldesc, declaration);
