#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "support/host_test.h"
#include "support/painted_pixels.h"

#include <SDL.h>

#include <cstring>
#include <random>
#include <ranges>
#include <string>

namespace Testing {
namespace {

constexpr Vec2Int Output{320, 320};
constexpr int Side = DrawDamage::TileSide;
constexpr Pixel White{255, 255, 255, 255};

using Tiles = std::set<std::pair<int, int>>;

// Lists of shapes of a picture of a cat, painted whole and repainted, by the software renderer
// into a picture that it keeps, as the desktop window's, in each format that a window's pixels
// may have, with or without alpha.
class RepaintTest : public HostTest, public testing::WithParamInterface<Uint32> {
protected:
    RepaintTest() {
        Screen::SetDisplay(Output);
        _kept.reset(SDL_CreateRGBSurfaceWithFormat(0, Output.x, Output.y, 32, GetParam()));
        _renderer.reset(SDL_CreateSoftwareRenderer(_kept.get()));
        _painter.emplace(_renderer.get(), Engine::Atlas::Pace::Steady, _kept.get());
        // The cat fills the canvas, and so the atlas holds it at the output's size.
        const Handle<Node> canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<Image>()->SetSprite({"emoji:🐈"});
        _painter->Repaint(true);
        const DrawList& list = _painter->Prepare();
        const DrawBatch& cat = list.Batches().at(0);
        _texture = cat.State.Texture;
        const Vec2Int size = _painter->TextureSize(_texture);
        _texel = {1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y)};
        _cat = list.Vertices()[static_cast<std::size_t>(cat.First)].Uv;
        for (int i = cat.First; i < cat.First + cat.Count; ++i) {
            const Vec2 uv = list.Vertices()[static_cast<std::size_t>(i)].Uv;
            _cat = {std::min(_cat.x, uv.x), std::min(_cat.y, uv.y)};
        }
        canvas->Destroy();
    }

    ~RepaintTest() override {
        _painter.reset();
        _renderer.reset();
    }

    // The texture coordinates of the cat, some whole texels and a tenth into it.
    Vec2 Texel(float x, float y) const {
        return {_cat.x + (x + 0.1f) * _texel.x, _cat.y + (y + 0.1f) * _texel.y};
    }
    // The texels of texture coordinates, counted from the corner of the cat, and its texture.
    Vec2 FromCat(Vec2 uv) const { return {(uv.x - _cat.x) / _texel.x, (uv.y - _cat.y) / _texel.y}; }
    int CatTexture() const { return _texture; }

    // Stores the picture in the cat's texture, as the atlas stores one that a canvas shows, and
    // returns its corner in texels counted from the corner of the cat.
    Vec2 Store(const char* sprite) {
        const Handle<Node> canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        const Handle<Node> picture = Node::Create("Picture", canvas);
        picture->AddComponent<Image>()->SetSprite({sprite});
        RectTransform::Of(*picture).SetSize({60, 60});
        // Drawn last, as the two triangles of a picture.
        const DrawList& list = _painter->Prepare();
        EXPECT_EQ(list.Batches().back().State.Texture, CatTexture()) << sprite;
        const std::span<const DrawVertex> corners =
            std::span(list.Vertices()).last(std::min<std::size_t>(list.Vertices().size(), 6));
        Vec2 uv = corners.front().Uv;
        for (const DrawVertex& corner : corners)
            uv = {std::min(uv.x, corner.Uv.x), std::min(uv.y, corner.Uv.y)};
        canvas->Destroy();
        const Vec2 texels = FromCat(uv);
        return Vec2{std::round(texels.x), std::round(texels.y)};
    }

    struct Quad {
        Rect To;
        // The texels, counted from the corner of the cat.
        Rect From{60, 60, 8, 8};
        Pixel Tint = White;
        std::optional<Rect> Clip;
        // Moves the lower left corner, which the renderer then takes for no rectangle.
        float Slant = 0;
        // Turned about its upright middle, as a picture of a negative scale across.
        bool IsMirrored = false;
    };

    // Two triangles, as the frame builder makes a picture.
    DrawList ListOf(const std::vector<Quad>& quads) const {
        DrawList list;
        list.Clear(Color::Black());
        for (const Quad& quad : quads) Add(list, quad);
        return list;
    }

    void Add(DrawList& list, const Quad& quad) const {
        Rect to = quad.To;
        if (quad.IsMirrored) to = {to.Max().x, to.y, -to.Width, to.Height};
        const Vec2 uv0 = Texel(quad.From.x, quad.From.y);
        const Vec2 uv1 = Texel(quad.From.Max().x, quad.From.Max().y);
        const DrawVertex a{to.Min(), quad.Tint, uv0},
            b{{to.Max().x, to.y}, quad.Tint, {uv1.x, uv0.y}}, c{to.Max(), quad.Tint, uv1},
            d{{to.x + quad.Slant, to.Max().y}, quad.Tint, {uv0.x, uv1.y}};
        const DrawVertex triangles[] = {a, b, c, a, c, d};
        list.Add({_texture, false, quad.Clip}, triangles);
    }

    // A square of the cat turned about its middle, as a reward's rays are: two triangles that the
    // renderer draws alone.
    void AddTurned(DrawList& list, Vec2 middle, float half, float degrees, Pixel tint) const {
        const float turn = degrees * 3.14159265f / 180, cos = std::cos(turn), sin = std::sin(turn);
        const auto corner = [&](float x, float y, float u, float v) {
            return DrawVertex{
                {middle.x + x * cos - y * sin, middle.y + x * sin + y * cos}, tint, Texel(u, v)};
        };
        const DrawVertex a = corner(-half, -half, 10, 10), b = corner(half, -half, 110, 10),
                         c = corner(half, half, 110, 110), d = corner(-half, half, 10, 110);
        const DrawVertex triangles[] = {a, b, c, a, c, d};
        list.Add({_texture}, triangles);
    }

    // A triangle of the cat, drawn alone.
    DrawList TriangleList(const std::array<Vec2, 3>& corners) const {
        DrawList list;
        list.Clear(Color::Black());
        const DrawVertex triangle[] = {{corners[0], White, Texel(10, 10)},
                                       {corners[1], White, Texel(120, 20)},
                                       {corners[2], White, Texel(30, 120)}};
        list.Add({_texture}, triangle);
        return list;
    }

    // Repaints `after` over `before`: the kept picture must be what painting `after` whole gives.
    // The tiles repainted, and those whose pixels differ between the two painted whole.
    std::pair<Tiles, Tiles> Repainted(const DrawList& before, const DrawList& after) {
        _painter->RepaintWhole();
        _painter->Repaint(before, true);
        const std::vector<Uint32> wholeBefore = PaintedWhole(before);
        Tiles repainted;
        for (const PixelRect& area : _painter->Repaint(after, true)) {
            for (int y = area.y; y < area.y + area.Height; y += Side)
                for (int x = area.x; x < area.x + area.Width; x += Side)
                    repainted.insert({x / Side, y / Side});
        }
        const std::vector<Uint32> wholeAfter = PaintedWhole(after);
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        Tiles changed;
        int wrong = 0;
        for (int y = 0; y < Output.y; ++y) {
            for (int x = 0; x < Output.x; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * Output.x + x);
                if ((wholeBefore[at] & 0xffffff) != (wholeAfter[at] & 0xffffff))
                    changed.insert({x / Side, y / Side});
                if ((kept[at] & 0xffffff) != (wholeAfter[at] & 0xffffff)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the kept picture";
        return {repainted, changed};
    }

    // With its shapes found afresh, not taken again from the list painted before.
    std::vector<Uint32> PaintedWhole(const DrawList& list) {
        return PaintedApart(_renderer.get(), Output, GetParam(), [&] {
            _painter->Paint(DrawList());
            _painter->Paint(list);
        });
    }

    // Those of the kept picture that differ from painting `list` whole.
    int Wrong(const DrawList& list) {
        const std::vector<Uint32> whole = PaintedWhole(list);
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        int wrong = 0;
        for (std::size_t at = 0; at < whole.size(); ++at)
            wrong += (kept[at] & 0xffffff) != (whole[at] & 0xffffff);
        return wrong;
    }

    // Those of the kept picture that differ from painting `list` plainly.
    int WrongPlainly(const DrawList& list) {
        const std::vector<Uint32> plain = PaintedApart(_renderer.get(), Output, GetParam(),
                                                       [&] { _painter->PaintPlainly(list); });
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        int wrong = 0;
        for (std::size_t at = 0; at < plain.size(); ++at)
            wrong += (kept[at] & 0xffffff) != (plain[at] & 0xffffff);
        return wrong;
    }

    // A pixel of the kept picture, as the window shows it.
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * Output.x + x); }
    Uint32 PixelAt(int x, int y) {
        SDL_RenderFlush(_renderer.get());
        return PixelsOf(*_kept)[Index(x, y)];
    }
    void SetPixel(int x, int y, Uint32 pixel) {
        SDL_RenderFlush(_renderer.get());
        auto* row = static_cast<unsigned char*>(_kept->pixels) +
                    static_cast<std::ptrdiff_t>(y) * _kept->pitch;
        reinterpret_cast<Uint32*>(row)[x] = pixel;
    }

