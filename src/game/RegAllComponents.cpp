#include "game/RegAllComponents.h"

#include <type_traits>

#include "framework/YmButtonMessage.h"
#include "framework/YmButtonScale.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmSoundToggle.h"
#include "framework/YmTweenComponent.h"

// The game's components live in the other subsystems, which are built up over
// time; a row is compiled in as soon as its class's header is in the tree.
#if __has_include("menus/TitleManager.h")
#include "menus/TitleManager.h"
#endif
#if __has_include("battle/GameMainManager.h")
#include "battle/GameMainManager.h"
#endif
#if __has_include("battle/MoveObject.h")
#include "battle/MoveObject.h"
#endif
#if __has_include("battle/BattleObject.h")
#include "battle/BattleObject.h"
#endif
#if __has_include("battle_ui/GameUIManager.h")
#include "battle_ui/GameUIManager.h"
#endif
#if __has_include("menus/StoreManager.h")
#include "menus/StoreManager.h"
#endif
#if __has_include("menus/MapManager.h")
#include "menus/MapManager.h"
#endif
#if __has_include("menus/UILevelBtn.h")
#include "menus/UILevelBtn.h"
#endif
#if __has_include("menus/PackageIcon.h")
#include "menus/PackageIcon.h"
#endif
#if __has_include("battle_ui/GameDialogManager.h")
#include "battle_ui/GameDialogManager.h"
#endif
#if __has_include("battle_ui/GamePauseUI.h")
#include "battle_ui/GamePauseUI.h"
#endif
#if __has_include("battle_ui/GameWinUI.h")
#include "battle_ui/GameWinUI.h"
#endif
#if __has_include("battle_ui/GameLoseUI.h")
#include "battle_ui/GameLoseUI.h"
#endif
#if __has_include("battle_ui/GameReviveUI.h")
#include "battle_ui/GameReviveUI.h"
#endif
#if __has_include("battle_ui/GameRandomWeaponUI.h")
#include "battle_ui/GameRandomWeaponUI.h"
#endif
#if __has_include("battle_ui/GameLaBaUI.h")
#include "battle_ui/GameLaBaUI.h"
#endif
#if __has_include("battle_ui/LaBaGroupUI.h")
#include "battle_ui/LaBaGroupUI.h"
#endif
#if __has_include("battle/GamePopPrice.h")
#include "battle/GamePopPrice.h"
#endif
#if __has_include("battle_ui/UnlockObjectUI.h")
#include "battle_ui/UnlockObjectUI.h"
#endif
#if __has_include("battle_ui/GameUIWeaponSlot.h")
#include "battle_ui/GameUIWeaponSlot.h"
#endif
#if __has_include("battle_ui/GameUIItemSlot.h")
#include "battle_ui/GameUIItemSlot.h"
#endif
#if __has_include("menus/RollGameUI.h")
#include "menus/RollGameUI.h"
#endif
#if __has_include("menus/ShopUI.h")
#include "menus/ShopUI.h"
#endif
#if __has_include("menus/ShopUIDrager.h")
#include "menus/ShopUIDrager.h"
#endif
#if __has_include("menus/ShopCardUI.h")
#include "menus/ShopCardUI.h"
#endif
#if __has_include("menus/PkgDialogBase.h")
#include "menus/PkgDialogBase.h"
#endif
#if __has_include("menus/PkgDialogLogin.h")
#include "menus/PkgDialogLogin.h"
#endif
#if __has_include("menus/PkgDialogFree.h")
#include "menus/PkgDialogFree.h"
#endif
#if __has_include("menus/TutorialUI.h")
#include "menus/TutorialUI.h"
#endif
#if __has_include("menus/LevelEditor.h")
#include "menus/LevelEditor.h"
#endif
#if __has_include("menus/BtnLightFX.h")
#include "menus/BtnLightFX.h"
#endif
#if __has_include("menus/LoginAwardUI.h")
#include "menus/LoginAwardUI.h"
#endif

namespace {

template <class T, class = void> struct Creatable : std::false_type {
};
template <class T>
struct Creatable<T, std::void_t<decltype(T::create())>>
    : std::bool_constant<std::is_convertible_v<decltype(T::create()), YmComponent*>> {
};

template <class T> void Reg(const char* name)
{
    if constexpr (Creatable<T>::value)
        YmEngine::getInstance()->addComponentFunc(name, []() -> YmComponent* { return T::create(); });
}

} // namespace

// Classes whose header is not in the tree yet stay declared only; Reg skips
// them (no create()), so every row keeps its place in the order.
class TitleManager;
class GameMainManager;
class MoveObject;
class BattleObject;
class GameUIManager;
class StoreManager;
class MapManager;
class UILevelBtn;
class PackageIcon;
class GameDialogManager;
class GamePauseUI;
class GameWinUI;
class GameLoseUI;
class GameReviveUI;
class GameRandomWeaponUI;
class GameLaBaUI;
class LaBaGroupUI;
class GamePopPrice;
class UnlockObjectUI;
class GameUIWeaponSlot;
class GameUIItemSlot;
class RollGameUI;
class ShopUI;
class ShopUIDrager;
class ShopCardUI;
class PkgDialogBase;
class PkgDialogLogin;
class PkgDialogFree;
class TutorialUI;
class LevelEditor;
class BtnLightFX;
class LoginAwardUI;

void RegAllComponents()
{
    Reg<YmCollider>("YmCollider");
    Reg<YmButtonMessage>("YmButtonMessage");
    Reg<YmButtonScale>("YmButtonScale");
    Reg<YmTweenComponent>("YmTweenComponent");
    Reg<TitleManager>("TitleManager");
    Reg<GameMainManager>("GameMainManager");
    Reg<MoveObject>("MoveObject");
    Reg<BattleObject>("BattleObject");
    Reg<GameUIManager>("GameUIManager");
    Reg<StoreManager>("StoreManager");
    Reg<MapManager>("MapManager");
    Reg<UILevelBtn>("UILevelBtn");
    Reg<PackageIcon>("PackageIcon");
    Reg<GameDialogManager>("GameDialogManager");
    Reg<GamePauseUI>("GamePauseUI");
    Reg<GameWinUI>("GameWinUI");
    Reg<GameLoseUI>("GameLoseUI");
    Reg<GameReviveUI>("GameReviveUI");
    Reg<GameRandomWeaponUI>("GameRandomWeaponUI");
    Reg<GameLaBaUI>("GameLaBaUI");
    Reg<LaBaGroupUI>("LaBaGroupUI");
    Reg<GamePopPrice>("GamePopPrice");
    Reg<UnlockObjectUI>("UnlockObjectUI");
    Reg<GameUIWeaponSlot>("GameUIWeaponSlot");
    Reg<GameUIItemSlot>("GameUIItemSlot");
    Reg<RollGameUI>("RollGameUI");
    Reg<ShopUI>("ShopUI");
    Reg<ShopUIDrager>("ShopUIDrager");
    Reg<ShopCardUI>("ShopCardUI");
    Reg<PkgDialogBase>("PkgDialogBase");
    Reg<PkgDialogLogin>("PkgDialogLogin");
    Reg<PkgDialogFree>("PkgDialogFree");
    Reg<TutorialUI>("TutorialUI");
    Reg<LevelEditor>("LevelEditor");
    Reg<BtnLightFX>("BtnLightFX");
    Reg<LoginAwardUI>("LoginAwardUI");
    Reg<YmSoundToggle>("YmSoundToggle");
}
