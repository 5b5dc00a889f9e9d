/*
 * Turns ids, levels and package types into resource names and numbers, builds a pulsing bubble
 * sprite, and loads animation folders at most once each. The naming functions are plain lookups
 * that keep no state; both package lookups go through FindPkg into one table. The two game and UI
 * preloaders run their lists through PreloadSkeletonsFolder, which records each folder in the
 * shared mSkeletonFolder map.
 */
#include "framework/ResourceManager.h"

#include <vector>

#include "data/GoodKind.h"
#include "engine/action/Actions.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Sprite.h"
#include "framework/YmUtils.h"

// A folder counts as loaded when its key is present; the stored bool is not looked at. Erasing a
// key makes the next preload load that folder again.
std::map<std::string, bool> ResourceManager::mSkeletonFolder;

std::string ResourceManager::GetIconName(int id)
{
    // The kind decides the prefix and the id is appended unchanged: id 104 classed as Weapon gives
    // "Icon_Weapon_104". Currency has fixed names instead, and other currency ids give "".
    switch (KindOfGood(id)) {
    case EGoodKind::Currency:
        if (id == 1) return "Global_Gold";
        if (id == 2) return "Global_Gem";
        if (id == 3) return "Global_RMB";
        return "";
    case EGoodKind::Weapon:
        return engine::format("Icon_Weapon_%d", id);
    case EGoodKind::Item:
        return engine::format("Icon_Item_%d", id);
    case EGoodKind::Ship:
        return engine::format("Icon_Ship_%d", id);
    case EGoodKind::Pet:
        return engine::format("Icon_Pet_%d", id);
    default:
        // Id 1000 gets its slot icon only if KindOfGood puts it in none of the kinds above.
        return id == 1000 ? "Global_SlotItem" : "";
    }
}

// One is taken off before dividing so that multiples of ten stay in the lower area: level 10 gives
// 9 / 10 + 1 = 1, level 11 gives 10 / 10 + 1 = 2. Division rounds toward zero, so level 0 also
// gives 1.
int ResourceManager::GetAreaByLevel(int level)
{
    // Wide arithmetic: a level read from a damaged save may be INT_MIN.
    return static_cast<int>((static_cast<long long>(level) - 1) / 10 + 1);
}

namespace {

// A row's position is its key: removing or reordering rows shifts the packages after them. Numbers
// without a package keep a row with an empty name and object 0.
struct PkgRow {
    const char* name;
    int objectId;
};

// Indexed by EPkgType - 11.
const PkgRow kPkgTable[] = {
    {"Pkg_Weapon_104", 104},
    {"Pkg_Weapon_105", 105},
    {"Pkg_Weapon_102", 102},
    {"Pkg_Weapon_103", 103},
    {"Pkg_Pet", 0},
    {"Pkg_Gem", 0},
    {"Pkg_Prop", 0},
    {"Pkg_Weapon_Group", 0},
    {"Pkg_Gold", 0},
    {"Pkg_FullLevel", 0},
    {"Pkg_Roll5Times", 0},
    {"Pkg_RollGetAll", 0},
    {"Pkg_UnlockItems", 0},
    {"", 0},
    {"", 0},
    {"Pkg_Failed", 105},
    {"Pkg_HonorFree", 0},
    {"Pkg_CarnivalFree", 0},
    {"Pkg_WealthGoldFree", 0},
    {"Pkg_AssistsFree", 0},
};

const PkgRow* FindPkg(EPkgType type)
{
    // Kept signed so that a type below the first row turns negative and is refused by the range
    // check. The upper bound comes from the table's size, so rows added at the end are found
    // without further change.
    int index = static_cast<int>(type) - Pkg_Weapon_104;
    if (index < 0 || index >= static_cast<int>(sizeof(kPkgTable) / sizeof(kPkgTable[0]))) return nullptr;
    return &kPkgTable[index];
}

} // namespace

int ResourceManager::GetPkgObjectID(EPkgType type)
{
    const PkgRow* row = FindPkg(type);
    // 0 means either a type outside the table or a package with no single object; callers cannot
    // tell the two apart.
    return row ? row->objectId : 0;
}

std::string ResourceManager::GetPkgJsonName(EPkgType type)
{
    const PkgRow* row = FindPkg(type);
    return row ? row->name : "";
}

engine::Sprite* ResourceManager::CreateNewUnlockBubble(float scale)
{
    using namespace engine;
    Sprite* bubble = Sprite::create("Other/Tips_Bubble.png");
    if (!bubble) return nullptr;
    bubble->setName("UnlockBubble");
    bubble->setScale(scale);
    bubble->setPosition(0, 0);
    // The peak is relative to the requested scale, so a bubble of scale 0.5 swells to 0.6.
    float big = 1.2f * scale;
    // Two swells and a rest, 0.2 + 0.25 + 0.2 + 0.25 + 1 = 1.9 seconds a cycle. It ends at the
    // starting scale, so the repeat has no jump.
    bubble->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.2f, big), ScaleTo::create(0.25f, scale), ScaleTo::create(0.2f, big),
         ScaleTo::create(0.25f, scale), DelayTime::create(1.f)})));
    return bubble;
}

int ResourceManager::PreloadSkeletonsFolder(const std::string& folder)
{
    // The path is compared as written, so two spellings of one folder count as two folders.
    if (mSkeletonFolder.count(folder)) return 0;
    // Marked even when the folder is missing: later armature builds just fail.
    mSkeletonFolder[folder] = true;
    YmUtils::LoadSkeletonFolder(folder);
    return 1;
}

void ResourceManager::PreloadSkeletonsGame()
{
    static const char* const kFolders[] = {
        "Animation/PlayerShip_301", "Animation/ComboAward",   "Animation/GoldEffect",  "Animation/Enemy",
        "Animation/Enemy2",         "Animation/Enemy8",       "Animation/Pet",         "Animation/Boom",
        "Animation/HealEffect",     "Animation/SelectEffect", "Animation/LevelEffect", "Animation/WinEffect",
        "Animation/Freeze",         "Animation/Laser",        "Animation/RollAward",
    };
    for (const char* f : kFolders)
        PreloadSkeletonsFolder(f);
}

void ResourceManager::PreloadSkeletonsUI()
{
    // "Animation/RollAward" is in the game list too; whichever preloader runs second finds it
    // marked and skips it.
    static const char* const kFolders[] = {
        "Animation/UIEffect", "Animation/PkgEffect", "Animation/RollAward",
        "Animation/MapFx",    "Animation/BtnFx_1",   "Animation/BtnFx_2",
    };
    for (const char* f : kFolders)
        PreloadSkeletonsFolder(f);
}
