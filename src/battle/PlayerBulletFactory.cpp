/*
 * Turns a flight kind from 1 to 3 into a new bullet object; the switch and the range test must
 * cover the same kinds.
 */
#include "battle/PlayerBullet.h"

#include "battle/PlayerBullet_1.h"
#include "battle/PlayerBullet_2.h"
#include "battle/PlayerBullet_3.h"

PlayerBullet* PlayerBullet::CreateBullet(int kind)
{
    switch (kind) {
    case 1:
        return PlayerBullet_1::create();
    case 2:
        return PlayerBullet_2::create();
    case 3:
        return PlayerBullet_3::create();
    default:
        return nullptr;
    }
}

bool PlayerBullet::IsBulletKind(int kind)
{
    return kind >= 1 && kind <= 3;
}
