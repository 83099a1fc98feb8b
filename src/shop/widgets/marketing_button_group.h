// The HUD's buttons for the shop, the bundles, the offers and the managers. One carousel turns
// through the countdowns of the timed bundles, the triple reward card and the weekly offers; the
// other through the managers that the player could still hire here.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/prelude.h"
#include "core/text/time_span_utils.h"
#include "engine/async/task.h"
#include "engine/data/media.h"
#include "engine/scene/component.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/bundle_collections.h"
#include "shop/model/shop_bar_type.h"
#include "state/model/manager_offer_type.h"
#include "ui/carousel/ui_carouse_object_view.h"
#include "ui/model/sheets.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class PaidOfferService;
class TripleRewardsCardViewOrigin;
struct WeeklyOfferViewOrigin;

namespace UI {
class UICarouselView;
}
using UI::UICarouselView;

// A carousel item that counts down to the end of an offer, and leaves when the offer is over.
class OfferWithTimeButton : public UiCarouseObjectView, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void SetData(std::int64_t expiredTimeTicks, Action<> buttonAction);
    void SetIcon(const Sprite& sprite);
    void OnButtonPress();

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

    // Raised once the time is over, just before the button goes back to its pool.
    Signal<> Expired;

protected:
    void OnDestroy() override;

private:
    void OnTick(TimeSpan = {}, float = 0);
    void ShowTimeLeft(TimeSpan left);
    void StopTicking();

    Handle<Image> _icon;
    Handle<Text> _timerText;
    // The end of the offer, as UTC ticks.
    std::int64_t _expiredTimeTicks = 0;
    Action<> _buttonAction;
    TimeSpanUtils::CountdownText _shown;
};

// One manager of the HUD's manager carousel.
struct ManagerButton {
    void Describe(Fields& fields);

    Handle<UiCarouseObjectView> ManagerObject;
    Source::ManagerOfferType ManagerOfferType{};
    ManagerOfferBonusType BonusType{};
};

class MarketingButtonGroup : public Component {
public:
    static constexpr auto TimeOfferButtonTemplate = "Bundles/TimeOfferButton";
    static constexpr auto WeeklyOffersIconKey = "weeklyOffers";

    void Describe(Fields& fields) override;

    void UpdateStateManagerObjects();
    void OnShopButtonPressed();

    // The countdown buttons of each kind, for the tests and the developer's eye.
    int BundleButtonCount() const { return _bundleButtons.Count(); }
    const Map<std::string, Handle<OfferWithTimeButton>>& BundleButtons() const {
        return _bundleButtons;
    }
    const List<Handle<OfferWithTimeButton>>& TripleRewardsCardButtons() const {
        return _tripleRewardsCard;
    }
    const List<Handle<OfferWithTimeButton>>& WeeklyOfferButtons() const { return _weeklyOffers; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateBundles(const Shared<OpenBundles>& bundles);
    void TryRemoveLowPriorityBundle(const std::string& storeId);
    void UpdateTripleCardOffers(const List<Shared<TripleRewardsCardViewOrigin>>& origins);
    void OnWeeklyOfferViewOrigins(const List<Shared<WeeklyOfferViewOrigin>>& origins);
    void ClearCarousel(List<Handle<OfferWithTimeButton>>& buttons,
                       const Handle<UICarouselView>& carousel);
    void UpdateManagerButtonState(const ManagerButton& button);
    Routine OnPressOnBundle(BundlePair pair);
    Routine OnOpenShopBundleTab(ShopBarType shopBarType);

    Handle<OfferWithTimeButton> SpawnButton(std::int64_t expiredTimeTicks, Action<> action,
                                            const std::string& iconKey);
    void Dispose(const Handle<OfferWithTimeButton>& button);
    void OnButtonExpired(const Handle<OfferWithTimeButton>& button);
    PaidOfferService& PaidOffers();

    Handle<UICarouselView> _bundleCarousel;
    Handle<UICarouselView> _managerCarousel;
    List<ManagerButton> _managerButtons;
    Map<std::string, Handle<OfferWithTimeButton>> _bundleButtons;
    List<Handle<OfferWithTimeButton>> _tripleRewardsCard;
    List<Handle<OfferWithTimeButton>> _weeklyOffers;
    Handle<PaidOfferService> _paidOfferService;
    bool _isListening = false;
};

} // namespace Source
