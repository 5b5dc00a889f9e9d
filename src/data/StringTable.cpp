/*
 * Looks a text up in two steps, key to row and row to cell; a negative row means no match.
 */
#include "data/StringTable.h"

#include "engine/core/Log.h"

std::string StringTable::GetString(const std::string& key)
{
    int row = DataRow(key);
    return row < 0 ? std::string() : mTableArray->GetString("value", row);
}

void StringTable::Prepare()
{
    if (mTableArray && !mTableArray->HasHeader("value"))
        YM_LOG_WARN("data", "table %s has no column value; every text reads empty", Path());
}
