#include "engine/drawing/atlas.h"

#include "engine/assets/asset_library.h"
#include "engine/async/threads.h"
#include "engine/base/log.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <numeric>
#include <variant>

namespace Engine {

namespace {

constexpr int PageSide = 2048;
constexpr int LargestPackedSide = 640;
constexpr int ShelfHeightStep = 16;
constexpr std::int64_t HeldPixelLimit = 48'000'000;
constexpr std::int64_t SteadyPixelsPerFrame = 300'000;

constexpr float SmallestRasterSide = 12;
constexpr float LargestRasterSide = 4000;
// The emoji font holds pictures of about this size.
constexpr float LargestEmojiSide = 128;
constexpr float StepsPerDoubling = 2;
// A thread is worth starting for about as much work as rasterising this many pixels, or 20 small
// pictures.
constexpr double PixelsWorthAThread = 40'000;
constexpr double PixelsPerPicture = 2'000;
constexpr std::string_view EmojiPrefix = "emoji:";

// The corner furthest from the pivot. Rolled, the picture's sides stay square to each other, so no
// corner lies further than this times the larger of its scales.
float ReachOf(const SpriteShape& shape) {
    const float across = std::max(std::abs(shape.Pivot.x), std::abs(shape.Size.x - shape.Pivot.x));
    const float down = std::max(std::abs(shape.Pivot.y), std::abs(shape.Size.y - shape.Pivot.y));
    return std::hypot(across, down);
}

Atlas::Art ArtOf(Atlas::Art art) {
    art.Reach = ReachOf(art.Shape);
    return art;
}

std::optional<Atlas::Art> LoadArt(const std::string& name) {
    if (name.starts_with(EmojiPrefix))
        return ArtOf({.IsEmoji = true, .Source = name.substr(EmojiPrefix.size())});
    std::string svg = Resources().ReadFile("Art/" + name + ".svg").value_or("");
    if (const std::optional<SpriteShape> shape = SpriteShape::OfSvg(svg)) {
        return ArtOf({.Shape = *shape, .Source = std::move(svg)});
    }
    Log::Warning(Format("The sprite {0} is missing or has no size", name));
    return std::nullopt;
}

float LongerSideOf(const Atlas::Art& art) { return std::max(art.Shape.Size.x, art.Shape.Size.y); }

float HighestDensityOf(const Atlas::Art& art) {
    return (art.IsEmoji ? LargestEmojiSide : LargestRasterSide) / LongerSideOf(art);
}

int SizeStepOf(const Atlas::Art& art, float density) {
    constexpr float tolerance = 0.05f;
    density = Clamp(density, SmallestRasterSide / LongerSideOf(art), HighestDensityOf(art));
    return CeilToInt(std::log2(density) * StepsPerDoubling - tolerance);
}

float DensityOfStep(const Atlas::Art& art, int step) {
    return std::min(std::exp2(static_cast<float>(step) / StepsPerDoubling), HighestDensityOf(art));
}

std::uint64_t KeyOf(const GlyphShape& glyph) {
    return std::uint64_t{static_cast<std::uint8_t>(glyph.Around)} << 54 |
           std::uint64_t{glyph.Code} << 33 | std::uint64_t{glyph.IsBold} << 32 |
           static_cast<std::uint64_t>(glyph.Size) << 16 | static_cast<std::uint64_t>(glyph.Outline);
}

BoxShape BoxOf(const std::array<int, 3>& key) { return {key[0], key[1], key[2]}; }

// Takes out a picture that has been rasterised, if it has.
template <class Stash, class Key> auto TakeReady(Stash& stash, const Key& key) {
    std::optional<typename Stash::mapped_type::value_type> picture;
    if (const auto found = stash.find(key); found != stash.end() && found->second) {
        picture = std::move(*found->second);
        stash.erase(found);
    }
    return picture;
}

std::uint32_t NextAtlasNumber() {
    static std::atomic<std::uint32_t> last = 0;
    return ++last;
}

} // namespace

Atlas::Atlas(IRasterDevice& device, Pace pace)
    : _device(device), _pace(pace), _number(NextAtlasNumber()) {
    _isEmoji.fill(-1);
}

// A helper that a frame did not wait for may still be rasterising a picture of this atlas.
Atlas::~Atlas() {
    DropLater();
    if (_hasMadeBesideHelpers) WaitForParallelHelpers();
}

// The job holds its own share of what it fills, so that a picture let go while it is being
// rasterised is still written to memory that is there.
template <class Picture, class Key, class Make>
void Atlas::NoteLater(std::map<Key, LaterJob<Picture>>& later, const Key& key, std::int64_t pixels,
                      Make make) {
    if (later.contains(key) || _laterPixels + pixels > LaterPixelLimit) return;
    const LaterJob<Picture> job = std::make_shared<Later<Picture>>();
    job->Pixels = pixels;
    _laterPixels += pixels;
    later.emplace(key, job);
    _laterJobs.emplace_back([job, make = std::move(make), &starting = _laterStarting] {
        int state = Later<Picture>::Queued;
        {
            const std::lock_guard lock(starting);
            if (!job->State.compare_exchange_strong(state, Later<Picture>::Running)) return;
        }
        try {
            job->Result = make();
        } catch (...) {
            // The frame that wants it rasterises it again, and fails there.
            job->Result.reset();
        }
        job->State.store(Later<Picture>::Done);
    });
}

template <class Picture, class Key>
std::optional<Picture> Atlas::TakeLater(std::map<Key, LaterJob<Picture>>& later, const Key& key) {
    const auto found = later.find(key);
    if (found == later.end()) return std::nullopt;
    const LaterJob<Picture> job = found->second;
    later.erase(found);
    _laterPixels -= job->Pixels;
    // One that the background thread is rasterising is rasterised again by the frame rather than
    // waited for, which on a loaded machine may take that thread's turn for a core.
    int state = Later<Picture>::Queued;
    if (job->State.compare_exchange_strong(state, Later<Picture>::Taken) ||
        state == Later<Picture>::Running)
        return std::nullopt;
    return std::move(job->Result);
}

void Atlas::RasteriseLater() {
    _isGatheringLater = false;
    for (std::function<void()>& job : _laterJobs) _laterWorker.Enqueue(std::move(job));
    _laterJobs.clear();
}

int Atlas::LaterCount() const {
    return static_cast<int>(_laterSprites.size() + _laterGlyphs.size() + _laterBoxes.size());
}

// Jobs not started are dropped; the one running ends on its own.
void Atlas::DropLater() {
    _laterWorker.DiscardQueued();
    _laterWorker.WaitUntilIdle();
    _laterJobs.clear();
    _laterSprites.clear();
    _laterGlyphs.clear();
    _laterBoxes.clear();
    _laterPixels = 0;
}

bool Atlas::RasteriseGathered() {
    _isGathering = false;
    // A sprite that waited for a later frame and is no longer wanted, after a zoom, is let go.
    std::erase_if(_readySprites,
                  [&](const auto& entry) { return !_wantedSprites.contains(entry.first); });
    _wantedSprites.clear();
    // Each job reads only what it captures, the pictures' sources and the device, so that a
    // helper that the frame no longer waits for touches nothing that the frame changes; what it
    // makes is kept where the frame looks for it once all are made.
    using Made = std::variant<Bitmap, GlyphBitmap>;
    std::vector<std::function<Made()>> jobs;
    std::vector<std::function<void(Made&)>> keeps;
    std::vector<double> sizes;
    bool wasAnyMissed = false;
    // The background thread starts nothing while the frame takes what it has made, so that of its
    // pictures only the one it was already making can be made twice.
    std::unique_lock takingLater(_laterStarting);
    for (auto& [raster, bitmap] : _readySprites) {
        wasAnyMissed = true;
        if (!bitmap) bitmap = TakeLater(_laterSprites, raster);
        if (bitmap) continue;
        const auto side = static_cast<double>(LongerSideOf(*raster.Picture) *
                                              DensityOfStep(*raster.Picture, raster.Step));
        sizes.push_back(side * side);
        jobs.emplace_back([this, raster] { return Made(Render(raster)); });
        keeps.emplace_back([&bitmap](Made& made) { bitmap = std::get<Bitmap>(std::move(made)); });
    }
    for (auto& [key, glyph] : _readyGlyphs) {
        wasAnyMissed = true;
        if (!glyph.second) glyph.second = TakeLater(_laterGlyphs, key);
        if (glyph.second) continue;
        sizes.push_back(static_cast<double>(glyph.first.Size) * glyph.first.Size);
        jobs.emplace_back([this, shape = glyph.first] { return Made(_device.RenderGlyph(shape)); });
        keeps.emplace_back(
            [&glyph](Made& made) { glyph.second = std::get<GlyphBitmap>(std::move(made)); });
    }
    for (auto& [key, bitmap] : _readyBoxes) {
        wasAnyMissed = true;
        if (!bitmap) bitmap = TakeLater(_laterBoxes, key);
        if (bitmap) continue;
        const int side = BoxOf(key).CornerSize();
        sizes.push_back(static_cast<double>(side) * side);
        jobs.emplace_back([box = BoxOf(key)] { return Made(box.Render()); });
        keeps.emplace_back([&bitmap](Made& made) { bitmap = std::get<Bitmap>(std::move(made)); });
    }
    takingLater.unlock();
    if (jobs.empty()) return wasAnyMissed;
    // The largest first, so that no thread is left with a large one at the end.
    std::vector<int> order(jobs.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, std::greater(), [&](int i) { return std::pair(sizes[i], -i); });
    auto ordered = std::make_shared<std::vector<std::function<Made()>>>();
    for (const int i : order) ordered->push_back(std::move(jobs[i]));
    const int count = static_cast<int>(order.size());
    const double work = std::accumulate(sizes.begin(), sizes.end(), 0.0) + PixelsPerPicture * count;
    _hasMadeBesideHelpers = true;
    std::vector<Made> made = MadeInParallel<Made>(
        count, [ordered = std::move(ordered)](int i) { return (*ordered)[i](); },
        static_cast<int>(work / PixelsWorthAThread) + 1);
    for (int i = 0; i < count; ++i) keeps[order[i]](made[i]);
    return wasAnyMissed;
}

void Atlas::BeginFrame() {
    _storedThisFrame = 0;
    if (_heldForOneFrame == 0) _heldForOneFrame = _held;
    if (_held > std::max(HeldPixelLimit, 2 * _heldForOneFrame)) Clear();
}

void Atlas::Clear() {
    ++_changes;
    ++_clears;
    for (auto& [name, art] : _art) {
        if (art) art->Rasters.clear();
    }
    _glyphs.clear();
    _recentGlyphs.fill({});
    _boxes.clear();
    _shelves.clear();
    _readySprites.clear();
    _wantedSprites.clear();
    _readyGlyphs.clear();
    _readyBoxes.clear();
    DropLater();
    _held = _heldForOneFrame = 0;
    _device.DropTextures();
}

// Entries of `_art` stay where they are for the atlas's life, so a sprite can keep what it found.
Atlas::Art* Atlas::Find(const Sprite& sprite) {
    if (!sprite) return nullptr;
    if (sprite.FoundBy == _number) return static_cast<Art*>(const_cast<void*>(sprite.Found));
    auto found = _art.find(sprite.Name);
    if (found == _art.end()) found = _art.emplace(sprite.Name, LoadArt(sprite.Name)).first;
    Art* art = found->second ? &*found->second : nullptr;
    sprite.FoundBy = _number;
    sprite.Found = art;
    return art;
}

Patch Atlas::SpritePatch(Art& art, float density, bool isGrey) {
    const int step = SizeStepOf(art, density);
    const Art::Raster* nearest = nullptr;
    for (const Art::Raster& raster : art.Rasters) {
        if (raster.IsGrey != isGrey) continue;
        if (!nearest || std::abs(raster.Step - step) < std::abs(nearest->Step - step))
            nearest = &raster;
    }
    const bool mustWait = _pace == Pace::Steady && _storedThisFrame > SteadyPixelsPerFrame;
    if (nearest && nearest->Step == step) return nearest->Pixels;
    if (_isGatheringLater) {
        const SpriteRaster raster{&art, step, isGrey};
        if (!_readySprites.contains(raster)) {
            const auto side =
                static_cast<std::int64_t>(LongerSideOf(art) * DensityOfStep(art, step));
            NoteLater<Bitmap>(_laterSprites, raster, side * side,
                              [this, raster] { return Render(raster); });
        }
        return {};
    }
    ++_changes;
    if (nearest && mustWait) return nearest->Pixels;
    if (_isGathering) {
        _readySprites.try_emplace({&art, step, isGrey});
        _wantedSprites.insert({&art, step, isGrey});
        return {};
    }

    art.Rasters.push_back({step, isGrey, Rasterise(art, step, isGrey)});
    return art.Rasters.back().Pixels;
}

Patch Atlas::GlyphPatch(const GlyphShape& glyph) {
    const std::uint64_t key = KeyOf(glyph);
    constexpr int slotBits = std::bit_width(std::tuple_size_v<decltype(_recentGlyphs)> - 1);
    RecentGlyph& recent = _recentGlyphs[key * 0x9E3779B97F4A7C15u >> (64 - slotBits)];
    if (recent.IsKnown && recent.Key == key) return recent.Found;
    if (_isGatheringLater) {
        if (const auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
        if (!_readyGlyphs.contains(key)) {
            NoteLater<GlyphBitmap>(_laterGlyphs, key, std::int64_t{glyph.Size} * glyph.Size,
                                   [this, glyph] { return _device.RenderGlyph(glyph); });
        }
        return {};
    }
    if (_isGathering) {
        if (const auto found = _glyphs.find(key); found != _glyphs.end()) {
            recent = {true, key, found->second};
            return found->second;
        }
        _readyGlyphs.try_emplace(key, glyph, std::nullopt);
        ++_changes;
        return {};
    }
    const auto [entry, isNew] = _glyphs.try_emplace(key);
    if (!isNew) {
        recent = {true, key, entry->second};
        return entry->second;
    }

    std::optional<GlyphBitmap> ready;
    if (const auto found = _readyGlyphs.find(key); found != _readyGlyphs.end()) {
        ready = std::move(found->second.second);
        _readyGlyphs.erase(found);
    }
    if (!ready) ready = TakeLater(_laterGlyphs, key);
    const GlyphBitmap rendered = ready ? std::move(*ready) : _device.RenderGlyph(glyph);
    const Vec2 size{static_cast<float>(rendered.Picture.Width),
                    static_cast<float>(rendered.Picture.Height)};
    entry->second = Store(rendered.Picture);
    entry->second.Area = {rendered.Offset.x, rendered.Offset.y - size.y, size.x, size.y};
    recent = {true, key, entry->second};
    return entry->second;
}

bool Atlas::IsEmoji(char32_t code) {
    if (code >= _isEmoji.size()) return _device.IsEmoji(code);
    std::int8_t& known = _isEmoji[code];
    if (known < 0) known = _device.IsEmoji(code) ? 1 : 0;
    return known == 1;
}

Patch Atlas::BoxPatch(const BoxShape& box) {
    const BoxKey key{box.Radius, box.Border, box.Blur};
    if (_isGatheringLater) {
        if (const auto found = _boxes.find(key); found != _boxes.end()) return found->second;
        if (!_readyBoxes.contains(key)) {
            const std::int64_t side = box.CornerSize();
            NoteLater<Bitmap>(_laterBoxes, key, side * side, [box] { return box.Render(); });
        }
        return {};
    }
    if (_isGathering) {
        if (const auto found = _boxes.find(key); found != _boxes.end()) return found->second;
        _readyBoxes.try_emplace(key);
        ++_changes;
        return {};
    }
    const auto [entry, isNew] = _boxes.try_emplace(key);
    if (!isNew) return entry->second;
    std::optional<Bitmap> ready = TakeReady(_readyBoxes, key);
    if (!ready) ready = TakeLater(_laterBoxes, key);
    entry->second = Store(ready ? *ready : box.Render());
    return entry->second;
}

Bitmap Atlas::Render(const SpriteRaster& raster) const {
    const Art& art = *raster.Picture;
    const int width = std::max(CeilToInt(art.Shape.Size.x * DensityOfStep(art, raster.Step)), 1);
    Bitmap bitmap =
        art.IsEmoji ? _device.RenderEmoji(art.Source, width) : _device.RenderSvg(art.Source, width);
    if (raster.IsGrey) bitmap.TurnGrey();
    return bitmap;
}

Patch Atlas::Rasterise(const Art& art, int step, bool isGrey) {
    const Vec2 size = art.Shape.Size;
    const SpriteRaster raster{&art, step, isGrey};
    std::optional<Bitmap> ready = TakeReady(_readySprites, raster);
    if (!ready) ready = TakeLater(_laterSprites, raster);
    const Bitmap bitmap = ready ? std::move(*ready) : Render(raster);
    const int width = std::max(CeilToInt(size.x * DensityOfStep(art, step)), 1);

    // The last row of pixels may reach past the picture's edge.
    Patch patch = Store(bitmap);
    const float height = static_cast<float>(bitmap.Height) * size.x / static_cast<float>(width);
    patch.Area = {0, -height, size.x, height};
    return patch;
}

Patch Atlas::Store(const Bitmap& bitmap) {
    ++_changes;
    if (bitmap.IsEmpty()) return {};
    const Bitmap framed = bitmap.WithGutter();
    const Vec2Int size{framed.Width, framed.Height};
    _storedThisFrame += size.x * size.y;

    Patch patch;
    Vec2Int at, page = size;
    if (std::max(size.x, size.y) > LargestPackedSide) {
        patch.Texture = CreateTexture(size);
    } else {
        Shelf& shelf = ShelfFor(size);
        patch.Texture = shelf.Texture;
        at = std::exchange(shelf.Free, {shelf.Free.x + size.x, shelf.Free.y});
        page = {PageSide, PageSide};
    }
    _device.Upload(patch.Texture, at, framed);
    const auto share = [](int part, int whole) {
        return static_cast<float>(part) / static_cast<float>(whole);
    };
    patch.Uv = {share(at.x + 1, page.x), share(at.y + 1, page.y), share(bitmap.Width, page.x),
                share(bitmap.Height, page.y)};
    return patch;
}

Atlas::Shelf& Atlas::ShelfFor(Vec2Int size) {
    const int height = (size.y / ShelfHeightStep + 1) * ShelfHeightStep;
    for (Shelf& shelf : _shelves) {
        const bool suits = shelf.Height >= size.y && shelf.Height <= height * 3 / 2;
        if (suits && shelf.Free.x + size.x <= PageSide) return shelf;
    }
    const int top = _shelves.empty() ? PageSide : _shelves.back().Free.y + _shelves.back().Height;
    if (top + height <= PageSide)
        return _shelves.emplace_back(Shelf{_shelves.back().Texture, {0, top}, height});
    return _shelves.emplace_back(Shelf{CreateTexture({PageSide, PageSide}), {}, height});
}

int Atlas::CreateTexture(Vec2Int size) {
    _held += size.x * size.y;
    return _device.CreateTexture(size);
}

} // namespace Engine
