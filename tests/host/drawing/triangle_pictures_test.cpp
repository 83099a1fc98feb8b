#include "host/drawing/sdl_surface.h"
#include "host/drawing/triangle_pictures.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <random>

namespace Testing {
namespace {

using namespace Engine;

constexpr Vec2Int OutputSize{96, 80};
constexpr Vec2Int TextureSize{64, 64};

// An output of the software renderer: its own surface, or a texture drawn into.
struct OutputKind {
    Uint32 Format;
    bool IsTexture;
};

void PrintTo(const OutputKind& output, std::ostream* out) {
    *out << SDL_GetPixelFormatName(output.Format) << (output.IsTexture ? " texture" : "");
}

// A software renderer over a noisy picture, and a texture of opaque, clear and half clear texels.
class TrianglePicturesTest : public testing::TestWithParam<OutputKind> {
protected:
    void SetUp() override {
        const Uint32 format = GetParam().Format;
        _output.reset(SDL_CreateRGBSurfaceWithFormat(0, OutputSize.x, OutputSize.y, 32, format));
        ASSERT_TRUE(_output);
        _renderer.reset(SDL_CreateSoftwareRenderer(_output.get()));
        ASSERT_TRUE(_renderer) << SDL_GetError();
        _noise = SDL_CreateTexture(_renderer.get(), format, SDL_TEXTUREACCESS_STATIC, OutputSize.x,
                                   OutputSize.y);
        ASSERT_TRUE(_noise);
        SDL_SetTextureBlendMode(_noise, SDL_BLENDMODE_NONE);
        if (GetParam().IsTexture) {
            _target = SDL_CreateTexture(_renderer.get(), format, SDL_TEXTUREACCESS_TARGET,
                                        OutputSize.x, OutputSize.y);
            ASSERT_TRUE(_target);
            SDL_SetRenderTarget(_renderer.get(), _target);
        }
        // As the painter makes them, so that the pictures can read its texels.
        Texture = SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                    SDL_TEXTUREACCESS_STREAMING, TextureSize.x, TextureSize.y);
        ASSERT_TRUE(Texture);
        Fill({0, 0, TextureSize.x, TextureSize.y});
        Pictures.emplace(_renderer.get());
        // Onto the renderer's own surface, the pictures are blended straight into its pixels.
        if (!GetParam().IsTexture) Pictures->SetOutput(_output.get());
    }

    void TearDown() override {
        Pictures.reset();
        SDL_DestroyTexture(Texture);
        SDL_DestroyTexture(_noise);
        if (_target) SDL_DestroyTexture(_target);
        _renderer.reset();
    }

    void Fill(const SDL_Rect& texels) {
        std::vector<Uint32> pixels(static_cast<std::size_t>(texels.w * texels.h));
        for (Uint32& pixel : pixels) {
            const Uint32 kind = Random() % 4;
            const Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : Random() % 256;
            pixel = alpha << 24 | (Random() & 0xffffff);
        }
        SDL_UpdateTexture(Texture, &texels, pixels.data(), texels.w * 4);
    }

    // Two triangles of an upright rectangle whose texels run the other way across or down, as the
    // frame builder makes a picture mirrored by its scale. Mirrored both ways, the renderer would
    // take the two for a turned copy.
    std::array<DrawVertex, 6> Quad(Vec2 at, Vec2 size, Pixel tint, Vec2 texel, Vec2 texels,
                                   int flip) {
        const Vec2 uvMin{texel.x / static_cast<float>(TextureSize.x),
                         texel.y / static_cast<float>(TextureSize.y)};
        const Vec2 uvMax{(texel.x + texels.x) / static_cast<float>(TextureSize.x),
                         (texel.y + texels.y) / static_cast<float>(TextureSize.y)};
        float left = at.x, right = at.x + size.x, top = at.y, bottom = at.y + size.y;
        if (flip & 1) std::swap(left, right);
        if (flip & 2) std::swap(top, bottom);
        const DrawVertex topLeft{{left, top}, tint, uvMin},
            topRight{{right, top}, tint, {uvMax.x, uvMin.y}},
            bottomRight{{right, bottom}, tint, uvMax},
            bottomLeft{{left, bottom}, tint, {uvMin.x, uvMax.y}};
        return {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
    }

    void Noise() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(OutputSize.x * OutputSize.y));
        for (Uint32& pixel : pixels) pixel = static_cast<Uint32>(Random());
        SDL_UpdateTexture(_noise, nullptr, pixels.data(), OutputSize.x * 4);
        SDL_RenderSetClipRect(_renderer.get(), nullptr);
        SDL_RenderCopy(_renderer.get(), _noise, nullptr, nullptr);
    }

