/*
 * Queues the claims and leads the player through them, one card for each press of Continue. The
 * front of _claims is the claim on screen and _index the card within it, so claims leave the queue
 * from the front only. When a claim's last card is done, its steps are taken off the cards and the
 * next claim follows, until the queue is empty or the windows are held.
 */
#include "cards/chests/cards_reward_service.h"

#include "cards/card_service.h"
#include "cards/chests/cards_reward_window.h"
#include "cards/model/card_economy_data.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "ui/windows/popup_manager.h"

namespace Source {

// The claim's shards must already be on the cards, because the steps are read from StepsData and
// not from the claim.
void CardsRewardService::OnPetChestClaimed(const EventCardChestClaim& data) {
    const Handle<CardService> cards = Get::Service<CardService>();
    PendingClaim pending{.Claim = data};
    for (const Shared<CardShardPackEconomy>& pack : data.ShardPacks) {
        const Shared<Card> card = cards->FindCard(pack->CardType);
        if (!card) {
            Log::Error(Format("{0} is not found!",
                              StringUtils::AddColorTag(NameOf(pack->CardType), "FF0000")));
            continue;
        }
        // Only the steps that this claim brought: those before are shown by the earlier claims.
        const int taken = StepsTaken(*card);
        // Only the first claim in the queue that shows a new card presents it as new.
        ShownCard shown{
            .Card = card, .IsNew = card->IsNewPet && taken == 0, .Shards = pack->ShardsCount};
        // If the card has three steps and earlier claims took two, this claim gets the third
        // alone.
        for (int i = taken; i < card->StepsData.Count(); ++i) shown.Steps.Add(card->StepsData[i]);
        pending.Cards.Add(std::move(shown));
    }
    if (pending.Cards.IsEmpty()) return;

    // A window closed by other means than its last Continue leaves nothing to wait for.
    if (_isShowing && _window && !_window->IsShowed()) {
        while (!_claims.IsEmpty()) FinishFirstClaim();
        _isShowing = false;
    }
    _claims.Add(std::move(pending));
    // While a claim is on screen the new one just waits, and ShowNextClaim reaches it later.
    if (!_isShowing && !_isHeld) StartCoroutine(ShowClaim());
}

int CardsRewardService::StepsTaken(const Card& card) const {
    int taken = 0;
    for (const PendingClaim& claim : _claims)
        for (const ShownCard& shown : claim.Cards)
            if (shown.Card.Get() == &card) taken += shown.Steps.Count();
    return taken;
}

Routine CardsRewardService::ShowClaim() {
    // Set before the first wait, so that a claim arriving meanwhile does not start a second
    // routine.
    _isShowing = true;
    if (!PopupManager::Instance()) co_await NextFrame();
    // A handler left from an earlier showing would run beside the new one, and one press would
    // move on two cards.
    if (_window) _window->OnContinueClicked.RemoveAllOf(this);
    _window =
        PopupManager::Instance()->GetPopupByType<CardsRewardWindow>(PopupType::CardsRewardWindow);
    if (!_window) {
        _isShowing = false;
        co_return;
    }
    _window->OnContinueClicked.Add(this, &CardsRewardService::OnContinueClicked);
    ShowNextClaim();
}

void CardsRewardService::ShowNextClaim() {
    // A hold takes effect between claims: the one on screen is finished first, and the rest stay
    // queued for ReleaseWindows.
    if (_claims.IsEmpty() || _isHeld) {
        _isShowing = false;
        if (_window) {
            _window->OnContinueClicked.RemoveAllOf(this);
            _window->Hide();
        }
        return;
    }
    _index = 0;
    ShowRewardWindowFor(0);
}

void CardsRewardService::ShowRewardWindowFor(int index) {
    if (!_window || _claims.IsEmpty()) return;
    const PendingClaim& claim = _claims.First();
    if (index < 0 || index >= claim.Cards.Count()) return;
    const ShownCard& shown = claim.Cards[index];
    _window->Show();
    const LocalizationPair title =
        claim.Claim.ChestTitle.Key.empty()
            ? LocalizationPair("QuestLogWindow.Reward", ESheet::Interface)
            : claim.Claim.ChestTitle;
    CardRewardWindowArgs args{
        .CardViewOrigin = shown.Card->GetPetViewOrigin(),
        .AnimationSteps = shown.Steps,
        .IsNewCard = shown.IsNew,
        .TitleText = title,
        .CardCounterText = Format("{0}/{1}", index + 1, claim.Cards.Count()),
        .ShardCounterText = LocalizationPair("PetCard.Fragments", ESheet::Interface, shown.Shards),
    };
    _window->Set(args, claim.Claim.ChestRarity);
}

void CardsRewardService::OnContinueClicked() {
    if (_claims.IsEmpty()) return;
    ++_index;
    if (_index < _claims.First().Cards.Count()) return ShowRewardWindowFor(_index);
    // The finished claim must leave the queue first, or ShowNextClaim would show it again.
    FinishFirstClaim();
    ShowNextClaim();
}

// A card that a later claim brings again keeps its steps for that claim's window.
void CardsRewardService::FinishFirstClaim() {
    // A copy, because RemoveAt destroys the entry. With the claim gone, StepsTaken below counts
    // later claims only.
    const PendingClaim done = _claims.First();
    _claims.RemoveAt(0);
    for (const ShownCard& shown : done.Cards) {
        if (StepsTaken(*shown.Card) > 0) {
            List<CardRewardAnimStepData>& steps = shown.Card->StepsData;
            // Steps are kept oldest first, so those just shown are at the front: of three steps,
            // with two shown here, the third remains for the later claim.
            for (int i = 0; i < shown.Steps.Count() && !steps.IsEmpty(); ++i) steps.RemoveAt(0);
            continue;
        }
        shown.Card->StepsData.Clear();
        shown.Card->IsNewPet = false;
    }
}

void CardsRewardService::HoldWindows() { _isHeld = true; }

void CardsRewardService::ReleaseWindows() {
    if (!_isHeld) return;
    _isHeld = false;
    // If a claim is still on screen, its last Continue brings up the others, so no routine is
    // needed.
    if (!_isShowing && !_claims.IsEmpty()) StartCoroutine(ShowClaim());
}

} // namespace Source
