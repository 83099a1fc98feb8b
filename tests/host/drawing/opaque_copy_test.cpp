#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/opaque_texels.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "support/host_test.h"
#include "support/painted_pixels.h"

#include <SDL.h>

#include <cstring>
#include <random>

namespace Testing {
namespace {

// An output of the software renderer: its own surface, or a texture drawn into.
struct CopyOutput {
    Uint32 Format;
    bool IsTexture;
};

void PrintTo(const CopyOutput& output, std::ostream* out) {
    *out << SDL_GetPixelFormatName(output.Format) << (output.IsTexture ? " texture" : "");
}

// What the painter relies on of the software renderer, over noise in each format of output.
class OpaqueCopyTest : public testing::TestWithParam<CopyOutput> {
protected:
    static constexpr Vec2Int Size{90, 70};

    void SetUp() override {
        const Uint32 format = GetParam().Format;
        _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, Size.x, Size.y, 32, format));
        ASSERT_TRUE(_surface);
        _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
        ASSERT_TRUE(_renderer) << SDL_GetError();
        if (GetParam().IsTexture) {
            _target = SDL_CreateTexture(_renderer.get(), format, SDL_TEXTUREACCESS_TARGET, Size.x,
                                        Size.y);
            ASSERT_TRUE(_target);
            SDL_SetRenderTarget(_renderer.get(), _target);
        }
    }

    void TearDown() override {
        for (SDL_Texture* texture : _made) SDL_DestroyTexture(texture);
        if (_target) SDL_DestroyTexture(_target);
        _renderer.reset();
    }

    // Of random colours, and alpha where `alpha` gives it, by texel.
    SDL_Texture* Picture(Uint32 format, Vec2Int size, const std::function<Uint32(int, int)>& alpha,
                         SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC) {
        SDL_Texture* texture = SDL_CreateTexture(_renderer.get(), format, access, size.x, size.y);
        EXPECT_TRUE(texture) << SDL_GetError();
        if (!texture) return nullptr;
        _made.push_back(texture);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // Both formats of pictures keep their alpha in the fourth byte.
        std::vector<Uint32> texels(static_cast<std::size_t>(size.x * size.y));
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                texels[static_cast<std::size_t>(y * size.x + x)] =
                    alpha(x, y) << 24 | (static_cast<Uint32>(Random()) & 0xffffff);
            }
        }
        if (access == SDL_TEXTUREACCESS_STATIC)
            SDL_UpdateTexture(texture, nullptr, texels.data(), size.x * 4);
        return texture;
    }

    // What the copy leaves over the same noise; where the output has no alpha, only the colours.
    std::vector<Uint32> CopiedOverNoise(std::uint32_t seed, const std::function<void()>& copy) {
        const Uint32 format = GetParam().Format;
        std::mt19937 noise(seed);
        std::vector<Uint32> pixels(static_cast<std::size_t>(Size.x * Size.y));
        for (Uint32& pixel : pixels) pixel = static_cast<Uint32>(noise());
        if (!_noise) {
            _noise = Picture(format, Size, [](int, int) { return 0u; });
            SDL_SetTextureBlendMode(_noise, SDL_BLENDMODE_NONE);
        }
        SDL_UpdateTexture(_noise, nullptr, pixels.data(), Size.x * 4);
        SDL_RenderSetClipRect(_renderer.get(), nullptr);
        SDL_RenderCopy(_renderer.get(), _noise, nullptr, nullptr);
        copy();
        SDL_RenderReadPixels(_renderer.get(), nullptr, format, pixels.data(), Size.x * 4);
        if (!SDL_ISPIXELFORMAT_ALPHA(format)) {
            for (Uint32& pixel : pixels) pixel &= 0xffffff;
        }
        return pixels;
    }

    SDL_Renderer* Renderer() { return _renderer.get(); }

    std::mt19937 Random{11};

private:
    Host::Surface _surface;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
    SDL_Texture* _target = nullptr;
    SDL_Texture* _noise = nullptr;
    std::vector<SDL_Texture*> _made;
};

