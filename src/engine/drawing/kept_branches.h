// What each branch of a screen canvas added to the draw list when the canvas was last walked, so
// that a walk in which only some branches changed, such as a HUD with one button pulsing, adds the
// others' vertices again, in order, instead of walking them: the list comes out as a whole walk
// makes it, since neighbours in one state share a batch however they were added.
#pragma once

#include "engine/drawing/draw_list.h"
#include "engine/widgets/canvas.h"

#include <functional>

namespace Engine {

class KeptBranches final : public Canvas::BranchKeeper {
public:
    // What the canvas added when last walked, run by run, each run's state with its count; and
    // the list before this one, where that holds those vertices from `EarlierAt` on, to copy
    // them from there.
    struct Output {
        const std::vector<std::pair<DrawState, int>>& Runs;
        const std::vector<DrawVertex>& Vertices;
        const DrawList* Earlier = nullptr;
        int EarlierAt = 0;
    };

    // Before a walk whose additions to `list` begin at its vertex `first`. With `last`, what the
    // walk that these records are of added, they are offered the branches unchanged since `since`,
    // and add one again while `mayAdd` holds.
    void Start(DrawList& list, std::size_t first, const Output* last, std::uint64_t since,
               std::function<bool()> mayAdd);
    // After that walk: the records are of it, made at the canvas's shape version `shapeVersion`,
    // unless the walk told them nothing.
    void Finish(std::uint32_t shapeVersion);
    // Whether the records are of a walk of the canvas at that shape version.
    bool AreOf(std::uint32_t shapeVersion) const {
        return _isKept && _shapeVersion == shapeVersion;
    }
    // Of the last walk.
    int AddedAgain() const { return _addedAgain; }

    void Begin(int branchCount) override;
    void Reach(int branch, const Shading& entered) override;
    bool AddAgain(int branch, int end) override;
    void PassOver(int first, int end) override;

private:
    struct Branch {
        // The first vertex that it added, counted from the canvas's first.
        int Start = 0;
        Shading Entered;
        // False for one passed over unreached, whose entry is not known.
        bool IsReached = false;
    };

    int Position() const;
    void AddVertices(int from, int to);

    // Of the walk these records are of, and of the one under way; one more than the branches,
    // for where the last one ends.
    std::vector<Branch> _last, _next;
    std::uint32_t _shapeVersion = 0;
    bool _isKept = false;
    int _addedAgain = 0;

    DrawList* _list = nullptr;
    std::size_t _first = 0;
    const Output* _output = nullptr;
    // Where each of the output's runs begins among its vertices.
    std::vector<int> _runStarts;
    std::function<bool()> _mayAdd;
};

} // namespace Engine
