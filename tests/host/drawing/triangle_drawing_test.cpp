/*
 * Checks that `TriangleDrawing::Draw` leaves the same pixels as SDL's software renderer, bit for
 * bit, for one textured triangle at a time. Both draw in turn onto the fixture's one surface and
 * read the same texture: `Differing` lays noise, lets the renderer draw, copies the result, lays
 * the same noise again, lets `Draw` draw, and counts the pixels that disagree. The triangles come
 * from a table of named cases, from that table turned and shifted, from random shapes, and from
 * narrow spans under many clips. A last test covers triangles that `Draw` has to decline by
 * returning false. The whole suite runs once for each of four output formats.
 */
#include "host/drawing/sdl_surface.h"
#include "host/drawing/triangle_drawing.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>

namespace Testing {
namespace {

using namespace Engine;

// Also the size of the default clip. Cases with corners at 70 or 90 count on the sheet being
// smaller than that, so enlarging it would take away what they test.
constexpr Vec2Int SheetSize{48, 40};
constexpr Vec2Int TexelsSize{16, 16};

// One triangle: its corners in pixels and texels, a tint for each corner, blended or added, and
// the clip.
struct TriangleCase {
    // Shown only in the message of a failed comparison.
    const char* Name;
    std::array<Vec2, 3> Corners, Texels;
    std::array<Pixel, 3> Tints;
    bool IsAdditive = false;
    // The last two fields have defaults so that most cases can leave them out; a case with a clip
    // of its own has to spell out `IsAdditive` before it.
    SDL_Rect Clip{0, 0, SheetSize.x, SheetSize.y};
};

// Between them they change nothing, both colour and alpha, alpha alone, and colour alone.
constexpr Pixel Plain{255, 255, 255, 255}, Tinted{200, 120, 40, 160}, Faded{255, 255, 255, 90},
    Greener{10, 250, 128, 255};

// Where the renderer decides by its own rules: the edges that it draws and those it leaves, either
// winding, corners truncated toward zero, the largest texels taken one less, and the tints of the
// corners weighed across the triangle.
const TriangleCase TriangleCases[] = {
    {"flat top, clockwise",
     {Vec2{4, 4}, {30, 4}, {4, 30}},
     {Vec2{0, 0}, {16, 0}, {0, 16}},
     {Plain, Plain, Plain}},
    {"flat top, the other way",
     {Vec2{4, 4}, {4, 30}, {30, 4}},
     {Vec2{0, 0}, {0, 16}, {16, 0}},
     {Plain, Plain, Plain}},
    {"flat bottom",
     {Vec2{20, 3}, {36, 25}, {2, 25}},
     {Vec2{8, 0}, {16, 16}, {0, 16}},
     {Plain, Plain, Plain}},
    {"flat bottom, the other way",
     {Vec2{20, 3}, {2, 25}, {36, 25}},
     {Vec2{8, 0}, {0, 16}, {16, 16}},
     {Plain, Plain, Plain}},
    {"upright right edge",
     {Vec2{30, 2}, {30, 33}, {5, 18}},
     {Vec2{16, 0}, {16, 16}, {0, 8}},
     {Plain, Plain, Plain}},
    {"corners between pixels",
     {Vec2{3.9f, 2.1f}, {40.7f, 9.5f}, {11.2f, 37.99f}},
     {Vec2{0.4f, 0.6f}, {15.9f, 3.3f}, {5.5f, 15.2f}},
     {Plain, Plain, Plain}},
    {"corners left of and above the output",
     {Vec2{-0.5f, -1.5f}, {25, -0.9f}, {-3.2f, 30}},
     {Vec2{0, 0}, {16, 0}, {0, 16}},
     {Plain, Plain, Plain}},
    {"past the output's far sides",
     {Vec2{10, 10}, {70, 20}, {20, 90}},
     {Vec2{0, 0}, {16, 5}, {3, 16}},
     {Plain, Plain, Plain}},
    {"a sliver",
     {Vec2{2, 5}, {45, 7}, {2, 6}},
     {Vec2{0, 0}, {16, 16}, {0, 1}},
     {Plain, Plain, Plain}},
    {"one column of texels",
     {Vec2{6, 6}, {30, 8}, {10, 35}},
     {Vec2{8, 0}, {8, 16}, {8, 8}},
     {Plain, Plain, Plain}},
    {"the texels upside down",
     {Vec2{6, 6}, {40, 6}, {6, 36}},
     {Vec2{16, 16}, {0, 16}, {16, 0}},
     {Plain, Plain, Plain}},
    {"tinted",
     {Vec2{5, 3}, {42, 12}, {12, 38}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Tinted, Tinted, Tinted}},
    {"faded only",
     {Vec2{5, 3}, {42, 12}, {12, 38}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Faded, Faded, Faded}},
    {"a tint for each corner",
     {Vec2{5, 3}, {42, 12}, {12, 38}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Tinted, Greener, Faded}},
    {"fading toward one corner",
     {Vec2{42, 3}, {5, 12}, {30, 38}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Plain, Plain, Faded}},
    {"added",
     {Vec2{5, 3}, {42, 12}, {12, 38}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Tinted, Greener, Plain},
     true},
    {"clipped",
     {Vec2{1, 1}, {46, 4}, {8, 39}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Tinted, Tinted, Tinted},
     false,
     SDL_Rect{9, 7, 20, 15}},
    {"clipped away",
     {Vec2{1, 1}, {20, 4}, {8, 19}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Plain, Plain, Plain},
     false,
     SDL_Rect{30, 25, 10, 10}},
    {"no area",
     {Vec2{1, 1}, {20, 20}, {40, 40.5f}},
     {Vec2{0, 0}, {16, 3}, {2, 16}},
     {Plain, Plain, Plain}},
};

// Of a software renderer over its own surface: what it draws of a triangle over noise, and what
// `TriangleDrawing` draws over the same noise.
class TriangleDrawingTest : public testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        // The surface takes the format under test, while the texture below stays RGBA32, so the
        // two may order their channels differently.
        _output.reset(SDL_CreateRGBSurfaceWithFormat(0, SheetSize.x, SheetSize.y, 32, GetParam()));
        ASSERT_TRUE(_output);
        // The renderer draws into the memory of `_output`, which is why its result can be read
        // from there directly.
        _renderer.reset(SDL_CreateSoftwareRenderer(_output.get()));
        ASSERT_TRUE(_renderer) << SDL_GetError();
        _texture = SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_STREAMING, TexelsSize.x, TexelsSize.y);
        ASSERT_TRUE(_texture);
        std::vector<Uint32> texels(static_cast<std::size_t>(TexelsSize.x * TexelsSize.y));
        for (Uint32& texel : texels) {
            // About a quarter of the texels are fully clear, a quarter fully opaque, and the rest
            // have a random alpha. With a plain random alpha the two ends, 0 and 255, would each
            // turn up once in 256 texels, about once in this whole picture.
            const Uint32 kind = _random() % 4;
            const Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : _random() % 256;
            texel = alpha << 24 | (_random() & 0xffffff);
        }
        SDL_UpdateTexture(_texture, nullptr, texels.data(), TexelsSize.x * 4);
    }
    void TearDown() override {
        // The texture goes first: destroying a renderer also frees its textures, so the other
        // order would free this one twice.
        SDL_DestroyTexture(_texture);
        _renderer.reset();
    }

    // Takes the surface as one run of 48 * 40 = 1920 pixels, which holds only while its rows have
    // no padding, that is, while the pitch is 48 * 4 = 192 bytes.
    std::span<Uint32> Pixels() {
        return {static_cast<Uint32*>(_output->pixels),
                static_cast<std::size_t>(SheetSize.x * SheetSize.y)};
    }
    void Noise() {
        // Written straight into the surface, so a clip left set in the renderer does not hold it
        // back. All four bytes are random, the one that a format without alpha ignores too.
        for (Uint32& pixel : Pixels()) pixel = static_cast<Uint32>(_random());
    }

    std::array<DrawVertex, 3> Vertices(const TriangleCase& triangle) const {
        std::array<DrawVertex, 3> vertices;
        for (std::size_t i = 0; i < 3; ++i) {
            // Texels become fractions of the picture's size, as SDL takes them: texel 8 of 16
            // becomes 0.5, and 16 becomes 1, the far edge.
            vertices[i] = {triangle.Corners[i],
                           triangle.Tints[i],
                           {triangle.Texels[i].x / static_cast<float>(TexelsSize.x),
                            triangle.Texels[i].y / static_cast<float>(TexelsSize.y)}};
        }
        return vertices;
    }

    std::vector<Uint32> ByRenderer(const std::array<DrawVertex, 3>& vertices, bool isAdditive,
                                   const SDL_Rect& clip) {
        SDL_Renderer* renderer = _renderer.get();
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetTextureBlendMode(_texture, isAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        constexpr int stride = sizeof(DrawVertex);
        // The renderer reads positions, tints and texture coordinates in place, stepping one whole
        // `DrawVertex` from corner to corner. The cast needs `Pixel` to be laid out as `SDL_Color`
        // is, four bytes in the order red, green, blue, alpha.
        SDL_RenderGeometryRaw(renderer, _texture, &vertices[0].Position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&vertices[0].Tint), stride,
                              &vertices[0].Uv.x, stride, 3, nullptr, 0, 0);
        // SDL may hold drawing commands back in a batch; without the flush the copy below could be
        // taken before the triangle is drawn.
        SDL_RenderFlush(renderer);
        // A copy, since `Differing` covers the surface with noise again before it compares.
        return {Pixels().begin(), Pixels().end()};
    }

    // False where it leaves the triangle to the renderer.
    bool Drawn(const std::array<DrawVertex, 3>& vertices, bool isAdditive, const SDL_Rect& clip) {
        void* texels = nullptr;
        int pitch = 0;
        // `texels` is valid only until the unlock below, so the sheet made from it must not
        // outlive this call.
        EXPECT_EQ(SDL_LockTexture(_texture, nullptr, &texels, &pitch), 0);
        // SDL gives the pitch in bytes; the sheets take it in pixels of four bytes, hence the
        // division here and for the output.
        const Host::PixelSheet from{static_cast<std::uint32_t*>(texels), pitch / 4, TexelsSize,
                                    SDL_PIXELFORMAT_RGBA32};
        const Host::PixelSheet onto{static_cast<std::uint32_t*>(_output->pixels),
                                    _output->pitch / 4, SheetSize, GetParam()};
        const bool isDrawn = Host::TriangleDrawing::Draw(from, vertices.data(), isAdditive,
                                                         {clip.x, clip.y, clip.w, clip.h}, onto);
        SDL_UnlockTexture(_texture);
        return isDrawn;
    }

    // How many pixels differ, all 32 bits of each, the fourth byte also where the output has no
    // alpha.
    int Differing(const std::array<DrawVertex, 3>& vertices, bool isAdditive,
                  const SDL_Rect& clip) {
        // The generator is seeded twice with a number drawn from itself: both drawings get the
        // same noise, and the next call, drawing a new seed, gets another.
        const std::uint32_t seed = static_cast<std::uint32_t>(_random());
        _random.seed(seed);
        Noise();
        const std::vector<Uint32> drawn = ByRenderer(vertices, isAdditive, clip);
        _random.seed(seed);
        Noise();
        // A triangle declined is a failure here, even if no pixel differs. Cases without area or
        // wholly clipped away must therefore also return true.
        EXPECT_TRUE(Drawn(vertices, isAdditive, clip));
        int differing = 0;
        // Goes over the whole sheet, not only the clip, so a pixel written outside the clip counts
        // as well.
        for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != Pixels()[i];
        return differing;
    }