    // Where the output has no alpha, only the colours.
    std::vector<Uint32> Shown() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(OutputSize.x * OutputSize.y));
        SDL_RenderReadPixels(_renderer.get(), nullptr, GetParam().Format, pixels.data(),
                             OutputSize.x * 4);
        if (!SDL_ISPIXELFORMAT_ALPHA(GetParam().Format)) {
            for (Uint32& pixel : pixels) pixel &= 0xffffff;
        }
        return pixels;
    }

    // A triangle with a texel and a tint of its own at each corner.
    std::array<DrawVertex, 3> Triangle(const std::array<Vec2, 3>& corners,
                                       const std::array<Vec2, 3>& texels,
                                       const std::array<Pixel, 3>& tints) {
        std::array<DrawVertex, 3> triangle;
        for (std::size_t i = 0; i < 3; ++i) {
            triangle[i] = {corners[i],
                           tints[i],
                           {texels[i].x / static_cast<float>(TextureSize.x),
                            texels[i].y / static_cast<float>(TextureSize.y)}};
        }
        return triangle;
    }

    // The triangles handed over together, within the renderer's clip.
    void ByRenderer(const DrawVertex* vertices, int count, bool isAdditive) {
        SDL_SetTextureBlendMode(Texture, isAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        constexpr int stride = sizeof(DrawVertex);
        SDL_RenderGeometryRaw(_renderer.get(), Texture, &vertices->Position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&vertices->Tint), stride,
                              &vertices->Uv.x, stride, count, nullptr, 0, 0);
    }
    // How many pixels shown differ from `drawn`.
    int DifferingFrom(const std::vector<Uint32>& drawn) {
        const std::vector<Uint32> painted = Shown();
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != painted[i];
        return differing;
    }

    // What the renderer draws of the vertices, the triangles of each shape handed over together,
    // and what the pictures paint of them in one paint, each over the same noise; how many pixels
    // differ. With `recall`, each shape is painted with it, as the painter paints a shape taken
    // again.
    template <std::size_t Count>
    int Differing(const std::vector<std::array<DrawVertex, Count>>& shapes, bool isAdditive,
                  const SDL_Rect& clip, Host::TrianglePictures::Recall* recall = nullptr) {
        SDL_Renderer* renderer = _renderer.get();
        const std::uint32_t seed = static_cast<std::uint32_t>(Random());
        Random.seed(seed);
        Noise();
        SDL_RenderSetClipRect(renderer, &clip);
        for (const auto& shape : shapes) ByRenderer(shape.data(), Count, isAdditive);
        const std::vector<Uint32> drawn = Shown();
        Random.seed(seed);
        Noise();
        SDL_RenderSetClipRect(renderer, &clip);
        for (const auto& shape : shapes) {
            Pictures->Paint(0, Texture, TextureSize, shape.data(), Count, isAdditive, clip, recall);
        }
        Pictures->Flush();
        Pictures->EndPaint();
        return DifferingFrom(drawn);
    }
    template <std::size_t Count>
    int Differing(const std::array<DrawVertex, Count>& shape, bool isAdditive, const SDL_Rect& clip,
                  Host::TrianglePictures::Recall* recall = nullptr) {
        return Differing(std::vector{shape}, isAdditive, clip, recall);
    }

    Pixel RandomTint() {
        return {static_cast<std::uint8_t>(Random()), static_cast<std::uint8_t>(Random()),
                static_cast<std::uint8_t>(Random()), static_cast<std::uint8_t>(Random())};
    }
    float Tenths(int from, int to) {
        return static_cast<float>(from * 10 + static_cast<int>(Random() % ((to - from) * 10))) / 10;
    }

    SDL_Renderer* Renderer() const { return _renderer.get(); }

    std::mt19937 Random{7};
    SDL_Texture* Texture = nullptr;
    std::optional<Host::TrianglePictures> Pictures;

