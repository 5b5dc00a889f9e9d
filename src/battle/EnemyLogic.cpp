/*
 * Runs an enemy from its start to its death. Start reads the art, picks an attack point and calls
 * StartInit, which sets health, motion and registration before the subclass hook. Each Update
 * moves the enemy, runs its hook, then ages the buffs and the hit flash. Damage comes in through
 * Attacked, which calls KillDie at zero health, while AutoDie ends an enemy without a kill; both
 * pass through OnDie. Attacked and AutoDie set mIsDead and mStopUpdate before the death hooks run.
 * Battle services are used only after InBattle, so an enemy can also run alone.
 */
#include "battle/EnemyLogic.h"

#include <algorithm>
#include <cstdio>

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/EnemyMotion.h"
#include "battle/EnemyRegistry.h"
#include "battle/LevelDataCenter.h"
#include "data/TableRecords.h"
#include "engine/core/Random.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmUtils.h"

using engine::Vec2;

EnemyLogic::EnemyLogic() = default;

EnemyLogic::~EnemyLogic()
{
    // Buffs and motion were given a pointer to this enemy, so they go while its other members
    // still exist.
    mBuffs.clear();
    mMotionLogic.reset();
    if (mFreezeFX) mFreezeFX->release();
    mFreezeFX = nullptr;
}

bool EnemyLogic::canAttack()
{
    return !mIsDead;
}

void EnemyLogic::Start()
{
    TResEnemy* art = mEnemyData ? mEnemyData->getRes() : nullptr;
    mArmature = mOwner ? dynamic_cast<skeleton::Armature*>(mOwner->getChildByName("Animation")) : nullptr;
    if (mArmature) {
        const float scale = art ? art->mScale() : 1.f;
        mArmature->setScale(scale > 0.f ? scale : 1.f);
    }
    mHitBox = art ? art->getBox() : engine::Rect();

    const Vec2 shipPos = InBattle() ? mFlow->GetPlayerPos() : Vec2();
    const float r1 = engine::Random::random01();
    const float r2 = engine::Random::random01();
    // Lands 30 to 130 right of the ship and up to 100 above or below it: r1 0.5 and r2 0.25 give
    // an offset of (80, 50).
    mAttackPoint = shipPos + Vec2(30.f + 100.f * r1, 100.f - 200.f * r2);

    mBuffs.clear();
    // Must come before the bar is made: it sets mHP, and an enemy with zero health gets no bar.
    StartInit();

    BattleHud* hud = InBattle() ? mFlow->GetHud() : nullptr;
    if (mHP != 0 && hud && mOwner) mHPBar = hud->CreateEnemyHPBar(mOwner);
    UpdateUI();
}

void EnemyLogic::StartInit()
{
    // Copied again so that a record assigned straight to mEnemyData counts too; GetFullHP on the
    // next line reads the copy.
    CacheRecord();
    mHP = GetFullHP();
    SetMotionLogic(mEnemyData ? mEnemyData->mMotion() : 0);
    if (mMotionLogic) mMotionLogic->Start();
    AddSelf();
    OnStart();
}

AttackData EnemyLogic::GetAttack()
{
    return AttackData(mEnemyData ? mEnemyData->mAttack() : 0);
}

void EnemyLogic::Attacked(const AttackData& data)
{
    Attacked(data.mAttack);
}

void EnemyLogic::Attacked(int amount, int& absorbed)
{
    // A negative amount would heal, and hand the area pool back what it never spent.
    absorbed = std::max(0, std::min(mHP, amount));
    Attacked(absorbed);
}

void EnemyLogic::Attacked(int amount)
{
    if (mIsDead) return;
    // Keeps the loss between 0 and the health left: 50 against health 30 shows -30 and leaves 0.
    const int n = std::max(0, std::min(amount, mHP));
    const bool inBattle = InBattle();
    const Vec2 at = pos();
    if (n > 0 && inBattle) {
        char text[16];
        std::snprintf(text, sizeof text, "-%d", n);
        mSpawner->CreatePopLabel(at + Vec2(100.f * engine::Random::random01() - 50.f, 50.f), text);
    }
    mHP -= n;
    UpdateUI();
    if (mHP > 0) {
        if (engine::Random::random01() < 0.5f && inBattle) {
            const float dx = engine::Random::rangeFloat(-50.f, 50.f);
            const float dy = engine::Random::rangeFloat(-50.f, 50.f);
            mSpawner->CreateFlyPiece(at + Vec2(dx, dy));
        }
    } else {
        // Set before KillDie, so a hit dealt from a death hook returns at the top of this method,
        // and Update stops after its hook.
        mIsDead = true;
        mStopUpdate = true;
        mHP = 0;
        if (inBattle) {
            mEnemies->MarkEnemiesDirty();
            mSpawner->CreateFlyPiece(at);
            mSpawner->CreateFlyPiece(at);
            if (engine::Random::random01() < 0.5f) mSpawner->ShakeScreen();
        }
        KillDie();
    }
    PlayHitEffect();
}

