#pragma once
// Login awards by day ("Tables/Other/LoginAward.txt"), laid out like packages.
#include "data/AuxTable.h"
#include "engine/core/Value.h"

class TableLoginAward : public AuxTable<TableLoginAward> {
public:
    /// "%d" of the day -> {"mObjects": [{"mObjID": int, "mAmount": int}, ...]}.
    static engine::ValueMap mValueMap;

    static const char* Path() { return "Tables/Other/LoginAward.txt"; }
    static void Prepare();
    /// A copy of the day's goods; empty when the day has none.
    static engine::ValueVector GetLoginAward(int day);
};