private:
    // The seed is fixed and googletest makes a new fixture for each test, so a failing test fails
    // the same way when run again.
    std::mt19937 _random{3};
    Host::Surface _output;
    // Declared after `_output`, and so destroyed before the surface it draws onto.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
    SDL_Texture* _texture = nullptr;
};

TEST_P(TriangleDrawingTest, DrawsEachCaseAsTheRenderer) {
    for (const TriangleCase& triangle : TriangleCases)
        EXPECT_EQ(Differing(Vertices(triangle), triangle.IsAdditive, triangle.Clip), 0)
            << triangle.Name;
}

// Every corner of each case turned through the three orders, each shifted by fractions of a pixel.
TEST_P(TriangleDrawingTest, DrawsEveryOrderOfTheCornersAsTheRenderer) {
    for (const TriangleCase& triangle : TriangleCases) {
        for (int turn = 0; turn < 3; ++turn) {
            for (const float shift : {0.f, 0.25f, 0.5f, 0.99f}) {
                std::array<DrawVertex, 3> vertices = Vertices(triangle);
                // Turns whole vertices, so tint and texel stay with their corner, and the winding
                // stays the same; only the corner that comes first changes.
                std::rotate(vertices.begin(), vertices.begin() + turn, vertices.end());
                // Moves some corners into the next pixel and leaves others: with 0.25 added, 3.9
                // becomes 4.15 and truncates to 4 instead of 3, while 30 becomes 30.25 and stays
                // at 30. Down, the shift is half as large, so the two directions do not step
                // together.
                for (DrawVertex& vertex : vertices) vertex.Position += Vec2{shift, shift / 2};
                EXPECT_EQ(Differing(vertices, triangle.IsAdditive, triangle.Clip), 0)
                    << triangle.Name << ", turned " << turn << ", shifted " << shift;
            }
        }
    }
}

