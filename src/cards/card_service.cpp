/*
 * Builds the cards from the balance and the save once progress has loaded, and brings shards in
 * through AddCardShards. An order is paid for and then published as a chest claim, so it takes the
 * same route as a chest: OnChestClaim adds the shards, Card::TryUpgrade raises the level, and the
 * card's CardBonus variable calls OnBonusChanged, which hands the bonus to CardBonusService or,
 * for a supervisor, publishes it.
 */
#include "cards/card_service.h"

#include "cards/card_bonus_service.h"
#include "cards/chests/cards_reward_service.h"
#include "cards/model/card_events.h"
#include "cards/pets/card_characters_system.h"
#include "core/utilities/enum_utils.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/session_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/token_system.h"
#include "ui/badges/ui_notification_service.h"

namespace Source {
namespace {

int ShardsPerUnlockedSkin() {
    const auto constant =
        Get::GlobalEconomy().GetGameConstantValue("UnlockedVisitorToCardConversion");
    // A constant that is absent, unreadable or 0 counts as 1, so a converted skin still gives a
    // shard.
    const int shards = ParseInt(constant.value_or("")).value_or(0);
    return shards == 0 ? 1 : shards;
}

} // namespace

void CardService::Init() {
    _progressSurfing = Get::Service<ProgressSurfingService>();
    _bonuses = Get::Service<CardBonusService>();
    _statistics = Get::Service<Data::GameStatisticService>();

    Subscribe<EventProgressLoaded>(&CardService::OnProgressLoaded);
    Subscribe(&CardService::OnChestClaim);
    SubscribeOnView(&CardService::OnOrderCard);
}

Shared<Card> CardService::FindCard(CardType cardType) const {
    return Cards.FirstOrDefault(
        [cardType](const auto& card) { return card->CardType() == cardType; });
}

void CardService::OnProgressLoaded() {
    // The cards have to exist before skins are converted, because AddCardShards looks them up. The
    // events come last, when the converted shards are already in.
    BuildCards();
    Get::Service<CardCharactersSystem>()->OnPetsChanged(Cards);
    ConvertVisitorSkins();
    Publish(EventCardsLoaded{});
    Publish(EventPetBonusUpdated{});
}

void CardService::BuildCards() {
    // New cards have no previous bonus to take out, so the totals must start empty too, or a
    // second load would count the cards twice.
    _bonuses->ResetAllBonuses();
    for (const Shared<Card>& card : std::exchange(Cards, {}))
        card->CardBonus.RemoveListenersOf(this);

    const GlobalEconomy& economy = Get::GlobalEconomy();
    for (const CardType type : economy.GetCardTypes()) {
        if (type == CardType::None) continue;
        const auto card = Make<Card>(_progressSurfing->GetPet(type), economy.GetCardUpgrades(type));
        card->InitPet();
        Cards.Add(card);
        card->CardBonus.AddListener(this, &CardService::OnBonusChanged, true);
    }
}

void CardService::OnBonusChanged(const Shared<CardBonus>& bonus) {
    if (!bonus) return;
    // A supervisor's bonus is stored by location and building, which are not known here, so it
    // stays out of the totals.
    if (bonus->CardTypeGroup() == CardTypeGroup::Supervisor)
        return Publish(EventSupervisorBonusUpdated{.Bonus = bonus});
    _bonuses->SetNewBonus(*bonus);
}

void CardService::AddCardShards(CardType cardType, int shardsCount) {
    const Shared<Card> card = FindCard(cardType);
    if (!card) return Log::Error(Format("Card {0} is not in the balance data", cardType));

    const bool hasRisen = card->TryUpgrade(shardsCount);
    List<Shared<CardViewOrigin>>& newCards = _statistics->GetSessionStatistic()->NewPets;
    // A card at level 0 can gain shards without rising, and IsNewPet lists it all the same. The
    // Contains check keeps it to one entry however often it gains shards.
    if ((card->IsNewPet || hasRisen) && !newCards.Contains(card->GetPetViewOrigin()))
        newCards.Add(card->GetPetViewOrigin());
    UINotificationService::SetNotificationStatus(UINotificationType::PetCardUnlocked, true);
    Get::Service<CardCharactersSystem>()->OnPetsChanged(Cards);
}

void CardService::OnChestClaim(const EventCardChestClaim& e) {
    for (const auto& pack : e.ShardPacks) AddCardShards(pack->CardType, pack->ShardsCount);
    // Runs after the packs are applied, when the cards' StepsData already holds what was added.
    Get::Service<CardsRewardService>()->OnPetChestClaimed(e);
}

void CardService::OnOrderCard(const EventOrderCard& e) {
    const CardType type = e.CardViewOrigin->CardType;
    // 3 shards at 50 each cost 150. Payment comes before anything is given: if it fails, the order
    // ends with no shards and no analytics event.
    const int price = e.Amount * e.CardViewOrigin->OrderPrice;
    if (!Get::Service<TokenSystem>()->TryWasteTokens(TokenType::Piastres, price)) return;

    const auto pack = Make<CardShardPackEconomy>(type, FindCard(type)->RarityType(), e.Amount);
    Publish(EventCardChestClaim{.ShardPacks = {pack}});
    Get::Service<AnalyticsService>()->Events->CardOrdering(NameOf(type), TokenType::Piastres, price,
                                                           static_cast<float>(e.Amount));
}

// Replaces any skins still waiting; they are converted at the next OnProgressLoaded.
void CardService::AddSkinsForValidation(List<GuestCharacterSkinType> skins) {
    _skinsToValidate = std::move(skins);
}

void CardService::ConvertVisitorSkins() {
    if (_skinsToValidate.IsEmpty()) return;
    // Only now, so that a save written before this moment still has the skins.
    _progressSurfing->Progress()->UnlockedVisitorSkins.Clear();
    // The exchange empties the list, so a later load cannot grant the same skins again.
    for (const GuestCharacterSkinType skin : std::exchange(_skinsToValidate, {})) {
        const CardType type = EnumUtils::GetCardTypeFromSkinType(skin);
        if (type != CardType::None) AddCardShards(type, ShardsPerUnlockedSkin());
    }
}

List<GuestCharacterSkinType> CardService::GetUnlockedVisitorSkins() const {
    List<GuestCharacterSkinType> skins;
    for (const Shared<Card>& card : Cards) {
        // Random here means that the card has no skin of its own.
        const GuestCharacterSkinType skin = EnumUtils::GetSkinTypeFromCardType(card->CardType());
        if (card->Level() != 0 && skin != GuestCharacterSkinType::Random) skins.Add(skin);
    }
    return skins;
}

} // namespace Source
