#pragma once
// Named prices ("Tables/Other/PriceTable.txt": mPriceType, mPriceValue).
#include <string>
#include <utility>

#include "data/AuxTable.h"

class PriceTable : public AuxTable<PriceTable> {
public:
    static const char* Path() { return "Tables/Other/PriceTable.txt"; }
    static void Prepare() {}
    /// (price type, price value) of the named row; (0, 0) when there is none.
    static std::pair<int, int> GetPriceTable(const std::string& name);
};
