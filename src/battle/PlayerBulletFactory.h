#pragma once
// Makes a bullet of the ship, an item or the pet from its flight kind, so the
// bullet's base class never includes the kinds that derive from it.
class PlayerBullet;

namespace PlayerBulletFactory {

/// 1 straight, 2 piercing, 3 lobbed onto the aim point; any other kind gives null.
PlayerBullet* CreateBullet(int kind);
/// Whether CreateBullet makes something for kind.
bool IsBulletKind(int kind);

} // namespace PlayerBulletFactory
