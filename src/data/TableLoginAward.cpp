/*
 * Prepare fills mValueMap from the loaded table, and GetLoginAward reads only that map, so Prepare
 * has to come first.
 */
#include "data/TableLoginAward.h"

#include "data/TableStorePackage.h"

engine::ValueMap TableLoginAward::mValueMap;

void TableLoginAward::Prepare()
{
    TableStorePackage::BuildObjectIndex(mTableArray.get(), mValueMap);
}

engine::ValueVector TableLoginAward::GetLoginAward(int day)
{
    return TableStorePackage::ObjectsOf(mValueMap, day);
}
