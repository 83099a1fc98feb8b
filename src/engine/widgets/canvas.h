// The root of a tree of widgets, which draw in sibling order. A screen canvas covers the screen; a
// world canvas stands in the scene and faces the main camera. A canvas below another only gives
// its part of the tree an order of its own.
#pragma once

#include "engine/widgets/widget.h"

#include <vector>

namespace Engine {

ENGINE_ENUM(CanvasMode, Screen, World);

class Canvas final : public Widget {
public:
    Canvas();
    ~Canvas() override;

    // The enabled canvases from back to front: world canvases first, then by order. Made again
    // only once a canvas came, went, was enabled or disabled, changed its mode or order, or a node
    // anywhere moved to another parent.
    static List<Canvas*> AllInOrder();
    // The outermost canvas on or above the node, or null.
    static Canvas* RootOf(const Node& node);
    // From the space of a node below a canvas of that mode to screen pixels.
    static Affine ToScreen(const Node& node, CanvasMode mode);

    CanvasMode Mode() const;
    void SetMode(CanvasMode mode);
    int SortOrder() const { return _order; }
    void SetSortOrder(int order);
    // Screen pixels to one layout unit, on a screen canvas.
    float ScaleFactor() const;

    // Covers the screen, or turns to the camera.
    void Fit();

    // Reaches the enabled widgets from back to front, but not those of canvases further down.
    // What is hidden from `audience` is passed over.
    enum class Audience { Eye, Pointer };
    using Visitor = std::function<void(const Widget&, const Shading&)>;
    // With `from`, what comes before that widget is passed over: nothing, when it is not reached.
    void Walk(Audience audience, const Visitor& visit, const Widget* from = nullptr) const;
    // The branches of a walk from the start are its nodes with enabled widgets, each with all
    // below it, numbered in the walk's order; the numbers hold while the canvas's shape version
    // does. A keeper is told where each branch is reached, and asked to add again what a branch
    // added when it was last walked, where nothing at or below it, nor on the way down to it, was
    // marked since `Since`: the walk then passes over it. The keeper compares what the branch is
    // entered with, since a widget above may shade from elsewhere; such a widget's own branch is
    // never offered.
    class BranchKeeper {
    public:
        // None are offered without one.
        std::optional<std::uint64_t> Since;

        virtual void Begin(int branchCount) = 0;
        virtual void Reach(int branch, const Shading& entered) = 0;
        // Of the reached `branch`, whose last one lies before `end`: true when it was added.
        virtual bool AddAgain(int branch, int end) = 0;
        // The branches from `first` to `end` are hidden, and not reached.
        virtual void PassOver(int first, int end) = 0;

    protected:
        ~BranchKeeper() = default;
    };
    // The eye's walk from the start, telling the keeper of its branches.
    void Walk(const Visitor& visit, BranchKeeper& keeper) const;
    // The same, reading every node below anew.
    void WalkPlainly(Audience audience, const Visitor& visit) const;
    // What the widgets above it pass down to the canvas's own node.
    Shading ShadingFromAbove() const;

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The walk's order, kept while nothing below the canvas changes shape: each node that has
    // enabled widgets, with the nearest such node above it and the end of its branch, so that the
    // walk reads neither the nodes between nor their components.
    struct KeptWalk {
        struct Step {
            const Node* Node;
            // Whether a widget of its node shades from elsewhere, so that the branch is walked
            // whenever its canvas is.
            bool IsShadedFromElsewhere;
            // The step whose shading this one starts from, or -1 for the canvas's own.
            int Above;
            // The first step past its branch.
            int End;
            int FirstWidget;
            int WidgetCount;
        };
        std::vector<Step> Steps;
        std::vector<const Widget*> Widgets;
        std::vector<Shading> Shadings;
        // Of a walk telling a keeper: whether nothing on the way down to a step's node, nor the
        // node itself, was marked since the keeper's stamp.
        std::vector<char> IsWayUnchanged;
        // The steps from one up to the first.
        std::vector<int> Chain;
        std::uint32_t Version = 0;
        bool IsKept = false;
        bool IsWalking = false;
    };

    void KeepWalk() const;
    void WalkKept(Audience audience, const Visitor& visit, const Widget* from,
                  BranchKeeper* keeper) const;
    // Whether nothing between the step's node and the step above it, nor above that, was marked
    // since `since`.
    bool IsWayDownUnchanged(const KeptWalk::Step& step, std::uint64_t since) const;

    CanvasMode _mode = CanvasMode::Screen;
    int _order = 0;
    mutable KeptWalk _walk;
};

ENGINE_ENUM(CanvasScaleMode, FitReference, ConstantPixelSize);

// Chooses a screen canvas's scale. Without one, a canvas fits 1080 x 1920 into the screen.
class CanvasScaler final : public Widget {
public:
    static constexpr Vec2 DefaultReference{1080, 1920};

    CanvasScaleMode Mode() const { return _mode; }
    void SetMode(CanvasScaleMode mode);
    Vec2 ReferenceResolution() const { return _reference; }
    float ScaleFactor() const;
    // Counts in the constant mode.
    void SetScaleFactor(float scaleFactor);

    void Describe(Fields& fields) override;

private:
    void RefitCanvas();

    CanvasScaleMode _mode = CanvasScaleMode::FitReference;
    Vec2 _reference = DefaultReference;
    std::optional<float> _scaleFactor;
};

} // namespace Engine