// From the atlas's format and from that of a kept mirrored picture, anywhere, partly outside the
// output or the clip, tinted or not.
TEST_P(OpaqueCopyTest, AnOpaqueCopyIsTheSameBlendedOrNot) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Texture* picture = Picture(format, {40, 30}, [](int, int) { return 255u; });
        ASSERT_TRUE(picture);
        for (int trial = 0; trial < 60; ++trial) {
            const SDL_Rect from{static_cast<int>(Random() % 20), static_cast<int>(Random() % 15),
                                1 + static_cast<int>(Random() % 20),
                                1 + static_cast<int>(Random() % 15)};
            const SDL_Rect to{static_cast<int>(Random() % (Size.x + 20)) - 20,
                              static_cast<int>(Random() % (Size.y + 15)) - 15, from.w, from.h};
            const SDL_Rect clip{static_cast<int>(Random() % 30), static_cast<int>(Random() % 30),
                                40, 30};
            const bool isTinted = trial % 2 == 1, isClipped = trial % 3 == 0;
            const Uint8 r = static_cast<Uint8>(Random()), g = static_cast<Uint8>(Random()),
                        b = static_cast<Uint8>(Random());
            const auto copied = [&](SDL_BlendMode blend) {
                return [&, blend] {
                    SDL_RenderSetClipRect(Renderer(), isClipped ? &clip : nullptr);
                    SDL_SetTextureBlendMode(picture, blend);
                    SDL_SetTextureColorMod(picture, isTinted ? r : 255, isTinted ? g : 255,
                                           isTinted ? b : 255);
                    SDL_SetTextureAlphaMod(picture, 255);
                    SDL_RenderCopy(Renderer(), picture, &from, &to);
                };
            };
            const auto seed = static_cast<std::uint32_t>(Random());
            EXPECT_EQ(CopiedOverNoise(seed, copied(SDL_BLENDMODE_BLEND)),
                      CopiedOverNoise(seed, copied(SDL_BLENDMODE_NONE)))
                << SDL_GetPixelFormatName(format) << ", trial " << trial
                << (isTinted ? ", tinted" : "");
        }
    }
}

// The window's surface and the screenshot's canvas, and textures of those formats and of one with
// an alpha to keep.
INSTANTIATE_TEST_SUITE_P(Outputs, OpaqueCopyTest,
                         testing::Values(CopyOutput{SDL_PIXELFORMAT_RGB888, false},
                                         CopyOutput{SDL_PIXELFORMAT_BGR888, false},
                                         CopyOutput{SDL_PIXELFORMAT_RGB888, true},
                                         CopyOutput{SDL_PIXELFORMAT_BGR888, true},
                                         CopyOutput{SDL_PIXELFORMAT_ARGB8888, true}),
                         [](const auto& output) {
                             return std::string(SDL_GetPixelFormatName(output.param.Format) +
                                                std::strlen("SDL_PIXELFORMAT_")) +
                                    (output.param.IsTexture ? "Texture" : "");
                         });

class OpaqueScaleTest : public OpaqueCopyTest {};

