/*
 * Builds a battle when its node enters the scene, then advances it frame by frame. Setup loads the
 * level script first and gives up if it cannot run; otherwise it makes the game layer, HUD, ship
 * and pet. Each frame the game mode and script advance, then dead enemies are swept out. An enemy
 * made by CreateEnemy waits in the pending set until AddEnemyLogic lists it, and the sum of both
 * groups is reported to the script, which must not see an empty field too early. Lookups, damage
 * and bullets work on the list; the last kill starts a zoom that slows the whole engine and must
 * be undone.
 */
#include "battle/GameMainManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "battle/BattleDialogs.h"
#include "battle/BattleHud.h"
#include "battle/EnemyBuff.h"
#include "battle/EnemyLogic.h"
#include "battle/EnemyNode.h"
#include "battle/FaceAnimation.h"
#include "battle/GameMainLogic.h"
#include "battle/GameObjectPool.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PetLogic.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "data/OOFormArray.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/SceneManager.h"
#include "framework/YmAutoScale.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"

using engine::Node;
using engine::Vec2;

GameMainManager* GameMainManager::mInstance = nullptr;
// Counts managers over the life of the process and is never reset, so a serial tells apart two
// battles even if the second manager is allocated at the address of the first.
unsigned GameMainManager::sLastSerial = 0;

namespace {
const char* const kBulletKey = "PlayerBullet";

void PlayOnce(skeleton::Armature* armature, const char* animation)
{
    if (armature) armature->getAnimation()->play(animation, -1, -1, -1);
}
} // namespace

GameMainManager::GameMainManager()
{
    // Incremented before use, so the first manager gets 1 and no manager carries 0 until the
    // counter wraps.
    mSerial = ++sLastSerial;
    mInstance = this;
    mEnemyList.reserve(64);
}

GameMainManager::~GameMainManager()
{
    // The zoom slows the engine's shared scheduler, which outlives this battle; left alone, the
    // next scene would run at a fifth of its speed. Does nothing if OnOwnerExit has already undone
    // it.
    EndZoomNow();
    // Both hold this manager through SetBattle, so they are destroyed here, before the enemy lists
    // are emptied and the instance pointer is cleared, rather than later with the other members.
    mScriptRunner.reset();
    mGameLogic.reset();
    // Balances the one reference held on the bubble's sprite.
    if (mFaceAnimation && mFaceAnimation->getOwner()) mFaceAnimation->getOwner()->release();
    mFaceAnimation = nullptr;
    for (EnemyLogic* e : mEnemyList)
        e->release();
    mEnemyList.clear();
    // Enemies that were made but never listed still carry the reference taken in CreateEnemy; it
    // is given back here.
    for (EnemyLogic* e : mPendingEnemies)
        e->release();
    mPendingEnemies.clear();
    // A battle started while this one still ran has its own manager already: keep it.
    if (mInstance == this) mInstance = nullptr;
}

// ---------------------------------------------------------------- set-up

void GameMainManager::OnOwnerEnter()
{
    // The battle is built once; a scene that is shown again keeps its battle.
    if (mScriptRunner) return;
    Node* owner = getOwner();
    LevelDataCenter* level = LevelDataCenter::getInstance();
    level->DemoInit();
    mScriptRunner = std::make_unique<LevelScriptRunner>();
    mScriptRunner->SetBattle(this, this);
    // A level that cannot be played is never started: a battle without a script that can run
    // would never end. Back to the map, which tells the player.
    mScriptRunner->InitLevel(level->mLevelName);
    // On refusal the runner stays set, so entering again returns at the guard above, while the
    // game logic, game layer, HUD and player stay null. That is one reason the methods below test
    // these pointers.
    const std::string why = mScriptRunner->WhyUnplayable();
    if (!why.empty()) {
        YM_LOG_ERROR("battle", "the battle of level %d is not started: %s", level->mLevel, why.c_str());
        level->mRefusal = why;
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
        return;
    }
    ListenMessage();
    PreLoadAnimations();

    mDialogManager = owner ? dynamic_cast<BattleDialogs*>(owner->getComponent("GameDialogManager")) : nullptr;
    if (mDialogManager) mDialogManager->SetBattle(this);

    mGameMode = GameMainLogic::ModeForLevel(level->mLevel);
    mGameLogic = GameMainLogic::CreateGameLogic(mGameMode);
    if (mGameLogic) mGameLogic->SetBattle(this, this);

    // The layer must exist before the ship and pet are made, because InitPlayer and InitPet return
    // without doing anything when it is null.
    mGameLayer = Node::create();
    AddChild(mGameLayer);

    InitUI();
    InitPlayer();
    // Other game modes start without the pet chosen for the level; InitPet can still be called for
    // them separately.
    if (mGameMode == EGameMode::Normal) InitWithSelectPet();
    InitBG();
}

