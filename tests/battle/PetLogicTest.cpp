// Pets in a running battle: their rate, range and records, with pet rows of
// the test's own so that the cases do not depend on the balance.
#include <cmath>
#include <limits>

#include "battle/BattleFixture.h"
#include "battle/EnemyLogic.h"
#include "battle/PetLogic.h"
#include "data/OOFormArray.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"

using namespace kftest;

namespace {

// 401: levels 1-3 (rate 1.5, then 1.0 at level 3); 402 a zero rate; 403 a zero range; 404 a negative rate;
// 405 a rate that is not a number.
const char* const kPets =
    "mID\tmLevel\tmName\tmAttack\tmAttackRange\tmAttackRate\tmWarnRange\tmBulletID\tmBulletLogic\tmPort\r"
    "401\t1\tFalcon\t1\t30\t1.5\t300\t11\t1\t{40,30}\r"
    "401\t2\tFalcon\t1\t30\t1.5\t300\t11\t1\t{40,30}\r"
    "401\t3\tFalcon\t1\t30\t1.0\t300\t11\t1\t{40,30}\r"
    "402\t1\tBee\t1\t30\t0\t300\t12\t1\t{40,30}\r"
    "403\t1\tOwl\t1\t30\t1.5\t0\t13\t1\t{40,30}\r"
    "404\t1\tOwl\t1\t30\t-1\t300\t13\t1\t{40,30}\r"
    "405\t1\tOwl\t1\t30\tnan\t300\t13\t1\t{40,30}\r";

} // namespace

class PetTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        TableManager::CheckPet(OOFormArray::GetForm(kPets));
        // Level 908 holds its first enemy back for a minute: the field is the test's own.
        mBattle = StartBattle(908);
    }
    void TearDown() override
    {
        TableManager::CheckPet(OOFormArray::GetFromPath("Tables/Battle/Pet.txt"));
        BattleTest::TearDown();
    }

    PetLogic* Place(int id, int level)
    {
        mBattle->InitPet(id, level);
        return mBattle->mPetNode ? dynamic_cast<PetLogic*>(mBattle->mPetNode->getComponent("PetLogic"))
                                 : nullptr;
    }

    /// An enemy that cannot die, kept at distance from the pet every frame.
    void Enemy(float distance)
    {
        mDistance = distance;
        if (!mEnemy) {
            mBattle->CreateEnemy(1);
            mHarness->Step(1);
            ASSERT_FALSE(mBattle->mEnemyList.empty());
            mEnemy = mBattle->mEnemyList.back();
            mEnemy->mHP = 1 << 30;
            mEnemy->mMaxHP = 1 << 30;
        }
        Hold();
    }
    void Hold()
    {
        if (mEnemy && mEnemy->getOwner() && mBattle->mPetNode)
            mEnemy->getOwner()->setPosition(mBattle->mPetNode->getPosition() + engine::Vec2(mDistance, 0.f));
    }
    void Run(float seconds)
    {
        for (int f = 0; f < static_cast<int>(seconds * 45.f + 0.5f); ++f) {
            Hold();
            mHarness->Step(1);
        }
    }

    GameMainManager* mBattle = nullptr;
    EnemyLogic* mEnemy = nullptr;
    float mDistance = 0.f;
};

TEST_F(PetTest, FiresEveryAttackRateFirstOneRateAfterItAppearsAndSlowTimeDoesNotSlowIt)
{
    PetLogic* pet = Place(401, 1);
    ASSERT_NE(pet, nullptr);
    Enemy(200.f);
    Run(1.4f);
    EXPECT_EQ(pet->mShotCount, 0);
    Run(0.2f);
    EXPECT_EQ(pet->mShotCount, 1);
    mBattle->SetSlowTime(30.f);
    Run(1.5f);
    EXPECT_EQ(pet->mShotCount, 2) << "slow time slows the enemies, not the pet";
    Run(1.5f);
    EXPECT_EQ(pet->mShotCount, 3);
}

TEST_F(PetTest, AnEnemyOutOfRangeIsFiredAtOnlyAtTheNextAttempt)
{
    PetLogic* pet = Place(401, 1);
    ASSERT_NE(pet, nullptr);
    Enemy(310.f); // just outside the warning range of 300
    Run(3.2f);
    EXPECT_EQ(pet->mShotCount, 0);
    // Just after an attempt that found nobody in range, the enemy comes in.
    while (pet->mAttackCooldown < 1.45f)
        Run(1.f / 45.f);
    mDistance = 150.f;
    Run(1.4f);
    EXPECT_EQ(pet->mShotCount, 0);
    Run(0.15f);
    EXPECT_EQ(pet->mShotCount, 1);
}

TEST_F(PetTest, ARecordWithoutAUsableRateOrRangeNeverAttacks)
{
    for (int id : {402, 403, 404, 405}) {
        SCOPED_TRACE(id);
        PetLogic* pet = Place(id, 1);
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(pet->mPetData, nullptr);
        Enemy(100.f);
        Run(2.f);
        EXPECT_EQ(pet->mShotCount, 0);
        EXPECT_FALSE(pet->CanEverAttack());
    }
}

TEST_F(PetTest, LevelsPastTheLastRecordUseTheHighestOne)
{
    struct Case {
        int id, level, found;
    } cases[] = {{401, 2, 2}, {401, 3, 3}, {401, 11, 3}, {401, 1 << 30, 3}, {401, 0, 0}, {409, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TBPet* record = PetLogic::GetPetRecord(c.id, c.level);
        EXPECT_EQ(record ? record->mLevel() : 0, c.found);
    }
    // A pet granted past its rows joins the battle at its highest row, and fires at that row's rate.
    PetLogic* pet = Place(401, 15);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->mPetData, nullptr);
    EXPECT_EQ(pet->mPetData->mLevel(), 3);
    Enemy(100.f);
    Run(2.1f);
    EXPECT_EQ(pet->mShotCount, 2);
}
