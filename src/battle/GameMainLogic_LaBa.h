#pragma once
// Slot-machine mode (every area's fifth level): slot 1 holds the basic gun and
// the pre-battle roll decides the rest; the roll starts the script.
#include "battle/GameMainLogic.h"

class GameMainLogic_LaBa : public GameMainLogic {
public:
    void Start() override;
};