void GameMainManager::OnOwnerExit()
{
    EndZoomNow();
}

void GameMainManager::Start()
{
    if (mGameLogic) mGameLogic->Start();
}

// Playing is the state that lets HurtPlayer through and makes mBattleTime count; before this call
// the ship takes no damage from HurtPlayer.
void GameMainManager::StartGame()
{
    if (mScriptRunner) mScriptRunner->Start();
    mGameState = EGameState::Playing;
}

void GameMainManager::PreLoadAnimations()
{
    ResourceManager::PreloadSkeletonsGame();
}

void GameMainManager::InitUI()
{
    Node* hud = YmNodeReader::ReadNodeFromJson("Assets/Jsons/GameMainUI.json");
    // Without the HUD file, mUIManager stays null and the battle goes on; code that uses the HUD
    // has to test the pointer.
    if (!hud) return;
    hud->setLocalZOrder(600);
    hud->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
    // Attach before looking: the HUD's components find their widgets when they enter.
    AddChild(hud);
    mUIManager = dynamic_cast<BattleHud*>(hud->getComponent("GameUIManager"));
    if (!mUIManager) return;
    mUIManager->SetBattle(this, this);
    mUIManager->FillWidgets();
    mUIManager->SetGameProcess(0.f);
}

void GameMainManager::InitPlayer()
{
    if (!mGameLayer) return;
    Node* ship = Node::create();
    ship->setPosition(YmEngine::getWinPoint(0.12f, 0.55f));
    // The armature first: the ship looks for its "Animation" when it enters.
    if (skeleton::Armature* armature = YmUtils::BuildSkeletonArmature("PlayerShip_301")) {
        armature->setName("Animation");
        armature->setPosition(0.f, -200.f);
        ship->addChild(armature);
        PlayOnce(armature, "Idle");
    }
    mPlayer = PlayerLogic::create();
    // The game layer is already attached, so the ship can enter the scene as soon as it is added
    // to it. The battle is therefore handed over before the component and the node are attached.
    mPlayer->SetBattle(this, this, this);
    ship->addComponent(mPlayer);
    mGameLayer->addChild(ship);
    // The pet's place and the starting point of the player's bullets are offsets from this stored
    // position, not from the ship's node.
    mPlayerPos = ship->getPosition();
}

void GameMainManager::InitWithSelectPet()
{
    int pet = LevelDataCenter::getInstance()->mSelectPet;
    // A selection of -1 means that no pet was chosen.
    if (pet != -1) InitPet(pet, GameDataCenter::getInstance()->getPetLevel(pet));
}

void GameMainManager::InitPet(int petId, int level)
{
    if (!mGameLayer) return;
    // There is one pet at a time: a second call takes the old node out before the new one is
    // built.
    if (mPetNode) {
        mPetNode->removeFromParent();
        mPetNode = nullptr;
    }
    Node* node = Node::create();
    node->setPosition(mPlayerPos + Vec2(155.f, 120.f));
    // The ship is added to the same layer with the default order 0, so -1 draws the pet behind it.
    node->setLocalZOrder(-1);
    char name[32];
    std::snprintf(name, sizeof name, "Pet_%d", petId);
    if (skeleton::Armature* armature = YmUtils::BuildSkeletonArmature(name)) {
        armature->getAnimation()->play("idle", -1, -1, -1);
        armature->setName("Animation");
        node->addChild(armature);
    }
    PetLogic* logic = PetLogic::create();
    logic->mPetData = PetLogic::GetPetRecord(petId, level);
    logic->mEnemies = this;
    logic->mSpawner = this;
    node->addComponent(logic);
    mGameLayer->addChild(node, -1);
    mPetNode = node;
}

// ---------------------------------------------------------------- frame loop

