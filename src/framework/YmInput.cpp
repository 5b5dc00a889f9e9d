/*
 * Turns touch and mouse events into flags that components poll once a frame. Touch ids and mouse
 * button numbers index the same small slot array: a press sets down and held, a release clears
 * held and sets up. The listener callbacks write the flags, and update then wipes down and up
 * while held lasts until the release. The position follows the oldest finger, or the mouse.
 * Listeners and retained touches are kept only while the layer is in a scene: onExit drops both
 * and onEnter registers the listeners again.
 */
#include "framework/YmInput.h"

#include <algorithm>
#include <memory>

#include "engine/app/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"

using namespace engine;

YmInput* YmInput::mInstance = nullptr;

YmInput* YmInput::getInstance()
{
    // The cached pointer does not own the layer; onExit and the destructor clear it, so it does
    // not outlast the layer's stay in its scene.
    if (mInstance) return mInstance;
    Scene* running = Director::getInstance()->getRunningScene();
    if (running) {
        // A scene that was left and came back still has its layer as a child, found by the name
        // init gives it, so no second one is made.
        if (auto* existing = dynamic_cast<YmInput*>(running->getChildByName("YmInput"))) {
            mInstance = existing;
            return mInstance;
        }
    }
    YmInput* layer = create();
    if (!layer) return nullptr;
    Node* parent = running ? static_cast<Node*>(running)
                           : static_cast<Node*>(YmEngine::getInstance()->getCurrentScene());
    if (parent)
        parent->addChild(layer, 0, 100);
    else
        layer->retain(); // no scene at all: keep the layer alive for the caller
    mInstance = layer;
    return mInstance;
}

YmInput* YmInput::create()
{
    std::unique_ptr<YmInput> layer(new YmInput());
    if (!layer->init()) return nullptr;
    layer->autorelease();
    return layer.release();
}

bool YmInput::init()
{
    if (!Layer::init()) return false;
    setName("YmInput");
    setTag(100);
    // The getters check a slot against kSlotCount and not against the vector's size, so mSlots
    // must keep exactly this many entries. ForgetTouches resets them in place for the same reason.
    mSlots.assign(kSlotCount, YmMouseButtonStatus());
    registerListeners();
    scheduleUpdateWithPriority(kPriority);
    return true;
}

YmInput::~YmInput()
{
    unregisterListeners();
    ForgetTouches();
    if (mInstance == this) mInstance = nullptr;
}

void YmInput::registerListeners()
{
    // Both init and onEnter call this. The three listeners are made and dropped together, so the
    // touch listener stands for all of them.
    if (mTouchListener) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    mTouchListener = EventListenerTouchOneByOne::create();
    mTouchListener->retain();
    mTouchListener->onTouchBegan = [this](Touch* t, Event*) {
        onTouchBegan(t);
        // True claims the touch, so that its moves and its end are reported to this listener too.
        return true;
    };
    mTouchListener->onTouchMoved = [this](Touch*, Event*) { refreshPosition(); };
    mTouchListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch counts as a lift; otherwise its slot would stay held.
    mTouchListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t); };

    mMouseListener = EventListenerMouse::create();
    mMouseListener->retain();
    mMouseListener->onMouseDown = [this](EventMouse* e) {
        position = e->getLocation();
        PressSlot(e->getMouseButton());
    };
    mMouseListener->onMouseUp = [this](EventMouse* e) {
        position = e->getLocation();
        ReleaseSlot(e->getMouseButton());
    };
    mMouseListener->onMouseMove = [this](EventMouse* e) { position = e->getLocation(); };

    // Registered with the others; this layer has no use for keys.
    mKeyboardListener = EventListenerKeyboard::create();
    mKeyboardListener->retain();
    mKeyboardListener->onKeyPressed = [](KeyCode, Event*) {};

    if (dispatcher) {
        dispatcher->addEventListenerWithFixedPriority(mTouchListener, kPriority);
        dispatcher->addEventListenerWithFixedPriority(mMouseListener, kPriority);
        dispatcher->addEventListenerWithFixedPriority(mKeyboardListener, kPriority);
    }
}

void YmInput::unregisterListeners()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    EventListener* listeners[] = {mTouchListener, mMouseListener, mKeyboardListener};
    for (EventListener* l : listeners) {
        // Runs in onExit and again in the destructor; the second pass finds null pointers and does
        // nothing.
        if (!l) continue;
        if (dispatcher) dispatcher->removeEventListener(l);
        l->release();
    }
    mTouchListener = nullptr;
    mMouseListener = nullptr;
    mKeyboardListener = nullptr;
}

