/*
 * Hub of the merge board: it sets up the other merge services, opens the window and carries out
 * what the player does to the pieces. Drops, bubble pops and requests arrive as view events, taps
 * and panel actions as calls from `MergeInputService`. An action typically changes the model
 * first, then the field view, then publishes an event that the orders react to, and saves. The
 * model is what counts; the view steps are skipped while there is no window. `InitMergeService`
 * must run before the board can be shown, and the clocks start at the first showing.
 */
#include "merge/services/merge_service.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/ui_shop_link_util.h"
#include "events/model/live_events.h"
#include "merge/hints/merge_chain_service.h"
#include "merge/hints/merge_hint_service.h"
#include "merge/inventory/merge_inventory_service.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_offline_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/services/merge_time_service.h"
#include "merge/shop/merge_shop_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge/window/merge_window_info_panel.h"
#include "presentation/audio/audio_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "services/ads/ads_service.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// Sides only; diagonal cells are not neighbours.
const GridPosition NeighbourSteps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

} // namespace

void MergeService::PreInit(EventVariable<int>&) {}

void MergeService::Init() {
    SubscribeOnView(&MergeService::OnRequestShowPopup);
    SubscribeOnView(&MergeService::OnSpeedUpChest);
    SubscribeOnView<EventRequestClaimMergeElement>(
        [this](const EventRequestClaimMergeElement& e) { TryClaimMergeElement(e.Element); });
    SubscribeOnView(&MergeService::OnItemDrop);
    SubscribeOnView(&MergeService::OnElementDriedUp);
    SubscribeOnView(&MergeService::OnBubblePop);
}

void MergeService::InitMergeService(Shared<MergeEconomy> economy,
                                    Shared<EventGoalStateViewOrigin> origin) {
    // The arguments are emptied by the moves, so everything below has to use the members.
    _milestoneOrigin = std::move(origin);
    _economy = std::move(economy);
    const auto& storage = Get::Service<MergeStorageService>();
    // First, because the other services read the model while they start. The order service, for
    // one, looks up the completed orders there and would offer them again if no board were loaded.
    storage->LoadOrCreate(_economy);
    Get::Service<MergeShopService>()->InitService(_economy, _milestoneOrigin);
    Get::Service<MergeInventoryService>()->InitService(*_economy);
    Get::Service<MergeChainService>()->InitService(_economy);
    Get::Service<MergeOrderService>()->InitService(_economy, _milestoneOrigin);
    storage->InitService(_economy);
    Get::Service<MergeEnergyPurchaseService>()->InitService(_economy);
    Get::Service<MergeHintService>()->InitService(_economy);
    Get::Service<MergeTimeService>()->InitService(*_economy);
}

const Shared<MergeModel>& MergeService::Model() const {
    return Get::Service<MergeStorageService>()->Model();
}

// Null until the window has been opened once, so each caller checks it.
Handle<MergeFieldView> MergeService::FieldView() const {
    return _mergeWindow ? _mergeWindow->FieldView() : nullptr;
}

List<MergeFtueSpawnEconomy> MergeService::GetFtueSpawns() const {
    return _economy ? _economy->FtueSpawns : List<MergeFtueSpawnEconomy>();
}

// The end of the event is worked out from the seconds left now. With 3600 left at 12:00, a date of
// 12:59 gives true and 13:00 gives false.
bool MergeService::IsMergeEventActiveInTime(DateTime checkDate) const {
    if (!_economy || !_milestoneOrigin) return false;
    const auto seconds =
        static_cast<double>(static_cast<long long>(_milestoneOrigin->EventLeftSeconds.Value()));
    return checkDate < DateTime::Now() + TimeSpan::FromSeconds(seconds);
}

// Takes no gems itself. With enough of them the player is asked, and `confirmed` is handed on for
// the answer; with too few the shop opens and `confirmed` is dropped, so the player has to start
// the action again.
void MergeService::AskToPayGems(int cost, const std::string& analyticKey, Action<> confirmed) {
    const auto& wallet = Get::Service<CurrencySystem>();
    const auto price = static_cast<float>(cost);
    if (wallet->IsEnoughCurrency(CurrencyType::Hard, price))
        wallet->AskToConfirmHardCurrency(price, analyticKey, std::move(confirmed));
    else
        UIShopLinkUtil::OpenShopGems(analyticKey);
}

