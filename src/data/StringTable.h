#pragma once
// Display texts by key ("Tables/Other/StringTable.txt", column "value").
#include <string>

#include "data/AuxTable.h"

class StringTable : public AuxTable<StringTable> {
public:
    static const char* Path() { return "Tables/Other/StringTable.txt"; }
    /// Says once when the table has no "value" column (every text then reads "").
    static void Prepare();
    /// The text for key; "" when there is no such row.
    static std::string GetString(const std::string& key);
};
