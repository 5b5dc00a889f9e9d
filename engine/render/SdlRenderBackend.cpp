/*
 * Turns batches of quads into SDL_RenderGeometry calls. beginFrame stores the design-to-pixel
 * transform and clears the target, drawBatch transforms the quads into reused vertex and index
 * buffers, and endFrame closes the frame. Device textures are created on first use, and mTextures
 * records which textures hold a handle so that they can be destroyed before their renderer. The
 * software variant owns its renderer and surface and rebuilds both when the frame size changes.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Version of the parameters last uploaded, packed beside the SDL texture.
struct Handle {
    SDL_Texture* texture;
    unsigned version;
};
} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : mRenderer(renderer) {}

SdlRenderBackend::~SdlRenderBackend()
{
    releaseAllHandles();
}

// Must run while the SDL renderer is still alive, since destroying a renderer also frees its
// textures and the handles would dangle. The set ends up empty, so a second call, as from the base
// destructor, does nothing.
void SdlRenderBackend::releaseAllHandles()
{
    for (Texture2D* t : mTextures) {
        if (auto* h = static_cast<Handle*>(t->getBackendHandle(this))) {
            SDL_DestroyTexture(h->texture);
            delete h;
        }
        t->dropBackendHandle(this);
    }
    mTextures.clear();
}

void SdlRenderBackend::destroyTextureHandle(Texture2D* texture, void* handle)
{
    auto* h = static_cast<Handle*>(handle);
    if (!h) return;
    SDL_DestroyTexture(h->texture);
    delete h;
    // Forget the texture, or releaseAllHandles would still visit it after it may have been
    // deleted.
    mTextures.erase(texture);
}

SDL_Texture* SdlRenderBackend::textureFor(Texture2D* texture)
{
    if (!texture || !texture->getSurface()) return nullptr;
    auto* h = static_cast<Handle*>(texture->getBackendHandle(this));
    if (!h) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, texture->getSurface());
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Storing a version that differs from the current one makes the check below fire on this
        // first call and apply the filter: at version 4 the handle starts as 5, then becomes 4.
        h = new Handle{t, texture->getVersion() + 1};
        texture->setBackendHandle(this, h);
        mTextures.insert(texture);
    }
    if (h->version != texture->getVersion()) {
        const TexParams& p = texture->getTexParameters();
        SDL_SetTextureScaleMode(h->texture, p.magFilter == TextureFilter::Linear ? SDL_ScaleModeLinear
                                                                                 : SDL_ScaleModeNearest);
        h->version = texture->getVersion();
    }
    return h->texture;
}

void SdlRenderBackend::beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                                  const Color4B& clear)
{
    mFrameSize = frameSize;
    mDesignToPixel = designToPixel;
    mDrawCalls = 0;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(mRenderer);
}

namespace {
SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t)
{
    SDL_Vertex r;
    r.position.x = a.position.x + (b.position.x - a.position.x) * t;
    r.position.y = a.position.y + (b.position.y - a.position.y) * t;
    r.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    r.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    // Rounds to nearest: halfway from 0 to 255 is 127.5 and gives 128. With t in 0 to 1 the result
    // stays within a byte.
    auto mix = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(x + (float(y) - float(x)) * t)); };
    r.color = SDL_Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                        mix(a.color.a, b.color.a)};
    return r;
}

float edgeLength(const SDL_Vertex& a, const SDL_Vertex& b)
{
    return std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
}
} // namespace

void SdlRenderBackend::appendQuad(const SDL_Vertex (&c)[4])
{
    // SDL's software rasteriser crashes on large textured triangles, so big quads
    // (full-screen backgrounds) go down as a grid of pieces at most kMaxPiece pixels
    // a side. Quads are parallelograms, so interpolating the corners is exact.
    constexpr float kMaxPiece = 256.f;
    // Clamped as floats: a NaN or huge edge must not reach the int conversion.
    auto pieces = [](float edge) {
        // A 600 pixel edge gives ceil(2.34) = 3 pieces of 200. A zero or NaN edge fails the
        // comparison and gives 1. The cap of 64 bounds the grid, so edges beyond 16384 pixels get
        // larger pieces.
        const float n = std::ceil(edge / kMaxPiece);
        return n >= 1.f ? int(std::min(n, 64.f)) : 1;
    };
    const int nx = pieces(edgeLength(c[0], c[1]));
    const int ny = pieces(edgeLength(c[0], c[3]));
    // Lays down (nx + 1) * (ny + 1) vertices, row by row from the c[0]-c[1] edge towards
    // c[3]-c[2]. Neighbouring pieces share them and so meet without gaps.
    for (int j = 0; j <= ny; ++j) {
        const float tv = float(j) / float(ny);
        const SDL_Vertex left = lerpVertex(c[0], c[3], tv), right = lerpVertex(c[1], c[2], tv);
        for (int i = 0; i <= nx; ++i)
            mVertices.push_back(lerpVertex(left, right, float(i) / float(nx)));
    }
    const int base = int(mVertices.size()) - (nx + 1) * (ny + 1);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Rows are nx + 1 vertices apart: with nx = 3 the first piece uses base plus 0, 1, 5
            // and 0, 5, 4.
            const int bl = base + j * (nx + 1) + i, br = bl + 1, tl = bl + nx + 1, tr = tl + 1;
            mIndices.insert(mIndices.end(), {bl, br, tr, bl, tr, tl});
        }
    }
}

void SdlRenderBackend::drawBatch(const RenderBatch& batch, const Quad* quads)
{
    if (batch.count == 0 || !mRenderer) return;
    // The clip rectangle stays set on the renderer, so a batch has to set or clear it. Edges round
    // to the nearest pixel, 10.5 to 11, so areas sharing an edge neither overlap nor leave a gap.
    if (batch.scissored) {
        Rect r = mDesignToPixel.apply(batch.scissor);
        int x0 = int(std::floor(r.getMinX() + 0.5f)), y0 = int(std::floor(r.getMinY() + 0.5f));
        int x1 = int(std::floor(r.getMaxX() + 0.5f)), y1 = int(std::floor(r.getMaxY() + 0.5f));
        if (x1 <= x0 || y1 <= y0) return; // clipped away entirely
        SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(mRenderer, &clip);
    } else {
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }
    SDL_Texture* tex = textureFor(batch.texture);
    const SDL_BlendMode mode = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture when there is one and from the draw state
    // otherwise. It is set per batch because the same texture can be drawn with either mode.
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(mRenderer, mode);

    mVertices.clear();
    mIndices.clear();
    const AffineTransform& m = mDesignToPixel;
    for (size_t i = 0; i < batch.count; ++i) {
        const Quad& q = quads[i]; // the renderer hands over the batch's own quads
        SDL_Vertex corner[4];
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = q.v[k];
            corner[k].position.x = m.a * v.pos.x + m.c * v.pos.y + m.tx;
            corner[k].position.y = m.b * v.pos.x + m.d * v.pos.y + m.ty;
            corner[k].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            corner[k].tex_coord.x = v.u;
            corner[k].tex_coord.y = v.v;
        }
        appendQuad(corner);
    }
    SDL_RenderGeometry(mRenderer, tex, mVertices.data(), int(mVertices.size()), mIndices.data(),
                       int(mIndices.size()));
    ++mDrawCalls;
}

void SdlRenderBackend::endFrame()
{
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (mPresent) SDL_RenderPresent(mRenderer);
}

// --- software ---------------------------------------------------------------

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height) : SdlRenderBackend(nullptr)
{
    mPresent = false;
    resize(std::max(1, width), std::max(1, height));
}

SoftwareRenderBackend::~SoftwareRenderBackend()
{
    // Handles go before the renderer, and the renderer before the surface it draws into. The base
    // destructor runs afterwards and finds mTextures empty.
    releaseAllHandles();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    mRenderer = nullptr;
}

void SoftwareRenderBackend::resize(int width, int height)
{
    // An unchanged size keeps the uploaded textures; after a rebuild, textureFor uploads them
    // again on next use.
    if (mSurface && mSurface->w == width && mSurface->h == height) return;
    // Device textures belong to the renderer being replaced.
    releaseAllHandles();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    mRenderer = mSurface ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
}

void SoftwareRenderBackend::beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                                       const Color4B& clear)
{
    int w = std::max(1, int(std::lround(frameSize.width))),
        h = std::max(1, int(std::lround(frameSize.height)));
    resize(w, h);
    // Creating the surface or renderer can fail. drawBatch and endFrame check mRenderer as well,
    // so the frame is then skipped.
    if (!mRenderer) return;
    SdlRenderBackend::beginFrame(frameSize, designToPixel, clear);
}

void SoftwareRenderBackend::endFrame()
{
    if (!mRenderer) return;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    // SDL queues draw commands; presenting runs them into the surface.
    SDL_RenderPresent(mRenderer);
}

Color4B SoftwareRenderBackend::getPixel(int x, int y) const
{
    if (!mSurface || x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h) return Color4B(0, 0, 0, 0);
    // RGBA32 keeps its bytes in r, g, b, a order in memory on any platform. Rows are pitch bytes
    // apart, which may be more than w * 4.
    const uint8_t* p = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool SoftwareRenderBackend::savePNG(const std::string& path) const
{
    return mSurface && IMG_SavePNG(mSurface, path.c_str()) == 0;
}

} // namespace engine
