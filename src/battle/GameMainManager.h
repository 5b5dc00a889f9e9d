#pragma once
// Runs one battle: builds it when its node enters the scene (HUD, ship, pet,
// background, level script), drives the script and the game mode every frame,
// keeps the enemy list and answers the spatial queries of bullets and pets,
// applies area and list damage, makes enemies, bullets and effects, owns the
// battle time scale, and runs the end: last-kill zoom, first-clear rewards,
// victory, revive or defeat. The objects it makes are handed the narrow parts
// of it they use (EnemyRegistry, BattleSpawner, BattleFlow, GameModeBattle),
// and so are the HUD and the battle's dialogs; getInstance() is for the
// screens above the battle (menus, the game's views).
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleFlow.h"
#include "battle/BattleSpawner.h"
#include "battle/EnemyHitIndex.h"
#include "battle/EnemyRegistry.h"
#include "battle/GameModeBattle.h"
#include "battle/GameState.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "framework/YmComponent.h"

class BattleDialogs;
class BattleHud;
class EnemyLogic;
class FaceAnimation;
class GameMainLogic;
class LevelScriptRunner;
class PlayerLogic;
class TBPet;
class TBWeapon;
namespace engine {
class Node;
class Sprite;
class Texture2D;
} // namespace engine
namespace skeleton {
class Armature;
}