// Triangles of every shape the figures' turning limbs take, and slivers whose edges cross many
// pixels from row to row, each within a clip of its own, drawn over noise.
TEST_P(TriangleDrawingTest, DrawsTrianglesOfAnyShapeAsTheRenderer) {
    // Kept apart from the fixture's generator, so the shapes do not depend on how many numbers the
    // noise uses up.
    std::mt19937 random(11);
    const auto any = [&](float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(random);
    };
    const Pixel tints[] = {Plain, Tinted, Faded, Greener};
    for (int drawn = 0; drawn < 300; ++drawn) {
        // Adding, shape and tint go by remainders of 7, 3, 4 and 5, which share no factor, so they
        // come together in changing combinations instead of always the same ones.
        TriangleCase triangle{"any", {}, {}, {}, drawn % 7 == 0};
        // Of any shape, lying or standing.
        const int shape = drawn % 3;
        for (std::size_t i = 0; i < 3; ++i) {
            Vec2& corner = triangle.Corners[i];
            // Up to 12 pixels beyond each side of the 48 by 40 sheet.
            corner = {any(-12, 60), any(-12, 52)};
            // Lying triangles keep the other corners within 4 rows of the first, standing ones
            // within 4 columns. The first corner is the measure, so it has to be set before the
            // others.
            if (i > 0 && shape == 1) corner.y = triangle.Corners[0].y + any(-4, 4);
            if (i > 0 && shape == 2) corner.x = triangle.Corners[0].x + any(-4, 4);
            triangle.Texels[i] = {any(0, 16), any(0, 16)};
            // In every fifth triangle each corner picks its own tint; in the others all three
            // share one.
            triangle.Tints[i] = tints[drawn % 5 == 0 ? random() % 4 : drawn % 4];
        }
        const int x = static_cast<int>(random() % 30), y = static_cast<int>(random() % 30);
        // At least one pixel each way and never past the sheet: from x = 29 the width is 1 to 19,
        // so the clip ends at 48 at the furthest.
        triangle.Clip = {x, y, 1 + static_cast<int>(random() % (SheetSize.x - x)),
                         1 + static_cast<int>(random() % (SheetSize.y - y))};
        const std::array<DrawVertex, 3> vertices = Vertices(triangle);
        EXPECT_EQ(Differing(vertices, triangle.IsAdditive, triangle.Clip), 0)
            << "triangle " << drawn << " at " << vertices[0].Position.x << ","
            << vertices[0].Position.y << " " << vertices[1].Position.x << ","
            << vertices[1].Position.y << " " << vertices[2].Position.x << ","
            << vertices[2].Position.y;
    }
}