void MergeService::StartBoardClocks() {
    if (_areClocksStarted || !_economy || !Model()) return;
    // Set only after the check above, so a showing without economy or model leaves the start to a
    // later one.
    _areClocksStarted = true;
    // The energy must be loaded before the offline service starts, because that one adds the
    // points for the time away at once.
    Get::Service<MergeEnergyService>()->InitMergeFeature(*_economy);
    Get::Service<MergeOfflineService>()->InitMergeFeature();
    Get::Service<MergeTimeService>()->CacheElements();
}

void MergeService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::MergeWindow || !_economy || !Model()) return;
    ShowMergePopup();
}

void MergeService::ShowMergePopup() {
    if (!_mergeWindow) {
        _mergeWindow =
            PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
        if (!_mergeWindow) return;
        // Added only when the window is first found; adding it at each showing would run the
        // handler several times per close.
        _mergeWindow->OnClosePopup.Add(this, &MergeService::OnMergeWindowClosed);
    }
    // Before `Show`, so that the board opens with the time away already counted.
    StartBoardClocks();
    MuteHartholdSfx(true);
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    _mergeWindow->Show(MergeWindowArgs{
        .Data = Model(),
        .MilestoneOrigin = _milestoneOrigin,
        .InventorySlotsAmount = progress ? progress->UnlockMergeInventorySlots : 0,
    });
    Get::Service<MergeOrderService>()->UpdateOrdersPanel();
    Model()->IsOpened = true;
    Publish(EventMergeFeatureShowed{.Model = Model(), .IsFeatureShowed = true});
    Publish(EventSpecialEventActivated{.EventId = _milestoneOrigin ? _milestoneOrigin->EventId
                                                                   : std::string()});
}

void MergeService::OnMergeWindowClosed(PopupType) {
    MuteHartholdSfx(false);
    // Carries no model. `MergeInputService` drops its selection on it.
    Publish(EventMergeFeatureShowed{.Model = nullptr, .IsFeatureShowed = false});
}

// The engine follows one pointer only, so there is no multi-touch to switch off while the board
// shows.
void MergeService::MuteHartholdSfx(bool mute) {
    const auto& audio = Get::Service<AudioService>();
    if (!audio) return;
    bool isMuted = mute;
    // Closing the board goes back to the player's own setting and does not simply unmute: with
    // sound effects muted in the settings, both groups stay muted. Ambient follows the same
    // setting.
    if (!mute) {
        const auto& statistics = Get::Service<Data::GameStatisticService>();
        isMuted = statistics && statistics->GetGeneralStatistic() &&
                  statistics->GetGeneralStatistic()->SfxMute;
    }
    // Not saved, so the board's temporary mute does not replace the player's choice.
    audio->ToggleMute(AudioGroup::Sfx, isMuted, /*save=*/false);
    audio->ToggleMute(AudioGroup::Ambient, isMuted, /*save=*/false);
}

void MergeService::SetSelected(const Shared<MergeElement>& element, bool needHighlight,
                               MergeWindowInfoPanelState state) {
    if (_mergeWindow) _mergeWindow->SetSelectedItem(element, needHighlight, state);
}

void MergeService::Save() { Get::Service<MergeStorageService>()->Save(); }

