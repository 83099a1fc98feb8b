// The hub of the merge board: binds the board to the running merge event and starts the board's
// clocks the first time its window is asked for in a run of the game.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_model.h"

namespace Source {

struct EventRequestShowPopup;

// TODO(merge): the board's rules for the player's moves, the board window and its views.
class MergeService : public Service {
public:
    void PreInit(EventVariable<int>& lockInteger) override;
    void Init() override;

    // Loads or creates the board of that event and hands its balance data to the board's
    // services.
    // TODO(events): take the event's view origin, for its seconds left.
    void InitMergeService(Shared<MergeEconomy> economy);
    // Empty before a merge event binds the board.
    const Shared<MergeModel>& Model() const;
    const Shared<MergeEconomy>& Economy() const { return _economy; }
    List<MergeFtueSpawnEconomy> GetFtueSpawns() const;
    // Whether the event still runs at that date; false before an event binds the board.
    bool IsMergeEventActiveInTime(DateTime checkDate) const;
    // With enough gems the player confirms and pays; otherwise the shop opens at its gems.
    void AskToSpendGems(int cost, const std::string& analyticKey, Action<> successCallback);
    // Starts the energy clock, the catch-up on time away and the ticking of timed pieces; once.
    void StartBoardClocks();

private:
    void OnRequestShowPopup(const EventRequestShowPopup& e);

    Shared<MergeEconomy> _economy;
    bool _areClocksStarted = false;
};

} // namespace Source