// The painter scales a picture as the renderer does, mirrored or not, into either format; opaque
// texels among clear ones stay opaque however they are scaled, since the filter reads none beside
// them.
TEST_P(OpaqueScaleTest, OpaqueTexelsScaleToOpaquePixels) {
    constexpr Vec2Int side{48, 48};
    for (int trial = 0; trial < 300; ++trial) {
        const SDL_Rect from{static_cast<int>(Random() % 24), static_cast<int>(Random() % 24),
                            1 + static_cast<int>(Random() % 24),
                            1 + static_cast<int>(Random() % 24)};
        const auto inside = [&](int x, int y) {
            return x >= from.x && y >= from.y && x < from.x + from.w && y < from.y + from.h;
        };
        SDL_Texture* texels = Picture(SDL_PIXELFORMAT_RGBA32, side, [&](int x, int y) {
            return inside(x, y) ? 255u : static_cast<Uint32>(Random() % 255);
        });
        const int flip = trial % 4;
        const Vec2Int size{1 + static_cast<int>(Random() % 150),
                           1 + static_cast<int>(Random() % 150)};
        SDL_Texture* scaled = Picture(
            flip != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32, size,
            [](int, int) { return 0u; }, SDL_TEXTUREACCESS_TARGET);
        ASSERT_TRUE(texels && scaled);
        SDL_Texture* output = SDL_GetRenderTarget(Renderer());
        SDL_SetRenderTarget(Renderer(), scaled);
        SDL_SetTextureBlendMode(texels, SDL_BLENDMODE_NONE);
        SDL_RenderCopyEx(Renderer(), texels, &from, nullptr, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        std::vector<Uint32> pixels(static_cast<std::size_t>(size.x * size.y));
        SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             size.x * 4);
        SDL_SetRenderTarget(Renderer(), output);
        const auto clear =
            std::ranges::count_if(pixels, [](Uint32 pixel) { return pixel >> 24 != 255; });
        EXPECT_EQ(clear, 0) << from.w << " x " << from.h << " to " << size.x << " x " << size.y
                            << ", flip " << flip;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, OpaqueScaleTest,
                         testing::Values(CopyOutput{SDL_PIXELFORMAT_RGB888, false}));

// The largest rectangle of opaque texels of each upload, until another overwrites any of it.
TEST(OpaqueTexelsTest, KnowsTheOpaqueTexelsOfTheLatestUploads) {
    const Pixel opaque{10, 20, 30, 255}, seeThrough{10, 20, 30, 254};
    Host::OpaqueTexels known;
    // A soft edge all round, and one see-through texel in a corner of the inside.
    Bitmap soft(10, 8, opaque);
    for (int x = 0; x < soft.Width; ++x) soft.Row(0)[x] = soft.Row(soft.Height - 1)[x] = seeThrough;
    for (int y = 0; y < soft.Height; ++y) soft.Row(y)[0] = soft.Row(y)[soft.Width - 1] = seeThrough;
    soft.Row(1)[1] = seeThrough;
    known.Uploaded(1, {100, 50, 10, 8}, soft);
    known.Uploaded(1, {0, 0, 4, 4}, Bitmap(4, 4, opaque));
    struct Case {
        int Texture;
        PixelRect Texels;
        bool IsOpaque;
    } const cases[] = {
        {1, {0, 0, 4, 4}, true},    {1, {1, 1, 2, 3}, true},     {1, {0, 0, 5, 4}, false},
        {0, {0, 0, 4, 4}, false},   {7, {0, 0, 1, 1}, false},    {1, {0, 0, 0, 4}, false},
        {1, {102, 51, 7, 6}, true}, {1, {101, 51, 8, 6}, false}, {1, {102, 51, 7, 7}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(known.IsOpaque(test.Texture, test.Texels), test.IsOpaque)
            << test.Texture << ": " << test.Texels.x << ", " << test.Texels.y << ", "
            << test.Texels.Width << " x " << test.Texels.Height;
    }

    // See-through texels over some of the first picture, then opaque ones beside it.
    known.Uploaded(1, {3, 3, 2, 2}, Bitmap(2, 2, seeThrough));
    EXPECT_FALSE(known.IsOpaque(1, {3, 3, 1, 1}));
    EXPECT_FALSE(known.IsOpaque(1, {0, 0, 4, 4}));
    known.Uploaded(1, {4, 0, 3, 3}, Bitmap(3, 3, opaque));
    EXPECT_TRUE(known.IsOpaque(1, {4, 0, 3, 3}));
    EXPECT_TRUE(known.IsOpaque(1, {102, 51, 7, 6}));

    // A large picture, whose texels are looked for wherever they lie in it, and then a see-through
    // one over a part of it far from its corner.
    known.Uploaded(2, {30, 40, 300, 200}, Bitmap(300, 200, opaque));
    const struct {
        PixelRect Texels;
        bool IsOpaque, Meets;
    } large[] = {
        {{30, 40, 300, 200}, true, true},   {{250, 200, 80, 40}, true, true},
        {{250, 200, 81, 40}, false, true},  {{329, 239, 1, 1}, true, true},
        {{330, 100, 50, 50}, false, false}, {{0, 0, 30, 300}, false, false},
        {{0, 0, 31, 41}, false, true},
    };
    for (const auto& test : large) {
        EXPECT_EQ(known.IsOpaque(2, test.Texels), test.IsOpaque)
            << test.Texels.x << ", " << test.Texels.y;
        EXPECT_EQ(known.Meets(2, test.Texels), test.Meets)
            << test.Texels.x << ", " << test.Texels.y;
    }
    known.Uploaded(2, {300, 220, 4, 4}, Bitmap(4, 4, seeThrough));
    EXPECT_FALSE(known.IsOpaque(2, {250, 200, 80, 40}));
    EXPECT_FALSE(known.Meets(2, {250, 200, 80, 40}));
    EXPECT_FALSE(known.IsOpaque(2, {30, 40, 1, 1}));
    known.Uploaded(2, {250, 200, 40, 20}, Bitmap(40, 20, opaque));
    EXPECT_TRUE(known.IsOpaque(2, {260, 210, 30, 10}));

    known.Clear();
    EXPECT_FALSE(known.IsOpaque(1, {4, 0, 3, 3}));
}

constexpr Vec2Int HidingOutput{128, 128};

// Against every rectangle of small random pictures, whose opaque texels lie in clumps, lines and
// holes: the rectangle found is all opaque, and none is larger.
TEST(OpaqueTexelsTest, TheLargestOpaqueRectangleIsFoundInAnyPicture) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(Format("seed {0}", seed));
    std::mt19937 random(seed);
    for (int picture = 0; picture < 300; ++picture) {
        Bitmap bitmap(1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 12));
        const unsigned clear = random() % 5;
        for (Pixel& pixel : bitmap.Pixels)
            pixel.a = random() % 5 < clear ? static_cast<std::uint8_t>(random() % 255) : 255;
        const auto isOpaque = [&](const PixelRect& rect) {
            for (int y = rect.y; y < rect.y + rect.Height; ++y) {
                for (int x = rect.x; x < rect.x + rect.Width; ++x) {
                    if (bitmap.Row(y)[x].a != 255) return false;
                }
            }
            return true;
        };
        int largest = 0;
        for (int y = 0; y < bitmap.Height; ++y) {
            for (int x = 0; x < bitmap.Width; ++x) {
                for (int height = 1; y + height <= bitmap.Height; ++height) {
                    for (int width = 1; x + width <= bitmap.Width; ++width) {
                        if (width * height > largest && isOpaque({x, y, width, height}))
                            largest = width * height;
                    }
                }
            }
        }
        const PixelRect found = Host::LargestOpaque(bitmap);
        ASSERT_EQ(found.Width * found.Height, largest) << "picture " << picture;
        ASSERT_TRUE(found.IsEmpty() ||
                    (found.x >= 0 && found.y >= 0 && found.x + found.Width <= bitmap.Width &&
                     found.y + found.Height <= bitmap.Height && isOpaque(found)))
            << "picture " << picture;
    }
}
// Copies of an opaque box and of a cat, in lists painted whole, repainted into a picture that the
// software renderer keeps, as the desktop window's, and painted plainly.
class OpaqueHidingTest : public HostTest {
protected:
    enum class Art { Box, Cat };