void GameMainManager::Update(float dt)
{
    // The mode gets the plain frame time, while the script gets it scaled: in slow time a frame of
    // 0.02 s advances the script by 0.02 * 0.4 = 0.008 s.
    if (mGameLogic) mGameLogic->Update(dt);
    if (mScriptRunner) {
        mScriptRunner->Update(dt * mTimeScale);
        if (mUIManager) mUIManager->SetGameProcess(mScriptRunner->GetProcess());
    }
    // Removal waits for this sweep, so code that walks mEnemyList while enemies die does not have
    // the list change under it. MarkEnemiesDirty requests the sweep.
    if (mEnemyDirty) {
        for (size_t i = 0; i < mEnemyList.size();) {
            EnemyLogic* e = mEnemyList[i];
            if (!e->mIsDead) {
                ++i;
                continue;
            }
            // The order matters. The enemy leaves the list before RemoveEnemyLogic reports the
            // count, so the report no longer includes it, and the release comes last because
            // RemoveEnemyLogic still reads the enemy. The index does not move on, since erase has
            // put the next enemy at i.
            e->DestroySelf();
            mEnemyList.erase(mEnemyList.begin() + static_cast<std::ptrdiff_t>(i));
            mHitIndex.Invalidate();
            RemoveEnemyLogic(e);
            e->release();
        }
        mEnemyDirty = false;
    }
    // Counts down with the unscaled time; using the scaled one would stretch a slow time of 2 s to
    // 5 s.
    UpdateSlowTime(dt);
    if (mGameState == EGameState::Playing) mBattleTime += dt;
}

void GameMainManager::UpdateSlowTime(float dt)
{
    if (mSlowTimeLeft > 0.f) {
        mSlowTimeLeft -= dt;
        if (mSlowTimeLeft <= 0.f) {
            mSlowTimeLeft = 0.f;
            mTimeScale = 1.f;
            ShowFreezeFX(false);
        }
    }
}

void GameMainManager::SetSlowTime(float seconds)
{
    // A duration that is not positive would never count back to normal speed.
    if (!(seconds > 0.f)) return;
    // A new call replaces what is left and does not add to it: with 3 s remaining, a call with 2
    // leaves 2 s.
    mSlowTimeLeft = seconds;
    mTimeScale = kSlowTimeScale;
    ShowFreezeFX(true);
}

// ---------------------------------------------------------------- player

void GameMainManager::HurtPlayer(int amount)
{
    // A shot still in flight after the victory (or during the revive) must not reopen the battle.
    if (mGameState != EGameState::Playing || !mPlayer) return;
    mPlayer->Attacked(amount);
}

void GameMainManager::AddHP(int amount)
{
    if (!mPlayer) return;
    mPlayer->AddHP(amount);
    // The effect is a child of the ship's armature, so (0, 0) is relative to the armature and the
    // effect moves with it.
    if (mPlayer->mRoleArmature)
        CreateOnceAnimation(Vec2(0.f, 0.f), "HealEffect", "HealEffect", mPlayer->mRoleArmature);
}

void GameMainManager::SetAutoShoot(float seconds)
{
    if (mPlayer) mPlayer->SetAutoShootTime(seconds);
}

bool GameMainManager::IsAutoShooting() const
{
    return mPlayer && mPlayer->mAutoShootTime > 0.f;
}

// ---------------------------------------------------------------- enemies

