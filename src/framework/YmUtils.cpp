/*
 * Bundles static helpers that turn common engine chores into single calls, next to pure text, date
 * and geometry arithmetic. The one piece of shared state is mMusic, which records the track wanted
 * by the current screen apart from whether it is audible; PlayMusic and StopMusic write it, and
 * ApplyMusicSetting reads it back after the setting changes. Engine audio calls are compiled in
 * under YM_PLAYS_AUDIO, while the bookkeeping of mMusic happens on every platform. Date
 * differences go from text to a day number through DateDays and DaysFromCivil, and DateDiffDay
 * subtracts the two.
 */
#include "framework/YmUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Factory.h"
#include "framework/YmSoundSettings.h"
// Sound plays on a phone and in a page; the desktop's window and headless runs stay silent.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#define YM_PLAYS_AUDIO 1
#include "engine/audio/AudioEngine.h"
#endif

using namespace engine;

void YmUtils::Invoke(Node* node, float delay, std::function<void()> func)
{
    // A missing node or an empty function is ignored, so no action is started that would later
    // call nothing.
    if (!node || !func) return;
    node->runAction(Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(func))}));
}

std::string YmUtils::mMusic;

void YmUtils::PlayMusic(const std::string& file)
{
    // Stored before the setting is checked: a track requested while music is off must still be
    // known when ApplyMusicSetting runs later.
    mMusic = file;
    if (!YmSoundSettings::IsMusicOn()) return;
#if defined(YM_PLAYS_AUDIO)
    AudioEngine::getInstance()->playBackgroundMusic(file, true);
#endif
}

void YmUtils::StopMusic()
{
    // Forgetting the name keeps a later ApplyMusicSetting from starting a track that was stopped
    // on purpose.
    mMusic.clear();
#if defined(YM_PLAYS_AUDIO)
    AudioEngine::getInstance()->stopBackgroundMusic();
#endif
}

// Turning music off stops the player but leaves mMusic alone, unlike StopMusic, so turning it on
// again can restart the same track. PlayMusic then assigns mMusic to itself, which std::string
// allows.
void YmUtils::ApplyMusicSetting()
{
    if (YmSoundSettings::IsMusicOn()) {
        if (!mMusic.empty()) PlayMusic(mMusic);
        return;
    }
#if defined(YM_PLAYS_AUDIO)
    AudioEngine::getInstance()->stopBackgroundMusic();
#endif
}

void YmUtils::PlaySound(const std::string& file)
{
    if (!YmSoundSettings::IsSoundOn()) return;
#if defined(YM_PLAYS_AUDIO)
    AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
#else
    (void)file;
#endif
}

void YmUtils::PlaySound(const char* file)
{
#if defined(YM_PLAYS_AUDIO)
    // The setting is tested before the std::string is built, and the null test must come first
    // because constructing a string from null is undefined.
    if (file && YmSoundSettings::IsSoundOn()) PlaySound(std::string(file));
#else
    (void)file;
#endif
}

// Recurses to the leaves and applies the same state to all of them. Earlier pauses are not
// remembered, so resuming also wakes a descendant that had been paused on its own.
void YmUtils::PauseNode(Node* node, bool pause)
{
    if (!node) return;
    // Children first; a copy because pausing never changes the list but callers might.
    std::vector<Node*> children = node->getChildren();
    for (Node* child : children)
        PauseNode(child, pause);
    if (pause)
        node->pause();
    else
        node->resume();
}

void YmUtils::LoadSkeletonFolder(const std::string& folder)
{
    skeleton::Factory* factory = skeleton::Factory::getInstance();
    // The folder is expected without a trailing slash, since the appended file names bring their
    // own.
    factory->loadSkeletonData(folder + "/skeleton.xml", "");
    factory->loadTextureAtlas(folder + "/texture.xml", "");
}

skeleton::Armature* YmUtils::BuildSkeletonArmature(const std::string& name)
{
    skeleton::Armature* armature = skeleton::Factory::getInstance()->buildArmature(name);
    if (armature) armature->setName(name);
    return armature;
}

skeleton::Armature* YmUtils::CreateOnceSkeletonAnimation(const Vec2& point, const std::string& armatureName,
                                                         const std::string& animation)
{
    skeleton::Armature* armature = BuildSkeletonArmature(armatureName);
    if (!armature) return nullptr;
    armature->getAnimation()->play(animation);
    armature->setPosition(point);
    // The caller has to add the armature to a parent; this listener then takes it off that parent
    // when the animation reports completion.
    armature->getEventDispatcher()->addEventListener(
        "complete", [armature](const skeleton::Event&) { armature->removeFromParent(); });
    return armature;
}

