#pragma once
// Package contents ("Tables/Store/StorePackage.txt"): rows with the same mID
// form one package, in table order.
#include "data/AuxTable.h"
#include "engine/core/Value.h"

class TableStorePackage : public AuxTable<TableStorePackage> {
public:
    /// "%d" of the package id -> {"mObjects": [{"mObjID": int, "mAmount": int}, ...]}.
    static engine::ValueMap mValueMap;

    static const char* Path() { return "Tables/Store/StorePackage.txt"; }
    static void Prepare();
    /// A copy of the package's entries; empty when the id has none. Takes an EPkgType as well.
    static engine::ValueVector GetPackageItems(int id);

    /// Builds an "mID" -> {"mObjects": [...]} index from a table (shared with the login awards).
    static void BuildObjectIndex(const OOFormArray* table, engine::ValueMap& index);
    static engine::ValueVector ObjectsOf(const engine::ValueMap& index, int id);
};
