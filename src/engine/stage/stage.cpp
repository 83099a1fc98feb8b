#include "engine/stage/stage.h"

#include "engine/assets/asset_library.h"
#include "engine/base/fetch.h"
#include "engine/base/process.h"
#include "engine/stage/camera.h"

#include <cstring>

namespace Engine {

namespace {

// By order, then from far to near. Depths are rounded, so that things at one spot keep their order
// while the camera moves.
std::uint64_t SortKeyOf(const PlacedSprite& sprite) {
    constexpr float stepsPerUnit = 4096;
    const auto rank = [](int value) {
        return std::uint64_t{static_cast<std::uint32_t>(value) ^ 1u << 31};
    };
    return rank(sprite.Order) << 32 | rank(ToInt(-sprite.Depth * stepsPerUnit));
}

// Renderers ahead of the one drawn, whose memory is fetched meanwhile.
constexpr std::size_t FetchAhead = 6;

template <class T> void SortNearlySorted(std::vector<T>& items) {
    const std::size_t mostMoves = items.size() * 4;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const T item = items[i];
        std::size_t j = i;
        for (; j > 0 && item < items[j - 1]; --j) items[j] = items[j - 1];
        items[j] = item;
        if ((moves += i - j) > mostMoves) {
            std::ranges::sort(items);
            return;
        }
    }
}

} // namespace

StageView::StageView(const Camera& camera, const Material* defaultMaterial,
                     std::vector<PlacedSprite>& out, const StageCulling* culling)
    : _right(camera.GetNode().Right()), _up(camera.GetNode().Up()),
      _forward(camera.GetNode().Forward()),
      _halfSize{camera.OrthographicSize * camera.Aspect(), camera.OrthographicSize},
      _cullingMask(camera.CullingMask), _defaultMaterial(defaultMaterial), _out(out),
      _culling(culling && culling->Reach ? culling : nullptr) {
    // Depth is measured from the world's origin, so that it does not change with the camera.
    const Vec3 eye = camera.GetNode().Position();
    _eye = eye - _forward * Dot(eye, _forward);
}

StageView::Key StageView::KeyOf() const {
    Key key;
    std::memset(&key, 0, sizeof key);
    key.Eye = _eye, key.Right = _right, key.Up = _up, key.Forward = _forward;
    key.HalfSize = _halfSize;
    if (_culling) key.CulledHalfSize = _culling->HalfSize, key.Reach = _culling->Reach;
    key.CullingMask = _cullingMask;
    return key;
}

bool StageView::IsNearView(Vec3 viewPoint, float margin) const {
    return std::abs(viewPoint.x) < _halfSize.x + margin &&
           std::abs(viewPoint.y) < _halfSize.y + margin;
}

// A picture reaches no further from its pivot than its reach, scaled by the larger of its scales,
// however it is rolled. Whatever is not a plain number culls nothing.
bool StageView::IsOutside(Vec2 position, Vec2 scale, const Sprite& picture) const {
    if (!_culling) return false;
    const std::optional<float> reach = _culling->Reach->ReachOf(picture);
    if (!reach) return false;
    const float extent = *reach * std::max(std::abs(scale.x), std::abs(scale.y));
    return std::abs(position.x) > _culling->HalfSize.x + extent ||
           std::abs(position.y) > _culling->HalfSize.y + extent;
}

void StageView::Add(PlacedSprite sprite, const Material* material, bool isPictured) {
    _lastAdded = {sprite, material, isPictured};
    ++_addedCount;
    if (!material) material = _defaultMaterial;
    if (std::exchange(_lastMaterial, material) != material) {
        _lastTint = material ? material->Tint() : Color::White();
        _lastGlow = material ? material->Glow() : 0;
    }
    sprite.Tint = sprite.Tint * _lastTint;
    sprite.Glow = _lastGlow;
    if (sprite.Tint.a > 0 && isPictured) _out.push_back(sprite);
}

Stage::~Stage() {
    for (Renderer* renderer : _renderers) {
        if (renderer) renderer->_stage = nullptr, renderer->_stageIndex = -1;
    }
}

Stage& Stage::Current() { return Global<Stage>(); }

Shared<Material> Stage::DefaultMaterial() {
    if (!_defaultMaterial) _defaultMaterial = Resources().Load<Material>("Materials/Default");
    return *_defaultMaterial;
}

