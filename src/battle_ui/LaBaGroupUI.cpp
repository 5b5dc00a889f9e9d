#include "battle_ui/LaBaGroupUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "framework/ResourceManager.h"

namespace {
int Modulo(int a, int n)
{
    const int r = a % n;
    return r < 0 ? r + n : r;
}
/// An icon for an object the reel could not give: the reel window shows it faded.
constexpr uint8_t kNothingOpacity = 70;
} // namespace

std::vector<int> LaBaGroupUI::StripFor(EGoodKind kind)
{
    if (kind == EGoodKind::Weapon) return {102, 103, 104, 105};
    if (kind == EGoodKind::Pet) return {401, 402, 403};
    return {};
}

int LaBaGroupUI::TurnsFor(int reelNumber)
{
    return reelNumber == 1 ? 5 : 6;
}

void LaBaGroupUI::ShowObject(engine::Sprite* icon, int objectId)
{
    if (!icon) return;
    const std::string frame = ResourceManager::GetIconName(objectId);
    if (!frame.empty() && icon->setSpriteFrame(frame)) {
        icon->setOpacity(255);
        return;
    }
    icon->setOpacity(kNothingOpacity);
}

void LaBaGroupUI::OnOwnerEnter()
{
    mTypeID = args("mTypeID").asInt();
    mStrip = StripFor(static_cast<EGoodKind>(mTypeID));
    for (int k = 0; k < kIcons; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Card_Icon_%d", k + 1);
        fillSelfChildNode(mIcons[k], name);
    }
    mState = Idle;
    mTargetIndex = 0;
    // An empty strip (an unknown type) has nothing to show or roll.
    if (mStrip.empty()) return;
    const int n = static_cast<int>(mStrip.size());
    mNextIndex = engine::Random::rangeInt(0, n - 1);
    for (engine::Sprite* icon : mIcons) {
        ShowObject(icon, mStrip[static_cast<size_t>(mNextIndex)]);
        mNextIndex = (mNextIndex + 1) % n;
    }
}

bool LaBaGroupUI::StartRoll(int targetId, int reelNumber)
{
    if (mStrip.empty()) return false;
    const int n = static_cast<int>(mStrip.size());
    mState = Rolling;
    mReelNumber = reelNumber;
    mTimeLeft = kFastSeconds;
    mSpeed = kFastSpeed;
    mTargetID = targetId;
    // An object that is not on the strip (none rolled, or one the strip lacks) rolls to the first entry and
    // is shown there when the reel stops.
    mTargetIndex = 0;
    for (int i = 0; i < n; ++i)
        if (mStrip[static_cast<size_t>(i)] == targetId) {
            mTargetIndex = i;
            break;
        }
    const int shown = Modulo(mNextIndex - 2, n);
    const int steps = Modulo(mTargetIndex - shown, n) + n * TurnsFor(reelNumber);
    mDistance = kIconStep * static_cast<float>(steps);
    return true;
}

void LaBaGroupUI::Update(float dt)
{
    if (mState != Rolling) return;
    mTimeLeft -= dt;
    if (mTimeLeft < 0.f) mSpeed = kSlowSpeed;
    float step = dt * mSpeed;
    bool stopped = false;
    if (mDistance - step < 0.f) {
        step = mDistance;
        mState = Stopped;
        stopped = true;
    }
    mDistance -= step;
    const int n = static_cast<int>(mStrip.size());
    for (engine::Sprite* icon : mIcons) {
        if (!icon) continue;
        float y = icon->getPositionY() - step;
        if (y < kWrapBelow) {
            y += kWrapBy;
            ShowObject(icon, mStrip[static_cast<size_t>(mNextIndex)]);
            mNextIndex = (mNextIndex + 1) % n;
        }
        icon->setPositionY(y);
    }
    if (!stopped) return;
    Settle();
    if (mOnStopped) mOnStopped(mReelNumber);
}

engine::Sprite* LaBaGroupUI::GetMiddleIcon() const
{
    engine::Sprite* best = nullptr;
    for (engine::Sprite* icon : mIcons)
        if (icon && (!best || std::fabs(icon->getPositionY()) < std::fabs(best->getPositionY()))) best = icon;
    return best;
}

void LaBaGroupUI::Settle()
{
    // Many small float steps leave the icons a hair off their places.
    for (engine::Sprite* icon : mIcons)
        if (icon) icon->setPositionY(kIconStep * std::round(icon->getPositionY() / kIconStep));
    ShowObject(GetMiddleIcon(), mTargetID);
}