    Host::Surface _kept;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
    std::optional<Host::Painter> _painter;

private:
    int _texture = 0;
    Vec2 _cat, _texel;
};

// The renderer puts a copy at the whole pixels of its corner, as wide and high as its size
// truncated, and reads whole texels; a batch's clip is rounded.
TEST_P(RepaintTest, AMoveOfLessThanAPixelRepaintsNothing) {
    const Quad cat{.To = {32.3f, 16.4f, 15.8f, 15.5f}};
    struct Case {
        const char* Name;
        Quad Moved;
    } const cases[] = {
        {"moved", {.To = {32.5f, 16.45f, 15.8f, 15.5f}}},
        {"larger", {.To = {32.3f, 16.4f, 15.95f, 15.6f}}},
        {"a third of a texel further", {.To = cat.To, .From = {60.3f, 60.3f, 8, 8}}},
        {"clipped alike", {.To = cat.To, .Clip = Rect{0, 0, 40.6f, 320}}},
    };
    for (const Case& test : cases) {
        const Quad before =
            test.Moved.Clip ? Quad{cat.To, cat.From, White, Rect{0, 0, 40.8f, 320}} : cat;
        const auto [repainted, changed] = Repainted(ListOf({before}), ListOf({test.Moved}));
        EXPECT_EQ(changed, Tiles{}) << test.Name;
        EXPECT_EQ(repainted, Tiles{}) << test.Name;
    }
    // A triangle drawn alone, too.
    const auto [repainted, changed] =
        Repainted(TriangleList({Vec2{10.2f, 20.7f}, {90.5f, 30.1f}, {40.9f, 80.3f}}),
                  TriangleList({Vec2{10.6f, 20.9f}, {90.1f, 30.8f}, {40.2f, 80.1f}}));
    EXPECT_EQ(changed, Tiles{});
    EXPECT_EQ(repainted, Tiles{});
}

// Each change repaints exactly the tiles whose pixels change, here the one tile that the cat
// covers: no more, since the renderer touches no pixel past the whole ones of a shape.
TEST_P(RepaintTest, WhatThePainterPaintsDifferentlyIsRepaintedAndNothingElse) {
    const Quad cat{.To = {32.3f, 16.4f, 15.8f, 15.5f}};
    struct Case {
        const char* Name;
        Quad Changed;
    } const cases[] = {
        // The corners stay on the same whole pixels, 32 and 48; the width becomes 16 from 15.
        {"wider by a whole pixel", {.To = {32.1f, 16.4f, 16.2f, 15.5f}}},
        {"no rectangle", {.To = cat.To, .Slant = 0.05f}},
        {"a texel further", {.To = cat.To, .From = {61, 60, 8, 8}}},
        {"tinted", {.To = cat.To, .Tint = {255, 255, 255, 254}}},
        {"clipped", {.To = cat.To, .Clip = Rect{0, 0, 40.6f, 320}}},
    };
    const Tiles onlyItsOwn{{2, 1}};
    for (const Case& test : cases) {
        const auto [repainted, changed] = Repainted(ListOf({cat}), ListOf({test.Changed}));
        EXPECT_EQ(changed, onlyItsOwn) << test.Name;
        EXPECT_EQ(repainted, onlyItsOwn) << test.Name;
    }
}

// A triangle too large for the renderer is drawn in pieces, each on whole pixels of its own: a
// move that leaves the corners on the same pixels can move a piece's.
TEST_P(RepaintTest, APieceOfALargeTriangleThatMovesIsRepainted) {
    const auto [repainted, changed] =
        Repainted(TriangleList({Vec2{0.2f, 10.5f}, {291.2f, 0.5f}, {20.5f, 300.5f}}),
                  TriangleList({Vec2{0.9f, 10.5f}, {291.9f, 0.5f}, {20.5f, 300.5f}}));
    EXPECT_FALSE(changed.empty());
    EXPECT_TRUE(std::ranges::includes(repainted, changed));
}

// A batch of the list before that is the same in part takes the shapes of that part again: the
// picture is what its shapes found afresh paint, and every tile whose pixels change is repainted.
TEST_P(RepaintTest, APartOfABatchThatChangesIsRepaintedAsPaintedAfresh) {
    const Pixel half{255, 255, 255, 128};
    const std::vector<Quad> quads{
        {.To = {10.5f, 10, 60, 40}},
        {.To = {50, 30, 40, 40}, .Tint = {255, 128, 128, 160}},
        {.To = {70.2f, 50, 40, 40}, .From = {64, 60, 8, 8}, .Tint = {128, 128, 255, 160}},
        {.To = {130, 20, 30, 60}, .Slant = 3},
        {.To = {150, 100, 50, 20}, .IsMirrored = true},
        {.To = {200, 150, 40, 40}},
        {.To = {220, 170, 40, 40}, .Tint = half},
    };
    const auto changed = [&](const std::function<void(std::vector<Quad>&)>& change) {
        std::vector<Quad> after = quads;
        change(after);
        return after;
    };
    struct Case {
        const char* Name;
        std::vector<Quad> After;
    } const cases[] = {
        {"the last moved", changed([](auto& q) { q[6].To.x += 5; })},
        {"the first moved", changed([](auto& q) { q[0].To.y += 3; })},
        {"one in the middle tinted", changed([&](auto& q) { q[3].Tint = half; })},
        {"two traded places in the stacking", changed([](auto& q) { std::swap(q[1], q[2]); })},
        {"one under another vanished", changed([](auto& q) { q.erase(q.begin() + 5); })},
        {"one more at the end", changed([](auto& q) { q.push_back({.To = {10, 200, 30, 30}}); })},
        {"one more at the start",
         changed([](auto& q) { q.insert(q.begin(), {.To = {5, 5, 9, 9}}); })},
        {"the mirrored one moved", changed([](auto& q) { q[4].To.x -= 40; })},
        {"the slanted one straightened", changed([](auto& q) { q[3].Slant = 0; })},
    };
    for (const Case& test : cases) {
        const auto [repainted, changedTiles] = Repainted(ListOf(quads), ListOf(test.After));
        EXPECT_FALSE(changedTiles.empty()) << test.Name;
        EXPECT_TRUE(std::ranges::includes(repainted, changedTiles)) << test.Name;
    }
}

// Among many pictures in one batch, as the world's, some move, change, come or go while the rest
// stay, frame after frame: the parts that are the same take their shapes again, wherever they now
// lie in the batch, from a batch whose shapes were taken again in part, and the picture is what
// shapes found afresh paint.
TEST_P(RepaintTest, PartsOfABatchTakenAgainOverFramesArePaintedAsPaintedAfresh) {
    std::mt19937 random(11);
    const auto anyOf = [&](int count) {
        return std::uniform_int_distribution(0, count - 1)(random);
    };
    const auto anyQuad = [&] {
        Quad quad{.To = {static_cast<float>(anyOf(260)) + 0.5f,
                         static_cast<float>(anyOf(260)) + 0.25f, static_cast<float>(8 + anyOf(50)),
                         static_cast<float>(8 + anyOf(50))},
                  .From = {static_cast<float>(anyOf(100)), static_cast<float>(anyOf(100)), 8, 8}};
        switch (anyOf(6)) {
        case 0: quad.Tint = {255, 200, 128, 160}; break;
        case 1: quad.Slant = 3; break;
        case 2: quad.IsMirrored = true; break;
        default: break;
        }
        return quad;
    };
    const auto edited = [&](std::vector<Quad> quads) {
        for (int edits = 1 + anyOf(4); edits > 0; --edits) {
            const auto at = quads.begin() + anyOf(static_cast<int>(quads.size()));
            switch (anyOf(5)) {
            case 0: at->To.x += static_cast<float>(1 + anyOf(20)); break;
            case 1: at->Tint = {128, 255, 255, 200}; break;
            case 2: at->IsMirrored = !at->IsMirrored; break;
            case 3: quads.insert(at, anyQuad()); break;
            default:
                if (quads.size() > 2) quads.erase(at);
                break;
            }
        }
        return quads;
    };
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<Quad> before(static_cast<std::size_t>(10 + anyOf(10)));
        std::ranges::generate(before, anyQuad);
        std::vector<Quad> after = edited(before);
        const auto [repainted, changed] = Repainted(ListOf(before), ListOf(after));
        EXPECT_TRUE(std::ranges::includes(repainted, changed)) << "trial " << trial;
        // Frames on, each taking parts of a batch that took parts of the one before.
        for (int frame = 0; frame < 4; ++frame) {
            after = edited(after);
            _painter->Repaint(ListOf(after), true);
        }
        EXPECT_EQ(Wrong(ListOf(after)), 0) << "trial " << trial;
        if (HasFailure()) break;
    }
}

