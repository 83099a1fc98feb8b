/*
 * Plays the reveal of one card. Set fills in the texts, hides what is to appear later and starts
 * Animate, which pops the card in, runs through its shard steps and only then offers Continue. A
 * skip does not stop the routine but drops the waits still to come, so the remaining steps and
 * token effects are still gone through. Continue merely raises OnContinueClicked; the listener
 * chooses the next card and calls Set again.
 */
#include "cards/chests/cards_reward_window.h"

#include "cards/ui/card_item_widget.h"
#include "core/events/buses.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "engine/stage/particle_system.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_shells.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

constexpr float StepSeconds = 0.5f;
// Longer than the fill, which takes StepSeconds, so the bar rests at its new value for 0.2 seconds
// before the step goes on.
constexpr float FillPauseSeconds = 0.7f;

std::string InterfaceText(const std::string& key) {
    return LocalizationPair(key, ESheet::Interface).Localized();
}

} // namespace

void CardsRewardWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _cardItem, _titleText, _cardCounterText, _shardCounterText,
                    _levelText, _levelLineText, _descriptionText, _cardCounterHolder,
                    _shardCounterHolder, _newCardHolder, _duplicateHolder, _titleBackground,
                    _descriptionHolder, _petBackPattern, _itemBackPattern, _continueButton,
                    _skipButton, _confetti, _audioSpawner);
    // The sounds are not registered as required, which is why PlaySound accepts an empty shell.
    HARTHOLD_FIELDS(fields, _shardCountSound, _cardSounds);
}

void CardsRewardWindow::MapButtonClickCallbacks() {
    MapButton(_continueButton, {this, &CardsRewardWindow::Btn_Continue});
    MapButton(_skipButton, {this, &CardsRewardWindow::SkipAnimation});
}

void CardsRewardWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // Otherwise the routine would go on playing sounds and token effects for a hidden window.
    if (_animation) _animation.Stop();
}

void CardsRewardWindow::Set(const CardRewardWindowArgs& args, RarityType chestRarity) {
    // Kept as a copy, since Animate reads the arguments long after this call has returned.
    _args = args;
    const CardViewOrigin& origin = *_args.CardViewOrigin;
    _cardItem->SetOrigin(_args.CardViewOrigin, CardCollectionWindowState::Default, false);
    _cardItem->ShowRarity(true);
    _cardItem->ShowNewBadge(false);

    Get::LocalizationUtils().SetLocalizeText(_titleText, _args.TitleText);
    _cardCounterText->SetText(_args.CardCounterText);
    Get::LocalizationUtils().SetLocalizeText(_shardCounterText, _args.ShardCounterText);
    // This line gives the card's present level, while the badge counts through the levels of the
    // steps.
    _levelLineText->SetText(Format(
        "{0} {1}", InterfaceText("BuildingMenuUpgradesPanel.UpgradeLevel"), origin.Level.Value()));
    _descriptionText->SetText(origin.BonusDescription ? origin.BonusDescription() : "");

    // The window is used again for the next card, so what the last reveal switched on must be
    // hidden before Animate brings it back in turn.
    _newCardHolder->SetActive(false);
    _cardCounterHolder->SetActive(false);
    _shardCounterHolder->SetActive(false);
    _descriptionHolder->SetActive(false);
    _continueButton->GetNode().SetActive(false);
    _titleBackground->SetActive(chestRarity != RarityType::Visitor &&
                                chestRarity != RarityType::Egg);
    _petBackPattern->SetActive(origin.CardTypeGroup == CardTypeGroup::Pet);
    _itemBackPattern->SetActive(origin.CardTypeGroup == CardTypeGroup::Generic);

    // Two routines at once would drive the same bar and badge, so the last card's must end first.
    if (_animation) _animation.Stop();
    _animation = StartRoutine(Animate());
}

