#pragma once
// The frame's draw list: textured, coloured quads in visit order (design
// coordinates, y up), batched by texture/blend/scissor and drawn by a backend.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

enum class BlendMode : uint8_t { Alpha, Additive };

struct Vertex {
    Vec2 pos;      ///< design (world) coordinates
    Color4B color; ///< premultiplied by nothing: straight alpha
    float u = 0, v = 0;
};

/// Four corners in the order bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vertex v[4];
};

/// One run of quads sharing texture, blend and scissor.
struct RenderBatch {
    Texture2D* texture = nullptr; ///< null draws untextured (solid colour)
    BlendMode blend = BlendMode::Alpha;
    bool scissored = false;
    Rect scissor;     ///< design coordinates, valid when scissored
    size_t first = 0; ///< index of the first quad
    size_t count = 0;
};

class RenderBackend;

class Renderer {
public:
    void beginFrame();
    void addQuad(Texture2D* texture, BlendMode blend, const Quad& quad);
    /// Scissor rectangles nest: each push intersects with the current one.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    /// Sends every batch to the backend in order.
    void flush(RenderBackend& backend);

    const std::vector<Quad>& quads() const { return mQuads; }
    const std::vector<RenderBatch>& batches() const { return mBatches; }
    size_t quadCount() const { return mQuads.size(); }
    size_t batchCount() const { return mBatches.size(); }

private:
    std::vector<Quad> mQuads;
    std::vector<RenderBatch> mBatches;
    std::vector<Rect> mScissorStack;
};

/// Draws batches. Backends map design coordinates to pixels themselves.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// frameSize: pixels; designToPixel maps design coordinates (y up) to pixels (y down).
    virtual void beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                            const Color4B& clear) = 0;
    virtual void drawBatch(const RenderBatch& batch, const Quad* quads) = 0;
    virtual void endFrame() = 0;
};

/// Draws nothing (headless runs, tests, benchmarks).
class NullRenderBackend : public RenderBackend {
public:
    void beginFrame(const Size&, const AffineTransform&, const Color4B&) override {}
    void drawBatch(const RenderBatch&, const Quad*) override { ++mBatchesDrawn; }
    void endFrame() override {}
    size_t mBatchesDrawn = 0;
};

} // namespace engine
