/*
 * Turns table rows into a nested map keyed by the mID text and reads package entry lists back out
 * of it. Prepare fills the shared mValueMap from the loaded table, so GetPackageItems finds
 * nothing until it has run.
 */
#include "data/TableStorePackage.h"

#include "engine/core/StringUtils.h"

engine::ValueMap TableStorePackage::mValueMap;

void TableStorePackage::BuildObjectIndex(const OOFormArray* table, engine::ValueMap& index)
{
    // Clearing first means that a null table leaves an empty index and that a second build does
    // not double the entries.
    index.clear();
    if (!table) return;
    for (int row = 1; row < table->mRowCount; ++row) {
        if (table->IsCommentRow(row)) continue;
        std::string key = table->GetString("mID", row);
        engine::ValueMap entry;
        entry["mObjID"] = engine::Value(table->GetInt("mObjID", row));
        entry["mAmount"] = engine::Value(table->GetInt("mAmount", row));
        // The first row of an mID creates its package and later ones append, so equal ids need not
        // be adjacent.
        engine::ValueMap& package = index[key].asValueMap();
        package["mObjects"].asValueVector().push_back(engine::Value(std::move(entry)));
    }
}

engine::ValueVector TableStorePackage::ObjectsOf(const engine::ValueMap& index, int id)
{
    auto it = index.find(engine::format("%d", id));
    if (it == index.end()) return {};
    const engine::ValueMap& package = it->second.asValueMap();
    auto objects = package.find("mObjects");
    return objects == package.end() ? engine::ValueVector() : objects->second.asValueVector();
}

void TableStorePackage::Prepare()
{
    BuildObjectIndex(mTableArray.get(), mValueMap);
}

engine::ValueVector TableStorePackage::GetPackageItems(int id)
{
    return ObjectsOf(mValueMap, id);
}
