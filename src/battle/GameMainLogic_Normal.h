#pragma once
// Normal mode: the ship takes the battle's weapon selection and the script
// starts at once.
#include "battle/GameMainLogic.h"

class GameMainLogic_Normal : public GameMainLogic {
public:
    void Start() override;
};