void EnemyLogic::Update()
{
    const float dt = mDeltaTime;
    if (mMotionLogic) mMotionLogic->Update(dt);
    OnUpdate();
    // A death in the hooks ends this enemy's frame too.
    if (mStopUpdate) return;
    UpdateBuffs(dt);
    UpdateHitFlash();
}

void EnemyLogic::UpdateBuffs(float dt)
{
    // Index walk: a hook may add buffs while the list is walked.
    for (size_t i = 0; i < mBuffs.size();) {
        EnemyBuff* buff = mBuffs[i].get();
        if (!buff->mRemoved) {
            buff->OnUpdate();
            // Buffs age by unscaled seconds, so slow time does not prolong them.
            buff->mDuration -= dt;
            if (buff->mDuration <= 0.f) RemoveBuff(buff);
        }
        // RemoveBuff only marks, so a buff that ends itself in OnUpdate stays valid until this
        // erase. The index then stays put, because the next buff has slid into slot i.
        if (buff->mRemoved) {
            mBuffs.erase(mBuffs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    UpdateFreezeLook();
}

void EnemyLogic::UpdateFreezeLook()
{
    const bool slowed = getTimeScale() != 1.f;
    if (!mFreezeFX && slowed && !mFreezeTried) {
        // Looked up once: a missing armature must not be searched for every frame.
        mFreezeTried = true;
        mFreezeFX = YmUtils::BuildSkeletonArmature("Freeze");
        if (mFreezeFX) {
            // Our own reference keeps the armature alive while it is detached; the destructor
            // releases it.
            mFreezeFX->retain();
            mFreezeFX->setName("FreezeFX");
            mFreezeFX->getAnimation()->play("XueHua", -1, -1, -1);
        }
    }
    if (!mFreezeFX || !mOwner) return;
    if (slowed) {
        if (mFreezeFX->getParent() != mOwner) {
            if (mFreezeFX->getParent()) mFreezeFX->removeFromParentAndCleanup(false);
            mOwner->addChild(mFreezeFX);
        }
    } else if (mFreezeFX->getParent()) {
        // Detached but kept, so the next slowdown attaches the same armature again.
        mFreezeFX->removeFromParentAndCleanup(false);
    }
}

void EnemyLogic::UpdateHitFlash()
{
    if (mHitFlash <= 0.f) return;
    // Unlike the buffs, the flash fades in scaled time, so it lasts longer while the battle is
    // slowed.
    mHitFlash = std::max(0.f, mHitFlash - getDeltaTime());
    // Green and blue climb from 0 at flash 0.5 to 255 at flash 0, turning red back to white; 0.25
    // gives 127.
    const float g = std::min(255.f, std::max(0.f, (1.f - 2.f * mHitFlash) * 255.f));
    if (mArmature) {
        const auto c = static_cast<unsigned char>(g);
        mArmature->setColor(engine::Color3B(255, c, c));
    }
}

void EnemyLogic::SetMotionLogic(int pattern)
{
    mMotionLogic = EnemyMotion::CreateEnemyMotion(pattern, this);
}

bool EnemyLogic::HasMotionEnd() const
{
    return mMotionLogic && mMotionLogic->HasMotionEnd();
}

void EnemyLogic::AddBuff(std::unique_ptr<EnemyBuff> buff)
{
    if (!buff) return;
    buff->mEnemy = this;
    EnemyBuff* started = buff.get();
    mBuffs.push_back(std::move(buff));
    // Runs after the push, so ContainsBuff already finds the buff inside OnStart. The raw pointer
    // is needed because the unique_ptr has been moved from.
    started->OnStart();
}

void EnemyLogic::RemoveBuff(EnemyBuff* buff)
{
    if (!buff || buff->mRemoved) return;
    // Marked before OnEnd, so a RemoveBuff call from that hook returns at once and the buff ends
    // only once.
    buff->mRemoved = true;
    buff->OnEnd();
}

bool EnemyLogic::ContainsBuff(EBuffType type) const
{
    for (const std::unique_ptr<EnemyBuff>& buff : mBuffs)
        if (buff->mBuffType == type && !buff->mRemoved) return true;
    return false;
}

float EnemyLogic::getTimeScale() const
{
    return InBattle() ? mFlow->GetTimeScale() : 1.f;
}

float EnemyLogic::getDeltaTime() const
{
    return getTimeScale() * mDeltaTime;
}

float EnemyLogic::GetMoveScale() const
{
    // Just after a hit the flash is 0.5, so the enemy moves at half speed and recovers as the
    // flash fades.
    return getTimeScale() * (1.f - mHitFlash) * mSpeedFactor;
}

void EnemyLogic::UpdateUI()
{
    if (mHP != 0 && mHPBar) mHPBar->SetHP(static_cast<float>(mHP), static_cast<float>(GetFullHP()));
}

void EnemyLogic::AddSelf()
{
    if (IsListed() && InBattle()) mEnemies->AddEnemyLogic(this);
}

void EnemyLogic::PlayHitEffect()
{
    mHitFlash = 0.5f;
    if (mArmature) mArmature->setColor(engine::Color3B(255, 0, 0));
}

void EnemyLogic::KillDie()
{
    // Read before the hooks, which may move the node, so explosion and coins share the place of
    // death.
    const Vec2 at = pos();
    if (InBattle()) {
        if (BattleHud* hud = mFlow->GetHud()) hud->PopKill();
        TResEnemy* art = mEnemyData ? mEnemyData->getRes() : nullptr;
        mSpawner->CreateBoomFX(at, art ? art->mBoomID() : 0);
    }
    OnKillDie();
    OnDie();
    const int coins = mEnemyData ? mEnemyData->mDropCount() : 0;
    for (int i = 0; i < coins && InBattle(); ++i)
        mSpawner->CreateFlyGold(at, 1);
    DetachUnlisted();
}

void EnemyLogic::AutoDie()
{
    if (mIsDead) return;
    // An enemy that dies this way is reported to the registry even if mCounted was cleared
    // earlier.
    mCounted = true;
    mIsDead = true;
    mStopUpdate = true;
    if (InBattle()) {
        mEnemies->MarkEnemiesDirty();
        mSpawner->CreateBoomFX(pos(), 1);
    }
    // No list holds an unlisted enemy, so no sweep would ever take it off the field.
    DetachUnlisted();
    OnAutoDie();
    OnDie();
}

void EnemyLogic::OnDie()
{
    // The level's kill tally grows for each death that gets here; mCounted only decides whether
    // the registry is told.
    LevelDataCenter::getInstance()->AddKillEnemy(1);
    if (mCounted && InBattle()) mEnemies->OnEnemyDie(this);
}

void EnemyLogic::DetachUnlisted()
{
    if (IsListed() || !mOwner || !mOwner->getParent()) return;
    // The caller may be another object's frame (a bullet): keep the node, and so this component, alive
    // until the frame ends.
    mOwner->retain();
    mOwner->autorelease();
    DestroySelf();
}

void EnemyLogic::CacheRecord()
{
    mRecordSpeed = mEnemyData ? mEnemyData->mMoveSpeed() : 0;
    mRecordHP = mEnemyData ? mEnemyData->mHP() : 0;
    mRecordManage = mEnemyData ? mEnemyData->mManage() : 0;
}

bool EnemyLogic::IsListed() const
{
    // Without a record mRecordManage is 0, the listed value, so the record itself has to be
    // checked as well.
    return mEnemyData && mRecordManage == 0;
}

int EnemyLogic::GetFullHP() const
{
    return mRecordHP;
}

bool EnemyLogic::IsLowHP() const
{
    // Multiplying avoids a rounded division: of 100, health 20 is low and 21 is not. The wider
    // type keeps the product from overflowing.
    return static_cast<long long>(mHP) * 5 <= static_cast<long long>(GetFullHP());
}

engine::Node* EnemyLogic::SpawnEnemy(int id, const Vec2& offset)
{
    if (!InBattle()) return nullptr;
    const Vec2 at = pos() + offset;
    engine::Node* node = mSpawner->CreateEnemy(id);
    if (node) node->setPosition(at);
    return node;
}
