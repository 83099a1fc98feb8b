// Draws the current process's scene and canvases with an SDL renderer.
#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;

namespace Host {

class TextureAtlas;

// Needs `InstallFonts`. Destroy it before its renderer.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();

    // Clears and fills the renderer's whole output. The caller presents it.
    void Paint();
    // For when the renderer has lost its textures.
    void ForgetTextures();

private:
    struct Frame;

    SDL_Renderer* _renderer;
    std::unique_ptr<TextureAtlas> _atlas;
    std::unique_ptr<Frame> _frame;
};

// Paints a PNG of the display's size, with no display and no SDL_Init. Throws a FileError.
void SaveScreenshot(const std::string& path);

} // namespace Host
