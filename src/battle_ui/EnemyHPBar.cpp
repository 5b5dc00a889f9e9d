/*
 * Builds the bar from two sprites under the owner and shows or hides it through the owner's
 * opacity alone. It starts at 0, and SetHP raises it to 255, then runs one retained sequence that
 * waits and fades it out again.
 */
#include "battle_ui/EnemyHPBar.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"

void EnemyHPBar::OnOwnerEnter()
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    if (mArgsNodes.find("Spr_HP") == mArgsNodes.end()) {
        owner->setCascadeOpacityEnabled(true);
        engine::Sprite* bg = engine::Sprite::create("Other/EnemyHP_bg.png");
        engine::Sprite* bar = engine::Sprite::create("Other/EnemyHP_bar.png");
        for (engine::Sprite* s : {bg, bar}) {
            if (!s) continue;
            s->setScale(1.f, 1.f);
            // Anchored at the left edge, so scaling x in SetHP shortens the bar from the right.
            s->setAnchorPoint(engine::Vec2(0, 0.5f));
            owner->addChild(s);
        }
        if (bar) {
            bar->setName("Spr_HP"); // found by name, as a bar read from a scene file would be
            mArgsNodes["Spr_HP"] = bar;
        }
    }
    owner->setOpacity(0);
}

void EnemyHPBar::SetHP(float hp, float fullHp)
{
    engine::Node* owner = getOwner();
    // An enemy without health (0, or a broken value) has nothing to show.
    if (!owner || !(fullHp > 0.f) || !(hp < fullHp)) return;
    // The one sequence is reused, so a run still going must stop before it starts again.
    owner->stopActionByTag(kShowActionTag);
    owner->setOpacity(255);
    if (engine::Node* bar = getArgsNode<engine::Node>("Spr_HP")) {
        const float ratio = hp / fullHp;
        // 30 of 120 gives 0.25; negative health is held at 0, since a negative scale would mirror
        // the bar.
        bar->setScaleX(ratio > 0.f ? ratio : 0.f);
    }
    if (!mShow) {
        mShow = engine::Sequence::create({engine::DelayTime::create(1.f), engine::FadeTo::create(0.5f, 0)});
        mShow->setTag(kShowActionTag);
        mShow->retain();
    }
    owner->runAction(mShow);
}

EnemyHPBar::~EnemyHPBar()
{
    if (mShow) mShow->release();
}
