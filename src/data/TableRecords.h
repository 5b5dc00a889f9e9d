/*
 * Gives each kind of table row named accessors that read a cell by its column name. The classes
 * add no fields, so the string in an accessor is its only tie to the table, and a misspelled one
 * still compiles. TableManager builds the records from rows and owns them; the pointers returned
 * by the linking accessors go invalid when the partner's table is cleared or rebuilt.
 */
#pragma once
// Typed views over one game-table row. Each record is the row's
// column-name -> cell dictionary with named accessors; the cross-record
// accessors look the related record up in TableManager (null when absent).
#include <string>

#include "data/OOFormValue.h"
#include "engine/core/Geometry.h"

// Declared ahead because linking accessors return pointers to classes defined further down.
class TSWeapon;
class TResEnemy;
class TSBoat;
class TBPet;
class TSItem;

/// Id and level columns shared by every record.
class TRecord : public OOFormValue {
public:
    using OOFormValue::OOFormValue;
    // The table builders read these same two columns for their map keys, so a freshly built record
    // sits under its own mID and, in leveled tables, its own mLevel.
    int mID() const { return _int("mID"); }
    // Only the leveled tables are checked for this column when they load; those keyed by id alone
    // are not.
    int mLevel() const { return _int("mLevel"); }
};

class TBWeapon : public TRecord {
public:
    using TRecord::TRecord;
    int mAttack() const { return _int("mAttack"); }
    float mCritical() const { return _float("mCritical"); }
    float mOffsetAngle() const { return _float("mOffsetAngle"); }
    int mReloadType() const { return _int("mReloadType"); }
    int mReloadPrice() const { return _int("mReloadPrice"); }
    float mReloadWait() const { return _float("mReloadWait"); }
    int mMaxBulletCount() const { return _int("mMaxBulletCount"); }
    // Matches both id and level, so each weapon level needs its own store row. The result is also
    // null while the store table is not loaded; test it before reading a price.
    TSWeapon* getStoreWeapon() const;
};

class TSWeapon : public TRecord {
public:
    using TRecord::TRecord;
    int mPriceType() const { return _int("mPriceType"); }
    int mPriceValue() const { return _int("mPriceValue"); }
};

class TEnemy : public TRecord {
public:
    using TRecord::TRecord;
    int mLogic() const { return _int("mLogic"); }
    int mHP() const { return _int("mHP"); }
    int mManage() const { return _int("mManage"); }
    int mAttack() const { return _int("mAttack"); }
    int mBullet() const { return _int("mBullet"); }
    float mArg_1() const { return _float("mArg_1"); }
    int mMoveSpeed() const { return _int("mMoveSpeed"); }
    int mMotion() const { return _int("mMotion"); }
    float mMoveTime() const { return _float("mMoveTime"); }
    float mAttackSpeed() const { return _float("mAttackSpeed"); }
    float mArg_2() const { return _float("mArg_2"); }
    int mDropCount() const { return _int("mDropCount"); }
    // Joined by id alone, as both enemy tables have one record per id.
    TResEnemy* getRes() const;
};

class TResEnemy : public TRecord {
public:
    using TRecord::TRecord;
    // The column names have an underscore that the method names lack. The text is parsed on each
    // call, so keep the result when it is needed often.
    engine::Vec2 getPort1() const { return engine::PointFromString(_string("mPort_1")); }
    engine::Vec2 getPort2() const { return engine::PointFromString(_string("mPort_2")); }
    std::string mAnimation() const { return _string("mAnimation"); }
    float mScale() const { return _float("mScale"); }
    engine::Rect getBox() const { return engine::RectFromString(_string("mBox")); }
    int mBoomID() const { return _int("mBoomID"); }
};

class TBBoat : public TRecord {
public:
    using TRecord::TRecord;
    int mHP() const { return _int("mHP"); }
    // Same id and level in the store table, as for weapons.
    TSBoat* getStoreBoat() const;
};

class TSBoat : public TRecord {
public:
    using TRecord::TRecord;
    int mPriceType() const { return _int("mPriceType"); }
    int mPriceValue() const { return _int("mPriceValue"); }
};

class TBPet : public TRecord {
public:
    using TRecord::TRecord;
    int mAttack() const { return _int("mAttack"); }
    float mAttackRate() const { return _float("mAttackRate"); }
    /// Bullet start point, always from the pet's level-1 record ((0,0) without one).
    engine::Vec2 getPort() const;
};

class TSPet : public TRecord {
public:
    using TRecord::TRecord;
    int mPriceType() const { return _int("mPriceType"); }
    int mPriceValue() const { return _int("mPriceValue"); }
    // For pets the link runs from the store record to the battle record, the reverse of weapons,
    // boats and items; TBPet has no accessor back.
    TBPet* getBattlePet() const;
};

class TItem : public TRecord {
public:
    using TRecord::TRecord;
    float mTargetArg() const { return _float("mTargetArg"); }
    TSItem* getStoreItem() const;
};

class TSItem : public TRecord {
public:
    using TRecord::TRecord;
    int mPriceType() const { return _int("mPriceType"); }
    int mPriceValue() const { return _int("mPriceValue"); }
    // A second type and value pair, separate from mPriceType and mPriceValue; a value belongs with
    // the type of its own pair.
    int mLvupPriceType() const { return _int("mLvupPriceType"); }
    int mLvupPriceValue() const { return _int("mLvupPriceValue"); }
    std::string mArgDesc() const { return _string("mArgDesc"); }
};

// Looked up by id alone and linked to no other record.
class TStoreExchange : public TRecord {
public:
    using TRecord::TRecord;
    std::string mTag_1() const { return _string("mTag_1"); }
    std::string mTag_2() const { return _string("mTag_2"); }
    int mItemAmount() const { return _int("mItemAmount"); }
    int mBuyType() const { return _int("mBuyType"); }
    int mBuyPrice() const { return _int("mBuyPrice"); }
};

// Also keyed by mID alone, so the inherited mLevel plays no part in finding a record.
class TLevelInfo : public TRecord {
public:
    using TRecord::TRecord;
    int mLevelAward() const { return _int("mLevelAward"); }
    std::string mIcon() const { return _string("mIcon"); }
};
