// The travel screen: the event locations, then the regular ones, then a word on those to come.
// Its argument is an `OpenType`.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/tween/tween.h"
#include "screens/model/open_type.h"
#include "screens/windows/locations/location_window_items.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class ScrollView;
}

namespace Source {

class PrestigeButton;
class TutorialRefreshElement;

class LocationsWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::LocationsWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    // The entries of the inns, as a showing spawns them.
    void PrepareClosed() override { RebuildEntries(); }

    // On the next frame, presses the open and the travel button of that location's entry.
    void Tutor_TravelToLocationId(const std::string& locationId);

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;
    void OnHide() override;
    void HideIfOpen();
    void OnEventFinished();
    void RebuildEntries();
    void ReleaseEntries();
    template <class T> Handle<T> SpawnEntry(const Handle<T>& original);
    Handle<LocationWindowItemWidget> EntryOf(const std::string& locationId) const;
    Handle<UIElement> EntryToShow(OpenType openType) const;
    void ScrollTo(const UIElement& entry);

    Handle<LocationWindowItemWidget> _itemWidgetTemplate;
    Handle<UIElement> _comingSoonTemplate;
    Handle<Text> _starsCountText;
    Handle<Node> _locationWidgetsRoot;
    Handle<PrestigeButton> _prestigeButton;
    List<Handle<TutorialRefreshElement>> _tutorialElements;
    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _scrollMaskRect;

    UIPool<LocationWindowItemWidget> _locationWidgetsPool;
    List<Handle<LocationWindowItemWidget_Event>> _eventLocationWidgetsPool;
    Handle<UIElement> _spawnedComingSoon;
    Tween _scrollTweener;
};

} // namespace Source
