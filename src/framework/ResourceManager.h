#pragma once
// The game's id scheme and resource naming: object kinds, icon frames, level
// areas, packages, the "new" bubble and the animation folders loaded ahead.
#include <map>
#include <string>

namespace engine {
class Sprite;
}

enum EPkgType {
    Pkg_Weapon_104 = 11,
    Pkg_Weapon_105 = 12,
    Pkg_Weapon_102 = 13,
    Pkg_Weapon_103 = 14,
    Pkg_Pet = 15,
    Pkg_Gem = 16,
    Pkg_Prop = 17,
    Pkg_Weapon_Group = 18,
    Pkg_Gold = 19,
    Pkg_FullLevel = 20,
    Pkg_Roll5Times = 21,
    Pkg_RollGetAll = 22,
    Pkg_UnlockItems = 23,
    Pkg_Reserved_24 = 24,
    Pkg_Reserved_25 = 25,
    Pkg_Failed = 26,
    Pkg_HonorFree = 27,
    Pkg_CarnivalFree = 28,
    Pkg_WealthGoldFree = 29,
    Pkg_AssistsFree = 30,
};

class ResourceManager {
public:
    /// 0 below 100, else id / 100 (1 weapon, 2 item, 3 ship, 4 pet).
    static int GetIDType(int id);
    /// Sprite-frame name of an object's icon, "" when it has none.
    static std::string GetIconName(int id);
    /// Ten levels per area, from 1.
    static int GetAreaByLevel(int level);
    static int GetPkgObjectID(EPkgType type);
    /// The package dialog's name ("Jsons/Pkg/%s.json"), "" for unknown kinds.
    static std::string GetPkgJsonName(EPkgType type);
    /// A pulsing "new" bubble sprite named "UnlockBubble" (null when its image is missing).
    static engine::Sprite* CreateNewUnlockBubble(float scale);
    /// Loads an animation folder once per process; 0 when it was already loaded.
    static int PreloadSkeletonsFolder(const std::string& folder);
    static void PreloadSkeletonsGame();
    static void PreloadSkeletonsUI();

    /// Folders preloaded so far.
    static std::map<std::string, bool> mSkeletonFolder;
};