Routine CardsRewardWindow::Animate() {
    _duplicateHolder->SetActive(false);
    // A skip belongs to one card; without the reset the next reveal would run without its waits.
    _isSkipping = false;
    _skipButton->GetNode().SetActive(true);

    // A local copy, so the loop below does not depend on _args across its waits.
    const List<CardRewardAnimStepData> steps = _args.AnimationSteps;
    // The state before the first step is drawn ahead of the pop-in, so the card does not appear
    // with its final or the previous card's numbers.
    if (!steps.IsEmpty()) {
        const CardRewardAnimStepData& first = steps.First();
        ShowLevel(first.Level);
        ShowBar(static_cast<float>(first.OldCards), first.MaxCards);
    }

    _confetti->Play();
    _cardCounterHolder->SetActive(true);
    const Handle<Node> card = &_cardItem->GetNode();
    card->SetLocalScale(Vec3{0, 0, 0});
    Tweens::Scale(card, 1, StepSeconds).SetEase(Ease::OutBounce);
    PlayCardSound(_args.CardViewOrigin->RarityType);

    // The flag is read before a wait and does not cut one short, so a skip takes effect when the
    // current wait ends. Splitting this second in two lets a skip in the first half save the
    // other.
    if (!_isSkipping) co_await Seconds(StepSeconds);
    if (!_isSkipping) co_await Seconds(StepSeconds);

    _shardCounterHolder->SetActive(true);
    _newCardHolder->SetActive(_args.IsNewCard);
    if (!_isSkipping) co_await Seconds(StepSeconds);

    for (const CardRewardAnimStepData& step : steps) {
        ShowLevel(step.Level);
        // A step without a maximum is one at the top level; if it brought tokens, the card is
        // shown as a duplicate.
        if (step.MaxCards == 0 && step.AddedToken != 0) _duplicateHolder->SetActive(true);
        PlaySound(_shardCountSound);
        Tweens::Value(0, 1, StepSeconds,
                      {this,
                       [this, step](float e) {
                           e = std::clamp(e, 0.0f, 1.0f);
                           // With 3 old cards, 4 added and a maximum of 10, halfway through the
                           // tween shows 5, a bar half full beside "5/10".
                           ShowBar(static_cast<float>(step.OldCards) + e * step.AddedCards,
                                   step.MaxCards);
                       }})
            .SetEase(Ease::Linear);
        if (!_isSkipping) co_await Seconds(FillPauseSeconds);
        // Comes after the pause, so that without a skip the tokens fly once the bar has filled.
        if (step.AddedToken != 0) {
            ViewEventBus::Publish(EventAddedToInventoryEffect{
                .RewardDataEntity = Make<TokenRewardEntity>(step.AddedToken, TokenType::Piastres)});
        }
        if (!_isSkipping) co_await Seconds(StepSeconds);
    }

    if (!_isSkipping) co_await Seconds(StepSeconds);
    _descriptionHolder->SetActive(true);
    // Continue appears last, so the player cannot leave the card before its steps have been gone
    // through; until then there is only the skip button.
    _continueButton->GetNode().SetActive(true);
    _skipButton->GetNode().SetActive(false);
}

// The card's own badge counts up with the level beside it, so that the two never disagree.
void CardsRewardWindow::ShowLevel(int level) {
    _levelText->SetText(Format("{0}", level));
    _cardItem->ShowLevel(level);
}

// At the top level there is nothing left to fill: the bar stands full beside "MAX".
void CardsRewardWindow::ShowBar(float shown, int maxCards) {
    // A maximum of 0 must not reach the division.
    const float fill = maxCards > 0 ? shown / static_cast<float>(maxCards) : 1.0f;
    // The count is cut to a whole number while the bar moves smoothly: 5.8 of 10 fills 0.58 and
    // reads "5/10".
    _cardItem->UpdateProgress(std::clamp(fill, 0.0f, 1.0f),
                              GetProgressMessage(static_cast<int>(shown), maxCards));
}

void CardsRewardWindow::Btn_Continue() { OnContinueClicked(); }

void CardsRewardWindow::SkipAnimation() {
    _isSkipping = true;
    _skipButton->GetNode().SetActive(false);
}

// The sounds are listed by the number of the rarity. One that the list does not reach is logged,
// and the reveal goes on without a sound.
void CardsRewardWindow::PlayCardSound(RarityType rarity) {
    const int index = static_cast<int>(rarity);
    if (index >= 0 && index < _cardSounds.Count()) return PlaySound(_cardSounds[index]);
    Log::Info(Format("Could not find audio shell for card rarity {0}",
                     StringUtils::AddColorTag(NameOf(rarity), "FF0000")));
}

void CardsRewardWindow::PlaySound(const Shared<AudioClipShell>& shell) {
    if (!shell) return;
    // One spawner plays all the window's sounds, so the shell must be set before each play.
    _audioSpawner->Shell = shell;
    _audioSpawner->PlaySound();
}

std::string CardsRewardWindow::GetProgressMessage(int value, int max) {
    // Matches ShowBar, where a maximum of 0 also means the top level and a full bar.
    if (max == 0) return InterfaceText("PatCard.Max");
    return Format("{0}/{1}", value, max);
}

} // namespace Source
