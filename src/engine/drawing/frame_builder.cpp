#include "engine/drawing/frame_builder.h"

#include "engine/drawing/pictures_ahead.h"
#include "engine/stage/camera.h"
#include "engine/stage/stage.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout.h"
#include "engine/widgets/text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

namespace Engine {

namespace {

// Shadows, outlines and overflowing text reach past a graphic's rectangle, in layout units.
constexpr float GraphicOverhang = 200;
// What an opaque window hides is walked in one frame of so many, so that the pictures it asks
// for, such as those of an inn under the loading screen, are ready when it shows; while the window
// stands still, in one of more.
constexpr int HiddenWalkPeriod = 8;
constexpr int StillHiddenWalkPeriod = 64;

std::uint64_t NextListNumber() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

// A widget that is being scaled passes through a few densities instead of one in every frame.
float SteppedDensity(float density, float restingDensity) {
    constexpr float stepsPerDoubling = 2, tolerance = 0.3f, lowestStep = -8;
    const float step =
        std::ceil(std::log2(density / restingDensity) * stepsPerDoubling - tolerance);
    return restingDensity * std::exp2(std::max(step, lowestStep) / stepsPerDoubling);
}

bool IsUpright(const Affine& map) { return map.Right.y == 0 && map.Up.x == 0; }

// A world canvas faces the camera only to within rounding.
Affine Straightened(Affine map) {
    constexpr float noise = 1e-4f;
    if (std::abs(map.Right.y) < std::abs(map.Right.x) * noise) map.Right.y = 0;
    if (std::abs(map.Up.x) < std::abs(map.Up.y) * noise) map.Up.x = 0;
    return map;
}

Affine Zoomed(const Affine& map, const Shading& shading) {
    return {LerpUnclamped(shading.ZoomCenter, map.Origin, shading.Zoom), map.Right * shading.Zoom,
            map.Up * shading.Zoom};
}

// The corners: top left, top right, bottom right, bottom left.
std::array<DrawVertex, 4> CornersOf(const Patch& patch, const Affine& map, Color tint) {
    const Pixel color = Pixel::Of(tint);
    const Vec2 min = patch.Area.Min(), max = patch.Area.Max();
    const Vec2 uvMin = patch.Uv.Min(), uvMax = patch.Uv.Max();
    return {DrawVertex{map({min.x, max.y}), color, uvMin},
            DrawVertex{map(max), color, {uvMax.x, uvMin.y}},
            DrawVertex{map({max.x, min.y}), color, uvMax},
            DrawVertex{map(min), color, {uvMin.x, uvMax.y}}};
}

// Its two triangles, in the colour given.
std::array<DrawVertex, 6> QuadOf(const std::array<DrawVertex, 4>& corners, Pixel color) {
    std::array<DrawVertex, 6> quad = {corners[0], corners[1], corners[2],
                                      corners[0], corners[2], corners[3]};
    for (DrawVertex& vertex : quad) vertex.Tint = color;
    return quad;
}

void ApplyMeshEffects(const Node& node, List<MeshVertex>& vertices) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!component.HasKind(MeshEffectKind)) continue;
        auto* effect = dynamic_cast<IMeshEffect*>(&component);
        if (effect && node.ComponentAt(i).IsEnabled()) effect->ModifyMesh(vertices);
    }
}

// Everything that a graphic's triangles are made from, as words to compare.
template <int Longest> class Key {
public:
    void Add(std::uint32_t word) { _words[static_cast<std::size_t>(_length++)] = word; }
    void Add(std::uint64_t word) {
        Add(static_cast<std::uint32_t>(word));
        Add(static_cast<std::uint32_t>(word >> 32));
    }
    void Add(const void* pointer) {
        Add(static_cast<std::uint64_t>(std::bit_cast<std::uintptr_t>(pointer)));
    }
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
    void Add(int value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(bool value) { Add(std::uint32_t{value}); }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(const Rect& rect) { Add(rect.x), Add(rect.y), Add(rect.Width), Add(rect.Height); }
    void Add(Color color) { Add(color.r), Add(color.g), Add(color.b), Add(color.a); }

    bool Matches(const std::array<std::uint32_t, Longest>& words, int length) const {
        return length == _length &&
               std::equal(_words.begin(), _words.begin() + _length, words.begin());
    }
    void CopyTo(std::array<std::uint32_t, Longest>& words, int& length) const {
        std::copy(_words.begin(), _words.begin() + _length, words.begin());
        length = _length;
    }

private:
    std::array<std::uint32_t, static_cast<std::size_t>(Longest)> _words;
    int _length = 0;
};

using MeshKey = Key<DrawnGraphic::LongestKey>;
// Where a graphic's triangles go, and how they are tinted and cut.
using PlaceKey = Key<DrawnGraphic::LongestPlaceKey>;

void AddKeyOf(MeshKey& key, const Image& image, Atlas& atlas) {
    const BoxStyle& box = image.Box();
    key.Add(image.GetRect().LocalRect());
    key.Add(image.GetColor());
    key.Add(static_cast<int>(image.GetFillMode()));
    key.Add(image.FillAmount());
    key.Add(image.IsBox());
    key.Add(image.PreservesAspect());
    // The picture's art stands for its name, one for one.
    key.Add(static_cast<const void*>(image.IsBox() ? nullptr : atlas.Find(image.ShownSprite())));
    key.Add(box.Radius);
    key.Add(box.Border);
    key.Add(box.BorderColor);
    key.Add(box.Gradient);
    key.Add(box.ShadowColor);
    key.Add(box.ShadowOffset);
    key.Add(box.ShadowBlur);
}

void AddKeyOf(MeshKey& key, const Text& text) {
    // Set again now if its rectangle has changed size, so that its version tells.
    (void)text.Block();
    key.Add(text.BlockVersion());
    key.Add(text.GetRect().LocalRect());
    key.Add(text.GetColor());
    key.Add(text.MaxVisibleCharacters());
    key.Add(text.Outline());
    key.Add(text.OutlineColor());
}

// The canvas whose walk meets the graphic, or null.
const Canvas* WalkingCanvasOf(const Graphic& graphic) {
    for (const Node* node = &graphic.GetNode(); node; node = node->ParentOrNull()) {
        if (const Canvas* canvas = FindOn<Canvas>(*node)) return canvas;
    }
    return nullptr;
}

} // namespace

