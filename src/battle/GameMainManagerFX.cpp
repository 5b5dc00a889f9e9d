// The battle manager's effect operations: explosions, damage labels, debris,
// coins, gift items, price pop-ups, the combo banner, the blood overlay, the
// face bubble, the shake and the scrolling background. Frequent effects are
// reused through the object pool.
#include "battle/BattleHud.h"
#include "battle/FaceAnimation.h"
#include "battle/FlyGiftItem.h"
#include "battle/FlyGold.h"
#include "battle/FlyPiece.h"
#include "battle/GameMainManager.h"
#include "battle/GameObjectPool.h"
#include "battle/GamePopPrice.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerLogic.h"
#include "battle/PopLabelMotion.h"
#include "battle/RepeatBG.h"
#include "battle/ScreenBloodFX.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/TweenShake.h"
#include "framework/YmAutoScale.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmUtils.h"

using engine::Node;
using engine::Random;
using engine::Vec2;

namespace {

// Each effect has to be looked up, capped and registered under one and the same key; under a
// second key its nodes would never be found for reuse.
constexpr const char* kBoomKey = "BoomFX";
constexpr const char* kPopLabelKey = "PopLabel";
constexpr const char* kKillFont = "Font/KillFont/KillFont.fnt";
/// The sheet holding the coin frame (the HUD's own sheet).
constexpr const char* kCoinSheet = "UI/GameUI.png";
// Lets ShakeScreen stop its own earlier shake without touching other actions on the layer.
constexpr int kShakeTag = 0x5A4B;

/// Scales a full-screen overlay to the design size; a picture without size stays unscaled.
void FillScreen(engine::Sprite* sprite)
{
    const engine::Size size = sprite->getContentSize();
    // Each axis has its own factor, so the picture fills the screen even when the proportions
    // differ: 512 by 512 on a 1024 by 768 design gives 2 and 1.5.
    if (size.width > 0.f && size.height > 0.f)
        sprite->setScale(YmAutoScale::mAutoWidth / size.width, YmAutoScale::mAutoHeight / size.height);
    sprite->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
}

// The draw is made in whole numbers and then converted: RandomF(-20, -5) can give -7 but never
// -7.5.
float RandomF(int min, int max)
{
    return static_cast<float>(Random::rangeInt(min, max));
}

/// At the cap of key, the pooled node in use longest: the new effect takes its place. Null below the cap.
Node* OldestAtCap(GameObjectPool* pool, const char* key, size_t cap)
{
    // Only nodes with a parent count towards the cap, not the free ones waiting in the pool. The
    // node returned is still on its parent, so the caller has to detach it before adding it again.
    return pool->GetBusyCount(key) >= cap ? pool->GetOldestBusy(key) : nullptr;
}

} // namespace

// Plays "boom" plus the kind, such as "boom3", on a pooled armature. Kind 0 stands for no
// explosion. At the cap the oldest explosion gives way; below it a free armature is taken, or a
// new one is built and registered.
void GameMainManager::CreateBoomFX(const Vec2& position, int kind)
{
    if (kind == 0 || !mGameLayer) return;
    GameObjectPool* pool = GameObjectPool::getInstance();
    skeleton::Armature* boom = nullptr;
    if (Node* oldest = OldestAtCap(pool, kBoomKey, kMaxBoomFX)) {
        boom = dynamic_cast<skeleton::Armature*>(oldest);
        // Tested before the detaching, so that a kind without its animation doesn't cut short an
        // explosion still playing.
        if (boom && boom->getAnimation()->hasAnimation(engine::format("boom%d", kind)))
            boom->removeFromParentAndCleanup(false);
        else
            return;
    } else {
        boom = dynamic_cast<skeleton::Armature*>(pool->GetFreeObject(kBoomKey));
    }
    if (!boom) {
        boom = YmUtils::BuildSkeletonArmature("boom");
        if (!boom) return;
        boom->setLocalZOrder(10);
        skeleton::Armature* self = boom;
        // Added once, when the armature is made, and kept through every reuse. Leaving the parent
        // is all it takes to be free again in the pool. The capture is a plain pointer: a counted
        // reference would make the armature keep itself alive.
        boom->getEventDispatcher()->addEventListener(
            "complete", [self](const skeleton::Event&) { self->removeFromParentAndCleanup(false); });
        // Registered before the animation is checked, so if this kind has none the new armature
        // still waits in the pool for another kind.
        pool->PushFreeObject(kBoomKey, boom);
    }
    const std::string animation = engine::format("boom%d", kind);
    // A kind without its animation would sit on the field for ever and never come back to the pool.
    if (!boom->getAnimation()->hasAnimation(animation)) return;
    // Other kinds are shown without a sound.
    if (kind >= 1 && kind <= 4) YmUtils::PlaySound("Audio/Sound/Sound_baozha.ogg");
    // An armature recycled at the cap was taken in the middle of its last animation.
    boom->getAnimation()->stop();
    boom->getAnimation()->play(animation);
    boom->setPosition(position);
    mGameLayer->addChild(boom);
}

