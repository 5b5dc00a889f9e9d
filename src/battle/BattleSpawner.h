#pragma once
// What the objects of a battle may make in it: enemies, bullets, pickups and
// effects, all placed in the battle's game layer. The manager implements it
// and hands it to the objects it makes.
#include <string>

#include "engine/core/Geometry.h"

class TBPet;
class TBWeapon;
namespace engine {
class Node;
}
namespace skeleton {
class Armature;
}

class BattleSpawner {
public:
    virtual ~BattleSpawner() = default;

    /// A new enemy of id just off the right edge, or null when id has no record or no behaviour.
    virtual engine::Node* CreateEnemy(int id) = 0;
    /// The treasure chest, unless one is on the field or on its way.
    virtual void CreateRandomChest() = 0;

    /// The bullet's node (the ship moves it to the muzzle), or null when the weapon's bullet kind makes no
    /// bullet: then no pooled node is taken or attached.
    virtual engine::Node* CreatePlayerBullet(const engine::Vec2& touchPoint, TBWeapon* weapon) = 0;
    virtual engine::Node* CreatePetBullet(const engine::Vec2& target, TBPet* pet) = 0;
    virtual engine::Node* CreateSelfBullet(int bulletLogic, const engine::Vec2& position,
                                           const engine::Vec2& touchPoint, int attack, float hurtRange,
                                           float critical) = 0;

    // Pickups
    virtual void CreateFlyGold(const engine::Vec2& position, int value) = 0;
    virtual void CreateFlyGiftItem(const engine::Vec2& position, int itemId) = 0;
    virtual void CreateFlyPiece(const engine::Vec2& position) = 0;

    // Effects
    virtual void CreateBoomFX(const engine::Vec2& position, int kind) = 0;
    virtual void CreatePopLabel(const engine::Vec2& position, const std::string& text) = 0;
    /// The armature playing animation once at position in parent (the game layer when null).
    virtual skeleton::Armature* CreateOnceAnimation(const engine::Vec2& position, const std::string& armature,
                                                    const std::string& animation,
                                                    engine::Node* parent = nullptr) = 0;
    /// A price pop-up of kind (gold, gem) for amount, not yet placed in any node; null when it cannot be
    /// made.
    virtual engine::Node* CreatePopPrice(int kind, int amount) = 0;
    /// The reward of a combo of five kills or more.
    virtual void CreateComboAward() = 0;
    virtual void ShowFace(int kind) = 0;
    virtual void ShakeScreen() = 0;
    /// The screen's blood overlay for the ship's health fraction.
    virtual void UpdateBloodFX(float healthFraction) = 0;

    /// The layer every battle object lives in, or null before the battle is built.
    virtual engine::Node* GetGameLayer() const = 0;
    virtual engine::Vec2 TransToGamePos(engine::Node* node) const = 0;
    virtual void AddToGame(engine::Node* node) = 0;
};