// A batch of many pictures, as the world's with its figures among the furniture, where in each
// frame a few change in place while the rest stay: a limb moves or turns a tint, a picture turns
// mirrored or slanted, or back, so that the renderer takes the pictures beside it otherwise. The
// still ones between the changes are taken again, up to where what follows them changed, and the
// picture is what shapes found afresh paint, frame after frame.
TEST_P(RepaintTest, PicturesChangingInPlaceAmongStillOnesArePaintedAsPaintedAfresh) {
    std::mt19937 random(23);
    const auto anyOf = [&](int count) {
        return std::uniform_int_distribution(0, count - 1)(random);
    };
    std::vector<Quad> quads(40);
    for (Quad& quad : quads) {
        quad = {.To = {static_cast<float>(anyOf(280)) + 0.5f, static_cast<float>(anyOf(280)),
                       static_cast<float>(6 + anyOf(30)), static_cast<float>(6 + anyOf(30))},
                .From = {static_cast<float>(anyOf(100)), static_cast<float>(anyOf(100)), 8, 8}};
        if (anyOf(4) == 0) quad.Slant = 3;
        if (anyOf(4) == 0) quad.IsMirrored = true;
    }
    _painter->RepaintWhole();
    for (int frame = 0; frame < 60; ++frame) {
        for (int edits = 1 + anyOf(3); edits > 0; --edits) {
            Quad& quad = quads[static_cast<std::size_t>(anyOf(static_cast<int>(quads.size())))];
            switch (anyOf(4)) {
            case 0: quad.To.x += static_cast<float>(1 + anyOf(6)); break;
            case 1: quad.Tint = quad.Tint == White ? Pixel{200, 255, 128, 220} : White; break;
            case 2: quad.IsMirrored = !quad.IsMirrored; break;
            default: quad.Slant = quad.Slant == 0 ? 3.0f : 0.0f; break;
            }
        }
        _painter->Repaint(ListOf(quads), true);
        // A few frames on from one another, each taking parts of the one before.
        if (frame % 3 == 2) ASSERT_EQ(Wrong(ListOf(quads)), 0) << "frame " << frame;
    }
}

// Batches one after another, as the world's before the canvases': frame after frame some change
// and keep as many shapes as before, some gain or lose shapes, and the rest stay the same, taking
// their shapes again where they lie or moved after those of a batch that changed.
TEST_P(RepaintTest, BatchesAfterOnesThatChangedArePaintedAsPaintedAfresh) {
    std::mt19937 random(5);
    const auto anyOf = [&](int count) {
        return std::uniform_int_distribution(0, count - 1)(random);
    };
    // Each batch is cut by a clip of its own.
    constexpr int batches = 5;
    const auto anyQuad = [&](int batch) {
        Quad quad{.To = {static_cast<float>(anyOf(260)) + 0.5f, static_cast<float>(anyOf(260)),
                         static_cast<float>(8 + anyOf(40)), static_cast<float>(8 + anyOf(40))},
                  .Clip = Rect{0, 0, 320, static_cast<float>(320 - batch)}};
        if (anyOf(3) == 0) quad.Slant = 3;
        if (anyOf(4) == 0) quad.IsMirrored = true;
        return quad;
    };
    std::vector<std::vector<Quad>> groups(batches);
    for (int b = 0; b < batches; ++b) {
        for (int i = 0; i < 6; ++i) groups[static_cast<std::size_t>(b)].push_back(anyQuad(b));
    }
    // As the frame builder makes it: a batch that did not change is mostly copied from the last
    // list, and so is of the same generation, and sometimes made again, the same byte for byte.
    std::vector<bool> isChanged(batches, true);
    DrawList last;
    int made = 0;
    const auto listOf = [&] {
        DrawList list;
        list.Clear(Color::Black());
        for (std::size_t b = 0; b < groups.size(); ++b) {
            if (isChanged[b] || b >= last.Batches().size() || ++made % 3 == 0) {
                for (const Quad& quad : groups[b]) Add(list, quad);
                continue;
            }
            const DrawBatch& batch = last.Batches()[b];
            list.AddFrom(last, batch.State, batch.First, batch.Count);
        }
        return list;
    };
    _painter->RepaintWhole();
    for (int frame = 0; frame < 120; ++frame) {
        for (int b = 0; b < batches; ++b) {
            std::vector<Quad>& group = groups[static_cast<std::size_t>(b)];
            Quad& quad = group[static_cast<std::size_t>(anyOf(static_cast<int>(group.size())))];
            isChanged[static_cast<std::size_t>(b)] = true;
            switch (anyOf(6)) {
            case 0: quad.To.x += static_cast<float>(1 + anyOf(9)); break;
            case 1: quad.Slant = quad.Slant == 0 ? 3.0f : 0.0f; break;
            case 2:
                if (group.size() > 2)
                    group.erase(group.begin());
                else
                    group.push_back(anyQuad(b));
                break;
            case 3: group.push_back(anyQuad(b)); break;
            default: isChanged[static_cast<std::size_t>(b)] = false; break;
            }
        }
        last = listOf();
        _painter->Repaint(last, true);
        if (frame % 4 != 3) continue;
        ASSERT_EQ(Wrong(listOf()), 0) << "frame " << frame;
        _painter->Repaint(listOf(), true);
    }
}