// Shows text at a point of the game layer, on a pooled label that frees itself when its motion
// ends.
void GameMainManager::CreatePopLabel(const Vec2& position, const std::string& text)
{
    if (!mGameLayer || !getOwner()) return;
    GameObjectPool* pool = GameObjectPool::getInstance();
    engine::Label* label = nullptr;
    if (Node* oldest = OldestAtCap(pool, kPopLabelKey, kMaxPopLabels)) {
        // With clean-up, as at the end of its second: its rise stops.
        oldest->removeFromParent();
        label = dynamic_cast<engine::Label*>(oldest);
    } else {
        label = dynamic_cast<engine::Label*>(pool->GetFreeObject(kPopLabelKey));
    }
    if (!label) {
        label = engine::Label::createWithBMFont(kKillFont, "");
        if (!label) return;
        // The label has no parent yet, so the pool counts it as free until addChild below marks it
        // as in use.
        pool->PushFreeObject(kPopLabelKey, label);
    }
    // Everything that can differ between two uses is set again here, because a reused label keeps
    // what its last use left.
    label->setString(text);
    label->setPosition(position);
    label->setOpacity(255);
    // Only the exact text "b" counts as critical: full size and drawn at 16, over the other
    // labels, which are half size at 15.
    const bool critical = text == "b";
    label->setScale(critical ? 1.f : 0.5f);
    label->setLocalZOrder(critical ? 16 : 15);
    // It removes itself with clean-up, so a reused label carries no rise of its last use.
    PopLabelMotion::Of(label)->Run(label);
    mGameLayer->addChild(label);
}

void GameMainManager::CreateFlyPiece(const Vec2& position)
{
    if (!mGameLayer) return;
    const int fragment = Random::rangeInt(1, 9);
    // Fragments 1 to 9 use slots 0 to 8. The slot keeps its texture after the first load; if the
    // load fails it stays null and the next piece with that number tries again.
    engine::RefPtr<engine::Texture2D>& texture = mFragmentTextures[static_cast<size_t>(fragment - 1)];
    if (!texture) {
        char file[48];
        std::snprintf(file, sizeof file, "Other/Fragment/Fragment_%d.png", fragment);
        texture = engine::TextureCache::getInstance()->addImage(file);
    }
    GameObjectPool* pool = GameObjectPool::getInstance();
    engine::Sprite* piece = nullptr;
    if (Node* oldest = OldestAtCap(pool, FlyPiece::kPoolKey, kMaxFlyPieces)) {
        oldest->removeFromParentAndCleanup(false);
        piece = dynamic_cast<engine::Sprite*>(oldest);
    } else {
        piece = dynamic_cast<engine::Sprite*>(pool->GetFreeObject(FlyPiece::kPoolKey));
    }
    if (piece) {
        // Without its picture a reused piece keeps the one it had.
        if (texture) piece->setTexture(texture.get());
        // A reused piece would otherwise start at the angle where its last flight ended.
        piece->setRotation(0);
    } else {
        piece = texture ? engine::Sprite::createWithTexture(texture.get()) : nullptr;
        if (!piece) return;
        // Added only to a new sprite: the component stays with it through every reuse, and a
        // second one must not be added.
        piece->addComponent(FlyPiece::create());
        pool->PushFreeObject(FlyPiece::kPoolKey, piece);
    }
    piece->setPosition(position);
    mGameLayer->addChild(piece, 5);
}

