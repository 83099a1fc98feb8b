// The enabled renderers, and what a camera sees of them.
#pragma once

#include "engine/stage/renderer.h"

#include <vector>

namespace Engine {

class Camera;

struct PlacedSprite {
    // Valid until the frame ends.
    const Sprite* Picture;
    // Where its pivot lies, in world units from the middle of the view, with y up.
    Vec2 Position;
    // Negative where the picture is mirrored. Scaling comes before rolling.
    Vec2 Scale;
    // Degrees, anticlockwise.
    float Roll;
    Color Tint;
    float Glow;
    int Order;
    float Depth;
};

// What a caller that knows the pictures' sizes gives the stage, so that it leaves out the single
// sprites that lie wholly outside what shows.
class ISpriteReach {
public:
    // How far the picture reaches from its pivot at most, in world units at a scale of 1; nothing
    // where that is not known.
    virtual std::optional<float> ReachOf(const Sprite& picture) = 0;

protected:
    ~ISpriteReach() = default;
};

struct StageCulling {
    // Half the size of what shows, in world units from the middle of the view, with a margin.
    Vec2 HalfSize;
    ISpriteReach* Reach = nullptr;
};

// One camera's view while the renderers add their sprites to it.
class StageView {
public:
    StageView(const Camera& camera, const Material* defaultMaterial, std::vector<PlacedSprite>& out,
              const StageCulling* culling = nullptr);

    // (right, up, forward) as the camera sees them.
    Vec3 ToView(Vec3 worldPoint) const { return DirectionToView(worldPoint - _eye); }
    Vec3 DirectionToView(Vec3 d) const { return {Dot(d, _right), Dot(d, _up), Dot(d, _forward)}; }
    bool IsNearView(Vec3 viewPoint, float margin) const;
    // Whether a picture placed so surely shows nothing; false where its size is not known.
    bool IsOutside(Vec2 position, Vec2 scale, const Sprite& picture) const;
    // Adds a sprite, coloured by `material`.
    void Add(PlacedSprite sprite, const Material* material) {
        Add(sprite, material, static_cast<bool>(*sprite.Picture));
    }
    // The same, where whether its picture names anything is known.
    void Add(PlacedSprite sprite, const Material* material, bool isPictured);
    // What tells whether a renderer outside the view stays outside while it stays where it is, and
    // one inside places the same, compared bit for bit.
    struct Key {
        Vec3 Eye, Right, Up, Forward;
        Vec2 HalfSize, CulledHalfSize;
        const ISpriteReach* Reach;
        std::int64_t CullingMask;
    };
    Key KeyOf() const;

    // What was added last, as it was given, and how many were added so far.
    struct Added {
        PlacedSprite Sprite;
        const Material* Colouring;
        bool IsPictured;
    };
    const Added& LastAdded() const { return _lastAdded; }
    int AddedCount() const { return _addedCount; }

private:
    Vec3 _eye, _right, _up, _forward;
    Vec2 _halfSize;
    int _cullingMask;
    Added _lastAdded{};
    int _addedCount = 0;
    const Material* _defaultMaterial;
    std::vector<PlacedSprite>& _out;
    const StageCulling* _culling;
    const Material* _lastMaterial = nullptr;
    Color _lastTint;
    float _lastGlow = 0;
};

class Stage {
public:
    Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    ~Stage();

    static Stage& Current();
    // The built-in resource "Materials/Default", for renderers that have none.
    Shared<Material> DefaultMaterial();

    // In drawing order. Figures and particles far outside the view are left out; single sprites are
    // for the caller to cull, who knows their size, or for `culling`, where it is given.
    const std::vector<PlacedSprite>& Collect(const Camera& camera,
                                             const StageCulling* culling = nullptr);
    // Beside each sprite of the last list, whether it was held: placed as the same renderer placed
    // it in the list before, unread, its picture unchanged.
    const std::vector<std::uint8_t>& LastHeld() const { return _sortedHeld; }
    // Counts the lists collected, so that one can tell which came right before another.
    std::uint64_t CollectedCount() const { return _collected; }

private:
    friend class Renderer;

    // How a renderer stands in the view: asked to draw in every frame, parked outside it, or
    // held within it, its sprite placed again unasked.
    enum Standing : std::uint8_t { Asked, Parked, Held };

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Unpark(int index) { _standing[static_cast<std::size_t>(index)] = Asked; }
    void CloseGaps();
    // The places of the renderers to draw, in order: neither gaps nor renderers parked in the same
    // view.
    void FindDrawn(const StageView& view);

    int _gapCount = 0;
    std::optional<Shared<Material>> _defaultMaterial;
    // Each renderer takes itself out when it is disabled or goes, leaving a gap.
    std::vector<Renderer*> _renderers;
    // Beside each place, how its renderer stood in the last view: one parked outside is not drawn
    // again, and one held places its sprite of then again unread, until the view changes, or its
    // node moves, or anything it places its sprite from is set (`Renderer::Unpark`). The stage
    // reads neither, nor their nodes, so that the still sprites of the world cost a copy.
    std::vector<Standing> _standing;
    std::vector<StageView::Added> _held;
    std::optional<StageView::Key> _parkedIn;
    std::vector<std::uint32_t> _drawn;
    std::vector<PlacedSprite> _unsorted, _sorted;
    std::vector<std::uint8_t> _unsortedHeld, _sortedHeld;
    std::uint64_t _collected = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> _keys;
    // Where each sprite of the last list came from, in its order.
    std::vector<std::uint32_t> _lastOrder;
};

} // namespace Engine