Node* GameMainManager::CreateEnemy(int id)
{
    if (!mGameLayer) return nullptr;
    TEnemy* record = TableManager::GetEnemy(id);
    if (!record) return nullptr;
    // Made before a node is taken, so an id without behaviour leaves the pool untouched.
    EnemyLogic* logic = EnemyLogic::CreateEnemyLogic(id);
    if (!logic) return nullptr;

    char key[32];
    std::snprintf(key, sizeof key, "Enemy_%d", id);
    GameObjectPool* pool = GameObjectPool::getInstance();
    Node* node = pool->GetFreeObject(key);
    skeleton::Armature* armature = nullptr;
    if (node) {
        // A reused node still carries what its last enemy left: the old logic, a tint on the
        // armature and extra children. All but the armature goes, and the tint returns to white.
        node->removeAllComponents();
        armature = dynamic_cast<skeleton::Armature*>(node->getChildByName("Animation"));
        if (armature) armature->setColor(engine::Color3B(255, 255, 255));
        // Collected first and removed afterwards, because removing a child while walking
        // getChildren() would change the container under the loop.
        std::vector<Node*> others;
        for (Node* child : node->getChildren())
            if (child != armature) others.push_back(child);
        for (Node* child : others)
            child->removeFromParent();
    } else {
        TResEnemy* art = record->getRes();
        armature = art ? YmUtils::BuildSkeletonArmature(art->mAnimation()) : nullptr;
        // No art, no enemy: fewer enemies rather than an invisible one that cannot be aimed at.
        if (!armature) return nullptr;
        node = EnemyNode::create();
        armature->setName("Animation");
        node->addChild(armature);
        // Registered under the enemy's own key, so a node is reused only for the same id and its
        // armature always fits.
        pool->PushFreeObject(key, node);
    }
    if (!armature) return nullptr;

    float r1 = engine::Random::random01();
    float r2 = engine::Random::random01();
    // Starts up to 50 units beyond the right edge, with y from 100 up to the height minus 200.
    // With a height of 720 and r2 = 0.5, y is 0.5 * 420 + 100 = 310.
    node->setPosition(YmAutoScale::mAutoWidth + r1 * 50.f, r2 * (YmAutoScale::mAutoHeight - 300.f) + 100.f);
    node->addComponent(logic);
    logic->SetBattle(this, this, this);
    // This must come before addChild: entering the scene can lead to AddEnemyLogic, which looks
    // for the enemy in the pending set. An enemy that will not list itself is left out, or it
    // would be counted for ever.
    if (logic->IsListed()) {
        // Counted from now on: the script must not see an empty field while this one is on its way.
        logic->retain();
        mPendingEnemies.insert(logic);
    }
    mGameLayer->addChild(node);
    PlayOnce(armature, "Idle");
    ReportEnemyCount();
    return node;
}

// Keeps at most one chest on the field. The pending set is searched too, since a chest made a
// moment ago may not be listed yet.
void GameMainManager::CreateRandomChest()
{
    auto isChest = [](EnemyLogic* e) { return e->mEnemyData && e->mEnemyData->mID() == kChestEnemyId; };
    for (EnemyLogic* e : mEnemyList)
        if (isChest(e)) return;
    for (EnemyLogic* e : mPendingEnemies)
        if (isChest(e)) return;
    CreateEnemy(kChestEnemyId);
}

// Moves an enemy from pending to listed without changing the total: 1 pending and 2 listed become
// 0 and 3. Call it once per enemy, as each call adds an entry and a reference. The list takes its
// reference before the pending one is dropped, so the enemy cannot be freed in between.
void GameMainManager::AddEnemyLogic(EnemyLogic* e)
{
    if (!e) return;
    mEnemyList.push_back(e);
    mHitIndex.Invalidate();
    e->retain();
    auto pending = mPendingEnemies.find(e);
    if (pending != mPendingEnemies.end()) {
        mPendingEnemies.erase(pending);
        e->release();
    }
    ReportEnemyCount();
}

// Takes nothing out of the list; the sweep in Update has done that. It only tells the script the
// new count, and only for enemies that are counted.
void GameMainManager::RemoveEnemyLogic(EnemyLogic* e)
{
    if (mScriptRunner && e && e->mCounted) ReportEnemyCount();
}

int GameMainManager::GetFieldEnemyCount() const
{
    return static_cast<int>(mEnemyList.size() + mPendingEnemies.size());
}

void GameMainManager::ReportEnemyCount()
{
    if (mScriptRunner) mScriptRunner->SetEnemyCount(GetFieldEnemyCount());
}

// True only between the last death and the sweep in Update, while the dead enemy is still the
// single entry. The script must also have run out and nothing may be pending, or more enemies
// would follow.
bool GameMainManager::IsLastOneEnemy() const
{
    return mScriptRunner && mScriptRunner->IsFinished() && mPendingEnemies.empty() &&
           mEnemyList.size() == 1 && mEnemyList[0]->mCounted && mEnemyList[0]->mIsDead;
}

void GameMainManager::OnEnemyDie(EnemyLogic* e)
{
    if (!e || !IsLastOneEnemy() || mEndZoomActive) return;
    if (e->getOwner()) ScaleEndScreen(e->getOwner()->getPosition());
    // Slows everything the engine's scheduler drives, unlike mTimeScale, which belongs to this
    // battle alone.
    engine::Director::getInstance()->getScheduler()->setTimeScale(kEndZoomTimeScale);
    mEndZoomActive = true;
    if (getOwner())
        YmUtils::Invoke(getOwner(), 0.2f, Guarded([this] {
                            // Guarded covers a manager that is gone or replaced; this flag covers
                            // a zoom that EndZoomNow has already undone, whose reset must not be
                            // disturbed by late tweens.
                            if (!mEndZoomActive) return;
                            mEndZoomActive = false;
                            engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
                            if (mGameLayer) {
                                YmTween::moveTo(mGameLayer, 0.15f, Vec2(0.f, 0.f));
                                YmTween::scaleTo(mGameLayer, 0.15f, 0.769231f);
                            }
                        }));
}

