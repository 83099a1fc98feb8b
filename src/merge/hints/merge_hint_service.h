// While the board window is open and the player does nothing for a while, two pieces that could be
// merged pulse: the pair of the highest level on the board.
#pragma once

#include "core/services/service.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "merge/model/merge_economy.h"

namespace Source {

class MergeElement;

class MergeHintService : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    void InitService(Shared<MergeEconomy> economy);
    // Picks the pair anew and restarts the wait.
    void RecalculateHint();
    void ShowHint();
    // Stops a running pulse at its end, when the board window closes.
    void StopHint();

    const List<Shared<MergeElement>>& HintPair() const { return _hintElements; }
    float WaitTime() const { return _waitTime; }
    bool IsPulsing() const;

    // The node whose scale pulses for a piece on the board; unset, its icon in the field view.
    std::function<Handle<Node>(const MergeElement&)> ViewLookup;

private:
    bool IsBoardShown() const;
    Handle<Node> ViewOf(const MergeElement& element) const;
    void OnBoardRequested();

    Shared<MergeEconomy> _economy;
    bool _isWindowTaken = false;
    float _waitTime = 0;
    float _waited = 0;
    List<Shared<MergeElement>> _hintElements;
    List<Handle<Node>> _hintViews;
    Tween _pulse;
};

} // namespace Source