// Coins have no cap, unlike explosions, labels and pieces: recycling one in flight would overwrite
// the gold value it carries.
void GameMainManager::CreateFlyGold(const Vec2& position, int value)
{
    Node* owner = getOwner();
    if (!owner) return;
    GameObjectPool* pool = GameObjectPool::getInstance();
    Node* coin = pool->GetFreeObject(FlyGold::kPoolKey);
    if (!coin) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        // The sheet is loaded only when the frame is not known yet, and before the sprite is
        // created from it.
        if (!frames->getSpriteFrameByName(FlyGold::kFrame))
            frames->addSpriteFramesWithFile(std::string(kCoinSheet) + ".plist", kCoinSheet);
        coin = engine::Sprite::createWithSpriteFrameName(FlyGold::kFrame);
        if (!coin) {
            // Without the coin picture the gold still reaches the player.
            AddGold(value);
            return;
        }
        coin->addComponent(FlyGold::create());
        coin->setLocalZOrder(1010);
        pool->PushFreeObject(FlyGold::kPoolKey, coin);
    }
    if (auto* gold = dynamic_cast<FlyGold*>(coin->getComponent("FlyGold"))) {
        // Set on every use, since a reused coin still holds the value and the battle of its last
        // flight.
        gold->mGoldValue = value;
        gold->SetBattle(this, this);
    }
    // Read in the owner's coordinates, because the coin becomes its child; explosions, labels and
    // pieces use those of the game layer.
    coin->setPosition(position);
    owner->addChild(coin);
}

void GameMainManager::CreateFlyGiftItem(const Vec2& position, int itemId)
{
    // A missing layer and a missing picture both give null here and take the same way out below.
    engine::Sprite* icon =
        mGameLayer ? engine::Sprite::createWithSpriteFrameName(ResourceManager::GetIconName(itemId))
                   : nullptr;
    if (!icon) {
        // Without its icon the item is used at once rather than lost.
        if (mUIManager) mUIManager->UseItem(itemId);
        return;
    }
    // Gifts bypass the pool: each call builds a new sprite with its own component.
    FlyGiftItem* gift = FlyGiftItem::create();
    gift->mItemID = itemId;
    gift->mFlow = this;
    icon->addComponent(gift);
    icon->setPosition(position);
    mGameLayer->addChild(icon);
}

// The caller has to add the returned node to the scene. Null means the layout could not be read; a
// layout without the component comes back with its price unset.
Node* GameMainManager::CreatePopPrice(int kind, int amount)
{
    Node* node = YmNodeReader::ReadNodeFromJson(GamePopPrice::kFile);
    if (!node) return nullptr;
    if (auto* pop = dynamic_cast<GamePopPrice*>(node->getComponent("GamePopPrice")))
        pop->SetPrice(kind, amount);
    return node;
}

void GameMainManager::CreateComboAward()
{
    Node* owner = getOwner();
    if (!owner) return;
    // Drawn at 1020, over the coins at 1010 and under the blood overlay at 1501.
    if (skeleton::Armature* award = YmUtils::CreateOnceSkeletonAnimation(YmEngine::getWinPoint(0.5f, 0.6f),
                                                                         "ComboAward", "ComboAward"))
        owner->addChild(award, 1020);
}

// Picks one of three states by health: 0.15 gives the stronger pulse, 0.3 the weaker one, and
// exactly 0.4 or more none. A fraction that is not a number fails both comparisons, so it neither
// creates the overlay nor leaves it visible.
void GameMainManager::UpdateBloodFX(float healthFraction)
{
    if (!mBloodScreen) {
        // Made when first needed: at the start (full health) it would only be decoded to stay clear.
        if (!(healthFraction < 0.4f)) return;
        Node* owner = getOwner();
        if (!owner) return;
        mBloodScreen = engine::Sprite::create("Other/ScreenFX/Blood.png");
        if (!mBloodScreen) return;
        FillScreen(mBloodScreen);
        mBloodScreen->addComponent(ScreenBloodFX::create());
        owner->addChild(mBloodScreen, 1501);
    }
    auto* pulse = dynamic_cast<ScreenBloodFX*>(mBloodScreen->getComponent("ScreenBloodFX"));
    if (!pulse) return;
    if (healthFraction < 0.2f) {
        pulse->SetPulse(200, 120, 1, 0.8f);
    } else if (healthFraction < 0.4f) {
        pulse->SetPulse(150, 80, 1, 0.5f);
    } else {
        // The overlay stays on the owner, fully clear, and the next fall below 0.4 uses it again.
        pulse->mPulseDir = 0;
        mBloodScreen->setOpacity(0);
    }
}

void GameMainManager::ShowFace(int kind)
{
    if (!mFaceAnimation) {
        engine::Sprite* bubble = engine::Sprite::create("Other/Face/BiaoQing_BG.png");
        if (!bubble) return;
        bubble->retain(); // the manager's one reference, dropped when it dies
        bubble->setPosition(150, 50);
        bubble->setLocalZOrder(10);
        // Only the component is stored; the sprite is reached through its getOwner, so the
        // reference taken above has to last as long as this pointer.
        mFaceAnimation = FaceAnimation::create();
        bubble->addComponent(mFaceAnimation);
    }
    Node* bubble = mFaceAnimation->getOwner();
    Node* ship = mPlayer ? mPlayer->getOwner() : nullptr;
    // A node can have only one parent, so the bubble is added only when it is off the ship.
    if (bubble && !bubble->getParent() && ship) ship->addChild(bubble);
    mFaceAnimation->ShowFace(kind);
}