// The cases are tried in a fixed order: move to an empty cell, merge, swap, and else back to the
// start. A piece's `Index` and its place in the grid are two records of the same thing, so each
// branch that moves a piece writes both.
void MergeService::OnItemDrop(const EventMergeItemDrop& e) {
    const auto& model = Model();
    const auto field = FieldView();
    const Shared<MergeElement>& start = e.StartElem;
    const Shared<MergeElement>& end = e.EndElem;
    if (!model || !start || !end) return;
    if (end->ElementType() == MergeElementType::Empty) {
        start->Index = e.EndPos;
        model->SetElement(e.EndPos, start);
        // Cleared by the position from the event, as `Index` already names the new cell.
        model->ClearElementAt(e.StartPos);
        if (field) field->SetPositionInGrid(e.StartView);
    } else if (start->CanMergeWith(*end)) {
        // The dragged piece survives and the one in the target cell is overwritten: two pieces of
        // level 3 leave one of level 4 at the target.
        start->UpgradeElement(1);
        start->Index = e.EndPos;
        model->SetElement(e.EndPos, start);
        model->ClearElementAt(e.StartPos);
        if (field) field->MergeElements(e.StartView, e.EndView);
        const auto bubbles = start.As<IBubbleSpawner>();
        GridPosition cell;
        // Comes after the start cell was cleared, so the cell freed by the merge is open to the
        // bubble even on a board that was full.
        if (bubbles && bubbles->CanCreateBubble() && model->TryGetRandomPositionForSpawn(cell)) {
            auto bubble = Make<MergeBubble>();
            bubble->Level = 1;
            bubble->Index = cell;
            bubble->SpawnData = bubbles->GetBubbleSpawnData();
            bubble->Cost = bubbles->BubbleCost();
            bubble->MaxTime =
                MergeConstants::GetInt(*_economy, MergeConstants::Economy_BubbleTime).value_or(0);
            bubble->InitEconomy(nullptr, /*isNewModel=*/true);
            bubble->IsAdsLocked = Get::Service<MergeTimeService>()->IsAdsLockedForNewBubble();
            model->SetElement(cell, bubble);
            if (field) field->SpawnElementFrom(bubble, e.EndPos);
            // The bubble is a by-product of the merge and costs no energy.
            Publish(EventMergeElementSpawned{.Element = bubble, .IsEnergySpent = false});
            Save();
        }
        Publish(EventMergeElementMerged{.Element = start});
        ValidateCellNeighbours(e.EndPos);
    } else if (start->CanSwapWith(*end)) {
        start->Index = e.EndPos;
        end->Index = e.StartPos;
        // Both cells are overwritten, so neither needs clearing.
        model->SetElement(e.EndPos, start);
        model->SetElement(e.StartPos, end);
        if (field) field->SwapElements(e.StartView, e.EndView);
    } else if (field) {
        // The model was not touched; only the view has to go back.
        field->SetPositionInGrid(e.StartView);
    }
    // Reached after each of the cases, so the dragged piece stays in the panel even when the drop
    // was refused.
    SetSelected(start, true, MergeWindowInfoPanelState::Selected);
    Save();
}

void MergeService::ValidateCellNeighbours(GridPosition pos) {
    const auto& model = Model();
    for (const GridPosition step : NeighbourSteps) {
        // Cells beyond the edge give null and are skipped: for (0,0) those are (0,-1) and (-1,0).
        const auto neighbour = model->TryGetElement({pos.x + step.x, pos.y + step.y});
        if (neighbour && neighbour->IsHidden) neighbour->HideItem(false);
    }
}

// One tap can mean several things, tried in turn: spawn a piece, point at the button of a chest
// that cannot spawn yet, claim a finished booster.
void MergeService::PerformElementDoubleTap(const Shared<MergeElement>& origin) {
    if (!origin) return;
    const auto field = FieldView();
    if (field) field->ShowTapOnElement(origin);
    const auto spawner = origin.As<IMergeSpawner>();
    if (spawner && spawner->CanSpawn()) {
        // Checked before anything is drawn or marked, so a tap without energy leaves the spawner
        // as it was.
        if (!Get::Service<MergeEnergyService>()->HasEnergyForSpawn()) {
            ViewEventBus::Publish(EventRequestAddMergeEnergy{});
            return;
        }
        const std::optional<MergeSpawnData> data = spawner->GetSpawnInfo();
        GridPosition cell;
        // With no free cell the spawner is not marked as used and no event goes out, so the tap
        // costs nothing.
        if (data && Model()->TryGetRandomPositionForSpawn(cell)) {
            spawner->SetSpawned();
            const Shared<MergeElement> piece = MergeFactory::CreateElement(*data, cell);
            piece->InitEconomy(_economy->GetElementEconomy(*piece), /*isNewModel=*/true);
            Model()->SetElement(cell, piece);
            if (field) field->SpawnElementFrom(piece, origin->Index);
            // No point is subtracted here; the flag tells the listeners that this spawn is one to
            // pay for.
            Publish(EventMergeElementSpawned{.Element = piece, .IsEnergySpent = true});
            Save();
        }
    }
    if (const auto chest = origin.As<MergeChest>();
        chest && chest->State.Value() == MergeSpawnerState::CannotSpawn && _mergeWindow)
        _mergeWindow->InfoPanel()->HighlightOpenButton();
    TryClaimMergeElement(origin);
}

