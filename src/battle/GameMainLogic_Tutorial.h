#pragma once
// Tutorial mode (level 0): fixed weapons, no revive; a destroyed ship fades
// to white and returns to the map with the tutorial marked as passed.
#include "battle/GameMainLogic.h"

class GameMainLogic_Tutorial : public GameMainLogic {
public:
    void Start() override;
    void OnPlayerDie() override;
};