const DrawList& FrameBuilder::Build(Vec2Int outputSize) {
    _output = {0, 0, static_cast<float>(outputSize.x), static_cast<float>(outputSize.y)};
    const Vec2 screen = Screen::Size();
    _screenToOutput = {
        {0, _output.Height}, {_output.Width / screen.x, 0}, {0, -_output.Height / screen.y}};
    _atlas.BeginFrame();
    Layout::Flush();
    _canvasCounts = {};

    // What the last opaque window over the whole output hid is not even walked while something
    // still hides it; when nothing does, the list is made whole. While that window and all after
    // it stand still, the list is the last one.
    const int period = _isListKept ? StillHiddenWalkPeriod : HiddenWalkPeriod;
    const bool isWhole = ++_sinceWholeWalk >= period;
    if (isWhole) _sinceWholeWalk = 0;
    const Graphic* hider = isWhole ? nullptr : _lastHider.Get();
    _isListKept = !HasPicturesAhead() && IsListUnchanged(hider);
    if (_isListKept) {
        AskWhenIdle();
        return _list;
    }

    // Whatever is missing is rasterised side by side, and then the list is made again, from the
    // world's sprites as they were placed the first time.
    _atlas.BeginGathering();
    _isPlacedCurrent = false;
    if (!Collect(false, hider)) Collect(false, hider = nullptr);
    // The pictures wanted ahead are rasterised beside those of the frame, and then stored.
    const List<Handle<Node>> ahead = TakePicturesAhead();
    AskAhead(ahead);
    const bool hasRasterised = _atlas.RasteriseGathered();
    if (hasRasterised && !Collect(true, hider)) Collect(true, hider = nullptr);
    AskAhead(ahead);
    if (!hasRasterised) AskWhenIdle();
    _lastHider = _hider;
    _listFrom = hider;
    _listOutput = _output;
    _listScreen = screen;
    return _list;
}

bool FrameBuilder::IsListUnchanged(const Graphic* hider) const {
    if (!hider || hider != _listFrom || hider != _lastHider.Get() || !_keepsCanvases ||
        !_keepsWalks || !_reusesMeshes)
        return false;
    const Handle<Camera> camera = Camera::Main();
    const Vec2 screen = Screen::Size();
    if (std::memcmp(&_listOutput, &_output, sizeof _output) != 0 ||
        std::memcmp(&_listScreen, &screen, sizeof screen) != 0 ||
        Pixel::Of(camera ? camera->BackgroundColor : Color::Black()) != _list.Background())
        return false;
    const Canvas* hidersCanvas = WalkingCanvasOf(*hider);
    const Graphic* skippedTo = hider;
    std::size_t next = 0;
    bool isWalking = false;
    for (const Canvas* canvas : Canvas::AllInOrder()) {
        isWalking |= canvas == hidersCanvas;
        if (!isWalking) continue;
        if (next >= _listCanvases.size() || _listCanvases[next++] != canvas) return false;
        const auto kept = std::ranges::find_if(_keptCanvases, [&](const KeptCanvas& other) {
            return other.Walked.Get() == canvas && other.From == skippedTo;
        });
        if (kept == _keptCanvases.end() || !IsKeptUnchanged(*canvas, *kept, ViewOf(*canvas)))
            return false;
        skippedTo = kept->SkippedTo;
    }
    return isWalking && next == _listCanvases.size();
}

// The pictures wanted while idle go to the atlas's background thread; the lookups that note them
// change nothing that this frame's list shows.
void FrameBuilder::AskWhenIdle() {
    if (!HasPicturesWhenIdle()) return;
    _atlas.BeginGatheringLater();
    AskAhead(TakePicturesWhenIdle());
    _atlas.RasteriseLater();
}

