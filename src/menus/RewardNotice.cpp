/*
 * Merges gains into one list, lays them out as rows of icons with amounts and slides the panel in
 * and out at the top of the current scene. Show fills mGains and Build turns it into nodes; after
 * that Tick advances mClock and Place derives the position from it. Build must run before Place
 * because it sets mHeight. The node tree is read once and kept between showings, and Hide only
 * detaches it.
 */
#include "menus/RewardNotice.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"

using engine::Node;
using engine::Vec2;

namespace {

const char* const kLog = "dialogs";
const char* const kTickKey = "RewardNotice.tick";
/// Room around the goods inside the panel, and between the panel and the screen's top edge.
constexpr float kPadX = 26.f;
constexpr float kTopGap = 8.f;
constexpr float kMinWidth = 240.f;
constexpr float kItemGap = 18.f;
constexpr float kRowHeight = 54.f;
/// Height of the panel with one row.
constexpr float kOneRowHeight = 64.f;
/// Between the title and the first good.
constexpr float kTitleGap = 14.f;
constexpr float kIconSize = 44.f;

// Gives the scheduler a Ref to tie the tick to, as RewardNotice is not one. The single instance is
// kept for good, so Show and Hide name the same target.
class Clock : public engine::Ref {
public:
    static Clock* get()
    {
        static Clock* clock = new Clock();
        return clock;
    }
};

// Sets commas from the right: "1234567" gets one at index 4, then one at index 1, which makes
// "1,234,567".
std::string Grouped(int value)
{
    // Widened before the sign is turned, because the negative of INT_MIN does not fit in an int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return value < 0 ? "-" + digits : digits;
}

// Fast at first and slow at the end: at t = 0.5 it has covered 0.75 of the way.
float EaseOut(float t)
{
    t = std::clamp(t, 0.f, 1.f);
    return 1.f - (1.f - t) * (1.f - t);
}

} // namespace

RewardNotice* RewardNotice::getInstance()
{
    static RewardNotice* instance = new RewardNotice();
    return instance;
}

std::string RewardNotice::AmountText(const Gain& gain)
{
    // The amount comes first, then the new flag, then the levels: a new good with amount 3000
    // reads "+3,000".
    if (gain.amount > 0) return "+" + Grouped(gain.amount);
    if (gain.isNew) return "NEW!";
    if (gain.levels > 0) return "Lv +" + Grouped(gain.levels);
    return "";
}

std::string RewardNotice::IconOf(int object)
{
    if (object == 4) return "Icon_Roll";
    if (object == 51) return "Icon_WeaponSlot";
    return ResourceManager::GetIconName(object);
}

bool RewardNotice::Read()
{
    // After a failed read mNode is still empty, so the next Show tries the file again.
    if (mNode) return true;
    Node* node = YmNodeReader::ReadNodeFromJson(kFile);
    if (!node) {
        YM_LOG_WARN(kLog, "%s cannot be read: no reward notice", kFile);
        return false;
    }
    mNode = node;
    mPanel = node->getChildByName("Sprite_Panel");
    mItems = node->getChildByName("Group_Items");
    mTitle = node->getChildByName("Label_Title");
    return true;
}

void RewardNotice::Show(const std::vector<Gain>& gains)
{
    if (gains.empty() || !Read()) return;
    // Read before mRunning is set below, since IsShowing depends on it. It also decides the clock:
    // a notice sliding out at 2.8 goes back to 0.25, fully down, while one still sliding in at 0.1
    // goes on from there.
    const bool shown = IsShowing();
    if (!shown) mGains.clear();
    for (const Gain& g : gains) {
        auto same =
            std::find_if(mGains.begin(), mGains.end(), [&](const Gain& o) { return o.object == g.object; });
        if (same == mGains.end()) {
            mGains.push_back(g);
            continue;
        }
        same->amount += g.amount;
        same->levels += g.levels;
        same->isNew = same->isNew || g.isNew;
    }
    Build();
    // Already down: it stays, its time starts again; otherwise it slides in from above.
    mClock = shown ? std::min(mClock, kSlideTime) : 0.f;
    mRunning = true;
    Attach();
    Place();
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { Tick(dt); }, Clock::get(),
                                                              0.f, false, kTickKey);
}

