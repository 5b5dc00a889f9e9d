#pragma once
// The game's resource naming: icon frames, level areas, packages, the "new" bubble and the animation folders
// loaded ahead.
#include <map>
#include <string>

#include "data/PkgType.h"

namespace engine {
class Sprite;
}

class ResourceManager {
public:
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