// As a walk of the canvas would find them, but for what the walk adds from above: the zoom, clip
// and greying of the widgets over them.
void FrameBuilder::AskAhead(const List<Handle<Node>>& roots) {
    const auto visit = [&](const auto& self, const Node& node, const Canvas* canvas) -> void {
        if (const Canvas* own = FindOn<Canvas>(node)) canvas = own;
        for (int i = 0; canvas && i < node.ComponentCount(); ++i) {
            const auto* graphic = dynamic_cast<const Graphic*>(&node.ComponentAt(i));
            if (!graphic) continue;
            const auto* image =
                graphic->HasKind(ImageKind) ? static_cast<const Image*>(graphic) : nullptr;
            const auto* text =
                graphic->HasKind(TextKind) ? static_cast<const Text*>(graphic) : nullptr;
            const CanvasMode mode = canvas->Mode();
            const float resting =
                mode == CanvasMode::Screen ? canvas->ScaleFactor() * _screenToOutput.Right.x : 1;
            const Affine map = ToOutput(Canvas::ToScreen(node, mode));
            const float density = std::max(map.Right.Length(), map.Up.Length());
            if (!(density > 0) || !(resting > 0)) continue;
            const MeshContext context{_atlas, SteppedDensity(density, resting), graphic->IsGrey()};
            _aheadMesh.Vertices.Clear();
            if (image) AddImage(_aheadMesh, *image, context);
            if (text) AddText(_aheadMesh, *text, context);
        }
        for (int i = 0; i < node.ChildCount(); ++i) self(self, node.Child(i), canvas);
    };
    for (const Handle<Node>& root : roots) {
        if (!root) continue;
        const Canvas* canvas = nullptr;
        for (const Node* node = root->ParentOrNull(); node && !canvas; node = node->ParentOrNull())
            canvas = FindOn<Canvas>(*node);
        visit(visit, *root, canvas);
    }
}

bool FrameBuilder::Collect(bool isAgain, const Graphic* hider) {
    const Handle<Camera> camera = Camera::Main();
    // The new list is made over the last one, which it copies from where that changed; what
    // the kept canvases left only in the one before it is copied out first.
    SaveKeptVertices(_previousNumber, true);
    _previousNumber = std::exchange(_listNumber, NextListNumber());
    _list.Remake(camera ? camera->BackgroundColor : Color::Black());
    _listCanvases.clear();
    _hider = nullptr;
    _skippedTo = hider;
    const Canvas* hidersCanvas = hider ? WalkingCanvasOf(*hider) : nullptr;
    if (hider && !hidersCanvas) return false;
    if (!hider) {
        const float pixelsPerUnit =
            camera ? camera->PixelsPerUnit() * _output.Height / Screen::Size().y : 0;
        if (!isAgain || !_isPlacedCurrent) {
            // A few pixels more than the output, so that rounding culls nothing that shows.
            constexpr float marginPixels = 8;
            const StageCulling culling{
                (_output.Size() / 2 + Vec2{marginPixels, marginPixels}) / pixelsPerUnit,
                _keepsWorld && std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? &_worldReach
                                                                                 : nullptr};
            _placed = camera ? &Stage::Current().Collect(*camera, &culling) : nullptr;
            _placedIn = Stage::Current().CollectedCount();
        }
        _isPlacedCurrent = true;
        if (camera && _placed) AddWorldSprites(*_placed, pixelsPerUnit);
    }
    bool isWalking = !hider;
    for (const Canvas* canvas : Canvas::AllInOrder()) {
        isWalking |= canvas == hidersCanvas;
        if (!isWalking) continue;
        _listCanvases.push_back(canvas);
        AddCanvas(*canvas);
    }
    // Whatever hides the output after the part left out hides that part too.
    return !hider || _hider;
}

