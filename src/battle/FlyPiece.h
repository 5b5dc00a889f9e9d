#pragma once
// A debris fragment thrown off a hit enemy: it flies up and right, spinning;
// past the right edge it bounces back small and faint behind the battle
// objects, and leaves the field (free for the pool) below or left of it.
#include "battle/MoveObject.h"

class FlyPiece : public MoveObject {
public:
    YM_CREATE_FUNC(FlyPiece)

    /// Pool key of fragment nodes.
    static constexpr const char* kPoolKey = "Fragment";
    /// A fragment bounces back once its x passes this.
    static constexpr float kBounceX = 1050.f;

    /// A new throw every time the node enters (pooled nodes are reused).
    void OnOwnerEnter() override;
    void Update(float dt) override;

    bool mBounced = false;
    float mSpin = 0.f; ///< degrees per second

protected:
    FlyPiece() = default;
};