void GameMainManager::EndZoomNow()
{
    if (!mEndZoomActive) return;
    mEndZoomActive = false;
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    if (mGameLayer) {
        // Running tweens are stopped first, otherwise they would go on overwriting the position
        // and scale set next.
        mGameLayer->stopAllActions();
        mGameLayer->setPosition(0.f, 0.f);
        mGameLayer->setScale(1.f);
    }
}

void GameMainManager::FreezeEnemy(EnemyLogic* e, float seconds)
{
    if (!e) return;
    std::unique_ptr<EnemyBuff> buff = EnemyBuff::CreateEnemyBuff(EBuffType::Freeze);
    if (!buff) return;
    // Set before the hand-over, because AddBuff takes ownership and buff is empty afterwards.
    buff->mDuration = seconds;
    e->AddBuff(std::move(buff));
}

// ---------------------------------------------------------------- queries

EnemyLogic* GameMainManager::GetNearestEnemy(const Vec2& p) const
{
    EnemyLogic* best = nullptr;
    float nearest = 2147483648.f;
    for (EnemyLogic* e : mEnemyList) {
        if (!e->canAttack()) continue;
        float d = e->DistanceToPoint(p);
        // Strictly nearer, so of two enemies at the same distance the one listed first wins. The
        // result is null when no listed enemy can be attacked.
        if (d < nearest) {
            nearest = d;
            best = e;
        }
    }
    return best;
}

std::vector<EnemyLogic*> GameMainManager::GetRangeEnemys(const Vec2& p, float range, bool sorted) const
{
    std::vector<EnemyLogic*> out;
    GetRangeEnemys(p, range, sorted, out);
    return out;
}

void GameMainManager::GetRangeEnemys(const Vec2& p, float range, bool sorted,
                                     std::vector<EnemyLogic*>& out) const
{
    out.clear();
    for (EnemyLogic* e : mEnemyList)
        if (e->canAttack() && e->DistanceToPoint(p) < range) out.push_back(e);
    if (!sorted) return;
    // Insertion sort that moves an enemy only past strictly farther ones: equal distances keep list order,
    // as a neighbour-swapping sort would.
    for (size_t i = 1; i < out.size(); ++i) {
        EnemyLogic* e = out[i];
        float d = e->DistanceToPoint(p);
        size_t j = i;
        // For distances 5, 3a, 3b: 3a passes 5, giving 3a, 5, 3b; then 3b passes 5 but stops at
        // 3a, since 3 < 3 is false, giving 3a, 3b, 5.
        while (j > 0 && d < out[j - 1]->DistanceToPoint(p)) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = e;
    }
}

std::vector<EnemyLogic*> GameMainManager::GetCollideEnemys(const Vec2& p) const
{
    std::vector<EnemyLogic*> out;
    GetCollideEnemys(p, out);
    return out;
}

void GameMainManager::GetCollideEnemys(const Vec2& p, std::vector<EnemyLogic*>& out) const
{
    out.clear();
    for (EnemyLogic* e : mEnemyList)
        if (e->PointInBox(p) && e->canAttack()) out.push_back(e);
}

EnemyLogic* GameMainManager::FirstCollideEnemy(const Vec2& p) const
{
    // The index mirrors mEnemyList, so a change to the list must be followed by
    // mHitIndex.Invalidate(), as in AddEnemyLogic and Update.
    return mHitIndex.FirstAt(mEnemyList, p);
}

// ---------------------------------------------------------------- damage

