/*
 * Describes the fixed binary records of the magic, automagic and rare affix tables and converts
 * them to text. A declaration ties a record size to a layout and to the lookups that turn numeric
 * references into codes of other tables; both are function-local statics, so the pointers in a
 * declaration stay valid for the whole run. The handlers run the modules behind those lookups in
 * phase 2 and do the resolving conversion in phase 5. Rare affixes are also converted in phase 1,
 * with their item type columns unresolved.
 */
#include "tables/affix_layout.h"

#include <utility>

#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

// The counts fit the gaps between fixed fields, so raising one makes fields overlap. Magic itypes
// fill bytes 106-119 and etypes 120-129, right before frequency at 130; rare itypes fill 16-29 and
// etypes 30-37, right before the name at 38.
constexpr uint32_t kMods = 3;
constexpr uint32_t kMagicItypes = 7;
constexpr uint32_t kMagicEtypes = 5;
constexpr uint32_t kRareItypes = 7;
constexpr uint32_t kRareEtypes = 4;

// modN code/param/min/max at 20 + 16N, + 4, + 8, + 12; itypeN at 104 + 2N; etypeN at 118 + 2N.
constexpr uint32_t mod_code_offset(uint32_t n) { return 20 + 16 * n; }
constexpr uint32_t magic_itype_offset(uint32_t n) { return 104 + 2 * n; }
constexpr uint32_t magic_etype_offset(uint32_t n) { return 118 + 2 * n; }
// Rare record: itypeN at 14 + 2N, etypeN at 28 + 2N.
constexpr uint32_t rare_itype_offset(uint32_t n) { return 14 + 2 * n; }
constexpr uint32_t rare_etype_offset(uint32_t n) { return 28 + 2 * n; }

// Both variants share the same offsets and differ only in the signedness of the mod values and in
// the widths of spawnable and level.
Layout build_magic_layout(AffixTypes types) {
  const bool automagic = types == AffixTypes::automagic;
  // Signedness changes how the same bytes read: FF FF FF FF is -1 in a magic record and 4294967295
  // in an automagic one.
  const FieldType value_type = automagic ? FT_UINT32 : FT_INT32;
  Layout l;
  l.add("Name", 0, FT_STRING, 32);
  l.add("version", 34, FT_UINT16, 2);
  // N starts at 1, so the groups begin at 36, 52 and 68, and the last one ends at byte 83, just
  // before spawnable.
  for (uint32_t n = 1; n <= kMods; ++n) {
    add_group(l, "mod", n, mod_code_offset(n),
              {{"code", 0, FT_UINT32, 4}, {"param", 4, value_type, 4}, {"min", 8, value_type, 4},
               {"max", 12, value_type, 4}});
  }
  // The automagic field is one byte wide, which leaves byte 85 outside every column;
  // transformcolor is at 86 either way.
  if (automagic) {
    l.add("spawnable", 84, FT_UINT8, 1);
  } else {
    l.add("spawnable", 84, FT_UINT16, 2);
  }
  l.add("transformcolor", 86, FT_UINT16, 2);
  // Automagic reads all of bytes 88-91 as the level, while magic reads 88-89 and leaves 90-91 to
  // no column.
  if (automagic) {
    l.add("level", 88, FT_UINT32, 4);
  } else {
    l.add("level", 88, FT_UINT16, 2);
  }
  l.add("group", 92, FT_UINT32, 4);
  l.add("maxlevel", 96, FT_UINT32, 4);
  l.add("rare", 100, FT_UINT8, 1);
  l.add("levelreq", 101, FT_UINT8, 1);
  l.add("classspecific", 102, FT_UINT8, 1);
  l.add("class", 103, FT_UINT8, 1);
  l.add("classlevelreq", 104, FT_UINT16, 2);
  add_numbered(l, "itype", 1, kMagicItypes, magic_itype_offset(1), 2, FT_UINT16, 2);
  add_numbered(l, "etype", 1, kMagicEtypes, magic_etype_offset(1), 2, FT_UINT16, 2);
  l.add("frequency", 130, FT_UINT16, 2);
  l.add("divide", 132, FT_UINT32, 4);
  l.add("multiply", 136, FT_UINT32, 4);
  l.add("add", 140, FT_UINT32, 4);
  return l;
}

}  // namespace

// The first call builds both layouts, whichever type it asks for; later calls only pick one.
// Declarations and lookups refer to these objects, so they must not be returned by value.
const Layout& magic_affix_layout(AffixTypes types) {
  static const Layout magic = build_magic_layout(AffixTypes::magic);
  static const Layout automagic = build_magic_layout(AffixTypes::automagic);
  return types == AffixTypes::automagic ? automagic : magic;
}

