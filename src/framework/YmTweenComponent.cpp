/*
 * Reads the tween arguments once in Start and turns them into a single action on the owner, so
 * later argument changes do not affect a running motion. The tweenType value picks the branch, and
 * an unknown type starts nothing.
 */
#include "framework/YmTweenComponent.h"

#include "engine/action/Actions.h"

using namespace engine;

void YmTweenComponent::Start()
{
    if (!mOwner) return;
    std::string type = args("tweenType").asString();
    float duration = args("duration").asFloat();
    std::string style = args("tweenStyle").asString();

    if (type == "TweenRotation") {
        float from = args("from").asFloat();
        float to = args("to").asFloat();
        // The middle target is half the difference: with 0 -> 360 each half
        // takes the shorter arc (0 -> 180 -> 360), a full turn per duration.
        Sequence* seq = Sequence::create({RotateTo::create(0.f, from),
                                          RotateTo::create(duration * 0.5f, (to - from) * 0.5f),
                                          RotateTo::create(duration * 0.5f, to)});
        if (style == "Loop")
            mOwner->runAction(RepeatForever::create(seq));
        else
            mOwner->runAction(seq);
    } else if (type == "TweenPosition") {
        // Leaves before the position is touched, so with another style the node stays where it
        // was.
        if (style != "PingPong") return;
        Vec2 from = PointFromString(args("from").asString());
        Vec2 to = PointFromString(args("to").asString());
        // Placing the node at from makes the first leg cover the whole distance, like later ones.
        // A full cycle lasts twice the duration: 0.5 gives one second there and back.
        mOwner->setPosition(from);
        mOwner->runAction(RepeatForever::create(
            Sequence::create({MoveTo::create(duration, to), MoveTo::create(duration, from)})));
    }
}