// Most of the world stands still from one list to the next: a sprite whose key is the same as last
// time copies what it added then. The lists are nearly in one order, so each sprite is looked for
// where the last one's match left off, and one further for a sprite that went.
void FrameBuilder::AddWorldSprites(const std::vector<PlacedSprite>& placed, float pixelsPerUnit) {
    const bool isSameView =
        _keepsWorld && pixelsPerUnit == _lastWorldPixelsPerUnit && _output == _lastWorldOutput;
    _lastWorldPixelsPerUnit = pixelsPerUnit;
    _lastWorldOutput = _output;
    const std::uint64_t listedIn = std::exchange(_lastWorldListedIn, _listNumber);
    // A sprite that the stage held is placed as in the stage's list before, from which the last
    // world's sprites came, so its picture's art is the one found then, and its memory is not read.
    const std::vector<std::uint8_t>& held = Stage::Current().LastHeld();
    const std::uint64_t placedIn = std::exchange(_lastWorldPlacedIn, _placedIn);
    const bool takesHeldArt = isSameView && Stage::Current().CollectedCount() == _placedIn &&
                              held.size() == placed.size() &&
                              (_placedIn == placedIn || _placedIn == placedIn + 1);
    // The sprites are written over the last ones, in place, while each goes where one already
    // looked at lay; so a still world is neither copied nor read past each sprite's first lines.
    _nextWorld.clear();
    bool isInPlace = true;
    std::size_t written = 0;
    const auto keep = [&](const DrawnWorldSprite& drawn, std::size_t next) -> DrawnWorldSprite& {
        if (isInPlace && written >= next) {
            isInPlace = false;
            _nextWorld.assign(_lastWorld.begin(),
                              _lastWorld.begin() + static_cast<std::ptrdiff_t>(written));
        }
        if (!isInPlace) return _nextWorld.emplace_back(drawn);
        DrawnWorldSprite& slot = _lastWorld[written++];
        if (&slot != &drawn) slot = drawn;
        return slot;
    };
    std::size_t next = 0;
    for (std::size_t s = 0; s < placed.size(); ++s) {
        const PlacedSprite& sprite = placed[s];
        Atlas::Art* art = nullptr;
        for (std::size_t i = next;
             takesHeldArt && held[s] && i < std::min(next + 2, _lastWorld.size()); ++i) {
            if (_lastWorld[i].Key.Picture != sprite.Picture) continue;
            art = static_cast<Atlas::Art*>(const_cast<void*>(_lastWorld[i].Key.Art));
            break;
        }
        if (!art) art = _atlas.Find(*sprite.Picture);
        if (!art || sprite.Tint.a <= 0) continue;
        WorldSpriteKey key;
        std::memset(&key, 0, sizeof key);
        key.Picture = sprite.Picture;
        key.Art = art;
        key.AtlasGeneration = _atlas.Generation();
        key.Position = sprite.Position;
        key.Scale = sprite.Scale;
        key.Roll = sprite.Roll;
        key.Tint = sprite.Tint;
        key.Glow = sprite.Glow;

        const DrawnWorldSprite* last = nullptr;
        for (std::size_t i = next; isSameView && i < std::min(next + 2, _lastWorld.size()); ++i) {
            if (_lastWorld[i].Key.Picture != sprite.Picture) continue;
            if (std::memcmp(&_lastWorld[i].Key, &key, sizeof key) == 0) last = &_lastWorld[i];
            next = i + 1;
            break;
        }
        if (last) {
            const int previousAt =
                PreviousPlace(listedIn, last->ListedAt, last->Key.Glow > 0 ? 12 : 6);
            AddDrawnWorldSprite(keep(*last, next), previousAt);
            continue;
        }
        DrawnWorldSprite drawn;
        drawn.Key = key;
        const std::uint64_t atlasVersion = _atlas.Version();
        AddWorldSprite(sprite, pixelsPerUnit, *art, drawn);
        // What was made while the atlas changed may lack its picture, or have it at another size.
        if (_atlas.Version() == atlasVersion) keep(drawn, next);
    }
    if (isInPlace)
        _lastWorld.resize(written);
    else
        std::swap(_lastWorld, _nextWorld);
}

void FrameBuilder::AddWorldSprite(const PlacedSprite& sprite, float pixelsPerUnit, Atlas::Art& art,
                                  DrawnWorldSprite& drawn) {
    const SpriteShape& shape = art.Shape;
    const Vec2 scale = sprite.Scale * (pixelsPerUnit / SpriteShape::UnitsPerWorldUnit);
    const float roll = sprite.Roll * DegreesToRadians;
    const Vec2 turn = roll == 0 ? Vec2{1, 0} : Vec2{std::cos(roll), std::sin(roll)};
    Affine map{_output.Center() + sprite.Position * Vec2{pixelsPerUnit, -pixelsPerUnit},
               Vec2{turn.x, -turn.y} * scale.x, Vec2{-turn.y, -turn.x} * scale.y};
    map.Origin = map({-shape.Pivot.x, shape.Pivot.y});
    if (!map.BoundsOf({0, -shape.Size.y, shape.Size.x, shape.Size.y}).Overlaps(_output)) return;

    const Patch patch = _atlas.SpritePatch(art, std::max(std::abs(scale.x), std::abs(scale.y)));
    if (!patch) return;
    drawn.Texture = patch.Texture;
    drawn.Corners = CornersOf(patch, map, sprite.Tint);
    AddDrawnWorldSprite(drawn);
}

void FrameBuilder::AddDrawnWorldSprite(DrawnWorldSprite& drawn, int previousAt) {
    if (drawn.Texture < 0) return;
    drawn.ListedAt = static_cast<int>(_list.Vertices().size());
    // Copied, its corners are not read.
    if (previousAt >= 0) {
        _list.AddFrom(_list, {drawn.Texture}, previousAt, 6);
        if (drawn.Key.Glow > 0) _list.AddFrom(_list, {drawn.Texture, true}, previousAt + 6, 6);
        return;
    }
    AddAgain({drawn.Texture}, QuadOf(drawn.Corners, drawn.Corners[0].Tint), previousAt);
    if (!(drawn.Key.Glow > 0)) return;
    const Pixel glow = Pixel::Of(Color::White().WithAlpha(drawn.Key.Glow * drawn.Key.Tint.a));
    AddAgain({drawn.Texture, true}, QuadOf(drawn.Corners, glow), previousAt);
}

