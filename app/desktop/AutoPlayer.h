#pragma once
// A player for --autoplay: each frame it looks at the battlefield as a
// person would (where the enemies are, what the magazine shows, how much
// health is left) and acts only through the touch events a finger makes:
// hold on an enemy to fire, tap a weapon slot when the magazine is dry, tap
// an item when it helps. It never changes game state directly.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class View;
} // namespace engine
class GameMainManager;

namespace host {

class RunReport;

class AutoPlayer {
public:
    explicit AutoPlayer(RunReport* report) : mReport(report) {}

    /// Decides and delivers this frame's touches, before the frame runs.
    void act(engine::View& view);

private:
    void playBattle(engine::View& view, GameMainManager& battle);
    bool chooseTarget(GameMainManager& battle, engine::Vec2& aim) const;
    void manageWeapons(engine::View& view, GameMainManager& battle);
    void manageItems(engine::View& view, GameMainManager& battle);
    /// Taps the centre of the named node below root with a second finger; false when it is not on screen.
    bool tapNode(engine::View& view, engine::Node* root, const std::string& name);

    void fingerDown(engine::View& view, const engine::Vec2& at);
    void fingerMove(engine::View& view, const engine::Vec2& at);
    void fingerUp(engine::View& view);
    void tap(engine::View& view, const engine::Vec2& at);

    RunReport* mReport;
    bool mAiming = false;
    engine::Vec2 mAimAt;
    int mFrame = 0;
    int mNextSlotTry = 0; ///< frame before which no new weapon switch is tried
    int mNextItemTry = 0; ///< frame before which no new item is tried
    int mTapUpFrame = -1; ///< the tapping finger lifts on this frame
    engine::Vec2 mTapAt;
};

} // namespace host