private:
    Host::Surface _output;
    SDL_Texture* _noise = nullptr;
    SDL_Texture* _target = nullptr;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
};

// At fractional places, partly outside the output and the clip, tinted or not, blended or added;
// the first time handed to the renderer, the second painted from the kept picture.
TEST_P(TrianglePicturesTest, PaintsWhatTheRendererDrawsOfAMirroredPair) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    for (int trial = 0; trial < 200; ++trial) {
        const Vec2 at{Tenths(-20, OutputSize.x), Tenths(-20, OutputSize.y)};
        const Vec2 size{Tenths(1, 70), Tenths(1, 70)};
        const Vec2 texel{Tenths(0, 30), Tenths(0, 30)}, texels{Tenths(1, 30), Tenths(1, 30)};
        const Pixel tint = trial % 2 == 0 ? Pixel{255, 255, 255, 255} : RandomTint();
        const bool isAdditive = trial % 5 == 0;
        const SDL_Rect clip = trial % 3 == 0 ? SDL_Rect{12, 9, 50, 40} : whole;
        const auto quad = Quad(at, size, tint, texel, texels, 1 + trial % 2);
        for (const char* time : {"first", "kept"}) {
            EXPECT_EQ(Differing(quad, isAdditive, clip), 0)
                << time << ", trial " << trial << " at " << at.x << ", " << at.y << " of " << size.x
                << " x " << size.y << (isAdditive ? ", added" : "");
        }
    }
    EXPECT_GT(Pictures->Count(), 100);
}

// The same for lone triangles of any shape and either winding, each corner with its own tint, or
// one for all.
TEST_P(TrianglePicturesTest, PaintsWhatTheRendererDrawsOfALoneTriangle) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    for (int trial = 0; trial < 300; ++trial) {
        std::array<Vec2, 3> corners, texels;
        for (std::size_t i = 0; i < 3; ++i) {
            corners[i] = {Tenths(-30, OutputSize.x + 10), Tenths(-30, OutputSize.y + 10)};
            texels[i] = {Tenths(0, TextureSize.x), Tenths(0, TextureSize.y)};
        }
        const Pixel one = RandomTint();
        const std::array<Pixel, 3> tints =
            trial % 3 == 0   ? std::array<Pixel, 3>{one, one, one}
            : trial % 3 == 1 ? std::array<Pixel, 3>{RandomTint(), RandomTint(), RandomTint()}
                             : std::array<Pixel, 3>{one, one, RandomTint()};
        const bool isAdditive = trial % 5 == 0;
        const SDL_Rect clip = trial % 4 == 0 ? SDL_Rect{12, 9, 50, 40} : whole;
        const auto triangle = Triangle(corners, texels, tints);
        for (const char* time : {"first", "kept"}) {
            EXPECT_EQ(Differing(triangle, isAdditive, clip), 0)
                << time << ", trial " << trial << (isAdditive ? ", added" : "");
        }
    }
    EXPECT_GT(Pictures->Count(), 150);
}

