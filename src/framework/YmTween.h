#pragma once
// Static helpers that start the interface motions the screens use. Each runs
// at once on the node, beside any actions already running there.
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class YmTween {
public:
    static void moveTo(engine::Node* node, float duration, const engine::Vec2& position);
    static void moveToDelay(engine::Node* node, float duration, const engine::Vec2& position, float delay);
    /// p1 over d1, then p2 over d2; forever when loop.
    static void moveToExt(engine::Node* node, float d1, const engine::Vec2& p1, float d2,
                          const engine::Vec2& p2, bool loop);
    /// Absolute clockwise angle along the shorter arc.
    static void rotateTo(engine::Node* node, float duration, float angle);
    static void rotateToDelay(engine::Node* node, float duration, float angle, float delay);
    /// Absolute x and y scale.
    static void scaleTo(engine::Node* node, float duration, const engine::Size& scale);
    /// factor times the node's current scale.
    static void scaleTo(engine::Node* node, float duration, float factor);
    static void scaleToExt(engine::Node* node, float d1, const engine::Size& s1, float d2,
                           const engine::Size& s2);
    /// Two steps with factors of the scale read now; forever when loop.
    static void scaleToExt(engine::Node* node, float d1, float f1, float d2, float f2, bool loop);
    /// Opacity 0-255 (low 8 bits of the integer value).
    static void fadeTo(engine::Node* node, float duration, float opacity);
    static void fadeToExt(engine::Node* node, float d1, float o1, float d2, float o2);
};