// A window's batches over the inn's, copied whole from the last list, as the frame builder copies
// what did not change: as batches of the inn appear and vanish beneath them, the window's lie
// elsewhere in the list than before, and now and then two of them trade places or a window opens
// over all. Each is painted as painted afresh.
TEST_P(RepaintTest, BatchesCopiedToAnotherPlaceInTheListArePaintedAsPaintedAfresh) {
    std::mt19937 random(17);
    const auto anyOf = [&](int count) {
        return std::uniform_int_distribution(0, count - 1)(random);
    };
    // Each batch is cut by a clip of its own, which tells it apart in the last list.
    const auto clipOf = [](int batch) { return Rect{0, 0, 320, static_cast<float>(320 - batch)}; };
    const auto groupOf = [&](int batch) {
        std::vector<Quad> quads(static_cast<std::size_t>(2 + anyOf(5)));
        for (Quad& quad : quads) {
            quad = {.To = {static_cast<float>(anyOf(260)) + 0.5f, static_cast<float>(anyOf(260)),
                           static_cast<float>(8 + anyOf(40)), static_cast<float>(8 + anyOf(40))},
                    .Clip = clipOf(batch)};
            if (anyOf(3) == 0) quad.Slant = 3;
            if (anyOf(4) == 0) quad.IsMirrored = true;
        }
        return quads;
    };
    constexpr int InnBatches = 4, WindowBatches = 5;
    std::vector<std::vector<Quad>> inn, window;
    for (int b = 0; b < InnBatches; ++b) inn.push_back(groupOf(b));
    for (int b = 0; b < WindowBatches; ++b) window.push_back(groupOf(InnBatches + b));
    std::vector<int> shownInn{0, 1}, order{0, 1, 2, 3};
    DrawList last;
    const auto listOf = [&] {
        DrawList list;
        list.Clear(Color::Black());
        for (const int b : shownInn) {
            for (const Quad& quad : inn[static_cast<std::size_t>(b)]) Add(list, quad);
        }
        for (const int w : order) {
            const DrawState state{CatTexture(), false, clipOf(InnBatches + w)};
            const auto was = std::ranges::find(last.Batches(), state, &DrawBatch::State);
            if (was != last.Batches().end()) {
                list.AddFrom(last, state, was->First, was->Count);
                continue;
            }
            for (const Quad& quad : window[static_cast<std::size_t>(w)]) Add(list, quad);
        }
        return list;
    };
    _painter->RepaintWhole();
    for (int frame = 0; frame < 90; ++frame) {
        switch (anyOf(5)) {
        case 0: // A batch of the inn appears or vanishes.
            if (shownInn.size() > 1 && anyOf(2) == 0)
                shownInn.erase(shownInn.begin() + anyOf(static_cast<int>(shownInn.size())));
            else if (shownInn.size() < InnBatches)
                shownInn.insert(shownInn.begin() + anyOf(static_cast<int>(shownInn.size()) + 1),
                                *std::ranges::find_if(std::views::iota(0, InnBatches), [&](int b) {
                                    return std::ranges::find(shownInn, b) == shownInn.end();
                                }));
            break;
        case 1: // Two of the window's trade places.
            std::swap(order[static_cast<std::size_t>(anyOf(4))],
                      order[static_cast<std::size_t>(anyOf(4))]);
            break;
        case 2: // A window opens over all, or closes.
            if (order.size() == 4)
                order.push_back(4);
            else
                order.pop_back();
            break;
        default: { // Something in the inn moves.
            std::vector<Quad>& group = inn[static_cast<std::size_t>(anyOf(InnBatches))];
            group[static_cast<std::size_t>(anyOf(static_cast<int>(group.size())))].To.x +=
                static_cast<float>(1 + anyOf(9));
        }
        }
        last = listOf();
        _painter->Repaint(last, true);
        if (frame % 3 == 2) ASSERT_EQ(Wrong(listOf()), 0) << "frame " << frame;
    }
}

// A scaled copy that stays where it is, taken again from frame to frame while other things move,
// finds the picture it was scaled to where it found it last; once that was let go, unpainted for
// long, it is scaled anew.
TEST_P(RepaintTest, AScaledCopyTakenAgainIsPaintedRightAfterItsPictureWasLetGo) {
    const Quad scaled{.To = {20.5f, 20.5f, 150, 120}, .From = {10, 10, 75, 60}};
    const auto withBoxAt = [&](Vec2 at) {
        return ListOf({scaled, {.To = {at.x, at.y, 20, 20}, .Clip = Rect{0, 0, 320, 320}}});
    };
    _painter->RepaintWhole();
    _painter->Repaint(withBoxAt({200, 250}), true);
    // Twice as long as a picture of that size is kept unpainted.
    for (int paint = 1; paint <= 250; ++paint) {
        _painter->Repaint(withBoxAt({200.0f + static_cast<float>(paint % 2 * 30), 250}), true);
        if (paint == 1) ASSERT_EQ(Wrong(withBoxAt({230, 250})), 0);
    }
    const DrawList over = withBoxAt({60, 60});
    EXPECT_FALSE(_painter->Repaint(over, true).empty());
    EXPECT_EQ(Wrong(over), 0);
}

// A large scaled picture that comes back after it was let go, as a bubble of the inn pops up every
// few seconds, is kept as long as a small one from then on; one shown once is let go as before.
// Each showing is painted as painted whole.
TEST_P(RepaintTest, AScaledPictureThatComesBackIsKeptLonger) {
    const Quad bubble{.To = {20.5f, 20.5f, 150, 120}, .From = {10, 10, 75, 60}};
    const Quad sign{.To = {180, 150, 120, 100}, .From = {20, 30, 60, 50}};
    const auto with = [&](std::vector<Quad> quads, int paint) {
        quads.push_back({.To = {200.0f + static_cast<float>(paint % 2 * 30), 280, 20, 20},
                         .From = {60, 60, 20, 20}});
        return ListOf(quads);
    };
    constexpr int Away = 2 * Host::ScaledPictures::Lifetime + 10;
    _painter->RepaintWhole();
    std::vector<int> scaled;
    for (int showing = 0; showing < 4; ++showing) {
        const DrawList shown =
            with(showing == 0 ? std::vector{bubble, sign} : std::vector{bubble}, 1);
        _painter->Repaint(shown, true);
        scaled.push_back(_painter->LastCounts().ScaledPictures);
        ASSERT_EQ(Wrong(shown), 0) << "showing " << showing;
        for (int paint = 0; paint < Away; ++paint) _painter->Repaint(with({}, paint), true);
    }
    // The bubble and the sign, the bubble again once both were let go, and then neither.
    EXPECT_EQ(scaled, (std::vector{2, 1, 0, 0}));
    const DrawList signAgain = with({sign}, 1);
    _painter->Repaint(signAgain, true);
    EXPECT_EQ(_painter->LastCounts().ScaledPictures, 1);
    EXPECT_EQ(Wrong(signAgain), 0);
}

// A limb that steps by whole pixels, read anew in every frame, finds its kept triangles where it
// found them in the frame before; once they were let go, unpainted for long while the limb stood
// still, it steps again and its triangles are drawn anew.
TEST_P(RepaintTest, ALimbSteppingFindsItsTrianglesWhereItLastDidUntilTheyAreLetGo) {
    const auto withLimbAt = [&](float x, Vec2 box) {
        return ListOf({{.To = {x, 40.5f, 60, 50}, .From = {20, 20, 50, 40}, .Slant = 7},
                       {.To = {box.x, box.y, 20, 20}, .Clip = Rect{0, 0, 320, 320}}});
    };
    const Vec2 box{200, 250};
    _painter->RepaintWhole();
    for (int step = 0; step < 6; ++step) {
        const DrawList list = withLimbAt(30.25f + static_cast<float>(step), box);
        _painter->Repaint(list, true);
        ASSERT_EQ(Wrong(list), 0) << "step " << step;
    }
    // Twice as long as a triangle is kept unpainted, the box moving away from the limb.
    for (int paint = 1; paint <= 250; ++paint)
        _painter->Repaint(withLimbAt(35.25f, {box.x + static_cast<float>(paint % 2 * 30), box.y}),
                          true);
    const DrawList stepped = withLimbAt(36.25f, box);
    EXPECT_FALSE(_painter->Repaint(stepped, true).empty());
    EXPECT_EQ(Wrong(stepped), 0);
}

