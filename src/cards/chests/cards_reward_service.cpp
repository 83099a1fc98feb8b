#include "cards/chests/cards_reward_service.h"

#include "cards/card_service.h"
#include "cards/chests/cards_reward_window.h"
#include "cards/model/card_economy_data.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void CardsRewardService::OnPetChestClaimed(const EventCardChestClaim& data) {
    const Handle<CardService> cards = Get::Service<CardService>();
    // A claim that comes while another is on screen takes its place. The cards of the old one
    // that the new one does not bring again are done with, as after their last window: else their
    // steps would be replayed with the next shards they get.
    for (const Shared<Card>& card : _cards) {
        const bool isBroughtAgain = data.ShardPacks.Any(
            [&](const auto& pack) { return pack->CardType == card->CardType(); });
        if (isBroughtAgain) continue;
        card->StepsData.Clear();
        card->IsNewPet = false;
    }
    _claim = data;
    _index = 0;
    _cards.Clear();
    _shards.Clear();
    for (const Shared<CardShardPackEconomy>& pack : data.ShardPacks) {
        const Shared<Card> card = cards->FindCard(pack->CardType);
        if (!card) {
            Log::Error(Format("{0} is not found!",
                              StringUtils::AddColorTag(NameOf(pack->CardType), "FF0000")));
            continue;
        }
        _cards.Add(card);
        _shards.Add(pack->ShardsCount);
    }
    StartCoroutine(ShowClaim());
}

Routine CardsRewardService::ShowClaim() {
    if (!PopupManager::Instance()) co_await NextFrame();
    if (_cards.IsEmpty()) co_return;
    if (_window) _window->OnContinueClicked.RemoveAllOf(this);
    _window =
        PopupManager::Instance()->GetPopupByType<CardsRewardWindow>(PopupType::CardsRewardWindow);
    if (!_window) co_return;
    _window->OnContinueClicked.Add(this, &CardsRewardService::OnContinueClicked);
    ShowRewardWindowFor(0);
}

void CardsRewardService::ShowRewardWindowFor(int index) {
    if (!_window || index < 0 || index >= _cards.Count()) return;
    const Card& card = *_cards[index];
    _window->Show();
    const LocalizationPair title =
        _claim.ChestTitle.Key.empty() ? LocalizationPair("QuestLogWindow.Reward", ESheet::Interface)
                                      : _claim.ChestTitle;
    CardRewardWindowArgs args{
        .CardViewOrigin = card.GetPetViewOrigin(),
        .AnimationSteps = card.StepsData,
        .IsNewCard = card.IsNewPet,
        .TitleText = title,
        .CardCounterText = Format("{0}/{1}", index + 1, _cards.Count()),
        .ShardCounterText = LocalizationPair("PetCard.Fragments", ESheet::Interface)
                                .WithPattern(Format("+{0} {{0}}", _shards[index])),
    };
    _window->Set(args, _claim.ChestRarity);
}

void CardsRewardService::OnContinueClicked() {
    ++_index;
    if (_index < _cards.Count()) return ShowRewardWindowFor(_index);
    if (_window) {
        _window->OnContinueClicked.RemoveAllOf(this);
        _window->Hide();
    }
    for (const Shared<Card>& card : _cards) {
        card->StepsData.Clear();
        card->IsNewPet = false;
    }
}

} // namespace Source
