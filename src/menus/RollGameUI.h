#pragma once
// The lucky roll: a wheel of eight goods that change every day. The first
// roll of a day is free, later ones use a roll chance. A roll is paid for,
// its good given and the profile saved before the wheel turns; the turn only
// shows what was won. Quitting mid-turn (a closed app, a scene change) can
// therefore neither give a free extra roll nor lose a paid one.
#include <array>
#include <cstdarg>
#include <vector>

#include "data/PkgType.h"
#include "data/ProfileGains.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/resources/SpriteFrame.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

class RollGameItem;

class RollGameUI : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(RollGameUI)
    /// The close button, unless the wheel turns or the dialog pops in or out.
    YmBackAction GetBackAction() override;
    bool init() override;

    static constexpr int kItemCount = 8;
    static constexpr int kLightCount = 20;
    /// Seconds between two blinks of the lights.
    static constexpr float kLightInterval = 0.2f;
    /// Package that opens when no roll chance is left, and the one that gives all eight goods.
    static constexpr int kPkgRollChances = Pkg_Roll5Times;
    static constexpr int kPkgGetAll = Pkg_RollGetAll;
    /// Width an icon is scaled to on the wheel.
    static constexpr float kIconWidth = 55.f;

    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    void OnYmButtonMessage(va_list args);
    void OnUpdateUI(va_list args);
    void OnPkgGranted(va_list args);

    /// "Label_Gold" and "Label_Gem" show the profile's counts.
    void UpdateUI();
    /// The roll button's text: free roll, roll with "x<chances>", or roll alone (moved right).
    void UpdateRollBtn();
    /// Today's goods from the profile; a list that is not eight ids with records is rebuilt,
    /// and a unique good the player now owns is replaced.
    void InitTodayItems();
    /// New goods for the day (two unique, five common, one special), saved.
    void RefreshTodayItems();
    /// The eight ids joined by "_" into the profile, then the profile is saved.
    void SaveRollItems();
    /// Icons and counts of the eight places.
    void InitTodayIcons();
    /// Index 0..7 drawn by today's weights, or -1 when every weight is 0.
    int NextRandomRollIItem();
    /// Gives the good at index (nothing for a place without a record), with its splash, and saves.
    void GetAward(int index);
    /// Rolls once: draws, pays (the free roll or one chance), gives the good and saves, then
    /// turns the wheel. False when no roll happened: rolling already, nothing to draw, or no
    /// chance left (the chance offer opens).
    bool Roll();

    /// The record of place index, or null (no such id, or index out of range).
    RollGameItem* GetItem(int index) const;
    /// The wheel's final rotation for place index (the goods sit 45 degrees apart).
    static float WheelAngleFor(int index);

    float mLightTimer = 0.f;
    bool mRolling = false;
    engine::Vec2 mRollTextPos;
    std::array<engine::Sprite*, kItemCount> mItemIcons{}; ///< not owning
    std::array<engine::Label*, kItemCount> mItemCounts{}; ///< not owning
    std::array<engine::Sprite*, kLightCount> mLights{};   ///< not owning
    std::array<int, kItemCount> mTodayItems{{-1, -1, -1, -1, -1, -1, -1, -1}};
    engine::Node* mWheel = nullptr; ///< "RollTable"; not owning

    /// The place the turning wheel stops at; -1 when not rolling.
    int mPendingAward = -1;
    /// What the turning wheel's good gave, shown when it stops.
    std::vector<Gain> mPendingGains;
    /// The look-ups and decorations of the first entry are done.
    bool mInitDone = false;

protected:
    RollGameUI() = default;

private:
    void FindNodes();
    /// (Re)starts the looping motions; a scene left behind stops every action of its nodes.
    void StartDecorations();
    /// Gives the goods of one roll item (by id); false when it has no record or gives nothing.
    static bool GiveGoods(int itemId);
    /// The splash over place index.
    void Splash(int index);
    /// The turn ended, or was cut short by leaving: the wheel rests on the prize and the
    /// screen shows what the profile already holds.
    void FinishRoll(bool withSplash);

    /// Each icon's picture and scale as the file has them, for goods without an icon.
    std::array<engine::RefPtr<engine::SpriteFrame>, kItemCount> mFileIconFrames;
    std::array<float, kItemCount> mFileIconScale{};
};
