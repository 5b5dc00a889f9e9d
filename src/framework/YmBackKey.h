#pragma once
// The back key (Android's back, Escape on the desktop), one rule for every
// screen: the top-most thing on screen that answers it decides. A dialog
// answers with its close button, a screen with its home or back button, and
// that button is tapped as a finger would tap it (pressed in its own update of
// the next frame, clicked in the one after), so the same callbacks run. A dialog without such a button, or
// one still moving in or out, takes the key and does nothing; so does everything while a scene change is
// pending. The title answers by leaving the game (a hook the start-up connects: to the background on a phone,
// the window closes on the desktop).
#include <functional>

namespace engine {
class EventListenerKeyboard;
class Node;
} // namespace engine

/// What a screen or dialog does with the back key now.
struct YmBackAction {
    enum class EKind {
        Pass,     ///< not up (or not in the way): ask what lies below
        Ignore,   ///< up, but nothing to do now: the key is taken and does nothing
        Press,    ///< press button
        LeaveApp, ///< leave the game
    };
    EKind kind = EKind::Pass;
    engine::Node* button = nullptr;

    static YmBackAction Pass() { return {}; }
    static YmBackAction Ignore() { return {EKind::Ignore, nullptr}; }
    /// Ignore when button is null: a dialog whose close button is missing still takes the key.
    static YmBackAction Press(engine::Node* button)
    {
        return {button ? EKind::Press : EKind::Ignore, button};
    }
    static YmBackAction LeaveApp() { return {EKind::LeaveApp, nullptr}; }
};

/// Implemented by the components of screens and dialogs (next to YmComponent).
class YmBackHandler {
public:
    virtual ~YmBackHandler() = default;
    /// Asked when the back key goes up while the component's node is on screen.
    virtual YmBackAction GetBackAction() = 0;
};

class YmBackKey {
public:
    /// What happened to one press of the key (for tests and logs).
    enum class EResult { NoHandler, Busy, Ignored, Pressed, Unreachable, LeftApp };

    /// Listens for the back key on the director's event dispatcher (again after a reset of the
    /// director; never twice).
    static void Install();
    /// Applies the rule to the running scene now.
    static EResult Dispatch();
    /// The handler that answers first: walks the running scene from the top of the drawing
    /// order down (children above their parent, later and higher z first). Null when none.
    static YmBackHandler* FindTopHandler(YmBackAction& action);
    /// True when a finger could press button now: it and its ancestors are visible and
    /// running, its centre lies on screen, and the top-most collider there is its own.
    static bool CanPressLikeAFinger(engine::Node* button);

    /// Leaving the game from the title; empty, the key does nothing there.
    static std::function<void()> mLeaveApp;
    /// The result of the last press (EResult::NoHandler before any).
    static EResult mLastResult;

private:
    static engine::EventListenerKeyboard* mListener;
};