// A batch the same as before takes its shapes again wherever its triangles now lie among those of
// the batches before it: here a mirrored picture over a batch that gains two lone triangles under
// it.
TEST_P(RepaintTest, ABatchTakenAgainAfterOneThatChangedPaintsItsOwnTriangles) {
    const Rect whole{0, 0, 320, 320};
    const Quad mirrored{.To = {100, 100, 60, 40}, .From = {40, 40, 50, 30}, .IsMirrored = true};
    const Quad straight{.To = {110, 105, 30, 30}, .Clip = whole};
    Quad slanted = straight;
    slanted.Slant = 4;
    const DrawList before = ListOf({straight, mirrored});
    DrawList after = ListOf({slanted});
    const DrawBatch& same = before.Batches().at(1);
    after.AddFrom(before, same.State, same.First, same.Count);
    const auto [repainted, changed] = Repainted(before, after);
    EXPECT_TRUE(std::ranges::includes(repainted, changed));
}

// A batch copied whole from the last list to a later place, whose place in that list another
// batch of as many shapes took, after which a batch found more than the one in its place did: it
// paints its own pictures, not those of the batch that took its place; and so it does when the
// first batch already found fewer.
TEST_P(RepaintTest, ABatchMovedFromWhereAnotherWasPlacedPaintsItsOwnPictures) {
    const auto clipOf = [](int batch) { return Rect{0, 0, 320, static_cast<float>(320 - batch)}; };
    const auto quadAt = [&](float x, float y, int batch) {
        return Quad{
            .To = {x, y, 30, 30}, .From = {20 + x / 4, 20 + y / 4, 30, 30}, .Clip = clipOf(batch)};
    };
    const auto listOf = [&](const std::vector<std::vector<Quad>>& batches) {
        DrawList list;
        list.Clear(Color::Black());
        for (const std::vector<Quad>& quads : batches)
            for (const Quad& quad : quads) Add(list, quad);
        return list;
    };
    const std::vector<Quad> moving{quadAt(10, 10, 0), quadAt(60, 10, 0), quadAt(110, 10, 0)};
    const std::vector<Quad> moved{quadAt(200, 200, 1)};
    const DrawList before =
        listOf({moving, moved, {quadAt(10, 100, 2), quadAt(60, 100, 2), quadAt(110, 100, 2)}});
    for (const int fewer : {0, 1}) {
        SCOPED_TRACE(fewer ? "the first batch finds fewer shapes" : "as many");
        std::vector<Quad> changed = moving;
        for (Quad& quad : changed) quad.To.y += 40;
        if (fewer != 0) changed.pop_back();
        DrawList after = listOf({changed,
                                 {quadAt(250, 20, 3)},
                                 {quadAt(10, 150, 4), quadAt(60, 150, 4), quadAt(110, 150, 4),
                                  quadAt(160, 150, 4), quadAt(210, 150, 4)}});
        const DrawBatch& same = before.Batches().at(1);
        after.AddFrom(before, same.State, same.First, same.Count);
        Repainted(before, after);
    }
}

// Pictures neither mirrored nor turned, among turned squares whose triangles the renderer holds
// one after another, and after a triangle that shares two corners with a picture's first half and
// has its third where the picture's lower left corner is, with texels of its own: the renderer
// takes that triangle and the first half together as a rectangle, and draws the second half alone.
// Repainted frame after frame as they move, the picture is what the renderer paints from the
// triangles.
TEST_P(RepaintTest, PicturesAmongTrianglesArePaintedAsTheRendererTakesThem) {
    const Pixel seeThrough{255, 220, 180, 160};
    const auto addJoined = [&](DrawList& list, const Quad& quad) {
        DrawList alone;
        Add(alone, quad);
        const std::span<const DrawVertex> corners = alone.Vertices();
        DrawVertex third = corners[5];
        third.Uv = Texel(100, 12);
        const DrawVertex joined[] = {corners[0], corners[2], third};
        list.Add({CatTexture()}, joined);
        list.Add({CatTexture()}, corners);
    };
    _painter->RepaintWhole();
    for (int frame = 0; frame < 12; ++frame) {
        const float on = static_cast<float>(frame);
        DrawList list;
        list.Clear(Color::Black());
        Add(list, {.To = {20, 20, 60, 40}, .Tint = seeThrough});
        AddTurned(list, {150 + on, 60}, 25, 10 + on * 7, White);
        Add(list, {.To = {120.5f + on * 1.5f, 100, 50, 30}});
        Add(list, {.To = {200, 120, 30, 30}, .IsMirrored = true});
        addJoined(list, {.To = {40 + on, 180.3f, 70, 50}, .Tint = seeThrough});
        AddTurned(list, {250, 250 - on}, 30, 45 - on * 3, seeThrough);
        addJoined(list, {.To = {230, 200 + on * 0.7f, 60, 60}, .From = {30, 20, 40, 40}});
        ASSERT_EQ(list.Batches().size(), 1u);
        _painter->Repaint(list, true);
        ASSERT_EQ(WrongPlainly(list), 0) << "frame " << frame;
    }
}

// Copies blended over one another, unscaled and scaled, some cut by a clip, and one tinted, which
// the renderer copies itself.
TEST_P(RepaintTest, CopiesOverOneAnotherAreRepaintedAsPaintedWhole) {
    const DrawList list =
        ListOf({{.To = {20, 20, 90, 90}, .From = {20, 20, 90, 90}},
                {.To = {45, 41, 91, 90}, .From = {10, 30, 91, 90}},
                {.To = {60, 70, 130, 110}, .From = {0, 0, 100, 80}},
                {.To = {33, 51, 70, 70}, .From = {40, 10, 70, 70}, .Clip = Rect{40, 60, 51, 37}},
                {.To = {70, 20, 50, 50}, .From = {50, 50, 50, 50}, .Tint = {255, 200, 150, 230}},
                {.To = {5, 150, 77, 63}, .From = {3, 7, 77, 63}}});
    _painter->RepaintWhole();
    _painter->Repaint(list, true);
    EXPECT_EQ(Wrong(list), 0);
}

// A guest that walks over still layers, the ground and buildings, one over another, under a roof
// and a see-through sign: the tiles painted again under it start from the kept pixels of what lies
// under it, and the picture stays what painting every frame whole gives, also as the layers under
// it change, one of them for a frame only, as it stops, goes and comes back, and as it passes under
// the roof.
TEST_P(RepaintTest, AGuestWalkingOverStillLayersIsPaintedAsPaintedWhole) {
    const Pixel seeThrough{255, 220, 180, 170};
    std::vector<Quad> still{
        {.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}},
        {.To = {20.5f, 30, 200, 120}, .From = {10, 10, 75, 60}},
        {.To = {40, 50, 90, 90}, .From = {30, 30, 90, 90}, .Tint = seeThrough},
        {.To = {90, 40, 60, 60}, .Slant = 3},
        {.To = {150, 60, 50, 40}, .IsMirrored = true},
    };
    const Quad roof{.To = {120, 20, 60, 70}, .From = {5, 5, 60, 70}};
    const Quad sign{
        .To = {30, 100, 250, 30}, .From = {0, 90, 100, 12}, .Tint = {255, 255, 255, 90}};
    struct Frame {
        float Walked;
        bool IsShown = true;
        // Of a layer under the guest, a new tint or a whole pixel further.
        std::optional<Pixel> Tinted;
        float Moved = 0;
    };
    std::vector<Frame> frames;
    for (int step = 0; step < 48; ++step) frames.push_back({static_cast<float>(step) * 1.7f});
    frames[10].Tinted = Pixel{200, 255, 255, 255};
    frames[20].Moved = 1;
    frames[21].Moved = 1;
    for (int stopped = 26; stopped < 32; ++stopped) frames[stopped].Walked = frames[25].Walked;
    frames[34].IsShown = frames[35].IsShown = false;
    _painter->RepaintWhole();
    int fromStill = 0;
    for (std::size_t at = 0; at < frames.size(); ++at) {
        const Frame& frame = frames[at];
        std::vector<Quad> quads = still;
        if (frame.Tinted) quads[2].Tint = *frame.Tinted;
        quads[1].To.x += frame.Moved;
        if (frame.IsShown)
            quads.push_back(
                {.To = {60.3f + frame.Walked, 70.6f, 14, 22}, .From = {64, 60, 14, 22}});
        quads.push_back(roof);
        quads.push_back(sign);
        const DrawList list = ListOf(quads);
        _painter->Repaint(list, true);
        fromStill += _painter->LastCounts().StillTiles;
        ASSERT_EQ(Wrong(list), 0) << "frame " << at;
    }
    EXPECT_GT(fromStill, 40);
}