void FrameBuilder::AddAgain(const DrawState& state, std::span<const DrawVertex> kept,
                            int& previousAt) {
    const auto count = static_cast<int>(kept.size());
    if (previousAt < 0) {
        _list.Add(state, kept);
        return;
    }
    _list.AddFrom(_list, state, previousAt, count);
    previousAt += count;
}

int FrameBuilder::PreviousPlace(std::uint64_t listedIn, int listedAt, std::size_t count) const {
    const bool isThere = listedIn != 0 && listedIn == _previousNumber && listedAt >= 0 &&
                         static_cast<std::size_t>(listedAt) + count <= _list.EarlierCount();
    return isThere ? listedAt : -1;
}

std::optional<float> FrameBuilder::WorldReach::ReachOf(const Sprite& picture) {
    const Atlas::Art* art = _atlas.Find(picture);
    if (!art) return std::nullopt;
    return art->Reach / SpriteShape::UnitsPerWorldUnit;
}

FrameBuilder::CanvasView FrameBuilder::ViewOf(const Canvas& canvas) const {
    const CanvasMode mode = canvas.Mode();
    return {mode, mode == CanvasMode::Screen ? canvas.ScaleFactor() * _screenToOutput.Right.x : 1};
}

// As `Canvas::ToScreen` reads it.
std::array<float, 8> FrameBuilder::EyeOf(const Canvas& canvas) {
    const Handle<Camera> camera = Camera::Main();
    if (canvas.Mode() != CanvasMode::World || !camera) return {};
    const Vec3 at = camera->GetNode().Position();
    const Quat turn = camera->GetNode().Rotation();
    return {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, camera->PixelsPerUnit()};
}

void FrameBuilder::AddCanvas(const Canvas& canvas) {
    const CanvasView view = ViewOf(canvas);
    KeptCanvas* kept = nullptr;
    if (_keepsCanvases && _keepsWalks && _reusesMeshes) {
        // Each canvas keeps its walk from the start, and its walk from the window that hid the
        // output last.
        KeptCanvas* spare = nullptr;
        for (KeptCanvas& other : _keptCanvases) {
            if (!other.Walked && !spare) spare = &other;
            if (other.Walked.Get() == &canvas && !other.From == !_skippedTo) kept = &other;
        }
        if (!kept) kept = spare ? spare : &_keptCanvases.emplace_back();
        if (kept->Walked.Get() == &canvas && kept->From == _skippedTo &&
            AddKeptCanvas(canvas, *kept, view)) {
            ++_canvasCounts.Kept;
            return;
        }
    }
    ++_canvasCounts.Walked;
    const std::uint64_t stamp = Node::TakeLookStamp();
    const std::uint64_t atlasVersion = _atlas.Version();
    const std::uint64_t atlasGeneration = _atlas.Generation();
    const Graphic* from = _skippedTo;
    _canvasStart = {_list.Batches().size(), _list.Vertices().size(), false, kept != nullptr};
    const auto visit = [&](const Widget& widget, const Shading& shading) {
        if (const Graphic* graphic = AsGraphic(widget)) {
            ++_canvasCounts.Graphics;
            AddGraphic(*graphic, shading, view);
        }
    };
    if (!_keepsWalks)
        canvas.WalkPlainly(Canvas::Audience::Eye, visit);
    else if (kept && !_skippedTo)
        WalkKeepingBranches(canvas, *kept, view, visit);
    else
        canvas.Walk(Canvas::Audience::Eye, visit, _skippedTo);
    if (!kept) return;
    // What was made while the atlas changed may lack a picture.
    if (!_canvasStart.IsKeepable || _atlas.Version() != atlasVersion) {
        kept->Walked = nullptr;
        return;
    }
    const Node& node = canvas.GetNode();
    kept->Walked = &canvas;
    kept->From = from;
    kept->Stamp = stamp;
    kept->Place = {node.Position(), node.WorldScale()};
    kept->Turn = node.Rotation();
    kept->Eye = EyeOf(canvas);
    kept->Above = canvas.ShadingFromAbove();
    kept->Density = view.Density;
    kept->AtlasGeneration = atlasGeneration;
    kept->Output = _output;
    kept->Screen = Screen::Size();
    kept->DropsHidden = _dropsHidden;
    KeepCanvas(*kept);
}

namespace {

// A walk from a graphic on reads only that graphic's node and all below it, the widgets of the
// nodes above it, and what comes after it below each of those; what comes before, such as the HUD
// under a window, may change without changing what it adds.
bool IsUnchangedFrom(const Node& canvas, const Graphic* from, std::uint64_t stamp) {
    if (!from) return canvas.LookStamp() <= stamp;
    const Node* node = &from->GetNode();
    if (node->LookStamp() > stamp) return false;
    for (; node != &canvas; node = node->ParentOrNull()) {
        const Node* parent = node->ParentOrNull();
        if (!parent || parent->OwnLookStamp() > stamp) return false;
        bool isAfter = false;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const Node& child = parent->Child(i);
            if (isAfter && child.LookStamp() > stamp) return false;
            isAfter |= &child == node;
        }
    }
    return true;
}

} // namespace