// False for any piece but an income booster at its top level, which lets the double tap call it
// for whatever was tapped.
bool MergeService::TryClaimMergeElement(const Shared<MergeElement>& element) {
    if (!element || element->ElementType() != MergeElementType::IncomeBooster ||
        !element->IsMaxLevel())
        return false;
    Get::Service<MergeRewardService>()->AddIncomeBoosterToInventory(
        *element.As<MergeIncomeBooster>());
    RemoveElement(element);
    // Saved at once, so that the paid booster cannot come back with the board.
    Save();
    return true;
}

// Does not save; `TryClaimMergeElement` does so right after. The event at the end makes the order
// service match the remaining items again.
void MergeService::RemoveElement(const Shared<MergeElement>& element) {
    Model()->ClearElementAt(element->Index);
    if (const auto field = FieldView()) field->DespawnItemAt(element->Index);
    SetSelected(nullptr, false, MergeWindowInfoPanelState::Selected);
    Publish(EventMergeElementRemoved{});
}

void MergeService::OnElementDriedUp(const EventMergeElementDriedUp& e) {
    // Compares the object and not just the cell, so an event about a piece that has since moved or
    // been replaced does not remove the one standing there now.
    if (e.Element && Model() && Model()->TryGetElement(e.Element->Index) == e.Element)
        RemoveElement(e.Element);
}

void MergeService::OnBubblePop(const EventMergeBubblePop& e) {
    const auto& model = Model();
    const auto bubble = e.Element;
    if (!model || !bubble) return;
    // Read before the bubble leaves the board, since the new piece is made from it.
    const std::optional<MergeSpawnData> data = bubble->GetSpawnInfo();
    model->ClearElementAt(e.Position);
    const auto field = FieldView();
    if (field) {
        field->DespawnItemAt(e.Position);
        field->SpawnBubblePopVfx(e.Position);
    }
    // A bubble without content just disappears.
    if (!data) return;
    const Shared<MergeElement> piece = MergeFactory::CreateElement(*data, e.Position);
    piece->InitEconomy(_economy->GetElementEconomy(*piece), /*isNewModel=*/true);
    model->SetElement(e.Position, piece);
    // The view has to be in the cell before `Select` below looks it up there.
    if (field) field->SpawnElementFrom(piece, e.Position);
    // The input follows, so that the panel's actions reach the new piece and not the dead bubble.
    Get::Service<MergeInputService>()->Select(piece);
    SetSelected(piece, true, MergeWindowInfoPanelState::Selected);
    Publish(EventMergeElementSpawned{.Element = piece, .IsEnergySpent = false});
    Save();
}

// Runs in two steps: the player is asked first, and only the confirmed callback pays and applies
// the effect.
void MergeService::SpendGems(const Shared<IGemSpenderElement>& spender) {
    if (!spender) return;
    // Read once and captured, so the amount charged is the amount the player confirmed, even if
    // the piece would name another price by then.
    const int cost = spender->GemsCost();
    AskToPayGems(cost, spender->GemsSpendAnalyticsKey(),
                 {this, [this, spender, cost] {
                      // What the gems pay for is written at once, and then the gems.
                      Get::Service<MergeStorageService>()->PayFor(
                          cost, spender->GemsSpendAnalyticsKey(), [&] {
                              const auto element = spender.As<MergeElement>();
                              spender->GemsSpent();
                              if (element) ValidateCellNeighbours(element->Index);
                              // Called directly, so that the orders are matched again whether or
                              // not `GemsSpent` raises a board event.
                              Get::Service<MergeOrderService>()->RecalculateOrders();
                              // A bubble is left out because `OnBubblePop` selects the piece that
                              // came out of it; selecting here would put the popped bubble back in
                              // the panel.
                              if (element && element->ElementType() != MergeElementType::Bubble)
                                  SetSelected(element, true, MergeWindowInfoPanelState::Selected);
                          });
                  }});
}