// A guest stepping a pixel a frame within the same tiles, over the ground alone or over a building
// as well (whose still pixels the tiles then keep), changes only the pixels where it was and is:
// the rest of those tiles is not painted again. A pixel of the kept picture changed there by
// hand, as nothing the painter does would change it, stays so, and every other pixel is what
// painting the frame whole gives.
TEST_P(RepaintTest, AGuestSteppingWithinItsTilesPaintsOnlyWhereItWasAndIs) {
    const Quad ground{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}};
    const Quad building{.To = {20.5f, 30, 200, 120}, .From = {10, 10, 75, 60}};
    // The guest's tiles are the columns 3 and 4 and the rows 4 and 5, for each of its steps.
    const auto guest = [](int step) {
        return Quad{.To = {60.3f + static_cast<float>(step), 70.6f, 14, 22},
                    .From = {64, 60, 14, 22}};
    };
    constexpr std::array<std::pair<int, int>, 2> untouched{{{49, 65}, {78, 94}}};
    constexpr Uint32 Poked = 0x123456;
    struct Case {
        const char* Name;
        std::vector<Quad> Under;
    } const cases[] = {{"over the ground", {ground}}, {"over a building", {ground, building}}};
    for (const Case& test : cases) {
        _painter->RepaintWhole();
        for (int step = 0; step < 5; ++step) {
            std::vector<Quad> quads = test.Under;
            quads.push_back(guest(step));
            const DrawList list = ListOf(quads);
            // Once the tiles keep the pixels of what stands under the guest.
            const bool isPoked = step >= 3;
            if (isPoked) {
                for (const auto [x, y] : untouched)
                    SetPixel(x, y, (PixelAt(x, y) & 0xff000000) | Poked);
            }
            _painter->Repaint(list, true);
            if (!isPoked) {
                ASSERT_EQ(Wrong(list), 0) << test.Name << ", step " << step;
                continue;
            }
            for (const auto [x, y] : untouched) {
                EXPECT_EQ(PixelAt(x, y) & 0xffffff, Poked)
                    << test.Name << ", step " << step << ": painted again at " << x << ", " << y;
            }
            EXPECT_EQ(Wrong(list), static_cast<int>(untouched.size()))
                << test.Name << ", step " << step;
        }
    }
}

// A guest walking under a window's shade, a box of one see-through colour that reaches far past the
// output, over a ground of one colour and under the window's paper, as the shade fades in and while
// it stands: the shade is blended over each tile painted again as the renderer blends it, and the
// kept picture stays what painting the frame plainly gives.
TEST_P(RepaintTest, AGuestWalkingUnderAShadeIsPaintedAsPaintedPlainly) {
    const Handle<Node> canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const auto box = [&](const char* name, Color color, float margin) {
        const Handle<Node> node = Node::Create(name, canvas);
        node->AddComponent<Image>()->SetColor(color);
        RectTransform& place = RectTransform::Of(*node);
        place.SetAnchors({0, 0}, {1, 1});
        place.SetOffsets({-margin, -margin}, {margin, margin});
        return node;
    };
    box("Ground", {0.35f, 0.6f, 0.25f, 1}, 0);
    const Handle<Node> guest = Node::Create("Guest", canvas);
    guest->AddComponent<Image>()->SetSprite({"emoji:🐈"});
    RectTransform& walk = RectTransform::Of(*guest);
    walk.SetSize({70, 70});
    const Handle<Node> shade = box("Shade", {}, 400);
    const Handle<Node> paper = box("Paper", {1, 0.9f, 0.8f, 1}, -110);
    (void)paper;
    _painter->RepaintWhole();
    int uniform = 0;
    for (int frame = 0; frame < 24; ++frame) {
        const float faded = std::min(1.0f, static_cast<float>(frame) / 8);
        shade->GetComponent<Image>()->SetColor({0.17f, 0.1f, 0.06f, 0.6f * faded});
        walk.SetAnchoredPosition({-120 + static_cast<float>(frame) * 9.3f, -60.4f});
        _painter->Repaint(true);
        uniform += _painter->LastCounts().UniformCopies;
        const std::vector<Uint32> plain =
            PaintedApart(_renderer.get(), Output, GetParam(), [&] { _painter->PaintPlainly(); });
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        int wrong = 0;
        for (std::size_t at = 0; at < plain.size(); ++at)
            wrong += (kept[at] & 0xffffff) != (plain[at] & 0xffffff);
        ASSERT_EQ(wrong, 0) << "frame " << frame;
    }
    EXPECT_GT(uniform, 24);
    canvas->Destroy();
}

// A reward's glow: a scaled picture, tinted, over a guest walking under it and a box that turns
// above it, as it fades in and while it stands. Once its tint stays, the glow is tinted once and
// kept so, and each tile painted again blends it from there; the picture stays what painting every
// frame whole gives, also when the tint changes again and the glow moves by a pixel.
TEST_P(RepaintTest, ATintedGlowOverAWalkingGuestIsPaintedAsPaintedWhole) {
    const Pixel warm{255, 233, 168, 255};
    _painter->RepaintWhole();
    int kept = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Pixel tint = warm;
        if (frame < 4) tint.a = static_cast<std::uint8_t>(60 * (frame + 1));
        if (frame >= 20 && frame < 24) tint = {200, 255, 230, 200};
        Quad glow{.To = {40.5f, 30, 190, 170}, .From = {20, 20, 95, 85}, .Tint = tint};
        if (frame >= 26) glow.To.x += 1;
        const DrawList list =
            ListOf({{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}},
                    {.To = {30.3f + static_cast<float>(frame) * 6.1f, 80.6f, 24, 30},
                     .From = {64, 60, 12, 15}},
                    glow,
                    {.To = {150, 150 + static_cast<float>(frame % 3), 40, 40},
                     .Tint = {255, 255, 255, 200}}});
        _painter->Repaint(list, true);
        kept += _painter->LastCounts().KeptTints;
        ASSERT_EQ(WrongPlainly(list), 0) << "frame " << frame;
    }
    EXPECT_GT(kept, 20);
}

