// The preview of a listed table: its first rows as a conversion of the chosen columns writes
// them, taken from the cells the listing kept.
#pragma once

#include <string>
#include <vector>

#include "convert/columns.h"
#include "convert/table_list.h"

using ListedCells = std::vector<std::vector<std::string>>;

// The classic reading writes a row's chosen cells that it has, and no line for a row without
// one; the standard reading writes every chosen column up to the last, empty where the row has
// no cell, and no line for a row without cells. Every column gives each row as it is. Only the
// first ListedTable::kPreviewColumns columns are known.
ListedCells ConvertedPreview(const ListedCells& rows, const ColumnChoice& columns, ListReading reading);
