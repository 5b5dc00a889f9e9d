// Drives the scene graph, scheduler and action manager with a byte-coded
// script of adds, removals (with and without clean-up), actions that remove
// nodes from inside, updates and frames. Under ASan this shakes out any use of
// a node, action or schedule entry after it is gone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
constexpr size_t kSlots = 8;

struct Script {
    const uint8_t* p;
    const uint8_t* end;
    uint8_t next() { return p < end ? *p++ : 0; }
    bool done() const { return p >= end; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Director* d = Director::getInstance();
    d->reset();
    View* view = View::create();
    view->setFrameSize(100, 100);
    view->setDesignResolutionSize(100, 100, ResolutionPolicy::SHOW_ALL);
    d->setView(view);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(0.f);

    // Slots hold our own reference so the script can name nodes that left the tree;
    // callbacks hold references to the other nodes they touch, as game code must.
    std::vector<Node*> slots(kSlots, nullptr);
    for (auto& s : slots) {
        s = Node::create();
        s->retain();
    }
    Script in{data, data + size};
    int steps = 0;
    while (!in.done() && steps++ < 256) {
        uint8_t op = in.next() % 16;
        Node* a = slots[in.next() % kSlots];
        Node* b = slots[in.next() % kSlots];
        switch (op) {
        case 0:
            (in.next() & 1 ? scene : b)->addChild(a, static_cast<int>(in.next() % 5) - 2);
            break;
        case 1:
            a->removeFromParentAndCleanup(in.next() & 1);
            break;
        case 2:
            a->runAction(MoveBy::create(0.05f * (in.next() % 4), Vec2(1, 1)));
            break;
        case 3:
            a->runAction(
                Sequence::create(DelayTime::create(0.02f), RemoveSelf::create(in.next() & 1), nullptr));
            break;
        case 4:
            a->runAction(CallFunc::create([keep = RefPtr<Node>(b)] { keep->removeFromParent(); }));
            break;
        case 5:
            a->scheduleUpdateWithPriority(static_cast<int>(in.next() % 3));
            break;
        case 6:
            a->schedule([keep = RefPtr<Node>(b)](float) { keep->stopAllActions(); }, 0.f, "k");
            break;
        case 7:
            a->cleanup();
            break;
        case 8:
            a->removeAllChildrenWithCleanup(in.next() & 1);
            break;
        case 9: {
            // Replace the slot: the old node dies once nothing else holds it.
            size_t i = in.next() % kSlots;
            slots[i]->release();
            slots[i] = Node::create();
            slots[i]->retain();
            break;
        }
        case 10:
            a->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.03f, 90.f),
                                                                CallFunc::create([a, keep = RefPtr<Node>(b)] {
                                                                    a->stopActionByTag(1);
                                                                    keep->pause();
                                                                }),
                                                                nullptr)));
            break;
        case 11: {
            // A listener that removes a node, or itself, while touches are delivered.
            auto* l = EventListenerTouchOneByOne::create();
            bool claims = in.next() & 1;
            l->setSwallowTouches(in.next() & 1);
            l->onTouchBegan = [keep = RefPtr<Node>(b), claims](Touch*, Event*) {
                keep->removeFromParent();
                return claims;
            };
            l->onTouchEnded = [l, d](Touch*, Event*) { d->getEventDispatcher()->removeEventListener(l); };
            d->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1 + in.next() % 3);
            break;
        }
        case 12:
            view->injectTouch(EventTouch::EventCode::BEGAN, in.next() % 3, Vec2(1, 1));
            break;
        case 13:
            view->injectTouch(in.next() & 1 ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED,
                              in.next() % 3, Vec2(2, 2));
            break;
        case 14: {
            // Hand the graph to a new scene mid-run; the old one is cleaned up at the next frame.
            Scene* next = Scene::create();
            next->addChild(a->getParent() ? Node::create() : a);
            d->replaceScene(next);
            scene = next;
            break;
        }
        default:
            d->mainLoop(0.02f);
            break;
        }
    }
    d->runFrames(3, 0.05f);
    for (Node* n : slots) {
        n->removeFromParent();
        n->release();
    }
    d->reset();
    d->setView(nullptr);
    AutoreleasePool::shared().drain();
    return 0;
}
