/*
 * Records where each branch of a canvas walk began in the draw list, and replays unchanged
 * branches from the previous walk's output. Start comes first, then the walk's calls from Begin
 * on, then Finish, which makes the new records the ones to compare with next time.
 */
#include "engine/drawing/kept_branches.h"

#include <algorithm>

namespace Engine {

void KeptBranches::Start(DrawList& list, std::size_t first, const Output* last, std::uint64_t since,
                         std::function<bool()> mayAdd) {
    _list = &list;
    _first = first;
    // Only the pointer is kept, so the output must stay alive and unchanged until Finish.
    _output = last;
    _mayAdd = std::move(mayAdd);
    _addedAgain = 0;
    _next.clear();
    Since = last ? std::optional(since) : std::nullopt;
    _runStarts.clear();
    if (!last) return;
    int start = 0;
    for (const auto& [state, count] : last->Runs) {
        // Runs of 6, 4 and 8 vertices give starts 0, 6, 10 and 18, the last being the end.
        _runStarts.push_back(start);
        start += count;
    }
    _runStarts.push_back(start);
}

void KeptBranches::Finish(std::uint32_t shapeVersion) {
    _isKept = !_next.empty();
    if (_isKept) {
        // The extra entry marks where the last branch ends, so this must run before anything else
        // joins the list.
        _next.back().Start = Position();
        std::swap(_last, _next);
    }
    _shapeVersion = shapeVersion;
    _output = nullptr;
    _mayAdd = nullptr;
    Since.reset();
}

void KeptBranches::Begin(int branchCount) {
    _next.assign(static_cast<std::size_t>(branchCount) + 1, {});
}

void KeptBranches::Reach(int branch, const Shading& entered) {
    _next[static_cast<std::size_t>(branch)] = {Position(), entered, true};
}

// A branch entered as then, with nothing in it changed, adds what it added then; those within it
// move with it.
bool KeptBranches::AddAgain(int branch, int end) {
    const auto at = static_cast<std::size_t>(branch), past = static_cast<std::size_t>(end);
    if (!_output || _last.size() != _next.size()) return false;
    const Branch& then = _last[at];
    if (!then.IsReached || !(then.Entered == _next[at].Entered) || !_mayAdd()) return false;
    const int from = then.Start, to = _last[past].Start;
    // A branch once at 40 to 52 and now starting at 46 shifts by 6, so an inner one at 44 moves to
    // 50.
    const int shift = _next[at].Start - from;
    AddVertices(from, to);
    for (std::size_t inner = at + 1; inner < past; ++inner) {
        _next[inner] = _last[inner];
        _next[inner].Start += shift;
    }
    ++_addedAgain;
    return true;
}

void KeptBranches::PassOver(int first, int end) {
    // Unreached branches still need a position, because AddAgain reads the end of one branch from
    // the start of a later one.
    const int position = Position();
    for (int inner = first; inner < end; ++inner)
        _next[static_cast<std::size_t>(inner)] = {position, {}, false};
}

int KeptBranches::Position() const {
    return static_cast<int>(_list->Vertices().size()) - static_cast<int>(_first);
}

// Empty runs are left out: a walk adds no graphic without vertices.
void KeptBranches::AddVertices(int from, int to) {
    // Finds the run that holds `from`: with starts 0, 6, 10 and 18, vertices 8 to 12 take two from
    // the second run and two from the third, each with its own state.
    auto run = std::ranges::upper_bound(_runStarts, from) - _runStarts.begin() - 1;
    for (int at = from; at < to; ++run) {
        const auto index = static_cast<std::size_t>(run);
        const int end = std::min(to, _runStarts[index + 1]);
        const DrawState& state = _output->Runs[index].first;
        if (end > at && _output->Earlier) {
            _list->AddFrom(*_output->Earlier, state, _output->EarlierAt + at, end - at);
        } else if (end > at) {
            _list->Add(state, std::span(_output->Vertices)
                                  .subspan(static_cast<std::size_t>(at),
                                           static_cast<std::size_t>(end - at)));
        }
        at = end;
    }
}

} // namespace Engine