void YmInput::onEnter()
{
    Layer::onEnter();
    // A scene that comes back (popped to) finds its layer again; it listens anew.
    registerListeners();
    scheduleUpdateWithPriority(kPriority);
}

void YmInput::onExit()
{
    unregisterListeners();
    // Fingers lifted while this layer is away are never reported to it: a
    // screen that comes back must not keep them as held, nor aim with them.
    ForgetTouches();
    if (mInstance == this) mInstance = nullptr;
    Layer::onExit();
}

bool YmInput::getMouseButtonDown(int slot) const
{
    return slot >= 0 && slot < kSlotCount && mSlots[slot].down;
}

bool YmInput::getMouseButtonUp(int slot) const
{
    return slot >= 0 && slot < kSlotCount && mSlots[slot].up;
}

bool YmInput::getMouseButton(int slot) const
{
    return slot >= 0 && slot < kSlotCount && mSlots[slot].held;
}

Node* YmInput::getTouchNode()
{
    // held is cleared at the release, so in the frame where up is set this gives null unless the
    // other slot is still held.
    if (!getMouseButton(0) && !getMouseButton(1)) return nullptr;
    // The flag is separate from the pointer so that a miss is cached too: a null result is not
    // searched for again in the same frame.
    if (!mTouchNodeResolved) {
        mTouchNodeResolved = true;
        mTouchNode = nullptr;
        // The running scene comes first because the engine's current scene may be one that is not
        // shown yet.
        auto* scene = dynamic_cast<YmScene*>(Director::getInstance()->getRunningScene());
        if (!scene) scene = YmEngine::getInstance()->getCurrentScene();
        if (scene)
            if (YmCollider* c = scene->getFirstCollider(position)) mTouchNode = c->getOwner();
    }
    return mTouchNode;
}

void YmInput::update(float)
{
    // held is left alone here; only ReleaseSlot or ForgetTouches ends it.
    if (mDirty) {
        for (auto& s : mSlots)
            s.down = s.up = 0;
        mDirty = false;
    }
    mTouchNodeResolved = false;
    mTouchNode = nullptr;
}

void YmInput::ForgetTouches()
{
    std::vector<Touch*> touches;
    // The list is emptied before the touches are released, so mTouches never holds a released
    // pointer.
    touches.swap(mTouches);
    for (Touch* t : touches)
        t->release();
    for (auto& s : mSlots)
        s = YmMouseButtonStatus();
    mTouchNode = nullptr;
    mTouchNodeResolved = false;
}

void YmInput::refreshPosition()
{
    // With no finger down the last position stays. With two fingers down, moving the second
    // changes nothing.
    if (!mTouches.empty()) position = mTouches.front()->getLocation();
}

void YmInput::PressSlot(int slot)
{
    if (slot >= 0 && slot < kSlotCount) {
        mSlots[slot].down = 1;
        mSlots[slot].held = 1;
    }
    mDirty = true;
}

void YmInput::ReleaseSlot(int slot)
{
    if (slot >= 0 && slot < kSlotCount) {
        mSlots[slot].held = 0;
        // down is not cleared here: a press and release between two updates leaves down 1, held 0
        // and up 1.
        mSlots[slot].up = 1;
    }
    mDirty = true;
}

void YmInput::onTouchBegan(Touch* touch)
{
    // A touch reported twice is retained and listed once, to match the single release in
    // onTouchEnded.
    if (std::find(mTouches.begin(), mTouches.end(), touch) == mTouches.end()) {
        touch->retain();
        mTouches.push_back(touch);
    }
    refreshPosition();
    // The touch id is the slot. A finger with id 5 is listed in mTouches but has no slot, so it
    // sets no flags.
    PressSlot(touch->getID());
}

void YmInput::onTouchEnded(Touch* touch)
{
    auto it = std::find(mTouches.begin(), mTouches.end(), touch);
    // Position first, while the lifting finger may still be the first one.
    if (it != mTouches.end()) {
        // When this was the only finger, position stays at the point of the lift; otherwise
        // refreshPosition below moves it to the next oldest finger.
        if (it == mTouches.begin()) position = touch->getLocation();
        mTouches.erase(it);
        touch->release();
    }
    refreshPosition();
    ReleaseSlot(touch->getID());
}