class GameMainManager : public YmComponent,
                        public EnemyRegistry,
                        public BattleSpawner,
                        public BattleFlow,
                        public GameModeBattle {
public:
    YM_CREATE_FUNC(GameMainManager)
    ~GameMainManager() override;

    /// The manager of the battle scene now loaded, or null when there is none.
    static GameMainManager* getInstance() { return mInstance; }
    static GameMainManager* mInstance;
    /// f for a delayed or deferred call: it runs only while this manager is still the current one,
    /// so f may use this manager.
    std::function<void()> Guarded(std::function<void()> f) const override;

    static constexpr float kSlowTimeScale = 0.4f;
    /// Hit effects live at once at most; a new one past the cap recycles the oldest, so a storm of hits
    /// costs a bounded frame and memory. Far above what a level shows.
    static constexpr size_t kMaxPopLabels = 96;
    static constexpr size_t kMaxFlyPieces = 128;
    static constexpr size_t kMaxBoomFX = 64;
    static constexpr float kEndZoomTimeScale = 0.2f;

    // Set-up and frame loop
    void OnOwnerEnter() override;
    /// Restores the engine's time scale when the battle scene is left during the last-kill zoom.
    void OnOwnerExit() override;
    void Start() override;
    void Update(float dt) override;
    /// Starts the level script; the battle is being played from here (EGameState::Playing).
    void StartGame() override;
    void UpdateSecond() {}
    void UpdateScreenFX() {}
    /// Records a lost battle (result and save); the defeat dialog calls it, or the revive when no dialogs
    /// exist.
    void LevelFailed() override;
    void PreLoadAnimations();
    void InitUI();
    void UpdateSlowTime(float dt);
    /// seconds > 0: the battle runs at 0.4 for that many real seconds, with the frost overlay.
    void SetSlowTime(float seconds) override;

    // Player and pet
    void InitPlayer();
    void InitPet(int petId, int level) override;
    void InitWithSelectPet();
    /// Hurts the ship; ignored unless the battle is being played.
    void HurtPlayer(int amount) override;
    void AddHP(int amount) override;
    void SetAutoShoot(float seconds) override;

    // Enemies
    /// A new enemy of id just off the right edge, or null when id has no record or no behaviour.
    engine::Node* CreateEnemy(int id) override;
    void CreateRandomChest() override;
    void AddEnemyLogic(EnemyLogic* e) override;
    void RemoveEnemyLogic(EnemyLogic* e) override;
    void OnEnemyDie(EnemyLogic* e) override;
    bool IsLastOneEnemy() const override;
    void FreezeEnemy(EnemyLogic* e, float seconds) override;
    /// Listed enemies plus those made and not yet listed: what the script waits for.
    int GetFieldEnemyCount() const override;
    void MarkEnemiesDirty() override { mEnemyDirty = true; }

    // Queries over listed enemies that can be attacked, in list order
    EnemyLogic* GetNearestEnemy(const engine::Vec2& p) const override;
    std::vector<EnemyLogic*> GetRangeEnemys(const engine::Vec2& p, float range, bool sorted) const override;
    /// The same into out (cleared first), for callers that keep a buffer.
    void GetRangeEnemys(const engine::Vec2& p, float range, bool sorted,
                        std::vector<EnemyLogic*>& out) const override;
    std::vector<EnemyLogic*> GetCollideEnemys(const engine::Vec2& p) const override;
    void GetCollideEnemys(const engine::Vec2& p, std::vector<EnemyLogic*>& out) const override;
    EnemyLogic* FirstCollideEnemy(const engine::Vec2& p) const override;

    // Damage
    /// Area damage: hits fall off as 1 - d^2/r^2 of damage and share one pool of damage.
    void HurtEnemy_1(const std::vector<EnemyLogic*>& enemies, int damage, const engine::Vec2& centre,
                     float radius) override;
    void HurtEnemy_2(const std::vector<EnemyLogic*>& enemies, int damage) override;

    // Bullets (pooled under "PlayerBullet")
    /// The bullet's node (the ship moves it to the muzzle), or null when the weapon's bullet kind makes no
    /// bullet: then no pooled node is taken or attached.
    engine::Node* CreatePlayerBullet(const engine::Vec2& touchPoint, TBWeapon* weapon) override;
    engine::Node* CreatePetBullet(const engine::Vec2& target, TBPet* pet) override;
    engine::Node* CreateSelfBullet(int bulletLogic, const engine::Vec2& position,
                                   const engine::Vec2& touchPoint, int attack, float hurtRange,
                                   float critical) override;

    // Gold
    void AddGold(int amount) override;
    void PlayGoldEffect() override;

    // Effects. CreateOnceAnimation, ShowFreezeFX and ScaleEndScreen belong to the script, the slow time and
    // the end of the battle and live in GameMainManager.cpp; the others live with the effects
    // (GameMainManagerFX.cpp).
    void CreateFlyGold(const engine::Vec2& position, int value) override;
    void CreateFlyGiftItem(const engine::Vec2& position, int itemId) override;
    void CreateFlyPiece(const engine::Vec2& position) override;
    void CreateBoomFX(const engine::Vec2& position, int kind) override;
    void CreatePopLabel(const engine::Vec2& position, const std::string& text) override;
    /// The armature playing animation once at position in parent (the game layer when null).
    skeleton::Armature* CreateOnceAnimation(const engine::Vec2& position, const std::string& armature,
                                            const std::string& animation,
                                            engine::Node* parent = nullptr) override;
    engine::Node* CreatePopPrice(int kind, int amount) override;
    void CreateComboAward() override;
    void ShowFreezeFX(bool on);
    void UpdateBloodFX(float healthFraction) override;
    void ShowFace(int kind) override;
    void ShakeScreen() override;
    void ScaleEndScreen(const engine::Vec2& point);
    void InitBG();

    engine::Vec2 TransToGamePos(engine::Node* node) const override;
    engine::Node* GetGameLayer() const override { return mGameLayer; }
    EGameState GetGameState() const override { return mGameState; }
    EGameMode GetGameMode() const override { return mGameMode; }
    BattleHud* GetHud() const override { return mUIManager; }
    PlayerLogic* GetPlayer() const override { return mPlayer; }
    float GetTimeScale() const override { return mTimeScale; }
    engine::Vec2 GetPlayerPos() const override { return mPlayerPos; }
    bool IsAutoShooting() const override;
    void AddToGame(engine::Node* node) override;

    // End of battle, pause and dialogs
    void ShowGameWin(bool flag) override;
    void LevelClear();
    void OnPlayerDie() override;
    void ShowRevive() override;
    void ReviveShip() override;
    void PauseGame(bool paused) override;
    void ShowGamePause(bool paused) override;
    /// Offers package id and pauses until it closes; false (nothing shown, no pause) when id has no dialog.
    bool PopPackage(int packageId) override;
    /// A free package offer first, then package id; false when neither can be shown.
    bool PopPackageWithFree(int packageId) override;
    void ShowShop(int page) override;

    // GameModeBattle
    BattleDialogs* GetDialogs() const override { return mDialogManager; }
    const LevelScriptRunner* GetScript() const override { return mScriptRunner.get(); }
    engine::Node* GetBattleNode() const override { return getOwner(); }

    BattleHud* mUIManager = nullptr;         ///< component of the HUD node; not owned
    BattleDialogs* mDialogManager = nullptr; ///< component "GameDialogManager" of this node, or null
    EGameState mGameState = EGameState::Waiting;
    EGameMode mGameMode = EGameMode::Normal;
    PlayerLogic* mPlayer = nullptr;
    engine::Vec2 mPlayerPos;
    std::unique_ptr<LevelScriptRunner> mScriptRunner;
    std::unique_ptr<GameMainLogic> mGameLogic;
    engine::Node* mGameLayer = nullptr; ///< child of this node; every battle object is in it
    engine::Node* mPetNode = nullptr;
    bool mEnemyDirty = false;
    std::vector<EnemyLogic*> mEnemyList; ///< one reference each
    engine::Sprite* mFreezeScreen = nullptr;
    engine::Sprite* mBloodScreen = nullptr;
    FaceAnimation* mFaceAnimation = nullptr; ///< the bubble's sprite is retained once
    float mTimeScale = 1.f;
    float mSlowTimeLeft = 0.f;

    /// Seconds of the battle being played (state 1), unscaled.
    float mBattleTime = 0.f;
    /// This manager's number among all managers of the process (delayed calls compare it).
    unsigned mSerial = 0;

protected:
    GameMainManager();

private:
    /// True while the manager that handed out serial is still the current one: Guarded() is the one
    /// place that asks.
    static bool IsCurrent(unsigned serial) { return mInstance && mInstance->mSerial == serial; }
    /// Undoes the last-kill zoom at once: engine time scale 1, game layer at rest.
    void EndZoomNow();
    void ShowWinEffect();
    void ShowWinDialog();
    void ReportEnemyCount();
    /// The close callback of an offer the battle paused for: resumes it if it is still the current one.
    std::function<void()> ResumeAfterOffer();

    /// Enemies made by CreateEnemy that will list themselves when they start; one reference each.
    std::set<EnemyLogic*> mPendingEnemies;
    /// Where bullets find the enemy under them; indexes mEnemyList (told when it changes).
    mutable EnemyHitIndex mHitIndex;
    /// The debris pictures once looked up (a hit makes a piece: no name to format and resolve each time).
    std::array<engine::RefPtr<engine::Texture2D>, 9> mFragmentTextures;
    bool mEndZoomActive = false;
    static unsigned sLastSerial;
};
