/*
 * Simulates short-lived particles and draws each as a tinted quad. The creators pick a texture and
 * pass the definition to initWithDefinition, which limits the particle count and starts emission.
 * After that update emits, moves and removes particles, while draw only reads them. Positions are
 * turned into world space at emission, so moving the node shifts where new particles appear and
 * leaves the live ones in place.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/TextureCache.h"

namespace engine {

namespace {

/// Uniform in [-1, 1), from the effects' own sequence so they never shift the game's shared one.
float rand11()
{
    return Random::effects().rangeFloat(-1.f, 1.f);
}

float clamp01(float v)
{
    return std::min(1.f, std::max(0.f, v));
}

/// A soft white dot, made once, for files without a usable texture.
Texture2D* defaultDot()
{
    static Texture2D* dot = nullptr;
    if (dot) return dot;
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, mapped to -1 to 1. Squaring the falloff softens the edge:
            // halfway out, a is 0.5 and the stored alpha is 64.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = clamp01(1.f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * 255));
        }
    dot = Texture2D::createWithRGBA(px.data(), n, n);
    // The static pointer holds its own reference and never gives it up, so the dot outlives each
    // system that uses it.
    dot->retain();
    return dot;
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a path without a slash gives an empty string.
std::string dirOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ParticleSystem::~ParticleSystem()
{
    if (mTexture) mTexture->release();
}

bool ParticleSystem::initWithDefinition(const ParticleDef& def)
{
    mDef = def;
    mDef.totalParticles = std::max(0, std::min(10000, mDef.totalParticles));
    // A texture set before this call is kept; the dot fills in only when there is none.
    if (!mTexture) {
        mTexture = defaultDot();
        mTexture->retain();
    }
    // Room for the full count up front spares reallocations during emission, unless
    // setTotalParticles raises the limit later.
    mParticles.reserve(size_t(mDef.totalParticles));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    resetSystem();
    return true;
}

void ParticleSystem::setTotalParticles(int total)
{
    mDef.totalParticles = std::max(0, std::min(10000, total));
    // Lowering the limit removes the surplus live particles at once, from the end of the array.
    if (mParticles.size() > size_t(mDef.totalParticles)) mParticles.resize(size_t(mDef.totalParticles));
}

void ParticleSystem::resetSystem()
{
    mParticles.clear();
    mElapsed = 0;
    mEmitCounter = 0;
    mActive = true;
}

// Ends emission but leaves the live particles to run out in update; resetSystem, by contrast,
// clears them and starts again.
void ParticleSystem::stopSystem()
{
    mActive = false;
    mElapsed = mDef.duration;
    mEmitCounter = 0;
}

void ParticleSystem::onEnter()
{
    scheduleUpdate();
    Node::onEnter();
}

void ParticleSystem::onExit()
{
    Node::onExit();
}

// Fills one particle from the definition, each value being its base plus or minus a random share
// of its variance. Changes over the lifetime are stored as rates per second, so update only
// multiplies them by dt.
void ParticleSystem::emitOne(const AffineTransform& nodeToWorld)
{
    Particle p;
    const float offX = mDef.posVarX * rand11();
    const float offY = mDef.posVarY * rand11();
    const Vec2 local = getAnchorPointInPoints() + Vec2(offX, offY);
    p.pos = nodeToWorld.apply(local);
    p.life = std::max(0.f, mDef.life + mDef.lifeVar * rand11());
    const float angle = (mDef.angle + mDef.angleVar * rand11()) * float(M_PI) / 180.f;
    const float speed = mDef.speed + mDef.speedVar * rand11();
    // The direction is not passed through the node's transform, so the angle is relative to the
    // world axes even when the node is rotated.
    p.vel = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // A particle with no lifetime gets zero rates instead of a division by zero.
    const float inv = p.life > 0 ? 1.f / p.life : 0.f;
    for (int i = 0; i < 4; ++i) {
        float start = clamp01(mDef.startColor[i] + mDef.startColorVar[i] * rand11());
        float end = clamp01(mDef.endColor[i] + mDef.endColorVar[i] * rand11());
        p.color[i] = start;
        // A channel going from 1 to 0 over 2 seconds changes by -0.5 per second.
        p.deltaColor[i] = (end - start) * inv;
    }
    p.size = std::max(0.f, mDef.startSize + mDef.startSizeVar * rand11());
    // endSize -1 keeps the start size.
    float endSize = mDef.endSize < 0 ? p.size : std::max(0.f, mDef.endSize + mDef.endSizeVar * rand11());
    p.deltaSize = (endSize - p.size) * inv;
    p.spin = mDef.startSpin + mDef.startSpinVar * rand11();
    p.deltaSpin = (mDef.endSpin + mDef.endSpinVar * rand11() - p.spin) * inv;
    mParticles.push_back(p);
}

void ParticleSystem::update(float dt)
{
    Node::update(dt);
    if (dt <= 0) return;
    if (mActive && mDef.emissionRate > 0 && mDef.totalParticles > 0) {
        const AffineTransform toWorld = getNodeToWorldTransform();
        // Despite its name this is the time between two emissions. At 50 per second it is 0.02, so
        // a step of 0.05 emits two particles and carries 0.01 over to the next update.
        const float rate = 1.f / mDef.emissionRate;
        mEmitCounter += dt;
        while (mEmitCounter > rate && mParticles.size() < size_t(mDef.totalParticles)) {
            emitOne(toWorld);
            mEmitCounter -= rate;
        }
        // A full system does not bank emissions for later.
        if (mEmitCounter > rate) mEmitCounter = std::fmod(mEmitCounter, rate);
    }
    if (mActive) {
        mElapsed += dt;
        // A negative duration never ends emission. The check follows the emission above, so even a
        // very short effect has a chance to emit in its first update.
        if (mDef.duration >= 0 && mElapsed >= mDef.duration) mActive = false;
    }
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, which avoids shifting the array but does not keep
            // its order. The index stays where it is, because the particle moved in has not been
            // updated yet.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.vel += Vec2(mDef.gravityX, mDef.gravityY) * dt;
        p.pos += p.vel * dt;
        for (int k = 0; k < 4; ++k)
            p.color[k] = clamp01(p.color[k] + p.deltaColor[k] * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
    if (!mActive && mParticles.empty() && mAutoRemove && getParent()) {
        // Removal may drop the last reference while the scheduler is still calling us.
        retain();
        removeFromParentAndCleanup(true);
        // Balances the retain above, but later and not at once, so the object still exists when
        // this method returns.
        autorelease();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& /*nodeToWorld*/)
{
    if (mParticles.empty() || !mTexture) return;
    const BlendMode blend = mDef.additive ? BlendMode::Additive : BlendMode::Alpha;
    const Rect src(Vec2(), mTexture->getContentSize());
    const float opacity = mDisplayedOpacity / 255.f;
    // Particles are already in world space; the node's own scale sizes them.
    const AffineTransform w = getNodeToWorldTransform();
    // The square root of the determinant's size gives one scale for both axes: 2 by 8 gives 4.
    // Mirroring and rotation do not alter it.
    const float scale = std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    for (const Particle& p : mParticles) {
        const float half = p.size * scale * 0.5f;
        if (half <= 0) continue;
        Color4B c(uint8_t(std::lround(p.color[0] * mDisplayedColor.r)),
                  uint8_t(std::lround(p.color[1] * mDisplayedColor.g)),
                  uint8_t(std::lround(p.color[2] * mDisplayedColor.b)),
                  uint8_t(std::lround(p.color[3] * opacity * 255)));
        AffineTransform t = AffineTransform::translation(p.pos.x, p.pos.y);
        if (p.spin != 0) {
            // The sign is flipped, so a positive spin turns clockwise with y up.
            const float r = -p.spin * float(M_PI) / 180.f;
            t.a = std::cos(r);
            t.b = std::sin(r);
            t.c = -std::sin(r);
            t.d = std::cos(r);
        }
        emitTexturedQuad(renderer, mTexture, blend, t, Rect(-half, -half, 2 * half, 2 * half), src, c);
    }
}

