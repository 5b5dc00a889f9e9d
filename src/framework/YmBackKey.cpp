/*
 * Routes the back key to the top-most component that answers it and carries out the action it
 * returns. Install connects the key to Dispatch, which asks FindTopHandler to walk the running
 * scene and then ignores the key, queues a tap on a button or leaves the game. A tap is queued
 * only after CanPressLikeAFinger has checked that the button is reachable. The outcome of each
 * dispatch is kept in mLastResult.
 */
#include "framework/YmBackKey.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmInputChecker.h"
#include "framework/YmKeyListener.h"
#include "framework/YmScene.h"

using engine::Node;

std::function<void()> YmBackKey::mLeaveApp;
YmBackKey::EResult YmBackKey::mLastResult = YmBackKey::EResult::NoHandler;
engine::EventListenerKeyboard* YmBackKey::mListener = nullptr;

namespace {

const char* const kLog = "backkey";

/// Below the input layer's listeners (priority 100): they have no use for keys, and a key
/// handled here may load a scene.
constexpr int kListenerPriority = 200;

// Asks the node's handlers in component order and takes the first answer that is not Pass. When
// all of them pass, action is left as Pass and the search goes on elsewhere.
YmBackHandler* HandlerOn(Node* node, YmBackAction& action)
{
    for (engine::Component* c : node->getComponents()) {
        auto* handler = dynamic_cast<YmBackHandler*>(c);
        if (!handler) continue;
        action = handler->GetBackAction();
        if (action.kind != YmBackAction::EKind::Pass) return handler;
    }
    return nullptr;
}

/// Reverse drawing order: children of z >= 0 (last drawn first), the node, children below zero.
YmBackHandler* FindIn(Node* node, YmBackAction& action)
{
    // Returning here leaves out the whole subtree, so handlers below a hidden or stopped node are
    // not asked.
    if (!node->isVisible() || !node->isRunning()) return nullptr;
    const std::vector<Node*> children = node->getChildren(); // a copy: a handler may change them
    auto it = children.rbegin();
    // Relies on the children being in ascending z order: this loop stops at the first negative z
    // from the end, and the loop below carries on with the same iterator. Children of z -1, 0 and
    // 2 are asked as 2, 0, the node itself, -1.
    for (; it != children.rend() && (*it)->getLocalZOrder() >= 0; ++it)
        if (YmBackHandler* h = FindIn(*it, action)) return h;
    if (YmBackHandler* h = HandlerOn(node, action)) return h;
    for (; it != children.rend(); ++it)
        if (YmBackHandler* h = FindIn(*it, action)) return h;
    return nullptr;
}

const char* ResultName(YmBackKey::EResult r)
{
    switch (r) {
    case YmBackKey::EResult::NoHandler:
        return "nothing answers";
    case YmBackKey::EResult::Busy:
        return "busy";
    case YmBackKey::EResult::Ignored:
        return "ignored";
    case YmBackKey::EResult::Pressed:
        return "pressed";
    case YmBackKey::EResult::Unreachable:
        return "button out of reach";
    case YmBackKey::EResult::LeftApp:
        return "left the game";
    }
    return "";
}

} // namespace

void YmBackKey::Install()
{
    YmListenToKeysForProcess(mListener, kListenerPriority, [](engine::KeyCode key) {
        if (key == engine::KeyCode::KEY_BACK || key == engine::KeyCode::KEY_ESCAPE) Dispatch();
    });
}

YmBackHandler* YmBackKey::FindTopHandler(YmBackAction& action)
{
    // Starts from Pass so that a caller's old action does not survive when there is no scene or no
    // answer.
    action = YmBackAction::Pass();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? FindIn(scene, action) : nullptr;
}

bool YmBackKey::CanPressLikeAFinger(Node* button)
{
    if (!button || !button->isRunning()) return false;
    for (Node* n = button; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // (0, 0) is the node's anchor point, which is also the middle of a collider that was given no
    // "rect" argument.
    const engine::Vec2 centre = button->convertToWorldSpaceAR(engine::Vec2(0, 0));
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    if (centre.x < origin.x || centre.y < origin.y || centre.x > origin.x + size.width ||
        centre.y > origin.y + size.height)
        return false;
    auto* own = dynamic_cast<YmCollider*>(button->getComponent("YmCollider"));
    if (!own) return true; // nothing to hit-test: a button pressed by code only
    auto* scene = dynamic_cast<YmScene*>(director->getRunningScene());
    // Falls back to the engine's current scene when the running one is not a YmScene, since the
    // hit test needs the scene's collider list.
    if (!scene) scene = YmEngine::getInstance()->getCurrentScene();
    // Any other collider found first at that point covers the button, so the tap is refused.
    return scene && scene->getFirstCollider(centre) == own;
}

// A pending scene change is checked before any handler is asked. The switch mostly picks a result;
// the leave hook waits until the result is stored.
YmBackKey::EResult YmBackKey::Dispatch()
{
    EResult result = EResult::NoHandler;
    YmBackAction action;
    if (engine::Director::getInstance()->getNextScene()) {
        // The screen on show is on its way out: what its buttons would do no longer applies.
        result = EResult::Busy;
    } else if (FindTopHandler(action)) {
        switch (action.kind) {
        // HandlerOn never returns a handler with Pass, so this label only completes the switch.
        case YmBackAction::EKind::Pass:
        case YmBackAction::EKind::Ignore:
            result = EResult::Ignored;
            break;
        case YmBackAction::EKind::LeaveApp:
            // Without a hook the key is still taken, but reported as ignored; the call below
            // relies on LeftApp meaning that the hook is set.
            result = mLeaveApp ? EResult::LeftApp : EResult::Ignored;
            break;
        case YmBackAction::EKind::Press: {
            // The button is used without a null check because YmBackAction::Press turns a null
            // button into Ignore; handlers should build the action through it.
            auto* message = dynamic_cast<YmButtonMessage*>(action.button->getComponent("YmButtonMessage"));
            if (!message || !CanPressLikeAFinger(action.button)) {
                result = EResult::Unreachable;
                break;
            }
            result = EResult::Pressed;
            YM_LOG_DEBUG(kLog, "back key presses %s", action.button->getName().c_str());
            // Every checker of the button, as under a finger: its pressed look comes and goes too.
            for (engine::Component* c : action.button->getComponents())
                if (auto* checker = dynamic_cast<YmInputChecker*>(c)) checker->QueueTap();
            break;
        }
        }
    }
    // Stored before the hook runs, so the hook and whatever it triggers already see this press's
    // result.
    mLastResult = result;
    // A press was already logged above with the button's name.
    if (result != EResult::Pressed) YM_LOG_DEBUG(kLog, "back key: %s", ResultName(result));
    if (result == EResult::LeftApp) mLeaveApp();
    return result;
}
