/*
 * Fills two pools of widgets from sorted lists of view origins and switches between them with two
 * toggles. OnShow builds the pools on first use, binds one widget per origin, then sets the
 * toggles and the opening tab by hand. Later toggle changes pass through OnToggle, which handles
 * the sound, to ShowTab, which handles visibility and title. Hiding the window unbinds the widgets
 * but keeps the pools for the next showing.
 */
#include "cards/ui/collectibles_window.h"

#include "cards/ui/collectible_challenge_widget.h"
#include "cards/ui/collectible_item_widget.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void CollectiblesWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _titleText, _closeButton, _switchAudioSpawner,
                    _collectibleChallengesToggle, _collectibleChallengesHolder, _challengeTemplate,
                    _collectibleChallengesScrollView, _collectibleItemsToggle,
                    _collectibleItemsHolder, _itemTemplate, _collectibleItemsScrollView);
}

void CollectiblesWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &CollectiblesWindow::HandleCloseButton});
}

void CollectiblesWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // A missing argument becomes an empty one, so the window opens with two empty lists.
    const CollectiblesWindowArgs given = args.Or<CollectiblesWindowArgs>({});

    // Created at the first showing, because the holder and template are not yet known when the
    // window is constructed.
    if (!_itemPool) _itemPool.emplace(_collectibleItemsHolder, _itemTemplate);
    // Takes back the widgets of the previous showing; otherwise the new ones would be added to
    // them.
    _itemPool->PutAll();
    List<Shared<CollectibleItemViewOrigin>> items = given.ItemViewOrigins;
    // Available collectibles come first, and within each group the shorter timer leads. Available
    // with 50 s, locked with 10 s and available with 20 s end up as available 20, available 50,
    // locked 10.
    items.Sort([](const auto& a, const auto& b) {
        if (a->IsAvailable.Value() != b->IsAvailable.Value()) return a->IsAvailable.Value();
        return a->TimerSeconds.Value() < b->TimerSeconds.Value();
    });
    for (const auto& item : items) _itemPool->Get()->InitOrigin(item);

    if (!_challengePool) _challengePool.emplace(_collectibleChallengesHolder, _challengeTemplate);
    _challengePool->PutAll();
    List<Shared<CollectibleChallengeViewOrigin>> challenges = given.CollectibleChallengeViewOrigins;
    // Claimable rewards lead, then available challenges, then the rest, with the shorter timer
    // first among equals. A claimable challenge with 90 s left thus stands before an available one
    // with 5 s.
    challenges.Sort([](const auto& a, const auto& b) {
        if (a->IsRewardAvailable.Value() != b->IsRewardAvailable.Value())
            return a->IsRewardAvailable.Value();
        if (a->IsAvailable() != b->IsAvailable()) return a->IsAvailable();
        return a->TimerSeconds() < b->TimerSeconds();
    });
    for (const auto& challenge : challenges) _challengePool->Get()->InitOrigin(challenge);

    _collectibleChallengesToggle->ValueChanged.Add(
        Showing(), [this](bool isOn) { OnToggle(_collectibleChallengesToggle, isOn); });
    _collectibleItemsToggle->ValueChanged.Add(
        Showing(), [this](bool isOn) { OnToggle(_collectibleItemsToggle, isOn); });
    // The toggles are set silently so that opening the window plays no switch sound. OnToggle does
    // not run for this, which is why ShowTab and the last toggle are set directly below.
    _collectibleChallengesToggle->SetOnWithoutNotify(true);
    _collectibleItemsToggle->SetOnWithoutNotify(false);
    ShowTab(false);
    _lastToggleSound = _collectibleChallengesToggle;
}

void CollectiblesWindow::OnToggle(const Handle<Toggle>& toggle, bool isOn) {
    // A switch between tabs can report twice, once for the toggle going off and once for the one
    // going on; only the latter acts.
    if (!isOn) return;
    // The sound is tied to a change of toggle. If the same one reports on again, the tab is
    // redrawn without a sound.
    if (toggle != _lastToggleSound) {
        _switchAudioSpawner->PlaySound();
        _lastToggleSound = toggle;
    }
    ShowTab(toggle == _collectibleItemsToggle);
}

void CollectiblesWindow::ShowTab(bool fishPool) {
    _isFishPoolShown = fishPool;
    _collectibleItemsScrollView->GetNode().SetActive(fishPool);
    _collectibleChallengesScrollView->GetNode().SetActive(!fishPool);
    const Handle<ScrollView> shown =
        fishPool ? _collectibleItemsScrollView : _collectibleChallengesScrollView;
    // The scroll position is reset at every switch, so a tab does not return to where the player
    // left it.
    shown->SetNormalizedPosition(Vec2{0, 1});
    Get::LocalizationUtils().SetLocalizeText(
        _titleText,
        LocalizationPair(fishPool ? "Title_Fishpool" : "Title_Challenges", ESheet::Collectibles));
}

void CollectiblesWindow::OnHide() {
    AbstractPopupBase::OnHide();
    DeinitWidgets();
}

// Either pool may not exist yet if the window was never shown. Unbinding stops hidden widgets from
// reacting to their origins.
void CollectiblesWindow::DeinitWidgets() {
    if (_itemPool)
        for (const auto& widget : _itemPool->SpawnedList()) widget->DeinitOrigin();
    if (_challengePool)
        for (const auto& widget : _challengePool->SpawnedList()) widget->DeinitOrigin();
}

// Before the first showing there is no pool, and the result is an empty list.
List<Handle<CollectibleItemWidget>> CollectiblesWindow::ItemWidgets() const {
    return _itemPool ? _itemPool->SpawnedList() : List<Handle<CollectibleItemWidget>>{};
}

List<Handle<CollectibleChallengeWidget>> CollectiblesWindow::ChallengeWidgets() const {
    return _challengePool ? _challengePool->SpawnedList()
                          : List<Handle<CollectibleChallengeWidget>>{};
}

} // namespace Source