// Whole sprites of the world lie outside the view most of the time, such as the rooms above and
// below the one shown: each is parked once it is seen outside, and left unread until something
// that could bring it into the view changes.
const std::vector<PlacedSprite>& Stage::Collect(const Camera& camera, const StageCulling* culling) {
    ++_collected;
    _unsorted.clear();
    _unsortedHeld.clear();
    StageView view(camera, DefaultMaterial().Get(), _unsorted, culling);
    FindDrawn(view);
    // The renderers and their nodes lie all over memory, and most of the time goes to waiting for
    // them: what the ones a little further on read is fetched while this one is drawn.
    const std::size_t count = _drawn.size();
    const auto isAsked = [&](std::size_t at) { return _standing[_drawn[at]] == Asked; };
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * FetchAhead < count && isAsked(i + 2 * FetchAhead))
            FetchBytes(_renderers[_drawn[i + 2 * FetchAhead]], 256);
        if (i + FetchAhead < count && isAsked(i + FetchAhead))
            _renderers[_drawn[i + FetchAhead]]->FetchAhead();
        const std::uint32_t place = _drawn[i];
        if (_standing[place] == Held) {
            const StageView::Added& held = _held[place];
            view.Add(held.Sprite, held.Colouring, held.IsPictured);
            _unsortedHeld.resize(_unsorted.size(), 1);
            continue;
        }
        Renderer& renderer = *_renderers[place];
        if (!(camera.CullingMask >> (renderer.GetNode().Layer() & 31) & 1)) continue;
        // Its node's pose was just read, so any change to it from now on is told.
        const int added = view.AddedCount();
        if (renderer.Draw(view)) {
            _standing[place] = Parked;
            renderer.GetNode().TellNextPoseChange();
        } else if (renderer.IsHeldWhileStill() && view.AddedCount() == added + 1) {
            _standing[place] = Held;
            _held[place] = view.LastAdded();
            renderer.GetNode().TellNextPoseChange();
        }
        _unsortedHeld.resize(_unsorted.size(), 0);
    }

    // The keys are told apart by their index, so any sort gives one order. From one frame to the
    // next few sprites change places: last frame's order is sorted again by insertion, unless too
    // many move.
    _keys.clear();
    if (_lastOrder.size() == _unsorted.size()) {
        for (const std::uint32_t index : _lastOrder)
            _keys.emplace_back(SortKeyOf(_unsorted[index]), index);
        SortNearlySorted(_keys);
    } else {
        for (std::uint32_t i = 0; i < _unsorted.size(); ++i)
            _keys.emplace_back(SortKeyOf(_unsorted[i]), i);
        std::ranges::sort(_keys);
    }
    _sorted.clear();
    _sortedHeld.clear();
    _lastOrder.clear();
    for (const auto& [key, index] : _keys) {
        _sorted.push_back(_unsorted[index]);
        _sortedHeld.push_back(_unsortedHeld[index]);
        _lastOrder.push_back(index);
    }
    return _sorted;
}

void Stage::FindDrawn(const StageView& view) {
    // Closing the gaps renumbers the renderers, which reads each once.
    constexpr int mostGapsInEight = 1;
    if (_gapCount * 8 > std::ssize(_renderers) * mostGapsInEight) CloseGaps();
    const StageView::Key key = view.KeyOf();
    if (!_parkedIn || std::memcmp(&*_parkedIn, &key, sizeof key) != 0)
        std::ranges::fill(_standing, Asked);
    _parkedIn = key;
    _drawn.clear();
    for (std::uint32_t i = 0; i < _renderers.size(); ++i) {
        if (_renderers[i] && _standing[i] != Parked) _drawn.push_back(i);
    }
}

// Never by swapping: sprites at one depth keep their order.
void Stage::CloseGaps() {
    std::size_t next = 0;
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        if (!_renderers[i]) continue;
        _renderers[next] = _renderers[i];
        _standing[next] = _standing[i];
        _held[next] = _held[i];
        _renderers[next]->_stageIndex = static_cast<int>(next);
        ++next;
    }
    _renderers.resize(next);
    _standing.resize(next);
    _held.resize(next);
    _gapCount = 0;
}

void Stage::Add(Renderer& renderer) {
    if (renderer._stage) renderer._stage->Remove(renderer);
    renderer._stage = this;
    renderer._stageIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(&renderer);
    _standing.push_back(Asked);
    _held.emplace_back();
}

void Stage::Remove(Renderer& renderer) {
    if (renderer._stage != this) return;
    renderer._stage = nullptr;
    const auto index = static_cast<std::size_t>(std::exchange(renderer._stageIndex, -1));
    _renderers[index] = nullptr;
    _standing[index] = Asked;
    ++_gapCount;
}

} // namespace Engine
