#pragma once
// Tutorial mode (level 0): fixed weapons, no revive and no victory; a
// destroyed ship fades to white and returns to the map with the tutorial
// marked as passed. So does a player who outlasts the script: once it has run
// out and the field is empty the tutorial ends the same way, rather than
// leaving the player on an empty field for ever.
#include "battle/GameMainLogic.h"

class GameMainLogic_Tutorial : public GameMainLogic {
public:
    void Start() override;
    void Update(float dt) override;
    /// Ends the tutorial; once only, whichever way it ends.
    void OnPlayerDie() override;

    bool mEnded = false;
};
