/*
 * Gives the YmEngine singleton a table of component names, each paired with a function that
 * creates one object of the matching class. AppDelegate runs it once during launch, before the
 * title scene is loaded, so that the names are known by the time a scene asks for them. A new
 * component that is to be created by name needs its header included above and a row in
 * RegAllComponents.
 */
#include "game/RegAllComponents.h"

#include "framework/YmButtonMessage.h"
#include "framework/YmButtonScale.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmSoundToggle.h"
#include "framework/YmTweenComponent.h"

#include "battle/BattleObject.h"
#include "battle/GameMainManager.h"
#include "battle/GamePopPrice.h"
#include "battle/MoveObject.h"
#include "battle_ui/GameDialogManager.h"
#include "battle_ui/GameLaBaUI.h"
#include "battle_ui/GameLoseUI.h"
#include "battle_ui/GamePauseUI.h"
#include "battle_ui/GameRandomWeaponUI.h"
#include "battle_ui/GameReviveUI.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "battle_ui/GameWinUI.h"
#include "battle_ui/LaBaGroupUI.h"
#include "battle_ui/UnlockObjectUI.h"
#include "menus/BtnLightFX.h"
#include "menus/LevelEditor.h"
#include "menus/LoginAwardUI.h"
#include "menus/MapManager.h"
#include "menus/PackageIcon.h"
#include "menus/PkgDialogBase.h"
#include "menus/PkgDialogFree.h"
#include "menus/PkgDialogLogin.h"
#include "menus/RollGameUI.h"
#include "menus/ShopCardUI.h"
#include "menus/ShopUI.h"
#include "menus/ShopUIDrager.h"
#include "menus/StoreManager.h"
#include "menus/TitleManager.h"
#include "menus/TutorialUI.h"
#include "menus/UILevelBtn.h"

namespace {

// Every row needs its class's header and a create() returning a component:
// a renamed header or a lost create() stops the build instead of dropping the row.
template <class T> void Reg(const char* name)
{
    // The lambda captures nothing, because the class is fixed by the template argument; each
    // Reg<T> therefore yields its own creator. Its declared return type makes the compiler insist
    // that T converts to YmComponent. The name is ordinary text that the compiler cannot compare
    // with T, so a misspelled one still builds.
    YmEngine::getInstance()->addComponentFunc(name, []() -> YmComponent* { return T::create(); });
}

} // namespace

void RegAllComponents()
{
    // Each row uses the class's own name as its text. When renaming a class, change both halves of
    // the row.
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
    // BattleView passes this same text to getComponent, as it does for GameLaBaUI and
    // GameRandomWeaponUI below, so look there too when renaming any of the three.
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
