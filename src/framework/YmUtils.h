#pragma once
// One-line helpers over the engine and the animation runtime: delayed calls,
// music and sounds, pausing subtrees, one-shot animations, point conversion,
// string splitting, calendar-day differences and weighted picks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine
namespace skeleton {
class Armature;
}

class YmUtils {
public:
    /// Calls func on node after delay seconds (waits while paused; dropped if the node's actions stop).
    static void Invoke(engine::Node* node, float delay, std::function<void()> func);
    /// Music and sounds play on Android builds only; elsewhere these do nothing. Music and
    /// sounds turned off in YmSoundSettings stay silent.
    static void PlayMusic(const std::string& file);
    static void StopMusic();
    static void PlaySound(const std::string& file);
    /// The same for a name in the code: no string is made while sound is off or not played here.
    static void PlaySound(const char* file);
    /// After the music setting changed: the screen's music stops, or starts again.
    static void ApplyMusicSetting();
    /// The looping music the screen on show asks for ("" for none), playing or kept silent.
    static std::string mMusic;
    /// Pauses (or resumes) every descendant, then the node itself: updates and actions.
    static void PauseNode(engine::Node* node, bool pause);

    static void LoadSkeletonFolder(const std::string& folder);
    /// An armature (a node) named name, or null when no loaded data holds it.
    static skeleton::Armature* BuildSkeletonArmature(const std::string& name);
    /// The armature playing animation once at point, removing itself when done; not yet added anywhere.
    static skeleton::Armature* CreateOnceSkeletonAnimation(const engine::Vec2& point,
                                                           const std::string& armature,
                                                           const std::string& animation);

    /// point in from's anchor-relative space into to's anchor-relative space.
    static engine::Vec2 TransPoint(engine::Node* to, engine::Node* from, const engine::Vec2& point);
    /// point rotated counter-clockwise by degrees about center.
    static engine::Vec2 RotatePoint(const engine::Vec2& center, const engine::Vec2& point, float degrees);
    /// A tiling sprite of region (0,0,w,h), scaled so one image spans tileW x tileH.
    static engine::Sprite* CreateRepeatSprite(const std::string& file, float w, float h, float tileW,
                                              float tileH);

    /// Pieces between separators, empty pieces included; the last piece always included.
    static std::vector<std::string> SpliteString(const std::string& text, const std::string& separator);
    /// Whole days from date b to date a ("y-m-d"); -99999 when a is empty, 99999 when b is.
    static int DateDiffDay(const std::string& a, const std::string& b);
    /// Index picked with probability proportional to its weight; -1 when nothing can be picked.
    static int RandomChoose(const std::vector<float>& weights);
};
