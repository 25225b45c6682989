// The record layouts and resolved columns of the skill tables, for the modules themselves and
// for checks of the layouts.
#pragma once

#include "engine/table.h"
#include "tables/lookup_columns.h"

const Layout& states_layout();
const LookupColumns& states_lookups();
const Layout& missiles_layout();
const LookupColumns& missiles_lookups();
const Layout& skills_layout();
const LookupColumns& skills_lookups();
const Layout& skilldesc_layout();
const LookupColumns& skilldesc_lookups();