    struct Copy {
        Art Picture;
        Rect To;
        // In texels from the picture's corner. Of the box, 6 texels wide and high, the inside of
        // its soft edge is opaque.
        Rect From = Rect{1, 1, 4, 4};
        Pixel Tint{200, 120, 40, 255};
        std::optional<Rect> Clip;
        bool IsAdditive = false;
        // Its texels run the other way across and down.
        bool IsTurned = false;
    };

    OpaqueHidingTest() {
        Screen::SetDisplay(HidingOutput);
        _kept.reset(SDL_CreateRGBSurfaceWithFormat(0, HidingOutput.x, HidingOutput.y, 32,
                                                   SDL_PIXELFORMAT_RGB888));
        _renderer.reset(SDL_CreateSoftwareRenderer(_kept.get()));
        _painter.emplace(_renderer.get(), Engine::Atlas::Pace::Steady, _kept.get());
        _box = Store([](Image&) {});
        _cat = Store([](Image& image) { image.SetSprite({"emoji:🐈"}); });
    }

    ~OpaqueHidingTest() override {
        _painter.reset();
        _renderer.reset();
    }

    DrawList ListOf(const std::vector<Copy>& copies) const {
        DrawList list;
        list.Clear(Color(0.1f, 0.3f, 0.2f));
        for (const Copy& copy : copies) {
            const Stored& art = copy.Picture == Art::Box ? _box : _cat;
            const auto texel = [&](float x, float y) {
                return Vec2{art.Corner.x + (x + 0.1f) * art.Texel.x,
                            art.Corner.y + (y + 0.1f) * art.Texel.y};
            };
            Vec2 uv0 = texel(copy.From.x, copy.From.y);
            Vec2 uv1 = texel(copy.From.Max().x, copy.From.Max().y);
            if (copy.IsTurned) std::swap(uv0, uv1);
            const Rect& to = copy.To;
            const DrawVertex a{to.Min(), copy.Tint, uv0},
                b{{to.Max().x, to.y}, copy.Tint, {uv1.x, uv0.y}}, c{to.Max(), copy.Tint, uv1},
                d{{to.x, to.Max().y}, copy.Tint, {uv0.x, uv1.y}};
            const DrawVertex triangles[] = {a, b, c, a, c, d};
            list.Add({art.Texture, copy.IsAdditive, copy.Clip}, triangles);
        }
        return list;
    }

