#pragma once
// What a player can see and touch of one screen or dialog: its buttons (nodes
// with an active collider and a touch-handling component, in the running
// scene and drawn) and its texts, in design coordinates, and the faults a
// player would meet: a button or text cut by the screen's edge, a button that
// another collider covers at its centre, two buttons that overlap.
//
// Buttons wholly off the screen are parked on purpose (areas of the map not
// shown, goods of another store tab, buttons that wait for a count to end);
// they are listed apart, so a caller can compare what is shown across shapes.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class YmCollider;
class YmScene;

namespace kftest {

struct LayoutReport {
    std::vector<std::string> faults;
    std::set<std::string> shown;  ///< buttons at least partly on screen, by path below the root
    std::set<std::string> parked; ///< buttons wholly off the screen
    int labels = 0;               ///< texts checked

    std::string Faults() const;
};

/// The node's names from below root down to it, joined by "/".
std::string PathBelow(engine::Node* node, engine::Node* root);

/// The collider's touch area in design coordinates (the box around its four corners).
engine::Rect TouchBox(YmCollider* collider);

/// The box of a node's content in design coordinates.
engine::Rect WorldBox(engine::Node* node);

/// Checks root (a dialog, or a whole scene) against the visible area of the running scene. When
/// topmost is false the root may lie under another dialog, and coverage is not checked.
LayoutReport CheckLayout(engine::Node* root, YmScene* scene, bool topmost = true);

} // namespace kftest
