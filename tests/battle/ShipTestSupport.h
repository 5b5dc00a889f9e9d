#pragma once
// Shared set-up for the ship, weapon and bullet tests: a profile of its own
// in place of the process-wide one, weapon records made from cells, and a
// battle manager that is not on a node (so it builds no battle) with a layer
// for bullets and enemies.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/TableRecords.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"

namespace shiptest {

/// A weapon record from column -> cell text.
inline std::unique_ptr<TBWeapon> Weapon(const std::map<std::string, std::string>& cells)
{
    engine::ValueMap values;
    for (const auto& kv : cells)
        values[kv.first] = engine::Value(kv.second);
    return std::make_unique<TBWeapon>(values);
}

/// Swaps a fresh profile in for the process-wide one for the fixture's lifetime.
class ScopedProfile {
public:
    ScopedProfile() : mSaver("shiptestkey"), mProfile(&mSaver)
    {
        mOld = GameDataCenter::mInstance;
        GameDataCenter::mInstance = &mProfile;
        mProfile.initDefault();
    }
    ~ScopedProfile() { GameDataCenter::mInstance = mOld; }
    GameDataCenter* operator->() { return &mProfile; }
    GameDataCenter& get() { return mProfile; }

private:
    GameSaver mSaver;
    GameDataCenter mProfile;
    GameDataCenter* mOld = nullptr;
};

/// The smallest enemy the bullets can find: a box, health, and a record of every hit.
class Target : public EnemyLogic {
public:
    static Target* Make(engine::Node* layer, const engine::Vec2& at, const engine::Size& box, int hp = 1000)
    {
        auto* t = new Target();
        t->autorelease();
        engine::Node* node = engine::Node::create();
        node->setPosition(at);
        node->addComponent(t);
        t->mHitBox = engine::Rect(0, 0, box.width, box.height);
        t->mHP = hp;
        t->InitBattleID();
        if (layer) layer->addChild(node);
        return t;
    }
    // It neither lists itself, nor moves, nor acts: only bullets act on it.
    void Start() override {}
    using EnemyLogic::Update;
    void Update() override {}
    using EnemyLogic::Attacked;
    void Attacked(int amount) override
    {
        mHits.push_back(amount);
        mHP -= amount;
    }
    void Attacked(int amount, int& absorbed) override
    {
        absorbed = std::max(0, std::min(amount, mHP));
        Attacked(absorbed);
    }
    int Total() const
    {
        int sum = 0;
        for (int h : mHits)
            sum += h;
        return sum;
    }
    std::vector<int> mHits;
};

/// A manager with no node: its battle is not built, its queries and bullet making work on mEnemyList and a
/// layer of the test's own.
class ScopedManager {
public:
    ScopedManager()
    {
        mManager = engine::RefPtr<GameMainManager>(GameMainManager::create());
        mLayer = engine::RefPtr<engine::Node>(engine::Node::create());
        mManager->mGameLayer = mLayer.get();
        mManager->mGameState = EGameState::Playing;
        engine::AutoreleasePool::shared().drain();
    }
    ~ScopedManager()
    {
        engine::AutoreleasePool::shared().drain();
        mManager->mGameLayer = nullptr;
        mManager = engine::RefPtr<GameMainManager>();
    }
    GameMainManager* operator->() { return mManager.get(); }
    GameMainManager* get() { return mManager.get(); }
    engine::Node* Layer() { return mLayer.get(); }
    /// Lists t the way a starting enemy lists itself (the list holds one reference).
    Target* Add(Target* t)
    {
        t->retain();
        mManager->mEnemyList.push_back(t);
        return t;
    }

private:
    engine::RefPtr<GameMainManager> mManager;
    engine::RefPtr<engine::Node> mLayer;
};

} // namespace shiptest