    // Repaints `after` over `before`, and paints it whole: both must be what painting it plainly
    // gives. Of the repaint, where it painted and what.
    std::pair<std::vector<PixelRect>, Host::Painter::Counts> Repainted(const DrawList& before,
                                                                       const DrawList& after) {
        _painter->RepaintWhole();
        _painter->Repaint(before, true);
        const std::vector<PixelRect> areas = _painter->Repaint(after, true);
        const Host::Painter::Counts counts = _painter->LastCounts();
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        const std::vector<Uint32> plain = PaintedWhole(after, &Host::Painter::PaintPlainly);
        EXPECT_EQ(Differing(kept, plain), 0) << "repainted";
        EXPECT_EQ(Differing(PaintedWhole(after, &Host::Painter::Paint), plain), 0) << "whole";
        return {areas, counts};
    }

    std::vector<Uint32> PaintedWhole(const DrawList& list,
                                     void (Host::Painter::*paint)(const DrawList&)) {
        return PaintedApart(_renderer.get(), HidingOutput, SDL_PIXELFORMAT_RGB888,
                            [&] { ((*_painter).*paint)(list); });
    }

    static int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differing += (a[i] & 0xffffff) != (b[i] & 0xffffff);
        return differing;
    }

    Host::Painter& Painter() { return *_painter; }

private:
    // A picture in the atlas: its texture, the texture coordinates of its corner and of a texel.
    struct Stored {
        int Texture = 0;
        Vec2 Corner, Texel;
    };

    Stored Store(const std::function<void(Image&)>& make) {
        const Handle<Node> canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        make(*canvas->AddComponent<Image>());
        _painter->Repaint(true);
        const DrawList& list = _painter->Prepare();
        const DrawBatch& batch = list.Batches().at(0);
        const Vec2Int size = _painter->TextureSize(batch.State.Texture);
        Stored stored{batch.State.Texture,
                      list.Vertices()[static_cast<std::size_t>(batch.First)].Uv,
                      {1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y)}};
        for (int i = batch.First; i < batch.First + batch.Count; ++i) {
            const Vec2 uv = list.Vertices()[static_cast<std::size_t>(i)].Uv;
            stored.Corner = {std::min(stored.Corner.x, uv.x), std::min(stored.Corner.y, uv.y)};
        }
        canvas->Destroy();
        Step();
        return stored;
    }

    Host::Surface _kept;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
    std::optional<Host::Painter> _painter;
    Stored _box, _cat;
};