// Spans of every length from one pixel to more than two fours, each cut by clips that begin at
// every place within a four and end anywhere, tinted, faded and added: the pixels drawn four at a
// time and those left over are drawn as the renderer draws them.
TEST_P(TriangleDrawingTest, DrawsSpansOfEveryLengthAndClipAsTheRenderer) {
    const TriangleCase kinds[] = {
        {"plain",
         {Vec2{2, 2}, {13, 3}, {3, 38}},
         {Vec2{0, 0}, {16, 2}, {1, 16}},
         {Plain, Plain, Plain}},
        {"tinted",
         {Vec2{2, 2}, {13, 3}, {3, 38}},
         {Vec2{16, 0}, {0, 5}, {9, 16}},
         {Tinted, Tinted, Tinted}},
        {"faded",
         {Vec2{13, 2}, {2, 20}, {12, 38}},
         {Vec2{0, 16}, {16, 0}, {3, 3}},
         {Faded, Faded, Faded}},
        {"added",
         {Vec2{2, 2}, {13, 3}, {3, 38}},
         {Vec2{0, 0}, {16, 2}, {1, 16}},
         {Greener, Greener, Greener},
         true},
        {"one pixel",
         {Vec2{5, 5}, {6, 5}, {5, 6}},
         {Vec2{3, 3}, {4, 3}, {3, 4}},
         {Tinted, Tinted, Tinted}},
    };
    for (const TriangleCase& kind : kinds) {
        for (int x = 0; x < 8; ++x) {
            for (int width = 1; width <= 12; ++width) {
                // Starts from 0 to 7 go twice through the places within a four. The top moves
                // between rows 0, 1 and 2 with the width; the clip may then end at row 42, past
                // the sheet, but no corner lies below row 38.
                const SDL_Rect clip{x, static_cast<int>(width % 3), width, SheetSize.y};
                EXPECT_EQ(Differing(Vertices(kind), kind.IsAdditive, clip), 0)
                    << kind.Name << ", clipped at " << x << " for " << width;
            }
        }
    }
}

