/*
 * Resolves a name to a row, then reads both price cells from it.
 */
#include "data/PriceTable.h"

std::pair<int, int> PriceTable::GetPriceTable(const std::string& name)
{
    int row = DataRow(name);
    // Passed on, row -1 would make GetInt read the current row.
    if (row < 0) return {0, 0};
    return {mTableArray->GetInt("mPriceType", row), mTableArray->GetInt("mPriceValue", row)};
}