// version at 14, itypeN, etypeN, then the name at 38.
const Layout& rare_affix_layout() {
  static const Layout columns = [] {
    Layout l;
    l.add("version", 14, FT_UINT16, 2);
    add_numbered(l, "itype", 1, kRareItypes, rare_itype_offset(1), 2, FT_UINT16, 2);
    add_numbered(l, "etype", 1, kRareEtypes, rare_etype_offset(1), 2, FT_UINT16, 2);
    l.add("name", 38, FT_STRING, 32);
    return l;
  }();
  return columns;
}

namespace {

// Mods through the properties list, transformcolor through colors, classspecific and class
// through playerclass, itypes and etypes through itemtypes.
LookupColumns build_magic_lookups(const Layout& layout) {
  // The columns are named by text, so these names and number ranges have to agree with the ones
  // build_magic_layout adds. A new list here also needs its module among the phase 2 dependencies
  // of handle_magic_affixes.
  LookupColumns made(layout);
  made.codes(List::colors, {"transformcolor"})
      .codes(List::playerclass, {"classspecific", "class"})
      .codes(List::properties, numbered("mod", 1, kMods, "code"))
      .codes(List::itemtypes, numbered("itype", 1, kMagicItypes))
      .codes(List::itemtypes, numbered("etype", 1, kMagicEtypes));
  return made;
}

const LookupColumns& magic_lookups(AffixTypes types) {
  static const LookupColumns magic = build_magic_lookups(magic_affix_layout(AffixTypes::magic));
  static const LookupColumns automagic = build_magic_lookups(magic_affix_layout(AffixTypes::automagic));
  return types == AffixTypes::automagic ? automagic : magic;
}

const LookupColumns& rare_lookups() {
  // Only the item type columns refer to another list; version and name are left out and keep their
  // plain field values.
  static const LookupColumns columns = [] {
    LookupColumns made(rare_affix_layout());
    made.codes(List::itemtypes, numbered("itype", 1, kRareItypes))
        .codes(List::itemtypes, numbered("etype", 1, kRareEtypes));
    return made;
  }();
  return columns;
}

}  // namespace

TableDeclaration magic_affix_declaration(std::string_view module, std::string_view table, AffixTypes types) {
  return {
      .module = module,
      .table = table,
      .record_size = kMagicAffixRecordSize,
      .layout = &magic_affix_layout(types),
      .lookups = &magic_lookups(types),
      .not_used_columns = {"*comment", "transform"},
  };
}

// divide, multiply and add are fields of the magic record but have no place in the rare one, so
// here they are declared as not used.
TableDeclaration rare_affix_declaration(std::string_view module, std::string_view table) {
  return {
      .module = module,
      .table = table,
      .record_size = kRareAffixRecordSize,
      .layout = &rare_affix_layout(),
      .lookups = &rare_lookups(),
      .not_used_columns = {"divide", "multiply", "add"},
  };
}

// Dereferences table.lookups, so the declaration must carry one, as those from
// magic_affix_declaration do.
int convert_magic_affixes(const RunDirs& dirs, const TableDeclaration& table) {
  TableCallbacks callbacks;
  callbacks.override_column = resolved_by(*table.lookups);
  return convert_declared(dirs, table, std::move(callbacks));
}

// Without resolve_item_types no override is installed and table.lookups is not touched, so the
// pass does not depend on the itemtypes list.
int convert_rare_affixes(const RunDirs& dirs, const TableDeclaration& table, bool resolve_item_types) {
  TableCallbacks callbacks;
  if (resolve_item_types) callbacks.override_column = resolved_by(*table.lookups);
  return convert_declared(dirs, table, std::move(callbacks));
}

// The four modules provide the lists named in build_magic_lookups, and they are run in phase 2 so
// that the codes are there when phase 5 resolves them.
int handle_magic_affixes(const RunDirs& dirs, int phase, const TableDeclaration& table) {
  switch (phase) {
    case 2: run_dependencies({"properties", "colors", "playerclass", "itemtypes"}); return 1;
    case 5: return convert_magic_affixes(dirs, table);
    default: return 1;
  }
}

// The phase 1 pass comes before the itemtypes dependency is run, hence the false; phase 5 converts
// the same table again with the codes resolved.
int handle_rare_affixes(const RunDirs& dirs, int phase, const TableDeclaration& table) {
  switch (phase) {
    case 1: return convert_rare_affixes(dirs, table, false);
    case 2: run_dependencies({"itemtypes"}); return 1;
    case 5: return convert_rare_affixes(dirs, table, true);
    default: return 1;
  }
}