void GameMainManager::ShakeScreen()
{
    if (!mGameLayer) return;
    // A shake cut short can leave the layer displaced, so the old one is stopped first and the
    // layer then put back at (0, 0), its resting place. Any other position given to the layer is
    // lost here.
    mGameLayer->stopActionByTag(kShakeTag);
    mGameLayer->setPosition(0, 0);
    engine::Action* shake = TweenShake::create(0.2f, 10.f);
    shake->setTag(kShakeTag);
    mGameLayer->runAction(shake);
}

// Builds the backdrop from back to front: sky -104, clouds -99, hills -98, rocks -97, floor -95.
// The nearer layers get the higher speeds, which gives depth; rocks and floor share -100, so the
// rocks seem fixed to the ground.
void GameMainManager::InitBG()
{
    if (!mGameLayer) return;
    TLevelInfo* info = TableManager::GetLevelInfo(LevelDataCenter::getInstance()->mLevel);
    const int index = RepeatBG::BackgroundIndex(info ? info->_int("mBackground") : 1);
    const std::string dir = engine::format("Background/%d/", index);
    // Half the height beyond 768, cut to a whole number: 801 gives 16.5 and so 16. A lower screen
    // gives a negative offset.
    const float offY = static_cast<float>(static_cast<int>((YmAutoScale::mAutoHeight - 768.f) / 2.f));

    auto place = [this](engine::Sprite* sprite, const Vec2& anchor, const Vec2& at, int z) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        mGameLayer->addChild(sprite, z);
    };
    auto scroll = [this](engine::Sprite* sprite, float speed, float wrapX, float wrapDistance) {
        RepeatBG* bg = RepeatBG::create();
        bg->mFlow = this;
        bg->Init(speed, wrapX, wrapDistance);
        sprite->addComponent(bg);
    };

    // The sky gets no RepeatBG and stands still.
    if (engine::Sprite* sky =
            YmUtils::CreateRepeatSprite(dir + "Background_tiankong.png", 683, 512, 192, 664))
        place(sky, Vec2(0, 0), Vec2(0, offY + 110), -104);
    const engine::Size tile = RepeatBG::FloorTileSize(index);
    if (engine::Sprite* floor =
            YmUtils::CreateRepeatSprite(dir + "Background_shamo.png", 2048, 128, tile.width, tile.height)) {
        // Both distances are one tile, because a repeated picture shifted by a whole tile looks
        // the same. The hills do this with 256.
        scroll(floor, -100, -tile.width, tile.width);
        place(floor, Vec2(0, 0), Vec2(0, offY), -95);
    }
    if (engine::Sprite* hills =
            YmUtils::CreateRepeatSprite(dir + "Background_yuanshan.png", 2048, 60, 256, 55)) {
        scroll(hills, -30, -256, 256);
        place(hills, Vec2(0, 0), Vec2(0, offY + 170), -98);
    }
    for (int k = 1; k <= 3; ++k) {
        // Random draws in a fixed order, so a seeded battle lays out the same sky.
        const float x = RandomF(-100, 600);
        // Each draw needs its own statement: C++ does not fix the order in which arguments of one
        // call are evaluated.
        const float y = RandomF(-100, 100) + offY;
        const float speed = RandomF(-20, -5);
        const float distance = RandomF(1400, 1500);
        engine::Sprite* cloud =
            engine::Sprite::create(engine::format("%sBackground_yun_%d.png", dir.c_str(), k));
        // Skipped only after its draws, so a missing picture does not change the numbers the later
        // ones get.
        if (!cloud) continue;
        scroll(cloud, speed, -300, distance);
        place(cloud, Vec2(0.5f, 0.5f), YmEngine::getWinPoint(0.5f, 0.5f) + Vec2(x, y), -99);
    }
    for (int k = 1; k <= 3; ++k) {
        const float x = RandomF(200, 800);
        const float distance = RandomF(1300, 1400);
        engine::Sprite* rock =
            engine::Sprite::create(engine::format("%sBackground_yanshi_%d.png", dir.c_str(), k));
        if (!rock) continue;
        scroll(rock, -100, -200, distance);
        // Anchored at the bottom middle, so the foot of each rock stands at offY + 170, level with
        // the lower edge of the hills.
        place(rock, Vec2(0.5f, 0), Vec2(x, offY + 170), -97);
    }
}