// The triangles of one mesh share their edges, where the renderer blends a pixel of both, and
// kept ones painted one after another are written back together.
TEST_P(TrianglePicturesTest, PaintsAMeshOfKeptTrianglesAsTheRendererDrawsEachInTurn) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    for (int trial = 0; trial < 40; ++trial) {
        const Vec2 center{Tenths(0, OutputSize.x), Tenths(0, OutputSize.y)};
        const float radius = Tenths(4, 40);
        const Pixel inner = RandomTint(), outer = RandomTint();
        std::vector<std::array<DrawVertex, 3>> fan;
        for (int i = 0; i < 8; ++i) {
            const auto rim = [&](int k) {
                const float angle = static_cast<float>(k) * 0.6f;
                return center + Vec2{std::cos(angle), std::sin(angle)} * radius;
            };
            fan.push_back(Triangle({center, rim(i), rim(i + 1)}, {Vec2{8, 8}, {30, 9}, {12, 40}},
                                   {inner, outer, i % 2 == 0 ? outer : inner}));
        }
        // And one far off, painted between them.
        fan.insert(fan.begin() + 4, Triangle({Vec2{1, 1}, {9, 2}, {3, 8}},
                                             {Vec2{1, 1}, {5, 1}, {1, 5}}, {inner, inner, inner}));
        const bool isAdditive = trial % 4 == 0;
        const SDL_Rect clip = trial % 3 == 0 ? SDL_Rect{12, 9, 50, 40} : whole;
        for (const char* time : {"first", "kept"})
            EXPECT_EQ(Differing(fan, isAdditive, clip), 0) << time << ", trial " << trial;
    }
}

// A picture is kept for its whole pixels, texels and tints, wherever it stands, once it is shown
// again within a few paints, until it is not shown, or its texels change.
TEST_P(TrianglePicturesTest, KeepsAPictureWhileItIsShownAndItsTexelsStay) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    const Pixel white{255, 255, 255, 255};
    const auto at = [&](Vec2 place) { return Quad(place, {30, 20}, white, {2, 3}, {30, 20}, 1); };
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole), 0);
    EXPECT_EQ(Pictures->Count(), 0) << "shown once, it is drawn by the renderer";
    EXPECT_EQ(Differing(at({31.4f, 5.9f}), false, whole), 0);
    EXPECT_EQ(Pictures->Count(), 1);
    EXPECT_EQ(Differing(at({-5.5f, 5}), false, whole), 0);
    EXPECT_EQ(Differing(at({-5.5f, 5}), false, whole), 0);
    EXPECT_EQ(Pictures->Count(), 2) << "truncated toward zero, a pixel wider";

    // Each of a lone triangle's tints tells it apart.
    const auto lone = [&](Pixel last) {
        return Triangle({Vec2{10, 10}, {40, 12}, {20, 50}}, {Vec2{2, 2}, {30, 4}, {8, 40}},
                        {white, white, last});
    };
    for (const Pixel last : {white, Pixel{255, 255, 254, 255}}) {
        EXPECT_EQ(Differing(lone(last), false, whole), 0);
        EXPECT_EQ(Differing(lone(last), false, whole), 0);
    }
    EXPECT_EQ(Pictures->Count(), 4);

    // One shown again over two seconds later is drawn by the renderer again.
    const auto once =
        Triangle({Vec2{3, 3}, {20, 3}, {3, 20}}, {Vec2{}, {9, 0}, {0, 9}}, {white, white, white});
    EXPECT_EQ(Differing(once, false, whole), 0);
    for (int paint = 0; paint < 250; ++paint) Pictures->EndPaint();
    EXPECT_EQ(Differing(once, false, whole), 0);
    EXPECT_EQ(Pictures->Count(), 4);

    Pictures->DropUnused();
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole), 0);
    Pictures->DropUnused();
    EXPECT_EQ(Pictures->Count(), 1);

    // Texels beside its own, or the same texels of another texture, leave it; its own are
    // painted anew, also when they are one of several changes told before the next paint.
    Pictures->TexelsChanged(0, {40, 40, 10, 10});
    Pictures->TexelsChanged(1, {20, 10, 4, 4});
    EXPECT_EQ(Pictures->Count(), 1);
    Fill({20, 10, 4, 4});
    for (const PixelRect& changed : {PixelRect{60, 2, 3, 3}, {20, 10, 4, 4}, {0, 60, 2, 2}})
        Pictures->TexelsChanged(0, changed);
    EXPECT_EQ(Pictures->Count(), 0);
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole), 0);
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole), 0);
    EXPECT_EQ(Pictures->Count(), 1);
}