void MergeService::OnSpeedUpChest(const EventRequestSpeedUpMergeChest& e) {
    // A chest that finished opening before the request arrived is ignored, so nobody is asked to
    // pay for it.
    if (e.MergeChest && e.MergeChest->IsOpening) SpendGems(e.MergeChest);
}

// Of the three callbacks only the first reports success; the other two end the ad with false. Each
// holds the provider, so the piece stays alive during the video even if it leaves the board.
void MergeService::WatchAd(const Shared<IAdsProviderElement>& provider) {
    if (!provider) return;
    provider->AdStarted();
    Get::Service<AdsService>()->StartRewardedVideo(
        Get::Settings().Ads->Placements.MergeBubblePop,
        {this,
         [provider] {
             // Noted before `AdEnded`, so the time is already in place when the bubble reacts to
             // the finished ad.
             Get::Service<MergeTimeService>()->CacheTimeForAdWatchedBubble();
             provider->AdEnded(true);
         }},
        {this, [provider] { provider->AdEnded(false); }},
        {this, [provider] { provider->AdEnded(false); }});
}

void MergeService::MoveElementToTrash(const Shared<MergeElement>& element,
                                      const Handle<MergeElementBaseView>& view) {
    if (!element || !Model()) return;
    // Only the latest piece can be brought back; trashing another one replaces it. It keeps its
    // `Index`, which is how the restore finds the cell.
    _lastDeletedItem = element;
    Model()->ClearElementAt(element->Index);
    if (const auto field = FieldView()) {
        field->DespawnItem(view ? view : field->GetViewAt(element->Index));
        field->SpawnDustVfx(element->Index);
    }
    SetSelected(element, false, MergeWindowInfoPanelState::Undo);
    Publish(EventMergeElementRemoved{});
    Save();
}

bool MergeService::TryReturnElementFromTrash() {
    if (!_lastDeletedItem || !Model()) return false;
    // Taken out and emptied in one step, so a second request returns false and cannot put the
    // piece on the board twice.
    const Shared<MergeElement> element = std::exchange(_lastDeletedItem, nullptr);
    Model()->SetElement(element->Index, element);
    if (const auto field = FieldView()) {
        field->SpawnNewElementAt(element);
        field->SpawnDustVfx(element->Index);
    }
    SetSelected(nullptr, false, MergeWindowInfoPanelState::Selected);
    Publish(EventMergeElementRestored{});
    // Else a trash that the periodic save caught would lose the restored piece at a kill.
    Save();
    return true;
}

// Returns false with the piece unchanged when there is no free cell, so the caller can keep it and
// try later.
bool MergeService::TrySpawnElement(const Shared<MergeElement>& element) {
    GridPosition cell;
    if (!element || !_economy || !Model() || !Model()->TryGetRandomPositionForSpawn(cell))
        return false;
    element->Index = cell;
    element->InitEconomy(_economy->GetElementEconomy(*element), /*isNewModel=*/true);
    Model()->SetElement(cell, element);
    // A field view comes only from `_mergeWindow`, so the window needs no check of its own here.
    if (const auto field = FieldView())
        field->SpawnElement(element, _mergeWindow->RewardsQueueTransform());
    Publish(EventMergeElementSpawned{.Element = element, .IsEnergySpent = false});
    Save();
    SetSelected(nullptr, false, MergeWindowInfoPanelState::Selected);
    return true;
}

// Called by `MergeOrderService::CompleteOrder`, which does the saving after it has granted the
// reward.
void MergeService::CompleteOrder(const List<Shared<MergeItem>>& items) {
    const auto field = FieldView();
    for (const auto& item : items) {
        if (!item) continue;
        Model()->ClearElementAt(item->Index);
        if (field) field->DespawnItemAt(item->Index);
        if (_mergeWindow) _mergeWindow->InfoPanel()->TryClearSelectedElement(item);
    }
    // Once for the whole list, so the orders are matched again one time and not for each item.
    Publish(EventMergeElementRemoved{});
}

} // namespace Source
