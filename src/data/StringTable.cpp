/*
 * The row is found first; mTableArray is read only when there is one.
 */
#include "data/StringTable.h"

std::string StringTable::GetString(const std::string& key)
{
    int row = DataRow(key);
    return row < 0 ? std::string() : mTableArray->GetString("value", row);
}
