#include "tables/monster_stats.h"

#include "lookups/code_list.h"