// A figure stepping a pixel a frame across a still building, under a roof and a window's shade and
// opaque panel, as a guest walks in the complete inn under the settings: each layer is a batch of
// its own, copied from the last frame's list while it stands, as the frame builder copies it. The
// still batches are signed as they were; each frame is what painting it whole gives, whether the
// figure stands, the building is made again alike or tinted for a frame, or the figure is gone
// and the batches after it take other places.
TEST_P(RepaintTest, AFigureSteppingOverAStillBuildingUnderAWindowIsPaintedAsPaintedWhole) {
    const auto clipped = [](std::vector<Quad> quads, float right) {
        for (Quad& quad : quads) quad.Clip = Rect{0, 0, right, 320};
        return quads;
    };
    const Pixel seeThrough{255, 220, 180, 170};
    struct Frame {
        float Walked;
        Pixel Tint;
        bool IsShown = true;
        bool IsMadeAgain = false;
    };
    std::vector<Frame> frames;
    for (int step = 0; step < 48; ++step) frames.push_back({static_cast<float>(step), seeThrough});
    for (int stands = 10; stands < 14; ++stands) frames[stands].Walked = frames[9].Walked;
    frames[20].IsMadeAgain = true;
    frames[30].Tint = {200, 255, 255, 255};
    frames[36].IsShown = frames[37].IsShown = false;
    _painter->RepaintWhole();
    DrawList last;
    std::vector<std::string> lastLayers;
    int figureOnly = 0;
    for (std::size_t at = 0; at < frames.size(); ++at) {
        const Frame& frame = frames[at];
        // Each layer with what tells it apart from the one in its place in the last frame.
        std::vector<std::pair<std::string, std::vector<Quad>>> layers{
            {"ground", {{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}}}},
            {"building " + std::to_string(frame.Tint.g) + (frame.IsMadeAgain ? " again" : ""),
             clipped({{.To = {20.5f, 30, 200, 120}, .From = {10, 10, 75, 60}},
                      {.To = {40, 50, 90, 90}, .From = {30, 30, 90, 90}, .Tint = frame.Tint}},
                     319)}};
        if (frame.IsShown)
            layers.push_back(
                {"figure " + std::to_string(frame.Walked),
                 clipped({{.To = {60.3f + frame.Walked, 70.6f, 14, 22}, .From = {64, 60, 14, 22}}},
                         318)});
        layers.push_back(
            {"roof", clipped({{.To = {120, 20, 60, 70}, .From = {5, 5, 60, 70}}}, 317)});
        layers.push_back({"window", clipped({{.To = {0, 0, 320, 320},
                                              .From = {0, 90, 100, 12},
                                              .Tint = {255, 255, 255, 90}},
                                             {.To = {70, 90, 150, 60}, .From = {20, 20, 60, 40}}},
                                            316)});
        DrawList list;
        list.Clear(Color::Black());
        std::vector<std::string> names;
        bool isOnlyTheFigureNew = frame.IsShown && lastLayers.size() == layers.size();
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const auto& [name, quads] = layers[l];
            names.push_back(name);
            if (l < lastLayers.size() && lastLayers[l] == name) {
                const DrawBatch& batch = last.Batches()[l];
                list.AddFrom(last, batch.State, batch.First, batch.Count);
                continue;
            }
            isOnlyTheFigureNew &= name.starts_with("figure");
            for (const Quad& quad : quads) Add(list, quad);
        }
        ASSERT_EQ(list.Batches().size(), layers.size());
        _painter->Repaint(list, true);
        // From the second frame on, once the first has made the scaled pictures that hide.
        if (at > 1 && isOnlyTheFigureNew) {
            ++figureOnly;
            EXPECT_LE(_painter->LastCounts().SignedShapes, 1) << "frame " << at;
        }
        ASSERT_EQ(Wrong(list), 0) << "frame " << at;
        last = std::move(list);
        lastLayers = std::move(names);
    }
    EXPECT_GT(figureOnly, 30);
}

// A crowd in more tints than a few dozen, as the inn's guests in their clothes, walks while one
// picture fades beside it: each tint is measured once, however many new ones the fading brings,
// and each frame is what painting it plainly gives.
TEST_P(RepaintTest, ACrowdsTintsAreMeasuredOnceWhileAPictureFadesBesideIt) {
    constexpr int Guests = 40, Frames = 12;
    _painter->RepaintWhole();
    int measuredLater = 0;
    for (int frame = 0; frame < Frames; ++frame) {
        std::vector<Quad> quads{{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}}};
        for (int guest = 0; guest < Guests; ++guest) {
            const auto step = static_cast<float>(frame + guest % 3);
            quads.push_back({.To = {static_cast<float>(guest % 8 * 38) + step,
                                    static_cast<float>(guest / 8 * 60 + 10), 12, 14},
                             .From = {64, 60, 12, 14},
                             .Tint = {255, static_cast<std::uint8_t>(90 + guest * 4),
                                      static_cast<std::uint8_t>(250 - guest * 3), 255}});
        }
        quads.push_back({.To = {140, 290, 20, 20},
                         .From = {60, 64, 20, 20},
                         .Tint = {255, 255, 255, static_cast<std::uint8_t>(40 + frame * 17)}});
        const DrawList list = ListOf(quads);
        _painter->Repaint(list, true);
        if (frame > 0) measuredLater += _painter->LastCounts().MeasuredTints;
        ASSERT_EQ(WrongPlainly(list), 0) << "frame " << frame;
    }
    // The fading picture's tint is new in every frame; the guests' were measured in the first.
    EXPECT_LE(measuredLater, Frames - 1);
}

// More tints in one paint than are kept, as a crowd of guests each in clothes of its own: the kept
// tints are let go in the middle of a paint, between two guests of the same tint, and the copies
// after that, and those of the next paint, are still tinted as the renderer tints them.
TEST_P(RepaintTest, MoreTintsThanAreKeptArePaintedAsPaintedWhole) {
    constexpr int Kept = 256, Guests = Kept + 3, Frames = 3;
    // The first guest's tint comes again just before the one past those kept, and just after it.
    const auto tintOf = [](int guest) {
        const int shade = guest < Kept ? guest : guest == Kept + 1 ? Kept : 0;
        return Pixel{static_cast<std::uint8_t>(shade & 0xff),
                     static_cast<std::uint8_t>(90 + shade / 4),
                     static_cast<std::uint8_t>(250 - shade % 7 * 20), 255};
    };
    _painter->RepaintWhole();
    for (int frame = 0; frame < Frames; ++frame) {
        std::vector<Quad> quads{{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}}};
        for (int guest = 0; guest < Guests; ++guest) {
            quads.push_back({.To = {static_cast<float>(guest % 20 * 16 + frame),
                                    static_cast<float>(guest / 20 * 21), 12, 14},
                             .From = {64, 60, 12, 14},
                             .Tint = tintOf(guest)});
        }
        const DrawList list = ListOf(quads);
        _painter->Repaint(list, true);
        EXPECT_GE(_painter->LastCounts().TintedCopies, Guests) << "frame " << frame;
        ASSERT_EQ(WrongPlainly(list), 0) << "frame " << frame;
    }
}

// A window's turning rays over its shade, with a guest walking under the shade who stops now and
// then, and a glow and a star over the rays. The tiles that the rays reach start from the kept
// pixels of what lies under the window, guest and all, and the window's layers are painted over
// them together, in a few groups rather than one for each run of tiles that the rays' triangles
// reach first; where the guest stops and goes, its tiles keep what lies under it and start from
// that, moving or not. Each frame is what painting it whole gives.
TEST_P(RepaintTest, TurningRaysOverAGuestUnderAShadeArePaintedAsPaintedWhole) {
    const Quad ground{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}};
    const Quad building{.To = {20.5f, 150, 200, 120}, .From = {10, 10, 75, 60}};
    const Quad shade{.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}, .Tint = {60, 40, 30, 150}};
    const Quad glow{
        .To = {90.5f, 90, 140, 140}, .From = {20, 20, 95, 85}, .Tint = {255, 233, 168, 170}};
    const Quad star{.To = {135, 135, 50, 50}, .From = {40, 40, 50, 50}};
    _painter->RepaintWhole();
    float walked = 0;
    int groups = 0, turns = 0, partly = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The guest walks for three frames and stands for two; the rays turn every other frame.
        if (frame % 5 < 3) walked += 2.3f;
        DrawList list;
        list.Clear(Color::Black());
        Add(list, ground);
        Add(list, building);
        Add(list, {.To = {40.3f + walked, 200.6f, 14, 22}, .From = {64, 60, 14, 22}});
        Add(list, shade);
        AddTurned(list, {160, 160}, 110, static_cast<float>(frame / 2) * 3, {255, 215, 106, 200});
        Add(list, glow);
        Add(list, star);
        _painter->Repaint(list, true);
        if (frame > 2 && frame % 2 == 0) {
            groups += _painter->LastCounts().Groups;
            ++turns;
        }
        partly += _painter->LastCounts().PartlyStillTiles;
        ASSERT_EQ(Wrong(list), 0) << "frame " << frame;
    }
    // One group a run of tiles would be about 20 a turn.
    EXPECT_LE(groups, turns * 8);
    EXPECT_GT(partly, 0);
}