// A cat moves under the box, within the tiles from 32 to 64 each way: the repaint paints there
// only the box when it hides them all, and else the cat under it too. The box is copied without
// blending only where its texels and tint are opaque and it is blended.
TEST_F(OpaqueHidingTest, AnOpaqueCopyHidesWhatItCoversAndNothingElse) {
    // Tinted before, so that any pixel of it that the box leaves shows a change.
    const Copy catBefore{Art::Cat, {33, 33, 31, 31}, {40, 40, 48, 48}, {255, 160, 160, 255}};
    Copy catAfter = catBefore;
    catAfter.To = {32, 32, 32, 32};
    catAfter.Tint = {255, 255, 255, 255};
    const Rect shortOfARow{0, 0, 128, 63.4f};
    struct Case {
        const char* Name;
        Copy Box;
        bool Hides, IsPlain;
        // Where the cat goes instead.
        std::optional<Rect> CatTo;
    } const cases[] = {
        {"covering the tiles", {Art::Box, {32, 32, 32, 32}}, true, true},
        {"at its own size", {Art::Box, {40, 40, 4, 4}}, false, true},
        {"larger, and beyond", {Art::Box, {10.5f, 20.25f, 70.5f, 60}}, true, true},
        {"whole once truncated", {Art::Box, {31.9f, 31.5f, 33.05f, 33.2f}}, true, true},
        {"but for a row", {Art::Box, {32, 32, 32, 31}}, false, true},
        {"but for a column once truncated", {Art::Box, {32.5f, 32, 31.9f, 32}}, false, true},
        {"cut by a clip short of a row",
         {.Picture = Art::Box, .To = {32, 32, 32, 32}, .Clip = shortOfARow},
         false,
         true},
        {"beyond the output, clipped short of a row",
         {.Picture = Art::Box, .To = {-8, 32, 72, 32}, .Clip = shortOfARow},
         false,
         true},
        {"cut to a clip around the tiles",
         {.Picture = Art::Box, .To = {20, 20, 60, 60}, .Clip = Rect{30, 30, 40, 40}},
         true,
         true},
        {"turned", {.Picture = Art::Box, .To = {32, 32, 32, 32}, .IsTurned = true}, true, true},
        {"at its own size, clipped to its inside",
         {.Picture = Art::Box,
          .To = {40, 40, 6, 6},
          .From = {0, 0, 6, 6},
          .Clip = Rect{41, 41, 4, 4}},
         false,
         true},
        {"at its own size, clipped to its inside and an edge",
         {.Picture = Art::Box,
          .To = {40, 40, 6, 6},
          .From = {0, 0, 6, 6},
          .Clip = Rect{40, 41, 5, 4}},
         false,
         false},
        {"with its soft edge outside the tiles",
         {Art::Box, {0, 0, 96, 96}, {0, 0, 6, 6}},
         true,
         true},
        {"with its soft edge over the tiles",
         {Art::Box, {32, 32, 32, 32}, {0, 0, 6, 6}},
         false,
         false},
        {"see-through",
         {.Picture = Art::Box, .To = {32, 32, 32, 32}, .Tint = {200, 120, 40, 254}},
         false,
         false},
        {"added", {.Picture = Art::Box, .To = {32, 32, 32, 32}, .IsAdditive = true}, false, false},
        {"a cat", {Art::Cat, {32, 32, 32, 32}, {30, 30, 60, 60}}, false, false},
        // Only the tiles that the cat reaches beyond the box are painted again, with the cat alone.
        {"the cat beyond it", {Art::Box, {32, 32, 32, 32}}, true, false, Rect{40, 33, 40, 31}},
    };
    for (const Case& test : cases) {
        Copy cat = catAfter;
        if (test.CatTo) cat.To = *test.CatTo;
        const auto [areas, counts] =
            Repainted(ListOf({catBefore, test.Box}), ListOf({cat, test.Box}));
        // Where the box hides every tile that the cat reaches, nothing shows a change.
        ASSERT_TRUE(test.Hides || !areas.empty()) << test.Name;
        const int painted = static_cast<int>(areas.size());
        if (test.Hides) {
            EXPECT_EQ(counts.Shapes, painted) << test.Name;
        } else {
            EXPECT_GT(counts.Shapes, painted) << test.Name;
        }
        EXPECT_EQ(counts.PlainCopies > 0, test.IsPlain) << test.Name;
    }
}

// A cat that walks wholly under the box, within the tiles that it hides, changes nothing shown,
// and nothing is painted again; once it comes out, it is.
TEST_F(OpaqueHidingTest, WhatMovesWhollyUnderAnOpaqueCopyIsNotPaintedAgain) {
    const Copy box{Art::Box, {32, 32, 32, 32}};
    const auto withCatAt = [&](float x) {
        return ListOf(
            {{Art::Cat, {x, 36.5f, 20, 20}, {40, 40, 40, 40}, {255, 255, 255, 255}}, box});
    };
    // The box is scaled once painted, and known to hide the tiles from then on.
    (void)Repainted(withCatAt(34.5f), withCatAt(36.5f));
    const auto [under, counts] = Repainted(withCatAt(36.5f), withCatAt(40.5f));
    EXPECT_TRUE(under.empty());
    const auto [out, outCounts] = Repainted(withCatAt(40.5f), withCatAt(58.5f));
    EXPECT_FALSE(out.empty());
}

// Once the atlas has let go of its textures, what it stores next may lie where the box lay.
TEST_F(OpaqueHidingTest, TexelsThatAreNoLongerOpaqueAreBlended) {
    const Copy box{Art::Box, {32, 32, 32, 32}};
    const DrawList list = ListOf({box});
    Painter().Paint(list);
    EXPECT_EQ(Painter().LastCounts().PlainCopies, 1);
    Painter().ForgetTextures();
    const Handle<Node> canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>()->GetNode().AddComponent<Image>()->SetSprite({"emoji:🐈"});
    (void)Painter().Prepare();
    ASSERT_EQ(Differing(PaintedWhole(list, &Host::Painter::Paint),
                        PaintedWhole(list, &Host::Painter::PaintPlainly)),
              0);
    EXPECT_EQ(Painter().LastCounts().PlainCopies, 0);
}

} // namespace
} // namespace Testing
