#pragma once
// Draws frames on an SDL_Renderer: the window's, or (SoftwareRenderBackend) a
// software renderer over a surface for screenshots. A frame is recorded first
// and drawn in endFrame: axis-aligned quads as rectangle copies or fills, the
// rest as triangles; a frame the same as the last one is neither drawn nor
// presented, and on a target that keeps its pixels only what changed is redrawn.
#include <string>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "engine/render/backend/DrawRecord.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/StretchCache.h"
#include "engine/render/resources/Texture2D.h"

namespace engine {

struct RasterQuad;
struct VisibleRows;

class SdlRenderBackend : public RenderBackend, public TextureHandleOwner {
public:
    /// Does not own the renderer; it must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    void beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                    const Color4B& clear) override;
    /// Records the batch; it is drawn in endFrame.
    void drawBatch(const RenderBatch& batch, const Quad* quads) override;
    /// Draws what changed since the last frame (nothing when nothing did) and presents it when drawing
    /// to a window.
    void endFrame() override;

    void destroyTextureHandle(Texture2D* texture, void* handle) override;
    SDL_Renderer* getSdlRenderer() const { return mRenderer; }
    /// Device texture for a texture, uploaded on first use.
    SDL_Texture* textureFor(Texture2D* texture);
    /// SDL draw calls of the last frame drawn.
    size_t drawCalls() const { return mDrawCalls; }
    void setPresent(bool present) { mPresent = present; }

    /// Axis-aligned quads of one colour go down as rectangle copies and fills (on by default); off,
    /// every quad is drawn as two triangles.
    void setFastCopies(bool on);
    /// On SDL's software renderer, textured quads that are turned or skewed are drawn by our own
    /// rasteriser (on by default); off, as SDL's triangles.
    void setRaster(bool on);
    /// Redraws only the rectangles that changed since the last frame, for a target that keeps its
    /// pixels between frames (SDL's software renderer; not a GL back buffer). Copies are then drawn
    /// stretched to size once and copied 1:1, so that they draw the same pixels however clipped.
    void setPartialRedraw(bool on);
    bool partialRedraw() const { return mPartial; }
    /// The next frame is drawn whole: the target lost its pixels (resized, exposed) or was drawn on.
    void invalidate() { mInvalid = true; }
    /// Nothing is drawn outside this rectangle (pixels), and what lies around it is black: the
    /// letterbox. Null: the whole frame.
    void setViewport(const SDL_Rect* pixels);

    struct Stats {
        uint64_t frames = 0;      ///< frames ended
        uint64_t unchanged = 0;   ///< of which nothing was drawn or presented
        uint64_t partial = 0;     ///< of which some rectangles were redrawn
        uint64_t full = 0;        ///< of which everything was drawn
        double redrawnPixels = 0; ///< pixels cleared and drawn again, over all frames
        uint64_t copies = 0, stretched = 0, fills = 0, triangleQuads = 0,
                 rastered = 0; ///< quads drawn each way
    };
    const Stats& stats() const { return mStats; }
    const StretchCache& stretchCache() const { return mStretch; }
    /// Bytes of the device textures made so far and not dropped (on the software renderer, a second
    /// copy of each texture drawn as triangles or scaled copies).
    size_t deviceBytes() const { return mDeviceBytes; }
    /// Bytes the stretched copies may take; beyond it copies are drawn scaled, as without partial redraws.
    void setStretchBudget(size_t bytes) { mStretch.setBudget(bytes); }

protected:
    struct Handle;
    void releaseAllHandles();
    Handle* handleFor(Texture2D* texture);
    void dropDeviceTexture(Handle& h);
    /// The surface SDL's software renderer draws into; null when there is none to draw on directly.
    virtual SDL_Surface* softwareTarget();

    SDL_Renderer* mRenderer = nullptr;
    AffineTransform mDesignToPixel;
    Size mFrameSize;
    bool mPresent = true;
    size_t mDrawCalls = 0;

private:
    /// Draws the quads from `first` on that touch `within` (all when null), clipped to it.
    void drawAll(const SDL_Rect* within, size_t first);
    void redrawPart(const SDL_Rect& damaged);
    void dropIdleDeviceTextures();
    /// Copies a stretched copy (`at`: its pixels, clipped to `clip`) onto the software target row by
    /// row, opaque or blended; false when the target's layout is not the texture's (or, blended,
    /// when it has alpha).
    bool copyRows(SDL_Texture* texture, const SDL_Rect& at, const SDL_Rect* clip, bool blend);
    /// The item as the rasteriser draws it, with what is known of its texture (made on first use).
    static RasterQuad rasterQuadOf(const DrawItem& item, Handle* h, SDL_Surface* pixels);
    /// Where the texels a turned item samples are visible, found on first use.
    static const VisibleRows* visibleRowsFor(Handle& h, const DrawItem& item);
    void drawItem(const DrawItem& item, const SDL_Rect* within);
    void flushTriangles();
    void setClip(const SDL_Rect* clip);
    void fillClear(const SDL_Rect& r);
    /// Adds one quad's corners (bl, br, tr, tl) in pixels, split when large.
    void appendQuad(const SDL_Vertex (&corners)[4]);

    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    // The triangles gathered for one SDL_RenderGeometry call, and the state they share.
    SDL_Texture* mPendingTexture = nullptr;
    SDL_BlendMode mPendingBlend = SDL_BLENDMODE_BLEND;
    std::unordered_set<Texture2D*> mTextures; ///< textures holding one of our handles
    uint64_t mNextSerial = 1;
    size_t mDeviceBytes = 0;

    std::vector<DrawItem> mItems, mLastItems; ///< this frame's record and the last drawn one's
    Color4B mClear, mLastClear;
    SDL_Rect mFrame{0, 0, 0, 0}, mLastFrame{0, 0, 0, 0};
    bool mHasViewport = false, mLastHasViewport = false;
    SDL_Rect mViewport{0, 0, 0, 0}, mLastViewport{0, 0, 0, 0};
    bool mHaveLast = false, mInvalid = true;
    bool mFast = true, mPartial = false, mRaster = true;
    SDL_Surface* mRasterTarget = nullptr; ///< this frame's, when turned quads are rasterised
    bool mSoftware = false; ///< SDL's software renderer: copies and fills go down snapped to whole pixels
    bool mOpaqueReplaces = false; ///< the software target has no alpha: an opaque pixel blended replaces
    StretchCache mStretch;
    Stats mStats;
};

class SoftwareRenderBackend : public SdlRenderBackend {
public:
    /// A surface of the given pixel size and format (32 bits a pixel); beginFrame resizes it to the
    /// frame size. The window's own surface has no alpha: SDL_PIXELFORMAT_RGB888.
    SoftwareRenderBackend(int width = 1, int height = 1, Uint32 format = SDL_PIXELFORMAT_RGBA32);
    ~SoftwareRenderBackend() override;

    void beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                    const Color4B& clear) override;
    void endFrame() override;

    SDL_Surface* getSurface() const { return mSurface; }
    /// Pixel of the last frame (x right, y down from the top-left).
    Color4B getPixel(int x, int y) const;
    /// Writes the last frame as a PNG; false on failure.
    bool savePNG(const std::string& path) const;

private:
    SDL_Surface* softwareTarget() override;
    void resize(int width, int height);
    SDL_Surface* mSurface = nullptr;
    Uint32 mFormat;
};

} // namespace engine
