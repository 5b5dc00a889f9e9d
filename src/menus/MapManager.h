#pragma once
// The world map: three areas of ten level buttons, switched by swipes and the
// area buttons (0.3 s apart), the store and lucky-roll buttons, the column of
// package icons and the one greeting dialog the map may open.
#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

class MapManager : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(MapManager)
    /// Back to the title, as the map's back button.
    YmBackAction GetBackAction() override { return YmBackAction::Press(findChildNode("Btn_Back")); }
    ~MapManager() override;

    /// The map manager created last; cleared when it is destroyed, so a dialog that
    /// outlives the map never reaches a freed one.
    static MapManager* getInstance() { return mInstance; }
    static MapManager* mInstance;

    bool init() override;
    void Start() override;
    void Update(float dt) override;
    void OnOwnerEnter() override;

    /// dir -1: the new area comes in from the right (forward); 1: from the left.
    /// Areas outside 1..3, the shown area and requests during the cooldown are ignored.
    void OnSelectArea(int area, int dir);
    void OnNextArea();
    void OnPreArea();
    engine::Node* CreatePkgIcon(const engine::Vec2& position);
    void UpdatePkgIcons();
    void CheckNewUnlockBubble();
    void ShowRollGame(bool show);
    /// When the level last chosen could not be played (LevelDataCenter::mRefusal): a short notice on
    /// the map, once; the reason itself is in the log.
    void ShowLevelRefusal();

    // Message handlers (arguments read positionally).
    void OnStartLevel(va_list args);
    void OnYmButtonMessage(va_list args);
    void OnPkgGranted(va_list args);

    engine::Vec2 mTouchStart;
    bool mTouchHeld = false;
    std::array<engine::Node*, 3> mAreas{}; ///< "Area_1".."Area_3"; not owning
    int mCurArea = 1;
    float mSwitchCooldown = 0.f;
    std::array<engine::Node*, 3> mPkgIcons{}; ///< slot 0 at the top; not owning

    static constexpr int kAreaCount = 3;
    static constexpr float kSwitchTime = 0.3f;
    static constexpr float kSwipeDistance = 100.f;
    /// The package icons' column: the first icon's height above the centre, the spacing of the
    /// column, and the least distance of the last icon's centre from the bottom edge.
    static constexpr float kPkgIconTop = 100.f;
    static constexpr float kPkgIconSpacing = 150.f;
    static constexpr float kPkgIconMargin = 46.f;
    /// The column's spacing on a screen winHeight design units high.
    static float PkgIconSpacing(float winHeight);

protected:
    MapManager() = default;
};
