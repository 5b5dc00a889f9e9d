#pragma once
// A scrolling background layer: moves left at its speed (three times as fast
// while the ship's automatic fire runs) and jumps forward by the wrap distance
// when it passes the wrap x. Also the layout data of the three backgrounds.
#include "battle/MoveObject.h"

class BattleFlow;

class RepeatBG : public MoveObject {
public:
    YM_CREATE_FUNC(RepeatBG)

    /// Speed factors: normal and during automatic fire.
    static constexpr float kSpeedFactor = 3.f;
    static constexpr float kAutoShootSpeedFactor = 9.f;

    void Init(float speed, float wrapX, float wrapDistance);
    void Update(float dt) override;

    /// The background folder number for a level's background value: 1..3, anything else 1.
    static int BackgroundIndex(int value);
    /// The desert floor's tile size of a background folder (an unknown one uses background 1's).
    static engine::Size FloorTileSize(int index);

    float mWrapX = 0.f;
    float mWrapDistance = 0.f;
    float mScrollSpeed = 0.f;
    BattleFlow* mFlow = nullptr; ///< tells whether automatic fire runs; handed over by the battle; not owned

protected:
    RepeatBG() = default;
};
