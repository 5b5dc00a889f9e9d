#include "framework/YmUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Factory.h"
#if defined(__ANDROID__)
#include "engine/audio/AudioEngine.h"
#endif

using namespace engine;

void YmUtils::Invoke(Node* node, float delay, std::function<void()> func)
{
    if (!node || !func)
        return;
    node->runAction(Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(func))}));
}

// Audio is an Android-only feature of the game; desktop builds stay silent.
void YmUtils::PlayMusic(const std::string& file)
{
#if defined(__ANDROID__)
    AudioEngine::getInstance()->playBackgroundMusic(file, true);
#else
    (void)file;
#endif
}

void YmUtils::StopMusic()
{
#if defined(__ANDROID__)
    AudioEngine::getInstance()->stopBackgroundMusic();
#endif
}

void YmUtils::PlaySound(const std::string& file)
{
#if defined(__ANDROID__)
    AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
#else
    (void)file;
#endif
}

void YmUtils::PauseNode(Node* node, bool pause)
{
    if (!node)
        return;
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
    factory->loadSkeletonData(folder + "/skeleton.xml", "");
    factory->loadTextureAtlas(folder + "/texture.xml", "");
}

skeleton::Armature* YmUtils::BuildSkeletonArmature(const std::string& name)
{
    skeleton::Armature* armature = skeleton::Factory::getInstance()->buildArmature(name);
    if (armature)
        armature->setName(name);
    return armature;
}

skeleton::Armature* YmUtils::CreateOnceSkeletonAnimation(const Vec2& point, const std::string& armatureName,
                                                        const std::string& animation)
{
    skeleton::Armature* armature = BuildSkeletonArmature(armatureName);
    if (!armature)
        return nullptr;
    armature->getAnimation()->play(animation);
    armature->setPosition(point);
    armature->getEventDispatcher()->addEventListener("complete", [armature](const skeleton::Event&) {
        armature->removeFromParent();
    });
    return armature;
}

Sprite* YmUtils::CreateRepeatSprite(const std::string& file, float w, float h, float tileW, float tileH)
{
    Sprite* sprite = Sprite::create(file);
    if (!sprite || !sprite->getTexture())
        return nullptr;
    Texture2D* texture = sprite->getTexture();
    TexParams params;
    params.minFilter = params.magFilter = TextureFilter::Linear;
    params.wrapS = params.wrapT = TextureWrap::Repeat;
    texture->setTexParameters(params);
    sprite->setTextureRect(Rect(0, 0, w, h));
    // Factors kept to two decimals, truncated (0.999 -> 0.99).
    auto twoDecimals = [](float v) { return static_cast<float>(static_cast<int>(v * 100.f)) / 100.f; };
    float sx = texture->getPixelsWide() > 0 ? twoDecimals(tileW / texture->getPixelsWide()) : 1.f;
    float sy = texture->getPixelsHigh() > 0 ? twoDecimals(tileH / texture->getPixelsHigh()) : 1.f;
    sprite->setScale(sx, sy);
    return sprite;
}

Vec2 YmUtils::TransPoint(Node* to, Node* from, const Vec2& point)
{
    if (!to || !from)
        return point;
    return to->convertToNodeSpaceAR(from->convertToWorldSpaceAR(point));
}

Vec2 YmUtils::RotatePoint(const Vec2& center, const Vec2& point, float degrees)
{
    float rad = degrees * 0.017453292f;
    float c = std::cos(rad), s = std::sin(rad);
    Vec2 d = point - center;
    return Vec2(center.x + d.x * c - d.y * s, center.y + d.x * s + d.y * c);
}

std::vector<std::string> YmUtils::SpliteString(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

namespace {

// Midnight of a calendar date, counted without daylight saving so that the
// difference of two dates is a whole number of days in every time zone.
bool DateSeconds(const std::string& text, long long& out)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = 0;
    out = static_cast<long long>(timegm(&tm));
    return true;
}

} // namespace

int YmUtils::DateDiffDay(const std::string& a, const std::string& b)
{
    if (a.empty())
        return -99999;
    if (b.empty())
        return 99999;
    long long sa = 0, sb = 0;
    // Malformed text counts as the epoch day, like an unparsed date would.
    if (!DateSeconds(a, sa))
        sa = 0;
    if (!DateSeconds(b, sb))
        sb = 0;
    return static_cast<int>((sa - sb) / 86400);
}

int YmUtils::RandomChoose(const std::vector<float>& weights)
{
    if (weights.empty())
        return -1;
    if (weights.size() == 1)
        return 0;
    float total = 0.f;
    for (float w : weights)
        total += w;
    if (!(total > 0.f))
        return -1;
    float r = Random::random01() * total;
    float running = 0.f;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r)
            return static_cast<int>(i);
        if (weights[i] > 0.f)
            lastPositive = static_cast<int>(i);
    }
    // Float rounding can leave r at the total; the last positive weight owns that edge.
    return lastPositive;
}
