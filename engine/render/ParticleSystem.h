#pragma once
// Point-emitter particle system read from a particle .plist (SHEET_FORMAT.md).
// Particles live in world space once emitted, so a moving emitter leaves a trail.
#include <string>
#include <vector>

#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/SheetPlist.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    ~ParticleSystem() override;

    /// Seconds of emission; -1 emits until stopSystem().
    void setDuration(float seconds) { mDef.duration = seconds < 0 ? -1.f : seconds; }
    float getDuration() const { return mDef.duration; }
    /// When set, the system removes itself from its parent once it has finished.
    void setAutoRemoveOnFinish(bool autoRemove) { mAutoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return mAutoRemove; }
    /// Clears the particles and starts emitting again.
    void resetSystem();
    /// Stops emitting; live particles play out.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return mActive; }
    size_t getParticleCount() const { return mParticles.size(); }
    int getTotalParticles() const { return mDef.totalParticles; }
    void setTotalParticles(int total);
    void setEmissionRate(float rate) { mDef.emissionRate = rate < 0 ? 0 : rate; }
    float getEmissionRate() const { return mDef.emissionRate; }
    Texture2D* getTexture() const { return mTexture; }
    const ParticleDef& getDefinition() const { return mDef; }

    void onEnter() override;
    void onExit() override;
    /// Advances emission and the particles (scheduled every frame while running).
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    bool initWithDefinition(const ParticleDef& def);

    struct Particle {
        Vec2 pos, vel;
        float life = 0, age = 0;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float color[4], deltaColor[4];
    };
    void emitOne(const AffineTransform& nodeToWorld);

    ParticleDef mDef;
    Texture2D* mTexture = nullptr; ///< retained
    std::vector<Particle> mParticles;
    float mElapsed = 0, mEmitCounter = 0;
    bool mActive = true, mAutoRemove = false;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    /// Null when the file is missing or not a particle file. A missing texture
    /// falls back to a soft round dot.
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* createWithDefinition(const ParticleDef& def);

private:
    ParticleSystemQuad() = default;
};

} // namespace engine