bool FrameBuilder::IsKeptUnchanged(const Canvas& canvas, const KeptCanvas& kept,
                                   const CanvasView& view) const {
    return IsUnchangedFrom(canvas.GetNode(), kept.From, kept.Stamp) &&
           IsAroundUnchanged(canvas, kept, view);
}

// Everything outside the canvas's tree that its walk reads, compared bit for bit.
bool FrameBuilder::IsAroundUnchanged(const Canvas& canvas, const KeptCanvas& kept,
                                     const CanvasView& view) const {
    const Node& node = canvas.GetNode();
    const std::array<Vec3, 2> place{node.Position(), node.WorldScale()};
    const Quat turn = node.Rotation();
    const Vec2 screen = Screen::Size();
    const std::array<float, 8> eye = EyeOf(canvas);
    return kept.DropsHidden == _dropsHidden && kept.AtlasGeneration == _atlas.Generation() &&
           std::memcmp(&kept.Density, &view.Density, sizeof view.Density) == 0 &&
           std::memcmp(&kept.Output, &_output, sizeof _output) == 0 &&
           std::memcmp(&kept.Screen, &screen, sizeof screen) == 0 &&
           std::memcmp(&kept.Place, &place, sizeof place) == 0 &&
           std::memcmp(&kept.Turn, &turn, sizeof turn) == 0 &&
           std::memcmp(&kept.Eye, &eye, sizeof eye) == 0 && canvas.ShadingFromAbove() == kept.Above;
}

// The branches are numbered as when they were kept while the canvas's shape is the same. What was
// made before the atlas let go of its pictures, or before an opaque window dropped it, is not added
// again.
void FrameBuilder::WalkKeepingBranches(const Canvas& canvas, KeptCanvas& kept,
                                       const CanvasView& view, const Canvas::Visitor& visit) {
    const std::uint32_t shapeVersion = canvas.GetNode().ShapeVersion();
    bool hasKept = kept.Walked.Get() == &canvas && !kept.From && !kept.HasDropped &&
                   kept.Branches.AreOf(shapeVersion) && IsAroundUnchanged(canvas, kept, view);
    const int previousAt = PreviousPlace(kept.ListedIn, kept.ListedAt, kept.VertexCount);
    const KeptBranches::Output output{kept.Runs, kept.Vertices, previousAt >= 0 ? &_list : nullptr,
                                      previousAt};
    hasKept &= previousAt >= 0 || kept.OwnsVertices;
    const std::uint64_t atlasGeneration = kept.AtlasGeneration;
    kept.Branches.Start(_list, _canvasStart.Vertex, hasKept ? &output : nullptr, kept.Stamp, [&] {
        return !_canvasStart.HasDropped && _atlas.Generation() == atlasGeneration;
    });
    canvas.Walk(visit, kept.Branches);
    kept.Branches.Finish(shapeVersion);
    _canvasCounts.KeptBranches += kept.Branches.AddedAgain();
}

bool FrameBuilder::AddKeptCanvas(const Canvas& canvas, KeptCanvas& kept, const CanvasView& view) {
    if (!IsKeptUnchanged(canvas, kept, view)) return false;
    int previousAt = PreviousPlace(kept.ListedIn, kept.ListedAt, kept.VertexCount);
    if (previousAt < 0 && !kept.OwnsVertices) return false;
    if (kept.HasDropped) {
        SaveKeptVertices(_listNumber, false);
        _list.DropHidden();
        _listNumber = NextListNumber();
        _hider = kept.Hider;
    }
    kept.ListedIn = _listNumber;
    kept.ListedAt = static_cast<int>(_list.Vertices().size());
    const DrawVertex* from = kept.Vertices.data();
    for (const auto& [state, count] : kept.Runs) {
        if (previousAt >= 0) {
            _list.AddFrom(_list, state, previousAt, count);
            previousAt += count;
        } else {
            _list.Add(state, std::span(from, static_cast<std::size_t>(count)));
            from += count;
        }
    }
    _skippedTo = kept.SkippedTo;
    return true;
}

void FrameBuilder::SaveKeptVertices(std::uint64_t number, bool isEarlier) {
    const std::span<const DrawVertex> vertices = _list.Vertices();
    const std::size_t size = isEarlier ? _list.EarlierCount() : vertices.size();
    for (KeptCanvas& kept : _keptCanvases) {
        if (!kept.Walked || kept.OwnsVertices || kept.ListedIn != number) continue;
        const auto at = static_cast<std::size_t>(kept.ListedAt);
        if (at + kept.VertexCount > size) {
            kept.Walked = nullptr;
            continue;
        }
        if (isEarlier) {
            _list.CopyEarlier(at, kept.VertexCount, kept.Vertices);
        } else {
            const auto first = vertices.begin() + static_cast<std::ptrdiff_t>(at);
            kept.Vertices.assign(first, first + static_cast<std::ptrdiff_t>(kept.VertexCount));
        }
        kept.OwnsVertices = true;
    }
}

