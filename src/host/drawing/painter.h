// Draws the current process's scene and canvases with an SDL renderer.
#pragma once

#include "engine/drawing/frame_builder.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Host {

// Needs `InstallFonts`. Destroy it before its renderer.
class Painter final : private Engine::IRasterDevice {
public:
    explicit Painter(SDL_Renderer* renderer,
                     Engine::Atlas::Pace pace = Engine::Atlas::Pace::Steady);
    Painter(const Painter&) = delete;
    ~Painter() override;

    // The part of painting that needs no drawing: culling, sorting and batching.
    const Engine::DrawList& Prepare();
    // Whether the last `Prepare` rasterised pictures that were shown for the first time, or at a
    // new size.
    bool HasRasterised() const { return _atlas.StoredThisFrame() > 0; }
    // Clears and fills the renderer's whole output. The caller presents it.
    void Paint();
    // For when the renderer has lost its textures.
    void ForgetTextures() { _atlas.Clear(); }

private:
    void PaintBatch(const Engine::DrawBatch& batch, const Engine::DrawVertex* vertices);

    Engine::Bitmap RenderSvg(const std::string& svg, int width) override;
    Engine::Bitmap RenderEmoji(const std::string& emoji, int side) override;
    Engine::GlyphBitmap RenderGlyph(const Engine::GlyphShape& glyph) override;
    bool IsEmoji(char32_t code) override;
    int CreateTexture(Engine::Vec2Int size) override;
    void Upload(int texture, Engine::Vec2Int at, const Engine::Bitmap& bitmap) override;
    void DropTextures() override;

    SDL_Renderer* _renderer;
    Engine::List<SDL_Texture*> _textures;
    Engine::Atlas _atlas;
    Engine::FrameBuilder _builder{_atlas};
};

// Paints a PNG of the display's size, with no display and no SDL_Init. Throws a FileError.
void SaveScreenshot(const std::string& path);
// The same picture in memory; empty when it cannot be painted.
Engine::Bitmap PaintScreenshot();

} // namespace Host
