/*
 * Joins one card's saved level and shards with its balance records and derives the bonus and the
 * view data from both. The record of the present level is cached in _current, which only InitPet
 * sets, so a change to the saved level takes effect here once InitPet has run. TryUpgrade takes
 * shards in: it climbs as many levels as they pay for, notes each addition in StepsData, and saves
 * the rest or, at the top, turns it into Piastres.
 */
#include "cards/card.h"

#include "cards/card_service.h"
#include "cards/model/card_save_records.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/token_system.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

constexpr float DefaultMoveSpeed = 5;
// Larger than the highest group offset, so unowned cards sort behind owned ones of every group. An
// owned Pet with card number 12 gets 2012, unowned 12012; groups stay apart while card numbers are
// below 1000.
constexpr int UnownedSortingOffset = 10000;

int SortingOffsetOf(CardTypeGroup group) {
    switch (group) {
    case CardTypeGroup::Supervisor: return 1000;
    case CardTypeGroup::Pet: return 2000;
    case CardTypeGroup::Generic: return 3000;
    case CardTypeGroup::Visitor: return 4000;
    }
    return 5000;
}

int TokensPerShard(RarityType rarity) {
    switch (rarity) {
    case RarityType::Rare: return 3;
    case RarityType::Epic: return 10;
    case RarityType::Legendary: return 25;
    default: return 1;
    }
}

} // namespace

Card::Card(Shared<PetModel> model, List<Shared<CardEconomyData>> levels)
    : _model(std::move(model)), _levels(std::move(levels)) {}

int Card::Level() const { return _model->PetLevel; }

CardType Card::CardType() const { return _model->CardType; }

RarityType Card::RarityType() const {
    return _levels.IsEmpty() ? Source::RarityType{} : _levels.First()->RarityType;
}

CardTypeGroup Card::CardTypeGroup() const {
    return _levels.IsEmpty() ? Source::CardTypeGroup{} : _levels.First()->CardTypeGroup;
}

bool Card::IsInChest() const { return _current && _current->InChest; }

float Card::MoveSpeed() const { return _current ? _current->MoveSpeed : DefaultMoveSpeed; }

BuildingType Card::BuildingType() const {
    return _current ? _current->BuildingType : Source::BuildingType{};
}

int Card::GetSortingOrder() const {
    return static_cast<int>(CardType()) + SortingOffsetOf(CardTypeGroup()) +
           (Level() > 0 ? 0 : UnownedSortingOffset);
}

Shared<CardEconomyData> Card::FindLevel(int level) const {
    return _levels.FirstOrDefault([level](const auto& record) { return record->Level == level; });
}

bool Card::IsAtTopLevel() const {
    return _levels.All([this](const auto& record) { return record->Level <= Level(); });
}

void Card::InitPet() {
    _current = FindLevel(Level());
    // Without a record for the saved level, the bonus and the view origin keep what they held
    // before.
    if (!_current) return;
    const Shared<CardEconomyData> first = FindLevel(1);
    // Must come before FillViewOrigin, which reads CardBonus back. The replaced bonus becomes the
    // PreviousValue that CardBonusService takes out of its totals.
    CardBonus.SetValue(Make<Source::CardBonus>(_current, first ? first->BonusValue : 0));
    FillViewOrigin();
}

void Card::FillViewOrigin() {
    CardViewOrigin& origin = *_viewOrigin;
    const int number = static_cast<int>(CardType());
    origin.RarityType = _current->RarityType;
    origin.IconSprite = IconOf(Get::Settings().IconSettings->PetIcons, CardType());
    origin.CardName = {Format("Card_Name_{0}", number), ESheet::Cards};
    origin.CardTitle = {Format("Card_Title_{0}", number), ESheet::Cards};
    origin.CardType = CardType();
    origin.CardTypeGroup = CardTypeGroup();
    origin.BonusDescription = [bonus = CardBonus.Value()] { return bonus->GetBonusDescription(); };
    origin.MoveSpeed = _current->MoveSpeed;
    origin.OrderPrice = _current->OrderPrice;
    origin.Level.SetValue(Level());

    const int have = _model->PetCards;
    const int need = _current->Cards;
    // If levels 1 to 3 ask for 10, 30 and 0 shards, a card at level 1 with 4 saved lacks 30 + 10 -
    // 4 = 36, with progress 0.4 and the text "4/10". A need of 0 shows as full, which also avoids
    // a division by 0.
    const int needAbove = _levels.Sum(
        [this](const auto& record) { return record->Level > Level() ? record->Cards : 0; });
    origin.CardsToMax = needAbove + need - have;
    origin.LevelProgress.SetValue(need == 0 ? 1
                                            : static_cast<float>(have) / static_cast<float>(need));
    origin.LevelProgressText.SetValue(need == 0 ? Lang::Get("PatCard.Max", ESheet::Interface)
                                                : Format("{0}/{1}", have, need));
}

bool Card::TryUpgrade(int shardsCount) {
    if (!_current) {
        Log::Error(Format("Card {0} has no level {1} to add shards to", CardType(), Level()));
        return false;
    }
    const int levelBefore = Level();
    if (levelBefore == 0) IsNewPet = true;

    // With 4 of 10 saved and 20 new shards, 6 complete the level and 14 go on; if the next level
    // asks for 30, the loop ends and the 14 are saved. An exact fit also rises.
    while (!IsAtTopLevel() && shardsCount >= _current->Cards - _model->PetCards) {
        const int missing = _current->Cards - _model->PetCards;
        // Recorded before the model changes, so that the step has the old level and count.
        RecordStep(missing, 0);
        shardsCount -= missing;
        _model->PetCards = 0;
        ++_model->PetLevel;
        InitPet();
    }
    if (IsAtTopLevel()) {
        ConvertToTokens(shardsCount);
    } else {
        RecordStep(shardsCount, 0);
        _model->PetCards += shardsCount;
    }

    // Leftover shards may have been saved since the last InitPet, so the progress is worked out
    // again before the view is refreshed.
    InitPet();
    _viewOrigin->Refresh();
    return Level() > levelBefore;
}

void Card::ConvertToTokens(int shardsCount) {
    const float multiplier = Get::Service<SubscriptionBonusService>()->GetBonusValue(
        SubscriptionBonusType::PiastresBonus);
    // Widened to 64 bits so that the product cannot overflow an int. 4 Epic shards are worth 40,
    // and a multiplier of 1.5 makes that 60 Piastres.
    const std::int64_t worth = std::int64_t{shardsCount} * TokensPerShard(RarityType());
    const int tokens = ToInt(multiplier * static_cast<float>(worth));
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Piastres, tokens, false);
    Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData.Set(
        CardService::OrderingKey, true);
    RecordStep(0, tokens);
}

void Card::RecordStep(int addedCards, int addedTokens) {
    StepsData.Add({.Level = Level(),
                   .MaxCards = _current->Cards,
                   .OldCards = _model->PetCards,
                   .AddedCards = addedCards,
                   .AddedToken = addedTokens});
}

} // namespace Source