void GameMainManager::HurtEnemy_1(const std::vector<EnemyLogic*>& enemies, int damage, const Vec2& centre,
                                  float radius)
{
    // The pool is spent in the order of the vector, so earlier enemies draw on it first. With
    // damage 100 and radius 100, an enemy at the centre is hit for 100; if it reports 40 absorbed,
    // 60 remain, and one at distance 50, due 100 * (1 - 0.25) = 75, gets 60.
    int pool = damage;
    double r2 = static_cast<double>(radius) * radius;
    for (EnemyLogic* e : enemies) {
        if (pool <= 0) break;
        double d = e->DistanceToPoint(centre);
        // A zero radius covers nothing; an enemy outside the radius takes nothing (never a heal).
        double falloff = r2 > 0.0 ? 1.0 - d * d / r2 : 0.0;
        double raw = static_cast<double>(damage) * std::max(0.0, falloff);
        // The fraction is cut off, not rounded: damage 10 at a falloff of 0.96 hits for 9. The
        // bound keeps the conversion within int.
        int hit = raw >= 2147483647.0 ? 2147483647 : static_cast<int>(raw);
        int absorbed = 0;
        e->Attacked(std::min(hit, pool), absorbed);
        pool -= absorbed;
    }
}

// Each enemy takes the full damage; there is no shared pool and no falloff here.
void GameMainManager::HurtEnemy_2(const std::vector<EnemyLogic*>& enemies, int damage)
{
    for (EnemyLogic* e : enemies)
        e->Attacked(damage);
}

// ---------------------------------------------------------------- bullets

namespace {
/// A free pooled bullet node with its components removed, or a new one from the bullet file.
engine::Sprite* TakeBulletNode()
{
    GameObjectPool* pool = GameObjectPool::getInstance();
    if (Node* node = pool->GetFreeObject(kBulletKey)) {
        node->removeAllComponents();
        return dynamic_cast<engine::Sprite*>(node);
    }
    Node* read = YmNodeReader::ReadNodeFromJson("Jsons/PlayerBullet.json");
    auto* sprite = dynamic_cast<engine::Sprite*>(read);
    if (!sprite) return nullptr;
    // A new node is given to the pool at once, under the key that the lookup above uses for later
    // shots.
    pool->PushFreeObject(kBulletKey, sprite);
    return sprite;
}

void SetBulletFrame(engine::Sprite* sprite, int id)
{
    char frame[32];
    std::snprintf(frame, sizeof frame, "Bullet_%d", id);
    sprite->setSpriteFrame(std::string(frame));
}
} // namespace

Node* GameMainManager::CreatePlayerBullet(const Vec2& touchPoint, TBWeapon* weapon)
{
    if (!weapon || !mGameLayer) return nullptr;
    PlayerBullet* bullet = PlayerBullet::CreateBullet(weapon->_int("mBulletLogic"));
    if (!bullet) return nullptr; // an unknown bullet kind fires nothing
    engine::Sprite* node = TakeBulletNode();
    if (!node) return nullptr;
    // A pooled node keeps the scale of its last flight, so it is reset here.
    node->setScale(1.f);
    SetBulletFrame(node, weapon->mID());
    node->setPosition(mPlayerPos + Vec2(110.f, -30.f));
    node->addComponent(bullet);
    // The bullet gets its battle and target before its weapon data, and the node joins the layer
    // last, so the bullet is fully set up when it enters the scene.
    bullet->SetBattle(this, this);
    bullet->SetTouchPoint(touchPoint);
    bullet->InitWithWeapon(weapon);
    mGameLayer->addChild(node);
    return node;
}

Node* GameMainManager::CreatePetBullet(const Vec2& target, TBPet* pet)
{
    // The pet's node is required as well, because the shot starts from its position plus the port
    // given by the pet's record.
    if (!pet || !mGameLayer || !mPetNode) return nullptr;
    PlayerBullet* bullet = PlayerBullet::CreateBullet(pet->_int("mBulletLogic"));
    if (!bullet) return nullptr;
    engine::Sprite* node = TakeBulletNode();
    if (!node) return nullptr;
    SetBulletFrame(node, pet->_int("mBulletID"));
    node->setScale(1.f);
    node->setOpacity(255);
    node->setPosition(mPetNode->getPosition() + pet->getPort());
    node->addComponent(bullet);
    bullet->SetBattle(this, this);
    bullet->SetTouchPoint(target);
    bullet->InitWithPet(pet);
    mGameLayer->addChild(node);
    return node;
}

