/*
 * Builds the list of locations when the window shows, scrolls to the entry that matters, and gives
 * the entries back to their pools when it hides. OnShow fills the list and OnShowLate then
 * searches it, so the target can only be found in that order. Regular entries come from the
 * window's own pool, while event entries and the closing block are spawned one by one and tracked
 * separately. Game events can hide the open window or have its list rebuilt.
 */
#include "screens/windows/locations/locations_window.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "engine/assets/asset_library.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "events/model/live_events.h"
#include "features/prestige/prestige_button.h"
#include "presentation/model/view_common_vars.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/widgets/tutorial_refresh_element.h"
#include "world/model/events/location_events.h"

namespace Source {

void LocationsWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _itemWidgetTemplate, _comingSoonTemplate, _starsCountText,
                    _locationWidgetsRoot);
    fields.Optional("_prestigeButton", _prestigeButton);
    fields("_tutorialElements", _tutorialElements);
    HARTHOLD_FIELDS(fields.Required, _scrollRect, _scrollMaskRect);
}

void LocationsWindow::OnAwake() {
    _locationWidgetsPool = {_locationWidgetsRoot, _itemWidgetTemplate};
    Subscribe<EventLocationLoaded>(&LocationsWindow::HideIfOpen, false);
    Subscribe<EventLocationEventFinished>(&LocationsWindow::OnEventFinished, false);
    SubscribeOnView<EventRequestShowMilestoneEventWindow>(&LocationsWindow::HideIfOpen, false);
}

void LocationsWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const ViewCommonVars& vars = Get::ViewVars();
    _starsCountText->SetText(
        Format("{0}/{1}", vars.GlobalLocationStars.Value(), vars.GlobalMaxLocationStars.Value()));
    RebuildEntries();
    for (const Handle<TutorialRefreshElement>& element : _tutorialElements) element->Refresh();
}

void LocationsWindow::OnShowLate() {
    constexpr float ScrollDelay = 0.2f;
    const Handle<UIElement> entry = EntryToShow(Args().Or(OpenType::Default));
    if (!entry) return;
    _scrollTweener.Kill();
    // When the delay ends, ScrollTo stores the scroll itself in the same _scrollTweener, so a
    // single Kill stops whichever stage is running.
    _scrollTweener = Tweens::DelayedCall(ScrollDelay, {this, [this, entry] { ScrollTo(*entry); }});
}

void LocationsWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // Killed before the entries are released, because the delayed call holds on to one of them.
    _scrollTweener.Kill();
    ReleaseEntries();
}

void LocationsWindow::HideIfOpen() {
    // These events can also arrive while the window is closed, when there is nothing to hide.
    if (IsOpenOrOpening(State())) Hide();
}

void LocationsWindow::OnEventFinished() {
    // The state is checked in the next update rather than now, since the window may have been
    // closed in between.
    CoroutineHelper::NextUpdate({this, [this] {
                                     if (IsOpenOrOpening(State())) RebuildEntries();
                                 }});
}

// A pooled copy can come back with another parent, scale or place among its siblings, so all three
// are set on every spawn.
template <class T> Handle<T> LocationsWindow::SpawnEntry(const Handle<T>& original) {
    const Handle<T> entry = ObjectPoolExtensions::Spawn(original);
    entry->GetNode().SetParent(_locationWidgetsRoot);
    entry->GetNode().SetLocalScale(Vec3::One());
    entry->GetNode().SetAsLastSibling();
    return entry;
}

void LocationsWindow::RebuildEntries() {
    ReleaseEntries();
    const ViewCommonVars& vars = Get::ViewVars();
    for (const Shared<EventLocationItemViewOrigin>& origin : vars.EventLocations.Value()) {
        if (!origin->CanDisplayInTavernList()) continue;
        // The template depends on the type of the location, so event entries cannot share the pool
        // of regular ones, which copies a single template.
        const auto entry = SpawnEntry(Resources().LoadTemplate<LocationWindowItemWidget_Event>(
            Format("Other/LocationWindowItem_{0}", origin->LocationType)));
        entry->Set(origin);
        _eventLocationWidgetsPool.Add(entry);
    }
    for (const Shared<RegularLocationItemViewOrigin>& origin : vars.AllLocations.Value())
        _locationWidgetsPool.Get()->Set(origin);
    // Spawned after the others, because SpawnEntry puts each new entry at the end of the root.
    _spawnedComingSoon = SpawnEntry(_comingSoonTemplate);
}

void LocationsWindow::ReleaseEntries() {
    _locationWidgetsPool.PutAll();
    for (const auto& entry : _eventLocationWidgetsPool) ObjectPoolExtensions::Release(entry);
    _eventLocationWidgetsPool.Clear();
    // The exchange empties the handle, so a second call, as when OnHide is followed by the rebuild
    // in OnShow, does not release the same block twice.
    if (_spawnedComingSoon)
        ObjectPoolExtensions::Release(std::exchange(_spawnedComingSoon, nullptr));
}

Handle<LocationWindowItemWidget> LocationsWindow::EntryOf(const std::string& locationId) const {
    // Origin is read unchecked. This relies on RebuildEntries calling Set on each entry as soon as
    // it leaves the pool.
    return _locationWidgetsPool.SpawnedList().FirstOrDefault(
        [&](const auto& entry) { return entry->Origin->LocationId == locationId; });
}

// LastOpen gives the last bought entry in list order, or nothing. Otherwise an available prestige
// button comes first, then the current location among the regular entries, then among the events.
// With an empty result, OnShowLate leaves the scroll position alone.
Handle<UIElement> LocationsWindow::EntryToShow(OpenType openType) const {
    if (openType == OpenType::LastOpen) {
        const auto bought = _locationWidgetsPool.SpawnedList().Where(
            [](const auto& entry) { return entry->Origin->IsPurchased.Value(); });
        return bought.IsEmpty() ? nullptr : bought.Last();
    }
    if (_prestigeButton && _prestigeButton->IsAvailable()) return _prestigeButton;
    const std::string& here = Get::ViewVars().CurrentLocationId;
    if (const auto entry = EntryOf(here)) return entry;
    return _eventLocationWidgetsPool.FirstOrDefault(
        [&](const auto& entry) { return entry->Origin->LocationId == here; });
}

void LocationsWindow::ScrollTo(const UIElement& entry) {
    constexpr float ScrollSeconds = 0.25f;
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        entry.GetRectTransform(), *_scrollRect, *_scrollMaskRect, ScrollRectCentering::Top);
    _scrollTweener = Tweens::Scroll(_scrollRect, position, ScrollSeconds).SetEase(Ease::OutCubic);
}

void LocationsWindow::Tutor_TravelToLocationId(const std::string& locationId) {
    CoroutineHelper::NextUpdate({this, [this, locationId] {
                                     const Handle<LocationWindowItemWidget> entry =
                                         EntryOf(locationId);
                                     if (!entry) return;
                                     entry->Btn_Open();
                                     // Publishing the purchase request may already have closed the
                                     // window and reset the entry, which clears its origin, and
                                     // Btn_Travel would dereference it.
                                     if (entry->Origin) entry->Btn_Travel();
                                 }});
}

} // namespace Source