ParticleSystemQuad* ParticleSystemQuad::createWithDefinition(const ParticleDef& def)
{
    auto* p = new ParticleSystemQuad();
    // The texture must be in place before initWithDefinition, which would otherwise choose the
    // dot. A name that fails to load ends up with the dot as well.
    if (!def.texture.empty()) {
        if (Texture2D* tex = TextureCache::getInstance()->addImage(def.texture)) {
            p->mTexture = tex;
            tex->retain();
        }
    }
    p->initWithDefinition(def);
    p->autorelease();
    return p;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist)
{
    Data data = FileUtils::getInstance()->getDataFromFile(plist);
    ParticleDef def;
    // The null test comes first, so the parser is not run when there is no data.
    if (data.isNull() ||
        !parseParticlePlist(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), def)) {
        // Once: every effect of the kind asks again.
        YM_LOG_WARN_ONCE("render", "particle system '%s' %s; no effect shown", plist.c_str(),
                         data.isNull() ? "not found or empty" : "does not parse");
        return nullptr;
    }
    // The texture is found through the search paths, else next to the file.
    if (!def.texture.empty() && !FileUtils::getInstance()->isFileExist(def.texture))
        def.texture = dirOf(plist) + def.texture;
    return createWithDefinition(def);
}

} // namespace engine