// A batch that was open when the canvas began may have taken its first triangles; the list puts
// them in it again only while it ends in the same state, as a walk would.
void FrameBuilder::KeepCanvas(KeptCanvas& kept) {
    kept.SkippedTo = _skippedTo;
    kept.HasDropped = _canvasStart.HasDropped;
    kept.Hider = kept.HasDropped ? _hider : nullptr;
    kept.Runs.clear();
    const std::vector<DrawBatch>& batches = _list.Batches();
    for (std::size_t b = _canvasStart.Batch > 0 ? _canvasStart.Batch - 1 : 0; b < batches.size();
         ++b) {
        const int first = std::max(batches[b].First, static_cast<int>(_canvasStart.Vertex));
        const int count = batches[b].First + batches[b].Count - first;
        if (count > 0 || b >= _canvasStart.Batch) kept.Runs.emplace_back(batches[b].State, count);
    }
    kept.VertexCount = _list.Vertices().size() - _canvasStart.Vertex;
    kept.OwnsVertices = false;
    kept.Vertices.clear();
    kept.ListedIn = _listNumber;
    kept.ListedAt = static_cast<int>(_canvasStart.Vertex);
}

void FrameBuilder::AddGraphic(const Graphic& graphic, const Shading& inherited,
                              const CanvasView& view) {
    if (_skippedTo) {
        if (&graphic != _skippedTo) return;
        _skippedTo = nullptr;
    }
    Shading shading = inherited;
    shading.IsGrey |= graphic.IsGrey();
    if (shading.Clip) shading.Clip = _screenToOutput.BoundsOf(*shading.Clip);

    const Insets overhang{-GraphicOverhang, -GraphicOverhang, -GraphicOverhang, -GraphicOverhang};
    const Rect reach = overhang.Shrink(graphic.GetRect().LocalRect());
    const Affine map = ToOutput(Zoomed(Canvas::ToScreen(graphic.GetNode(), view.Mode), shading));
    const float density = std::max(map.Right.Length(), map.Up.Length());
    if (!(density > 0) || !map.BoundsOf(reach).Overlaps(shading.Clip.value_or(_output))) return;

    const MeshContext context{_atlas, SteppedDensity(density, view.Density), shading.IsGrey};
    const auto* image = graphic.HasKind(ImageKind) ? static_cast<const Image*>(&graphic) : nullptr;
    const auto* text = graphic.HasKind(TextKind) ? static_cast<const Text*>(&graphic) : nullptr;
    const List<MeshVertex>* vertices = &MeshOf(graphic, image, text, context);
    const bool hasEffects = graphic.GetNode().ComponentKinds() & MeshEffectKind;
    if (hasEffects) {
        _canvasStart.IsKeepable = false;
        _effected = *vertices;
        ApplyMeshEffects(graphic.GetNode(), _effected);
        vertices = &_effected;
    }
    // An opaque window over the whole output, such as the shop's paper, hides all drawn so far.
    if (_dropsHidden && image && HidesOutput(*image, shading, map)) {
        SaveKeptVertices(_listNumber, false);
        _list.DropHidden();
        _listNumber = NextListNumber();
        _hider = &graphic;
        _canvasStart = {0, 0, true, _canvasStart.IsKeepable};
    }
    const bool snapsToPixels = image && IsUpright(map);
    DrawnGraphic& drawn = graphic.LastDrawn();
    // Effects may reshape the triangles each time, so what they made is never kept.
    if (!_reusesMeshes || hasEffects || drawn.KeyLength == 0) {
        AddMesh(*vertices, map, shading, snapsToPixels, nullptr);
        return;
    }
    PlaceKey key;
    key.Add(map.Origin), key.Add(map.Right), key.Add(map.Up);
    key.Add(shading.Tint);
    key.Add(shading.IsGrey);
    key.Add(snapsToPixels);
    key.Add(shading.Clip.has_value());
    key.Add(shading.Clip.value_or(Rect{}));
    if (key.Matches(drawn.PlaceKey, drawn.PlaceKeyLength)) {
        // The last list holds the same triangles in one piece, and reading them from there reads
        // the list's memory in order instead of each graphic's own.
        int previousAt = PreviousPlace(drawn.ListedIn, drawn.ListedAt, drawn.Placed.size());
        drawn.ListedIn = _listNumber;
        drawn.ListedAt = static_cast<int>(_list.Vertices().size());
        if (drawn.OnlyTexture >= 0) {
            AddAgain({drawn.OnlyTexture, false, shading.Clip}, drawn.Placed, previousAt);
            return;
        }
        const DrawVertex* from = drawn.Placed.data();
        for (const auto& [texture, count] : drawn.Runs) {
            AddAgain({texture, false, shading.Clip},
                     std::span(from, static_cast<std::size_t>(count)), previousAt);
            from += count;
        }
        return;
    }
    AddMesh(*vertices, map, shading, snapsToPixels, &drawn);
    key.CopyTo(drawn.PlaceKey, drawn.PlaceKeyLength);
}