// Fires a bullet that has no weapon or pet record behind it: the caller supplies the start,
// attack, hurt range and critical value directly.
Node* GameMainManager::CreateSelfBullet(int bulletLogic, const Vec2& position, const Vec2& touchPoint,
                                        int attack, float hurtRange, float critical)
{
    if (!mGameLayer) return nullptr;
    PlayerBullet* bullet = PlayerBullet::CreateBullet(bulletLogic);
    if (!bullet) return nullptr;
    engine::Sprite* node = TakeBulletNode();
    if (!node) return nullptr;
    node->setScale(1.f);
    node->setPosition(position);
    node->addComponent(bullet);
    bullet->SetBattle(this, this);
    bullet->SetTouchPoint(touchPoint);
    bullet->InitWithData(attack, hurtRange, critical);
    mGameLayer->addChild(node);
    return node;
}

// ---------------------------------------------------------------- gold

void GameMainManager::AddGold(int amount)
{
    // The gold is credited before the HUD is looked at, so it counts even in a battle without one.
    GameDataCenter::getInstance()->addGold(amount);
    if (!mUIManager) return;
    mUIManager->UpdateUI();
    if (engine::Label* label = mUIManager->GetGoldLabel()) {
        // Back to normal size first, so gold arriving during a pulse does not start the next one
        // from an enlarged label.
        label->setScale(1.f);
        YmTween::scaleToExt(label, 0.1f, 1.4f, 0.15f, 1.f, false);
    }
}

void GameMainManager::PlayGoldEffect()
{
    if (mUIManager) mUIManager->PlayGoldFX();
}

// ---------------------------------------------------------------- effects of the script and the end

skeleton::Armature* GameMainManager::CreateOnceAnimation(const Vec2& position, const std::string& armature,
                                                         const std::string& animation, Node* parent)
{
    Node* into = parent ? parent : mGameLayer;
    if (!into) return nullptr;
    skeleton::Armature* node = YmUtils::CreateOnceSkeletonAnimation(position, armature, animation);
    if (node) into->addChild(node);
    return node;
}

void GameMainManager::ShowFreezeFX(bool on)
{
    // The overlay is made on the first switch-on and kept; afterwards only its opacity changes.
    // Switching off before that does nothing, and a failed load is tried again at the next
    // switch-on.
    if (!mFreezeScreen) {
        if (!on) return;
        mFreezeScreen = engine::Sprite::create("Other/ScreenFX/Freeze.png");
        if (!mFreezeScreen) return;
        mFreezeScreen->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
        engine::Size size = mFreezeScreen->getContentSize();
        // Avoids dividing by an empty size. Each axis has its own factor, so the picture fills the
        // screen whatever its proportions.
        if (size.width > 0.f && size.height > 0.f)
            mFreezeScreen->setScale(YmAutoScale::mAutoWidth / size.width,
                                    YmAutoScale::mAutoHeight / size.height);
        // Added to the battle's node rather than the game layer, so the last-kill zoom does not
        // move or scale it.
        if (getOwner()) getOwner()->addChild(mFreezeScreen, 1500);
    }
    mFreezeScreen->setOpacity(on ? 255 : 0);
}

void GameMainManager::ScaleEndScreen(const Vec2& point)
{
    if (!mGameLayer) return;
    mGameLayer->stopAllActions();
    YmTween::scaleTo(mGameLayer, 0.1f, 1.3f);
    double w = YmAutoScale::mAutoWidth;
    double h = YmAutoScale::mAutoHeight;
    double ox = (w / 2.0 - point.x) * 1.3;
    double oy = (h / 2.0 - point.y) * 1.3;
    // Aims to centre the point at scale 1.3, but limits the shift so the enlarged layer still
    // covers the screen. With w = 1280 and the layer at 0, x = 700 shifts by (640 - 700) * 1.3 =
    // -78; x = 1000 would give -468 and is held at -384; x = 300 would give +442 and is held at 0.
    double x = std::clamp(mGameLayer->getPositionX() + ox, -0.3 * w, 0.0);
    double y = std::clamp(mGameLayer->getPositionY() + oy, -0.3 * h, 0.0);
    YmTween::moveTo(mGameLayer, 0.1f, Vec2(static_cast<float>(x), static_cast<float>(y)));
}

Vec2 GameMainManager::TransToGamePos(Node* node) const
{
    // Null input or a missing layer gives (0, 0), which a caller cannot tell from a real position
    // at the layer's origin.
    if (!node || !mGameLayer) return Vec2(0.f, 0.f);
    return YmUtils::TransPoint(mGameLayer, node, Vec2(0.f, 0.f));
}

void GameMainManager::AddToGame(Node* node)
{
    if (node && mGameLayer) mGameLayer->addChild(node);
}