// Shown in several areas of one paint, as a large turning picture is, it is handed to the renderer
// in each; only a later paint that shows it again keeps it.
TEST_P(TrianglePicturesTest, APictureIsKeptOnlyWhenALaterPaintShowsItAgain) {
    const Pixel white{255, 255, 255, 255};
    const auto quad = Quad({10.2f, 10.5f}, {60, 50}, white, {2, 3}, {40, 40}, 1);
    for (const SDL_Rect& area :
         {SDL_Rect{0, 0, 30, OutputSize.y}, SDL_Rect{30, 0, 30, 40}, SDL_Rect{30, 40, 66, 40}}) {
        Pictures->Paint(0, Texture, TextureSize, quad.data(), 6, false, area);
    }
    Pictures->Flush();
    Pictures->EndPaint();
    EXPECT_EQ(Pictures->Count(), 0);
    EXPECT_EQ(Differing(quad, false, {0, 0, OutputSize.x, OutputSize.y}), 0);
    EXPECT_EQ(Pictures->Count(), 1);
}

// A shape remembers where it found its picture, and finds it there again only while it is the same
// picture: not once its texels have changed, or it was let go, or the shape lies otherwise.
TEST_P(TrianglePicturesTest, APictureRecalledByAShapeIsOneStillKept) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    const auto at = [&](Vec2 place, Pixel tint = {255, 255, 255, 255}) {
        return Quad(place, {30, 20}, tint, {2, 3}, {30, 20}, 1);
    };
    Host::TrianglePictures::Recall recall;
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole, &recall), 0);
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole, &recall), 0);
    ASSERT_EQ(Pictures->Count(), 1);
    EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole, &recall), 0) << "recalled";
    EXPECT_TRUE(recall.IsOwn);
    // Taken over by a shape with another tint, as the reading hands a shape read anew the recall
    // of a like one: the picture recalled is not its own.
    recall.IsOwn = false;
    EXPECT_EQ(Differing(at({12.2f, 10.5f}, {200, 100, 50, 160}), false, whole, &recall), 0)
        << "another tint";
    EXPECT_EQ(Differing(at({12.2f, 10.5f}, {200, 100, 50, 160}), false, whole, &recall), 0);
    EXPECT_EQ(Pictures->Count(), 2);
    EXPECT_EQ(Differing(at({12.2f, 10.5f}, {200, 100, 50, 160}), false, whole, &recall), 0)
        << "its own recalled";

    // New texels under it: the one recalled is gone, and one kept anew.
    Fill({10, 10, 8, 8});
    Pictures->TexelsChanged(0, {10, 10, 8, 8});
    EXPECT_EQ(Pictures->Count(), 0);
    recall.IsOwn = false;
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole, &recall), 0) << paint;

    // Let go when not shown, and drawn again by the renderer.
    Pictures->DropUnused();
    Pictures->DropUnused();
    EXPECT_EQ(Pictures->Count(), 0);
    Fill({2, 3, 30, 20});
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_EQ(Differing(at({10.2f, 10.5f}), false, whole, &recall), 0) << paint;
}

// Among many kept pictures, each painted again is the one kept, also after others were let go:
// painted from its texels as they were when it was kept, where one drawn anew shows the new ones.
TEST_P(TrianglePicturesTest, FindsEachOfManyKeptPicturesAgain) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    const Pixel white{255, 255, 255, 255};
    std::vector<std::array<DrawVertex, 3>> triangles;
    for (int i = 0; i < 300; ++i) {
        const Vec2 at{static_cast<float>(i % 20) * 4.f, static_cast<float>(i / 20) * 4.f};
        const float across = static_cast<float>(10 + i % 50),
                    down = static_cast<float>(20 + i / 50);
        triangles.push_back(
            Triangle({at, at + Vec2{6.f + static_cast<float>(i % 7), 1}, at + Vec2{2, 9}},
                     {Vec2{1, 1}, {across, 3}, {4, down}}, {white, white, white}));
    }
    for (const auto& triangle : triangles) {
        EXPECT_EQ(Differing(triangle, false, whole), 0);
        EXPECT_EQ(Differing(triangle, false, whole), 0);
    }
    ASSERT_EQ(Pictures->Count(), 300);
    Pictures->DropUnused();
    for (std::size_t i = 0; i < triangles.size(); i += 2)
        EXPECT_EQ(Differing(triangles[i], false, whole), 0);
    Pictures->DropUnused();
    ASSERT_EQ(Pictures->Count(), 150);

    // Long since seen, and with other texels that the pictures are not told of.
    for (int paint = 0; paint < 60; ++paint) Pictures->EndPaint();
    Fill({0, 0, TextureSize.x, TextureSize.y});
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (i % 2 == 0)
            EXPECT_GT(Differing(triangles[i], false, whole), 0) << "kept " << i;
        else
            EXPECT_EQ(Differing(triangles[i], false, whole), 0) << "let go " << i;
    }
}

