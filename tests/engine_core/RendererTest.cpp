/*
 * Checks how Renderer gathers quads into batches, applies nested scissors and passes the result to
 * a backend. A test adds quads after beginFrame, inspects the batch list, then flushes into a
 * backend that records what it is told to draw. The x position of a quad serves as its label, so
 * the recorded x values show which batches were drawn and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/backend/Renderer.h"

using namespace engine;

namespace {
// Only compared as keys, never dereferenced.
Texture2D* fakeTexture(uintptr_t id)
{
    // Multiplying by 16 gives aligned addresses that differ for different ids; ids start at 1
    // here, so none equals the null texture.
    return reinterpret_cast<Texture2D*>(id * 16);
}

Quad quadAt(float x)
{
    Quad q;
    // Only the first corner is set, as that is the one the recorder reads.
    q.v[0].pos = Vec2(x, 0);
    return q;
}

struct RecordingBackend : RenderBackend {
    void beginFrame(const Size&, const AffineTransform&, const Color4B&) override {}
    void drawBatch(const RenderBatch& b, const Quad* quads) override
    {
        batches.push_back(b);
        // Reads index 0 rather than an offset from the batch: the pointer passed in already stands
        // at that batch's first quad, as the expected lists below confirm.
        firstX.push_back(quads[0].v[0].pos.x);
    }
    void endFrame() override {}
    std::vector<RenderBatch> batches;
    std::vector<float> firstX;
};
} // namespace

TEST(Renderer, BatchesRunsOfEqualStateInVisitOrder)
{
    Renderer r;
    r.beginFrame();
    r.addQuad(fakeTexture(1), BlendMode::Alpha, quadAt(0));
    r.addQuad(fakeTexture(1), BlendMode::Alpha, quadAt(1));
    r.addQuad(fakeTexture(2), BlendMode::Alpha, quadAt(2));
    r.addQuad(fakeTexture(1), BlendMode::Alpha, quadAt(3)); // back to 1: a new batch keeps draw order
    r.addQuad(fakeTexture(1), BlendMode::Additive, quadAt(4));
    r.pushScissor(Rect(0, 0, 100, 100));
    r.addQuad(fakeTexture(1), BlendMode::Additive, quadAt(5));
    r.popScissor();
    r.addQuad(nullptr, BlendMode::Alpha, quadAt(6));
    ASSERT_EQ(r.batchCount(), 6u);
    // Seven quads give six batches. Only x 0 and 1 share one; after that the texture, the blend
    // mode, the scissor, and finally scissor, texture and blend together change.
    const size_t counts[] = {2, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(r.batches()[i].count, counts[i]) << i;
    // Index 4 is the quad at x 5, drawn between push and pop.
    EXPECT_TRUE(r.batches()[4].scissored);
    EXPECT_FALSE(r.batches()[5].scissored);

    RecordingBackend backend;
    r.flush(backend);
    EXPECT_EQ(backend.firstX, (std::vector<float>{0, 2, 3, 4, 5, 6}));

    // A new frame drops the quads and batches of the last one, which flush leaves to beginFrame as
    // far as this test requires.
    r.beginFrame();
    EXPECT_EQ(r.quadCount(), 0u);
    EXPECT_EQ(r.batchCount(), 0u);
}

TEST(Renderer, ScissorsNestByIntersectionAndEmptyOnesDrawNothing)
{
    Renderer r;
    r.beginFrame();
    r.pushScissor(Rect(0, 0, 100, 100));
    r.pushScissor(Rect(50, 50, 100, 100));
    r.addQuad(nullptr, BlendMode::Alpha, quadAt(0));
    r.popScissor();
    r.addQuad(nullptr, BlendMode::Alpha, quadAt(1));
    r.pushScissor(Rect(500, 500, 10, 10)); // outside the outer one: nothing visible
    r.addQuad(nullptr, BlendMode::Alpha, quadAt(2));
    r.popScissor();
    r.popScissor();
    r.popScissor(); // one too many is harmless
    r.addQuad(nullptr, BlendMode::Alpha, quadAt(3));
    ASSERT_EQ(r.batchCount(), 4u);
    // Both rectangles span 100 units, 0 to 100 and 50 to 150, so the overlap is 50 to 100 on each
    // axis.
    EXPECT_EQ(r.batches()[0].scissor, Rect(50, 50, 50, 50));
    EXPECT_EQ(r.batches()[1].scissor, Rect(0, 0, 100, 100));
    EXPECT_FALSE(r.batches()[3].scissored);

    RecordingBackend backend;
    r.flush(backend);
    // The quad at x 2 still has its batch in the list of four, but flush skips it because its
    // scissor is empty.
    EXPECT_EQ(backend.firstX, (std::vector<float>{0, 1, 3}));
}
