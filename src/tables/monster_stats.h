// What monstats and monstats2 share: their record layouts (also read by the tests) and the
// monster-mode code lookup both of them resolve mode columns through.
#pragma once

#include "tables/monster_support.h"

#include <cstdint>
#include <string_view>

#include "engine/table.h"

// The 424-byte monstats record: 253 columns.
const Layout& monstats_layout();
inline constexpr int32_t kMonstatsRecordSize = 424;

// The 308-byte monstats2 record: 125 columns.
const Layout& monstats2_layout();
inline constexpr int32_t kMonstats2RecordSize = 308;