// A picture new in the atlas, as a window's glyph stored while a guest walks under the window: the
// tiles under the guest keep the pixels of their still layers, but for those whose layers read
// where the picture went. Each frame is what painting it whole gives.
TEST_P(RepaintTest, ANewPictureForgetsOnlyTheStillLayersThatReadWhereItWent) {
    const struct {
        const char* Name;
        // Where a still layer shows the atlas from the place of a picture stored first on, where
        // the next one of its size goes.
        bool ReadsWhereItGoes;
    } cases[] = {{"elsewhere", false}, {"where a layer reads", true}};
    const char* pictures[] = {"emoji:🐕", "emoji:🐓", "emoji:🐄"};
    const char** next = pictures;
    for (const auto& test : cases) {
        std::vector<Quad> still{
            {.To = {0, 0, 320, 320}, .From = {60, 60, 40, 40}},
            {.To = {20.5f, 30, 200, 120}, .From = {10, 10, 75, 60}},
        };
        Rect shown;
        if (test.ReadsWhereItGoes) {
            const Vec2 first = Store(*next++);
            shown = {first.x, first.y, 300, 100};
            still.push_back({.To = {0, 40, 300, 100}, .From = shown});
        }
        _painter->RepaintWhole();
        for (int frame = 0; frame < 14; ++frame) {
            if (frame == 8) {
                const Vec2 at = Store(*next++);
                if (test.ReadsWhereItGoes)
                    EXPECT_TRUE(shown.Contains(at)) << "the picture went elsewhere";
            }
            // A see-through guest over most of the layers, which shows what is kept under it.
            std::vector<Quad> quads = still;
            quads.push_back({.To = {20.3f + static_cast<float>(frame) * 1.3f, 30.6f, 240, 120},
                             .From = {64, 60, 14, 22},
                             .Tint = {255, 255, 255, 100}});
            const DrawList list = ListOf(quads);
            _painter->Repaint(list, true);
            if (frame == 8 && !test.ReadsWhereItGoes)
                EXPECT_GT(_painter->LastCounts().StillTiles, 0) << test.Name;
            ASSERT_EQ(Wrong(list), 0) << test.Name << ", frame " << frame;
        }
    }
}

// A scaled copy of a part of the atlas where a picture is stored later, as a still layer that
// reads the texels around its own picture: once the picture is stored, the copy shows the new
// texels, in the repaint and in a whole painting, as the plain painting does. It is stored after
// another scaled copy, shown once, was let go while this one was kept. Mirrored too, which is kept
// apart.
TEST_P(RepaintTest, AScaledCopyShowsTheTexelsStoredWhereItReads) {
    const char* pictures[] = {"emoji:🐕", "emoji:🐓", "emoji:🐄", "emoji:🐖"};
    const char** next = pictures;
    // Long enough for the copy shown once to be let go.
    constexpr int Stored = 2 * Host::ScaledPictures::Lifetime + 10;
    for (const bool isMirrored : {false, true}) {
        const Vec2 first = Store(*next++);
        const Rect shown{first.x, first.y, 280, 100};
        const Quad still{.To = {20, 40, 64, 80}, .From = shown, .IsMirrored = isMirrored};
        const Quad once{.To = {150, 150, 90, 90}, .From = {10, 10, 40, 40}};
        _painter->RepaintWhole();
        for (int frame = 0; frame < Stored + 6; ++frame) {
            if (frame == Stored) {
                const Vec2 at = Store(*next++);
                EXPECT_TRUE(shown.Contains(at)) << "the picture went elsewhere";
            }
            // A see-through guest walking over the copy, so that it is painted in every frame.
            std::vector<Quad> quads{
                still,
                {.To = {10.0f + static_cast<float>(frame % 20) * 3.3f, 50.6f, 40, 60},
                 .From = {64, 60, 14, 22},
                 .Tint = {255, 255, 255, 100}}};
            if (frame == 0) quads.push_back(once);
            const DrawList list = ListOf(quads);
            _painter->Repaint(list, true);
            if (frame > 0 && frame < Stored - 1) continue;
            ASSERT_EQ(WrongPlainly(list), 0) << "mirrored " << isMirrored << ", frame " << frame;
            ASSERT_EQ(Wrong(list), 0) << "mirrored " << isMirrored << ", frame " << frame;
        }
    }
}

// Frame after frame, a few things move, come and go among many small still ones, under and over
// scaled opaque copies that come and go too, so that their pictures are made, looked for before
// they are made and let go: a painter that went through every frame repaints just the areas that
// one which saw only the last two repaints, and its picture is what painting afresh gives.
TEST_P(RepaintTest, AFrameAfterManyRepaintsWhatOneAfterTheLastFrameDoes) {
    std::mt19937 random(23);
    const auto anyOf = [&](int count) {
        return std::uniform_int_distribution(0, count - 1)(random);
    };
    std::vector<Quad> still;
    for (int i = 0; i < 120; ++i) {
        still.push_back(
            {.To = {static_cast<float>(anyOf(300)), static_cast<float>(anyOf(300)),
                    static_cast<float>(2 + anyOf(6)), static_cast<float>(2 + anyOf(6))},
             .From = {static_cast<float>(anyOf(100)), static_cast<float>(anyOf(100)), 4, 4}});
    }
    const auto anyMoving = [&] {
        Quad quad{.To = {static_cast<float>(anyOf(280)) + 0.5f, static_cast<float>(anyOf(280)),
                         static_cast<float>(4 + anyOf(30)), static_cast<float>(4 + anyOf(30))}};
        if (anyOf(3) == 0) quad.Slant = 3;
        return quad;
    };
    const auto anyCover = [&] {
        const auto side = static_cast<float>(40 + anyOf(60));
        return Quad{.To = {static_cast<float>(anyOf(220)), static_cast<float>(anyOf(220)), side,
                           side * 0.8f},
                    .From = {40, 40, 30, 24}};
    };
    std::vector<Quad> moving(6), covers(2);
    std::ranges::generate(moving, anyMoving);
    std::ranges::generate(covers, anyCover);
    const auto listOf = [&] {
        DrawList list;
        list.Clear(Color::Black());
        for (std::size_t i = 0; i < still.size(); ++i) {
            Add(list, still[i]);
            if (i % 40 == 0 && i / 40 < moving.size()) Add(list, moving[i / 40]);
            if (i == 60) {
                for (const Quad& cover : covers) Add(list, cover);
            }
        }
        for (std::size_t m = still.size() / 40 + 1; m < moving.size(); ++m) Add(list, moving[m]);
        return list;
    };
    _painter->RepaintWhole();
    DrawList last = listOf();
    _painter->Repaint(last, true);
    int coverMoved = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        for (Quad& quad : moving) {
            if (anyOf(2) == 0)
                quad.To.x = std::fmod(quad.To.x + static_cast<float>(anyOf(12)), 290);
            if (anyOf(4) == 0) quad.To.y = std::fmod(quad.To.y + 7, 290);
        }
        if (anyOf(10) == 0) moving[static_cast<std::size_t>(anyOf(6))] = anyMoving();
        if (anyOf(15) == 0) {
            covers[static_cast<std::size_t>(anyOf(2))] = anyCover();
            coverMoved = frame;
        }
        const DrawList list = listOf();
        const std::vector<PixelRect> repainted = _painter->Repaint(list, true);
        // A cover is scaled as it is first painted, and hides what lies under it only from then
        // on: the frame before was signed without that.
        if (frame % 5 != 0 || frame - coverMoved < 2) {
            last = listOf();
            continue;
        }
        ASSERT_EQ(Wrong(list), 0) << "frame " << frame;
        _painter->RepaintWhole();
        _painter->Repaint(last, true);
        ASSERT_EQ(_painter->Repaint(list, true), repainted) << "frame " << frame;
        last = listOf();
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, RepaintTest,
                         testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888),
                         [](const testing::TestParamInfo<Uint32>& info) {
                             return std::string(SDL_GetPixelFormatName(info.param) +
                                                std::strlen("SDL_PIXELFORMAT_"));
                         });

} // namespace
} // namespace Testing