Sprite* YmUtils::CreateRepeatSprite(const std::string& file, float w, float h, float tileW, float tileH)
{
    Sprite* sprite = Sprite::create(file);
    if (!sprite || !sprite->getTexture()) return nullptr;
    Texture2D* texture = sprite->getTexture();
    TexParams params;
    params.minFilter = params.magFilter = TextureFilter::Linear;
    // The rectangle set below may be larger than the image, and repeat wrapping fills the excess
    // with further copies. With a 128 pixel wide image, w 512 and tileW 64, four copies are drawn
    // at scale 0.5, 256 units in total.
    params.wrapS = params.wrapT = TextureWrap::Repeat;
    texture->setTexParameters(params);
    sprite->setTextureRect(Rect(0, 0, w, h));
    // Factors kept to two decimals, truncated (0.999 -> 0.99).
    auto twoDecimals = [](float v) { return static_cast<float>(static_cast<int>(v * 100.f)) / 100.f; };
    // Truncation can make a tile slightly smaller than asked: 100 over 300 pixels becomes 0.33, so
    // the tile spans 99 units. An image of no width keeps scale 1 instead of dividing by zero.
    float sx = texture->getPixelsWide() > 0 ? twoDecimals(tileW / texture->getPixelsWide()) : 1.f;
    float sy = texture->getPixelsHigh() > 0 ? twoDecimals(tileH / texture->getPixelsHigh()) : 1.f;
    sprite->setScale(sx, sy);
    return sprite;
}

Vec2 YmUtils::TransPoint(Node* to, Node* from, const Vec2& point)
{
    if (!to || !from) return point;
    // World space is the common ground between the two nodes, so they need not share a parent.
    return to->convertToNodeSpaceAR(from->convertToWorldSpaceAR(point));
}

Vec2 YmUtils::RotatePoint(const Vec2& center, const Vec2& point, float degrees)
{
    // The factor is pi / 180. Turning (1,0) by 90 degrees about the origin gives (0,1).
    float rad = degrees * 0.017453292f;
    float c = std::cos(rad), s = std::sin(rad);
    Vec2 d = point - center;
    return Vec2(center.x + d.x * c - d.y * s, center.y + d.x * s + d.y * c);
}

std::vector<std::string> YmUtils::SpliteString(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    // An empty separator would match at start forever without moving it on, so the whole text is
    // returned as one piece.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // Whatever follows the last separator is added even when empty: "a,,b" gives "a", "", "b", and
    // "a," gives "a", "".
    pieces.push_back(text.substr(start));
    return pieces;
}

namespace {

// Rounds toward minus infinity where C++ division rounds toward zero: -1 / 12 is 0, but
// FloorDiv(-1, 12) is -1. Months and years below zero depend on this.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Day number of a calendar date (0 = 1970-1-1), proleptic Gregorian. Months
// and days outside their ranges roll over the way the C library's calendar
// normalisation does; being pure arithmetic, no time zone or daylight saving
// can shift it.
long long DaysFromCivil(long long y, long long m, long long d)
{
    long long m0 = m - 1;
    // Whole years are moved out of the month: month 13 becomes January of the next year, and month
    // 0 becomes December of the year before.
    y += FloorDiv(m0, 12);
    m = m0 - FloorDiv(m0, 12) * 12 + 1;
    // Years are counted from March here, which puts the leap day at the very end of a year, where
    // it shifts no later month.
    if (m <= 2) --y;
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    // Days since 1 March: the division gives 0 for March, 31 for April and 61 for May. The day is
    // simply added, so 32 January lands on 1 February.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days. For 1970-1-1 the era is 4 and doe is 135080, and 584388 +
    // 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// "y-m-d" as written with "%d-%d-%d". Date texts come from the save file, so
// every number is bounded before the arithmetic instead of overflowing.
bool DateDays(const std::string& text, long long& out)
{
    const long long kBound = 1000000000LL;
    long long parts[3] = {0, 0, 0};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != '-') return false;
            ++p;
        }
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(p, &end, 10);
        // No digits where a number is due makes the text malformed, and out stays untouched. Text
        // after the third number is not looked at.
        if (end == p) return false;
        if (errno == ERANGE || v > kBound || v < -kBound) v = v < 0 ? -kBound : kBound;
        parts[i] = v;
        p = end;
    }
    out = DaysFromCivil(parts[0], parts[1], parts[2]);
    return true;
}

} // namespace

int YmUtils::DateDiffDay(const std::string& a, const std::string& b)
{
    // This test comes first, so two empty dates give -99999. As an example of the normal case,
    // "2024-3-1" against "2024-2-28" gives 2.
    if (a.empty()) return -99999;
    if (b.empty()) return 99999;
    long long da = 0, db = 0;
    // Malformed text counts as the epoch day, like an unparsed date would.
    if (!DateDays(a, da)) da = 0;
    if (!DateDays(b, db)) db = 0;
    long long diff = da - db;
    // Years may reach a billion after bounding, so the difference can exceed an int and is clamped
    // rather than wrapped.
    if (diff > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (diff < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(diff);
}

int YmUtils::RandomChoose(const std::vector<float>& weights)
{
    return Random::choose(weights);
}