// Where the renderer's own numbers would run out of range, or it would take texels from outside
// the picture, the triangle is left to it.
TEST_P(TriangleDrawingTest, LeavesToTheRendererWhatItCannotDrawTheSame) {
    // Only the answer of `Drawn` matters in this test, so no noise is laid and no pixels are
    // compared.
    const SDL_Rect whole{0, 0, SheetSize.x, SheetSize.y};
    TriangleCase far = TriangleCases[0];
    // Far beyond the corners at 70 and 90 that the table expects to be drawn. The clip does not
    // help: the triangle is declined for its corners, though most of it lies outside.
    far.Corners[1] = {5000, 4};
    EXPECT_FALSE(Drawn(Vertices(far), false, whole));
    TriangleCase outside = TriangleCases[0];
    outside.Texels = {Vec2{16, 0}, {16, 16}, {16, 3}};
    outside.Texels[0].x = 16;
    auto vertices = Vertices(outside);
    // 1 * 16 is texel 16, while the columns end at 15. Other cases also reach 16, but at some
    // corners only, and those must be drawn.
    for (DrawVertex& vertex : vertices) vertex.Uv.x = 1;
    EXPECT_FALSE(Drawn(vertices, false, whole)) << "every texel one past the picture's last";
    // 1.5 * 16 is row 24, well past the picture's last row, 15.
    vertices[0].Uv.y = 1.5f;
    EXPECT_FALSE(Drawn(vertices, false, whole));
}

INSTANTIATE_TEST_SUITE_P(Outputs, TriangleDrawingTest,
                         testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                                         SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888),
                         [](const auto& format) {
                             // Skips the common prefix by its length, leaving "RGB888" of
                             // "SDL_PIXELFORMAT_RGB888". Googletest needs these names to be unique
                             // and made of letters, digits and underscores.
                             return std::string(SDL_GetPixelFormatName(format.param) +
                                                std::strlen("SDL_PIXELFORMAT_"));
                         });

} // namespace
} // namespace Testing
