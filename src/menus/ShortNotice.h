#pragma once
// A short line of text on a dark panel in the middle of the screen, shown for a few seconds and
// faded out: for telling the player something went wrong without a dialog to answer.
#include <string>

namespace engine {
class Node;
}

class ShortNotice {
public:
    /// Seconds the notice stays (its fades included).
    static constexpr float kSeconds = 3.f;
    /// Shows text over parent (above its other children), replacing a notice already there.
    /// Returns the notice's node (owned by parent), or null when nothing could be made.
    static engine::Node* Show(engine::Node* parent, const std::string& text);
    static constexpr const char* kNodeName = "ShortNotice";
};
