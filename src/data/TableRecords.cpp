/*
 * Follows the links between records by looking up the partner with this record's own keys. The
 * bodies are here because TableManager.h includes TableRecords.h, which therefore cannot include
 * it back.
 */
#include "data/TableRecords.h"

#include "data/TableManager.h"

TSWeapon* TBWeapon::getStoreWeapon() const
{
    return TableManager::GetStoreWeapon(mID(), mLevel());
}
TResEnemy* TEnemy::getRes() const
{
    return TableManager::GetResEnemy(mID());
}
TSBoat* TBBoat::getStoreBoat() const
{
    return TableManager::GetStoreBoat(mID(), mLevel());
}
TBPet* TSPet::getBattlePet() const
{
    return TableManager::GetPet(mID(), mLevel());
}
TSItem* TItem::getStoreItem() const
{
    return TableManager::GetStoreItem(mID(), mLevel());
}

engine::Vec2 TBPet::getPort() const
{
    // A level 3 pet with id 5 takes mPort from record (5, 1), whatever its own row says.
    const TBPet* first = TableManager::GetPet(mID(), 1);
    return first ? engine::PointFromString(first->_string("mPort")) : engine::Vec2();
}
