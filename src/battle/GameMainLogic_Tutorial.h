#pragma once
// Tutorial mode (level 0): fixed weapons, no revive and no victory. When the
// ship is destroyed the tutorial is marked as passed and its last step says
// what happened and leads to the map (without the tutorial's dialogs: a fade
// to white, then the map). So does a player who outlasts the script: once it
// has run out and the field is empty the tutorial ends the same way, rather
// than leaving the player on an empty field for ever.
#include "battle/GameMainLogic.h"

class GameMainLogic_Tutorial : public GameMainLogic {
public:
    void Start() override;
    void Update(float dt) override;
    /// Ends the tutorial; once only, whichever way it ends.
    void OnPlayerDie() override;

    /// The tutorial step that ends it, shown this long after the end.
    static constexpr int kEndStep = 14;
    static constexpr float kEndWordDelay = 1.5f;
    static constexpr float kFadeTime = 2.f;

    bool mEnded = false;

private:
    static void FadeToMap();
};