// Two overlapping shapes, each painted with a recall of its own into every tile of a grid of
// uneven tiles in turn, as the painter paints what reaches several groups of tiles: each pixel is
// painted once, where the renderer draws each shape whole, whether the shape is drawn anew (the
// first paint), drawn into a kept picture (the second) or blended from it (the third).
TEST_P(TrianglePicturesTest, AShapeInManyAreasOfAPaintPaintsEachPixelOnce) {
    const SDL_Rect whole{0, 0, OutputSize.x, OutputSize.y};
    const std::array<int, 5> columns{0, 17, 40, 41, OutputSize.x};
    const std::array<int, 4> rows{0, 23, 48, OutputSize.y};
    std::vector<SDL_Rect> tiles;
    for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
        for (std::size_t column = 0; column + 1 < columns.size(); ++column) {
            tiles.push_back({columns[column], rows[row], columns[column + 1] - columns[column],
                             rows[row + 1] - rows[row]});
        }
    }
    for (int trial = 0; trial < 60; ++trial) {
        std::array<Vec2, 3> corners, texels;
        for (std::size_t i = 0; i < 3; ++i) {
            corners[i] = {Tenths(-10, OutputSize.x + 10), Tenths(-10, OutputSize.y + 10)};
            texels[i] = {Tenths(0, TextureSize.x), Tenths(0, TextureSize.y)};
        }
        const auto lone = Triangle(corners, texels, {RandomTint(), RandomTint(), RandomTint()});
        const auto quad = Quad({Tenths(-10, 50), Tenths(-10, 40)}, {Tenths(20, 60), Tenths(20, 50)},
                               trial % 2 == 0 ? Pixel{255, 255, 255, 255} : RandomTint(),
                               {Tenths(0, 20), Tenths(0, 20)}, {Tenths(5, 40), Tenths(5, 40)}, 1);
        const bool isAdditive = trial % 5 == 0;
        Host::TrianglePictures::Recall loneRecall, quadRecall;
        for (const char* time : {"first", "kept", "recalled"}) {
            const std::uint32_t seed = static_cast<std::uint32_t>(Random());
            Random.seed(seed);
            Noise();
            SDL_RenderSetClipRect(Renderer(), &whole);
            ByRenderer(lone.data(), 3, isAdditive);
            ByRenderer(quad.data(), 6, isAdditive);
            const std::vector<Uint32> drawn = Shown();
            Random.seed(seed);
            Noise();
            for (const SDL_Rect& tile : tiles) {
                SDL_RenderSetClipRect(Renderer(), &tile);
                Pictures->Paint(0, Texture, TextureSize, lone.data(), 3, isAdditive, tile,
                                &loneRecall);
                Pictures->Paint(0, Texture, TextureSize, quad.data(), 6, isAdditive, tile,
                                &quadRecall);
                Pictures->Flush();
            }
            Pictures->EndPaint();
            EXPECT_EQ(DifferingFrom(drawn), 0)
                << time << ", trial " << trial << (isAdditive ? ", added" : "");
        }
    }
    EXPECT_GT(Pictures->Count(), 60);
}

