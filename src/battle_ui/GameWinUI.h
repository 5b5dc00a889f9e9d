#pragma once
// The victory dialog: the title drops in, then kills, best combo and the
// level's award count up one after another with a spark at each end, the
// buttons come back, and the lucky roll (or its tutorial step) follows.
// Taking package 17 here starts the next level.
#include "battle_ui/GameDialogBase.h"

namespace engine {
class Label;
class Node;
} // namespace engine

class GameWinUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GameWinUI)

    static constexpr int kCounters = 3;
    static constexpr int kIdle = 10; ///< the counting index before the counting starts
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kCountDelay = 0.5f; ///< after the dialog appears
    /// Where the title settles, in the dialog's coordinates.
    static constexpr float kTitleX = 300.f, kTitleY = 182.f;

    bool init() override;
    void OnOwnerEnter() override;
    void Update(float dt) override;
    void OnPkgGranted(int id);

    engine::Label* mLabels[kCounters] = {};
    int mValues[kCounters] = {};
    int mCountIndex = kIdle;
    float mCountTimer = 0.f;
    bool mReload = false;
    bool mLeft = false; ///< a button or a grant has sent the player on; nothing else may
    bool mButtonsHidden = false;

protected:
    GameWinUI() { mBackButton = "Btn_Continue"; }

private:
    void StartCounting();
    void ShowButtons();
    void AddSparks(const engine::Vec2& at, float seconds);
    void OnPkgGrantedMessage(va_list args);
};
