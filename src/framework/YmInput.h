#pragma once
// Per-scene input layer: touches (and desktop mouse buttons) collected between
// frames into per-slot down/up/held flags that component updates read; the
// flags are cleared after all component updates of a frame.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

struct YmMouseButtonStatus {
    unsigned char down = 0; ///< went down this frame
    unsigned char up = 0;   ///< released this frame
    unsigned char held = 0; ///< currently down
};

class YmInput : public engine::Layer {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kPriority = 100;

    /// The input layer of the running scene, created and added on first use.
    static YmInput* getInstance();
    static YmInput* create();
    ~YmInput() override;

    bool getMouseButtonDown(int slot) const;
    bool getMouseButtonUp(int slot) const;
    bool getMouseButton(int slot) const;
    const std::vector<engine::Touch*>& getTouches() const { return mTouches; }
    int getTouchCount() const { return static_cast<int>(mTouches.size()); }
    /// Owner of the topmost collider under position while slot 0 or 1 is held; cached per frame.
    engine::Node* getTouchNode();

    /// Clears the frame's down/up flags (when dirty) and the touch-node cache.
    void update(float dt) override;
    void onEnter() override;
    /// Unregisters the listeners, drops the touches it can no longer follow and forgets the instance.
    void onExit() override;

    engine::EventListenerMouse* mMouseListener = nullptr;         ///< retained
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr; ///< retained
    engine::EventListenerKeyboard* mKeyboardListener = nullptr;   ///< retained
    std::vector<YmMouseButtonStatus> mSlots;
    std::vector<engine::Touch*> mTouches; ///< retained, in the order they began
    engine::Vec2 position;
    bool mDirty = true;
    engine::Node* mTouchNode = nullptr;
    bool mTouchNodeResolved = false;

    static YmInput* mInstance;

protected:
    YmInput() = default;
    bool init() override;
    void registerListeners();
    void unregisterListeners();
    void refreshPosition();
    /// Drops every touch and slot state (the layer left its scene).
    void ForgetTouches();
    void PressSlot(int slot);
    void ReleaseSlot(int slot);
    void onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
