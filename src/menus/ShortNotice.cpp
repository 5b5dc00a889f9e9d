/*
 * Shows a text in a panel at the middle of the window for a short time. Show replaces the parent's
 * previous notice, sizes the panel from the finished label, and runs one sequence that fades the
 * notice in and out and then removes it. The parent owns the returned node, so a caller that keeps
 * the pointer must expect it to go when the sequence ends.
 */
#include "menus/ShortNotice.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "framework/YmEngine.h"

namespace {
const char* const kFont = "Font/DejaVuSans-Bold.ttf";
const char* const kSheet = "UI/Common.png.plist";
constexpr float kFontSize = 24.f;
constexpr float kPadX = 28.f, kPadY = 14.f;
constexpr float kFade = 0.25f;
} // namespace

engine::Node* ShortNotice::Show(engine::Node* parent, const std::string& text)
{
    if (!parent) return nullptr;
    if (engine::Node* old = parent->getChildByName(kNodeName)) old->removeFromParent();

    engine::Label* label = engine::Label::createWithTTF(text, kFont, kFontSize);
    if (!label) label = engine::Label::createWithSystemFont(text, "", kFontSize);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(255, 244, 214, 255));
    label->enableShadow(engine::Color4B(0, 0, 0, 140), engine::Size(0, -2));
    const engine::Size textSize = label->getContentSize();
    // Text 100 wide gives 156 with padding and is widened to 200; text 300 wide gives 356.
    const engine::Size size(std::max(textSize.width + 2 * kPadX, 200.f), textSize.height + 2 * kPadY);

    engine::Node* notice = nullptr;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // The dark panel of the game's dialogs, stretched around the text; a plain node without it.
    if (engine::Scale9Sprite* panel =
            engine::Scale9Sprite::createWithSpriteFrameName("Panel_Dark", engine::Rect(24, 24, 48, 48))) {
        panel->setPreferredSize(size);
        panel->setOpacity(230);
        notice = panel;
    } else {
        notice = engine::Node::create();
        notice->setContentSize(size);
    }
    notice->setName(kNodeName);
    notice->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Lets the label fade together with the panel, since the actions below run on the notice
    // alone.
    notice->setCascadeOpacityEnabled(true);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    notice->addChild(label);
    notice->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
    parent->addChild(notice, 10000);

    notice->setOpacity(0);
    // Both fades count towards kSeconds, which therefore has to exceed 0.5 to leave any time at
    // full strength.
    notice->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kFade), engine::DelayTime::create(kSeconds - 2 * kFade),
         engine::FadeOut::create(kFade), engine::RemoveSelf::create()}));
    return notice;
}
