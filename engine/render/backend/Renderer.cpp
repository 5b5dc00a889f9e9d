/*
 * Gathers a frame's quads into one array and describes them as runs, each batch being a range of
 * that array. A quad takes the scissor on top of the stack when it is added, so pushes and pops
 * must surround the adds. Flushing clears nothing; beginFrame does.
 */
#include "engine/render/backend/Renderer.h"

namespace engine {

void Renderer::beginFrame()
{
    mQuads.clear();
    mBatches.clear();
    mScissorStack.clear();
}

void Renderer::addQuad(Texture2D* texture, BlendMode blend, const Quad& quad)
{
    const bool scissored = !mScissorStack.empty();
    const Rect scissor = scissored ? mScissorStack.back() : Rect();
    // A quad joins the last batch only when everything that changes GPU state matches.
    if (!mBatches.empty()) {
        RenderBatch& last = mBatches.back();
        if (last.texture == texture && last.blend == blend && last.scissored == scissored &&
            (!scissored || last.scissor == scissor) && last.first + last.count == mQuads.size()) {
            mQuads.push_back(quad);
            ++last.count;
            return;
        }
    }
    RenderBatch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.scissored = scissored;
    batch.scissor = scissor;
    // Taken before the push: with 5 quads stored, the new batch starts at index 5.
    batch.first = mQuads.size();
    batch.count = 1;
    mQuads.push_back(quad);
    mBatches.push_back(batch);
}

void Renderer::pushScissor(const Rect& worldRect)
{
    Rect r = worldRect;
    if (!mScissorStack.empty()) {
        r = mScissorStack.back().intersection(worldRect);
    }
    // An empty result is still pushed, so the matching pop removes it and not the enclosing
    // rectangle.
    if (r.size.width < 0) r.size.width = 0;
    if (r.size.height < 0) r.size.height = 0;
    mScissorStack.push_back(r);
}

void Renderer::popScissor()
{
    if (!mScissorStack.empty()) mScissorStack.pop_back();
}

void Renderer::flush(RenderBackend& backend)
{
    for (const RenderBatch& batch : mBatches) {
        if (batch.scissored && (batch.scissor.size.width <= 0 || batch.scissor.size.height <= 0)) continue;
        // The pointer is already moved to the batch's first quad, so backends index from 0.
        backend.drawBatch(batch, mQuads.data() + batch.first);
    }
}

} // namespace engine
