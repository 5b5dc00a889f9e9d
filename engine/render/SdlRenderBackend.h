#pragma once
// Draws batches with SDL_RenderGeometry on an SDL_Renderer: the window's, or
// (SoftwareRenderBackend) a software renderer over a surface for screenshots.
#include <string>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SdlRenderBackend : public RenderBackend, public TextureHandleOwner {
public:
    /// Does not own the renderer; it must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    void beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                    const Color4B& clear) override;
    void drawBatch(const RenderBatch& batch, const Quad* quads) override;
    /// Presents when drawing to a window.
    void endFrame() override;

    void destroyTextureHandle(Texture2D* texture, void* handle) override;
    SDL_Renderer* getSdlRenderer() const { return mRenderer; }
    /// Device texture for a texture, uploaded on first use.
    SDL_Texture* textureFor(Texture2D* texture);
    size_t drawCalls() const { return mDrawCalls; }
    void setPresent(bool present) { mPresent = present; }

protected:
    void releaseAllHandles();
    SDL_Renderer* mRenderer = nullptr;
    AffineTransform mDesignToPixel;
    Size mFrameSize;
    bool mPresent = true;
    size_t mDrawCalls = 0;
    /// Adds one quad's corners (bl, br, tr, tl) in pixels, split when large.
    void appendQuad(const SDL_Vertex (&corners)[4]);
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::unordered_set<Texture2D*> mTextures; ///< textures holding one of our handles
};

class SoftwareRenderBackend : public SdlRenderBackend {
public:
    /// A surface of the given pixel size; beginFrame resizes it to the frame size.
    SoftwareRenderBackend(int width = 1, int height = 1);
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
    void resize(int width, int height);
    SDL_Surface* mSurface = nullptr;
};

} // namespace engine
