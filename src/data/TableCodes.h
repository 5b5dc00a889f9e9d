#pragma once
// Codes the tables keep in their number columns, named where the code reads them.

/// What a price is paid in (the mPriceType and mLvupPriceType columns).
enum EPriceType : int {
    Price_Gold = 1,
    Price_Gem = 2,
};

/// How a weapon's magazine fills again (the weapon table's mReloadType); other codes never refill it.
enum EReloadType : int {
    Reload_OverTime = 2, ///< mReloadCount more bullets each mReloadWait
    Reload_Paid = 3,     ///< filled whole for mReloadPrice gold when it is empty
};

/// The enemy table's treasure chest: a behaviour of its own, and one at a time on the field.
constexpr int kChestEnemyId = 8888;

/// The weapon table's fan gun: each shot is a bolt straight on and one either side.
constexpr int kFanWeaponId = 104;
constexpr int kFanWeaponBolts = 3;

/// The item table's four items, by what using one does.
constexpr int kRepairItemId = 201;   ///< mends the hull by mTargetArg per cent
constexpr int kSlowTimeItemId = 202; ///< slows the enemies for mTargetArg seconds
constexpr int kAutoFireItemId = 203; ///< fires by itself for mTargetArg seconds
constexpr int kStrikeItemId = 204;   ///< one heavy bolt across the lane
