// The hub of the merge board: binds the board to the running merge event, shows its window, and
// applies the board's rules to the player's moves: moving, merging (sometimes leaving a bubble)
// and swapping pieces, spawning from spawners, claiming boosters, trashing and restoring a piece,
// paying gems or watching a video for a piece, popping bubbles, and placing pieces from outside.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_model.h"
#include "merge/model/merge_window_types.h"
#include "ui/model/popup_type.h"

namespace Source {

class EventGoalStateViewOrigin;
class MergeElementBaseView;
class MergeFieldView;
class MergeWindow;
struct EventMergeBubblePop;
struct EventMergeElementDriedUp;
struct EventMergeItemDrop;
struct EventRequestShowPopup;
struct EventRequestSpeedUpMergeChest;

class MergeService : public Service {
public:
    void PreInit(EventVariable<int>& lockInteger) override;
    void Init() override;

    // Loads or creates the board of that event and hands its balance data to the board's
    // services.
    void InitMergeService(Shared<MergeEconomy> economy, Shared<EventGoalStateViewOrigin> origin);
    // Empty before a merge event binds the board.
    const Shared<MergeModel>& Model() const;
    const Shared<MergeEconomy>& Economy() const { return _economy; }
    const Shared<EventGoalStateViewOrigin>& MilestoneOrigin() const { return _milestoneOrigin; }
    // Empty until the board was first shown.
    Handle<MergeFieldView> FieldView() const;
    const Handle<MergeWindow>& Window() const { return _mergeWindow; }
    List<MergeFtueSpawnEconomy> GetFtueSpawns() const;
    // Whether the event still runs at that date; false before an event binds the board.
    bool IsMergeEventActiveInTime(DateTime checkDate) const;
    // With enough gems the player is asked, and `confirmed` pays them through
    // `MergeStorageService::PayFor`; otherwise the shop opens at its gems.
    void AskToPayGems(int cost, const std::string& analyticKey, Action<> confirmed);
    // Starts the energy clock, the catch-up on time away and the ticking of timed pieces; once.
    void StartBoardClocks();

    void SpendGems(const Shared<IGemSpenderElement>& spender);
    void WatchAd(const Shared<IAdsProviderElement>& provider);
    void MoveElementToTrash(const Shared<MergeElement>& element,
                            const Handle<MergeElementBaseView>& view);
    bool TryReturnElementFromTrash();
    const Shared<MergeElement>& LastDeletedItem() const { return _lastDeletedItem; }
    // The second tap on the selected piece: spawns from it, or claims it.
    void PerformElementDoubleTap(const Shared<MergeElement>& origin);
    // Places a piece from outside the board in a random empty cell; false when there is none.
    bool TrySpawnElement(const Shared<MergeElement>& element);
    // Takes the delivered items off the board.
    void CompleteOrder(const List<Shared<MergeItem>>& items);
    bool TryClaimMergeElement(const Shared<MergeElement>& element);
    // Mutes the game's own sounds and ambience while the board shows.
    void MuteHartholdSfx(bool mute);

private:
    void ShowMergePopup();
    void OnMergeWindowClosed(PopupType type);
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void OnSpeedUpChest(const EventRequestSpeedUpMergeChest& e);
    void OnItemDrop(const EventMergeItemDrop& e);
    void OnElementDriedUp(const EventMergeElementDriedUp& e);
    void OnBubblePop(const EventMergeBubblePop& e);
    void ValidateCellNeighbours(GridPosition pos);
    void SetSelected(const Shared<MergeElement>& element, bool needHighlight,
                     MergeWindowInfoPanelState state);
    void RemoveElement(const Shared<MergeElement>& element);
    void Save();

    Shared<EventGoalStateViewOrigin> _milestoneOrigin;
    Shared<MergeEconomy> _economy;
    Handle<MergeWindow> _mergeWindow;
    Shared<MergeElement> _lastDeletedItem;
    bool _areClocksStarted = false;
};

} // namespace Source
