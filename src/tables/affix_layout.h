// The two affix records: the 144-byte magic affix record shared by MagicPrefix, MagicSuffix and
// automagic (whose fields are read with other types), and the 72-byte rare name part record of
// RarePrefix and RareSuffix. Each module names its table and dependencies; the layout and the
// conversion with its lookups live here once.
#pragma once

#include <string_view>

#include "base/registry.h"
#include "engine/table.h"
#include "lookups/declaration.h"

// How a magic affix table reads its fields: MagicPrefix and MagicSuffix hold signed mod
// values, a 2-byte spawnable and a 2-byte level; automagic unsigned mod values, a 1-byte
// spawnable and a 4-byte level.
enum class AffixTypes { magic, automagic };

constexpr int32_t kMagicAffixRecordSize = 144;
constexpr int32_t kRareAffixRecordSize = 72;

const Layout& magic_affix_layout(AffixTypes types);
const Layout& rare_affix_layout();

// The declaration of a magic affix table read with these types: its index columns are the mods
// (properties), transformcolor (colors), classspecific and class (playerclass), itypes and
// etypes (itemtypes).
TableDeclaration magic_affix_declaration(std::string_view module, std::string_view table, AffixTypes types);

// The declaration of a rare name part table: its index columns are the itypes and etypes.
TableDeclaration rare_affix_declaration(std::string_view module, std::string_view table);

// Phase 5 of a magic affix table, with its index columns resolved.
int convert_magic_affixes(const RunDirs& dirs, const TableDeclaration& table);

// The handler of MagicPrefix and MagicSuffix: the lists of properties, colors, playerclass and
// itemtypes in phase 2, the conversion in phase 5.
int handle_magic_affixes(const RunDirs& dirs, int phase, const TableDeclaration& table);

// A rare name part table: plain in phase 1, with itypes and etypes resolved in phase 5.
int convert_rare_affixes(const RunDirs& dirs, const TableDeclaration& table, bool resolve_item_types);

// The handler of a rare name part table: its plain conversion in phase 1, the itemtypes list in
// phase 2, the resolving conversion in phase 5.
int handle_rare_affixes(const RunDirs& dirs, int phase, const TableDeclaration& table);