void RewardNotice::Build()
{
    if (!mItems) return;
    mItems->removeAllChildren();
    std::vector<Node*> items;
    std::vector<float> widths;
    for (const Gain& g : mGains) {
        Node* item = YmNodeReader::ReadNodeFromJson(kItemFile);
        // items can end up shorter than mGains, which is why the layout below counts items.
        if (!item) break;
        if (auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByName("Sprite_Icon"))) {
            const std::string frame = IconOf(g.object);
            if (!frame.empty() && icon->setSpriteFrame(frame)) {
                const engine::Size s = icon->getContentSize();
                const float longest = std::max(s.width, s.height);
                // Scaled by the longer side: an 88 by 60 frame gets 0.5 and fits the 44 unit
                // square undistorted.
                if (longest > 0.f) icon->setScale(kIconSize / longest);
            } else {
                YM_LOG_INFO(kLog, "no icon for object %d in the reward notice", g.object);
                icon->setVisible(false);
            }
        }
        float width = kIconSize + 6.f;
        if (auto* amount = dynamic_cast<engine::Label*>(item->getChildByName("Label_Amount"))) {
            amount->setString(AmountText(g));
            // Measured after the text is set, because the label's width follows from it.
            width = amount->getPositionX() + amount->getContentSize().width * amount->getScaleX();
        }
        items.push_back(item);
        widths.push_back(width);
    }
    // The title, then rows of at most kPerRow goods; the rows start where the first good does.
    const float titleWidth = mTitle ? mTitle->getContentSize().width * mTitle->getScaleX() + kTitleGap : 0.f;
    // Rounded up: 7 goods give (7 + 5) / 6 = 2 rows. Without goods one row is left for the title.
    const int rows = items.empty() ? 1 : static_cast<int>((items.size() + kPerRow - 1) / kPerRow);
    float widest = 0.f;
    for (int r = 0; r < rows; ++r) {
        const size_t first = static_cast<size_t>(r * kPerRow);
        const size_t last = std::min(items.size(), first + kPerRow);
        float rowWidth = 0.f;
        for (size_t i = first; i < last; ++i)
            rowWidth += widths[i] + (i + 1 < last ? kItemGap : 0.f);
        widest = std::max(widest, rowWidth);
    }
    const float width = std::max(kMinWidth, titleWidth + widest + 2 * kPadX);
    // Measured from the panel's centre: at the minimum width of 240 this is -120 + 26 = -94.
    const float left = -width / 2 + kPadX;
    if (mTitle) mTitle->setPosition(left, 0.f);
    for (int r = 0; r < rows; ++r) {
        const size_t first = static_cast<size_t>(r * kPerRow);
        const size_t last = std::min(items.size(), first + kPerRow);
        float x = left + titleWidth;
        const float y = -kRowHeight * static_cast<float>(r);
        for (size_t i = first; i < last; ++i) {
            items[i]->setPosition(x, y);
            mItems->addChild(items[i]);
            x += widths[i] + kItemGap;
        }
    }
    mHeight = kOneRowHeight + kRowHeight * static_cast<float>(rows - 1);
    // The panel grows downwards from the first row for more rows.
    if (auto* panel = dynamic_cast<engine::Scale9Sprite*>(mPanel)) {
        panel->setPreferredSize(engine::Size(width, mHeight));
        // With two rows the height is 118 and the centre moves down by 27, so the top edge stays
        // 32 above the origin.
        panel->setPositionY(-(mHeight - kOneRowHeight) / 2);
    }
}

bool RewardNotice::Attach()
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!mNode || !scene) return false;
    if (mNode->getParent() != scene) {
        // A scene change left it behind: it goes on over the new screen.
        if (mNode->getParent()) mNode->removeFromParentAndCleanup(false);
        scene->addChild(mNode.get(), kZ);
    }
    return true;
}

void RewardNotice::Place()
{
    if (!mNode) return;
    const float top = YmEngine::getWinPoint(0.5f, 1.f).y;
    const float x = YmEngine::getWinPoint(0.5f, 1.f).x;
    // The node's origin is the first row's centre: the panel reaches kOneRowHeight / 2 above it.
    const float rest = top - kTopGap - kOneRowHeight / 2;
    // From here the panel's lower edge is kOneRowHeight / 2 above the top of the screen, however
    // many rows it has.
    const float away = top + mHeight;
    const float outAt = kSlideTime + kStayTime;
    float t = 1.f;
    if (mClock < kSlideTime)
        t = EaseOut(mClock / kSlideTime);
    else if (mClock > outAt)
        t = 1.f - EaseOut((mClock - outAt) / kSlideTime);
    mNode->setPosition(x, away + (rest - away) * t);
}

void RewardNotice::Tick(float dt)
{
    if (!mRunning) return;
    mClock += dt;
    if (mClock >= 2 * kSlideTime + kStayTime) {
        Hide();
        return;
    }
    // Repeated on each tick, so the notice moves to a new scene at the first tick after the
    // change.
    Attach();
    Place();
}

bool RewardNotice::IsShowing() const
{
    // Without a parent the notice is on no screen even if the clock runs; a Show at that moment
    // drops the old goods and slides in afresh.
    return mRunning && mNode && mNode->getParent();
}

void RewardNotice::Hide()
{
    mRunning = false;
    engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, Clock::get());
    if (mNode && mNode->getParent()) mNode->removeFromParentAndCleanup(false);
}

void RewardNotice::Reset()
{
    // Comes first because it needs mNode to take the tree off its scene.
    Hide();
    mGains.clear();
    mNode.reset();
    mPanel = nullptr;
    mItems = nullptr;
    mTitle = nullptr;
}