// A graphic's triangles are made again only when something that they are made from has changed,
// which its key holds whole: its own fields, the density and greying it is drawn at, and the
// atlas's generation, which changes when the patches that it gave may no longer hold. Pictures
// stored meanwhile, as a bubble's new text brings, leave them as they are; what was made while the
// atlas changed is not kept at all.
const List<MeshVertex>& FrameBuilder::MeshOf(const Graphic& graphic, const Image* image,
                                             const Text* text, const MeshContext& context) {
    _mesh.Vertices.Clear();
    if (!_reusesMeshes) {
        if (image) AddImage(_mesh, *image, context);
        if (text) AddText(_mesh, *text, context);
        return _mesh.Vertices;
    }
    MeshKey key;
    key.Add(image ? 1 : text ? 2 : 0);
    key.Add(context.Density);
    key.Add(context.IsGrey);
    const std::uint64_t version = _atlas.Version();
    key.Add(_atlas.Generation());
    if (image) AddKeyOf(key, *image, _atlas);
    if (text) AddKeyOf(key, *text);
    DrawnGraphic& drawn = graphic.LastDrawn();
    if (key.Matches(drawn.Key, drawn.KeyLength)) return drawn.Vertices;

    if (image) AddImage(_mesh, *image, context);
    if (text) AddText(_mesh, *text, context);
    std::swap(_mesh.Vertices, drawn.Vertices);
    // What was made while the atlas changed may have lacked a picture, or have had it at another
    // size, so it is made again next time.
    drawn.KeyLength = drawn.PlaceKeyLength = 0;
    if (_atlas.Version() == version) key.CopyTo(drawn.Key, drawn.KeyLength);
    return drawn.Vertices;
}

// A box of one opaque colour, square-cornered and without a border, whose inside reaches past every
// edge of the output; its edges are left a margin, since they may be softened.
bool FrameBuilder::HidesOutput(const Image& image, const Shading& shading,
                               const Affine& toOutput) const {
    constexpr float EdgeMargin = 4;
    const BoxStyle& box = image.Box();
    if (!image.IsBox() || image.FillAmount() < 1 || box.Radius > 0 || box.Border > 0 ||
        box.Gradient != Color::White() || !IsUpright(toOutput)) {
        return false;
    }
    if (Pixel::Of(image.GetColor() * shading.Tint).a != 255) return false;
    if (image.GetNode().ComponentKinds() & MeshEffectKind) return false;
    if (shading.Clip && shading.Clip->Intersection(_output) != _output) return false;
    const Rect area = toOutput.BoundsOf(image.GetRect().LocalRect());
    const Rect needed = Insets{-EdgeMargin, -EdgeMargin, -EdgeMargin, -EdgeMargin}.Shrink(_output);
    return area.x <= needed.x && area.y <= needed.y && area.Max().x >= needed.Max().x &&
           area.Max().y >= needed.Max().y;
}

void FrameBuilder::AddMesh(const List<MeshVertex>& vertices, const Affine& toOutput,
                           const Shading& shading, bool snapsToPixels, DrawnGraphic* keeper) {
    if (keeper) {
        keeper->Placed.clear();
        keeper->Runs.clear();
        keeper->ListedIn = _listNumber;
        keeper->ListedAt = static_cast<int>(_list.Vertices().size());
    }
    // Neighbouring vertices mostly share a tint, which is turned into a pixel once.
    constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    Color lastTint{unset, unset, unset, unset};
    Pixel lastPixel;
    const auto convert = [&](const MeshVertex& vertex) {
        const Vec2 at = toOutput(vertex.Position);
        if (vertex.Tint != lastTint) {
            lastTint = vertex.Tint;
            const Color tint = vertex.Tint * shading.Tint;
            lastPixel = Pixel::Of(shading.IsGrey ? GreyOf(tint) : tint);
        }
        return DrawVertex{snapsToPixels ? Vec2{std::floor(at.x + 0.5f), std::floor(at.y + 0.5f)}
                                        : at,
                          lastPixel, vertex.Uv};
    };
    const int count = vertices.Count() / 3 * 3;
    // Neighbours of one texture go in together.
    for (int first = 0, end = 0; first < count; first = end) {
        const int texture = vertices[first].Texture;
        for (end = first + 3; end < count && vertices[end].Texture == texture;) end += 3;
        const std::span<DrawVertex> out = _list.Append({texture, false, shading.Clip}, end - first);
        for (int i = first; i < end; ++i)
            out[static_cast<std::size_t>(i - first)] = convert(vertices[i]);
        if (keeper) {
            keeper->Placed.insert(keeper->Placed.end(), out.begin(), out.end());
            keeper->Runs.emplace_back(texture, end - first);
        }
    }
    if (keeper) keeper->OnlyTexture = keeper->Runs.size() == 1 ? keeper->Runs.front().first : -1;
}

Affine FrameBuilder::ToOutput(const Affine& toScreen) const {
    const Vec2 scale{_screenToOutput.Right.x, _screenToOutput.Up.y};
    return Straightened(
        {_screenToOutput(toScreen.Origin), toScreen.Right * scale, toScreen.Up * scale});
}

} // namespace Engine
