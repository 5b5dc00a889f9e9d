/*
 * Builds engine actions from plain numbers and starts them on a node. Each helper checks the node
 * before creating anything, so a null node is ignored, then passes the finished action to Run.
 * Two-step helpers chain their steps in a Sequence, and the looping ones wrap that in
 * RepeatForever.
 */
#include "framework/YmTween.h"

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Opacity arguments arrive as numbers; keep the low 8 bits of the integer value.
uint8_t ToOpacity(float value)
{
    // The fraction is dropped first and the result wraps rather than clamps: 255.9 gives 255, 256
    // gives 0 and -1 gives 255.
    return static_cast<uint8_t>(static_cast<unsigned>(static_cast<int>(value)) & 0xFFu);
}

Size RelativeScale(Node* node, float factor)
{
    return Size(node->getScaleX() * factor, node->getScaleY() * factor);
}

void Run(Node* node, Action* action)
{
    if (node && action) node->runAction(action);
}

} // namespace

void YmTween::moveTo(Node* node, float duration, const Vec2& position)
{
    if (node) Run(node, MoveTo::create(duration, position));
}

void YmTween::moveToDelay(Node* node, float duration, const Vec2& position, float delay)
{
    if (node) Run(node, Sequence::create({DelayTime::create(delay), MoveTo::create(duration, position)}));
}

void YmTween::moveToExt(Node* node, float d1, const Vec2& p1, float d2, const Vec2& p2, bool loop)
{
    if (!node) return;
    Sequence* seq = Sequence::create({MoveTo::create(d1, p1), MoveTo::create(d2, p2)});
    // The cast gives both branches of the conditional a common type, as RepeatForever and Sequence
    // pointers do not convert to each other. When looping, the node swings between p1 and p2 and
    // does not return to where it began.
    Run(node, loop ? static_cast<Action*>(RepeatForever::create(seq)) : seq);
}

void YmTween::rotateTo(Node* node, float duration, float angle)
{
    if (node) Run(node, RotateTo::create(duration, angle));
}

void YmTween::rotateToDelay(Node* node, float duration, float angle, float delay)
{
    if (node) Run(node, Sequence::create({DelayTime::create(delay), RotateTo::create(duration, angle)}));
}

void YmTween::scaleTo(Node* node, float duration, const Size& scale)
{
    if (node) Run(node, ScaleTo::create(duration, scale.width, scale.height));
}

void YmTween::scaleTo(Node* node, float duration, float factor)
{
    if (!node) return;
    Size target = RelativeScale(node, factor);
    Run(node, ScaleTo::create(duration, target.width, target.height));
}

void YmTween::scaleToExt(Node* node, float d1, const Size& s1, float d2, const Size& s2)
{
    if (!node) return;
    Run(node, Sequence::create(
                  {ScaleTo::create(d1, s1.width, s1.height), ScaleTo::create(d2, s2.width, s2.height)}));
}

void YmTween::scaleToExt(Node* node, float d1, float f1, float d2, float f2, bool loop)
{
    if (!node) return;
    // Both targets come from the scale before either step runs, so the factors do not multiply up.
    // From scale 2, factors 1.5 and 1 lead to 3 and then back to 2.
    Size s1 = RelativeScale(node, f1);
    Size s2 = RelativeScale(node, f2);
    Sequence* seq = Sequence::create(
        {ScaleTo::create(d1, s1.width, s1.height), ScaleTo::create(d2, s2.width, s2.height)});
    Run(node, loop ? static_cast<Action*>(RepeatForever::create(seq)) : seq);
}

void YmTween::fadeTo(Node* node, float duration, float opacity)
{
    if (node) Run(node, FadeTo::create(duration, ToOpacity(opacity)));
}

void YmTween::fadeToExt(Node* node, float d1, float o1, float d2, float o2)
{
    if (!node) return;
    Run(node, Sequence::create({FadeTo::create(d1, ToOpacity(o1)), FadeTo::create(d2, ToOpacity(o2))}));
}