// Every alpha over every colour, each channel worked out as the renderer blends a triangle's pixel
// (the kept colour, already multiplied by its alpha, and what shows through of the one under,
// divided by 255 and truncated), or adds it; both ways of blending a row.
TEST(TrianglePicturesRowTest, BlendsEveryAlphaOverEveryColourExactly) {
    std::mt19937 random(11);
    std::array<std::uint32_t, 256> kept, under, blended;
    for (const bool isAdditive : {false, true}) {
        for (const std::uint32_t shownBits : {0xffffffffu, 0xffffffu}) {
            for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
                for (std::uint32_t colour = 0; colour < 256; ++colour) {
                    std::uint32_t over = alpha << 24;
                    for (const int shift : {0, 8, 16})
                        over |= static_cast<std::uint32_t>(random() % (alpha + 1)) << shift;
                    kept[colour] = over;
                    under[colour] = colour | (255 - colour) << 8 | colour << 16 |
                                    static_cast<std::uint32_t>(random()) << 24;
                }
                for (const auto blend : {&Host::TrianglePictures::BlendRow,
                                         &Host::TrianglePictures::BlendRowPlainly}) {
                    blended = under;
                    blend(kept.data(), blended.data(), 256, shownBits, isAdditive);
                    for (std::size_t i = 0; i < 256; ++i) {
                        std::uint32_t expected = under[i];
                        if (kept[i] != 0) {
                            expected = 0;
                            for (const int shift : {0, 8, 16, 24}) {
                                const std::uint32_t over = kept[i] >> shift & 0xff,
                                                    was = under[i] >> shift & 0xff;
                                const std::uint32_t channel =
                                    !isAdditive   ? over + was * (255 - alpha) / 255
                                    : shift == 24 ? was
                                                  : std::min<std::uint32_t>(over + was, 255);
                                expected |= channel << shift;
                            }
                            expected &= shownBits;
                        }
                        ASSERT_EQ(blended[i], expected)
                            << std::hex << kept[i] << " over " << under[i]
                            << (isAdditive ? ", added" : "")
                            << (blend == &Host::TrianglePictures::BlendRow ? "" : ", plainly");
                    }
                }
            }
        }
    }
}

// Rows of every length from every place, of clear, opaque and see-through pixels, mixed or in runs:
// the fast blend leaves what the plain one leaves, and nothing beside the row.
TEST(TrianglePicturesRowTest, BlendsARowAsPixelByPixel) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 4000; ++trial) {
        const int count = trial % 23, start = trial / 23 % 4;
        const bool isAdditive = trial % 3 == 0, isRun = trial % 4 < 2;
        const std::uint32_t shownBits = trial % 5 == 0 ? 0xffffffu : 0xffffffffu;
        std::vector<std::uint32_t> kept(40), under(40);
        std::uint32_t kind = random() % 3;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (!isRun || i % 4 == 0) kind = random() % 3;
            const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
            std::uint32_t over = alpha << 24;
            for (const int shift : {0, 8, 16})
                over |= static_cast<std::uint32_t>(random() % (alpha + 1)) << shift;
            kept[i] = over;
            under[i] = static_cast<std::uint32_t>(random());
        }
        std::vector<std::uint32_t> fast = under, plain = under;
        Host::TrianglePictures::BlendRow(kept.data() + start, fast.data() + start, count, shownBits,
                                         isAdditive);
        Host::TrianglePictures::BlendRowPlainly(kept.data() + start, plain.data() + start, count,
                                                shownBits, isAdditive);
        ASSERT_EQ(fast, plain) << "trial " << trial << ", " << count << " from " << start
                               << (isAdditive ? ", added" : "");
    }
}

// The window's surface and the screenshot's canvas, and textures of those formats and of one with
// an alpha to blend.
INSTANTIATE_TEST_SUITE_P(Outputs, TrianglePicturesTest,
                         testing::Values(OutputKind{SDL_PIXELFORMAT_RGB888, false},
                                         OutputKind{SDL_PIXELFORMAT_BGR888, false},
                                         OutputKind{SDL_PIXELFORMAT_RGB888, true},
                                         OutputKind{SDL_PIXELFORMAT_BGR888, true},
                                         OutputKind{SDL_PIXELFORMAT_ARGB8888, true}),
                         [](const auto& output) {
                             return std::string(SDL_GetPixelFormatName(output.param.Format) +
                                                std::strlen("SDL_PIXELFORMAT_")) +
                                    (output.param.IsTexture ? "Texture" : "");
                         });

} // namespace
} // namespace Testing
