// The windows of the video offers: what one video brings, and the choice to watch it, refuse the
// offer or put the window away. Each also shows how far the player is toward the bonus for videos
// watched in a row. A window grants nothing itself: it asks the offer, which decides.
#pragma once

#include "core/pools/ui_pool.h"
#include "features/model/ads_bonus_view_origin.h"
#include "services/model/ads_offer_type.h"
#include "state/model/manager_offer_type.h"
#include "ui/elements/ui_element.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/model/location_type.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class RewardView;
struct AdsPlacementsSetting;

class WatchAdsWindowButtonsPanel : public Component {
public:
    void Describe(Fields& fields) override;

    void Btn_WatchAds() { WatchAdsClicked(); }
    void Btn_SkipAds() { SkipAdsClicked(); }
    void Btn_PurchaseNoAds() { PurchaseNoAdsClicked(); }
    void Btn_OpenNoAdsReminder() { NoAdsReminderClicked(); }
    void LocalizeAdsButton(const LocalizationPair& pair);
    // Writes the last text given again: on a window's first showing, the button's own text wakes
    // after the window has shown and would cover it.
    void RelocalizeAdsButton();

    Signal<> WatchAdsClicked, SkipAdsClicked, PurchaseNoAdsClicked, NoAdsReminderClicked;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnBundles();
    void OnManagers(const List<ManagerOfferType>& owned);

    Handle<Node> _noAdsOfferHolder, _noAdsReminderHolder;
    Handle<Text> _watchAdButtonText, _managerPriceText;
    std::string _noAdsBundleId = "offer_ads_off_bundle";
    // The holder that stands for the ads-off offer now.
    Handle<Node> _noAdsOfferGO;
    std::optional<LocalizationPair> _watchAdButtonPair;
};

class AdsBonusWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(const Shared<AdsBonusViewOrigin>& origin);
    void Deinit();

private:
    void OnAdsWatchedUpdated(int watched);

    Handle<Text> _speechText, _titleText, _levelNameText, _benefitText, _levelText,
        _rewardCountText, _progressText;
    Handle<Image> _progressFill;
    Handle<RewardView> _reward;
    Shared<AdsBonusViewOrigin> _viewOrigin;
};

class WatchAdsBaseWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    virtual void OnWatchAdsClicked() = 0;
    virtual void OnSkipAdsClicked() = 0;
    // The offer that the window puts to the player, as its minimising reports it.
    virtual AdsOfferType OfferType() const = 0;
    // A window whose offer has ended while the shop stood over it goes when the shop closes; one
    // that says nothing here is closed by its offer.
    virtual bool IsOfferOpen() const { return true; }

    static void ReportCanceled(const Shared<AdsPlacementsSetting>& placement);
    // Grows the message, holds it and shrinks it again.
    void PopError(const Handle<Node>& message);

    Handle<WatchAdsWindowButtonsPanel> _buttonsPanel;
    Shared<AdsBonusViewOrigin> _viewOrigin;

private:
    // Minimising tells the analytics which offer was put away, and closes the window.
    void OnHideButtonClicked();
    void OnShopClosed();
    void OnPurchaseNoAdsClicked();
    void OnNoAdsReminderClicked();
    Routine OpenShopAtAdsOff();
    // Drops what the window listens to while shown, so that showing it again in a new language
    // does not answer a tap twice.
    void StopListening();

    Handle<AdsBonusWidget> _adsBonusWidget;
    Handle<Button> _hideButton;
    std::string _noAdsBundle = "offer_ads_off_bundle";
    Handle<IPopup> _shopWindow;
    Action<PopupType> _shopClosedListener;
};

class WatchAdsForRichGuyWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::WatchAdsForRichGuyWindow; }

    // The video failed: the message pops, and the window goes.
    void ShowError();

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::RichGuy; }

private:
    Handle<Text> _rewardCurrencyText;
    Handle<Node> _errorMessage;
};

class WatchAdsForCleanRoomsWindow : public WatchAdsBaseWindow {
public:
    PopupType Type() const override { return PopupType::WatchAdsForCleanRoomsWindow; }

protected:
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::CleanRooms; }
    bool IsOfferOpen() const override;
};

class WatchAdsForSkipNightWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::WatchAdsForSkipNightWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::SkipNight; }
    bool IsOfferOpen() const override;

private:
    Handle<Text> _description;
};

class WatchAdsForSpawnGuestsWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::WatchAdsForSpawnGuestsWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    // The guests of a regular inn, else those of the event.
    AdsOfferType OfferType() const override;
    bool IsOfferOpen() const override;

private:
    Handle<Text> _guestsAmountText;
};

class WatchAdsForSpawnCartsWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::WatchAdsForSpawnCartsWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::TaxiEventCart; }
    bool IsOfferOpen() const override;

private:
    Handle<Text> _guestsAmountText;
};

class WatchAdsForImportResourceWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::WatchAdsForImportResourceWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::ImportResource; }

private:
    Handle<Text> _rewardCurrencyText;
};

// Where the VIP window shows the campaign's time, for one kind of location.
struct LocationProgressComponent {
    void Describe(Fields& fields);

    Source::LocationType LocationType{};
    Handle<Node> LocationProgressHolder;
    Handle<Image> LocationProgressImage;
};

class VipCampaignWindow : public WatchAdsBaseWindow {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::VipCampaignWindow; }

    // The video failed: the message pops, and the window stays.
    void ShowError() { PopError(_errorMessage); }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnWatchAdsClicked() override;
    void OnSkipAdsClicked() override;
    AdsOfferType OfferType() const override { return AdsOfferType::VipCampaign; }

private:
    void SetProgressView();
    void OnLeftSeconds(int seconds);
    void OnOfferAvailable(bool isAvailable);

    Handle<Text> _description, _leftTimeText, _bonusText, _bonusDescriptionText;
    Handle<Button> _watchAdsButton;
    Handle<Node> _errorMessage;
    List<LocationProgressComponent> _locationProgressViews;
    const LocationProgressComponent* _currentLocationProgressView = nullptr;
};

// The HUD's VIP button: its timer while the campaign runs.
class VipCampaignButtonWidget : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLeftSeconds(int seconds);

    Handle<Node> _contentWithTimer, _contentWithoutTimer;
    Handle<Text> _timerText;
};

// The shop's offer to stop ads for good.
class PaidOfferWindow_AdsOff : public UIElement {
public:
    void Describe(Fields& fields) override;
    void Btn_Purchase();
};

// A HUD button that opens the window of one offer.
class AdsOfferHudButton : public Component {
public:
    void Describe(Fields& fields) override;
    void Btn_Click();

private:
    AdsOfferType _offerType{};
};

} // namespace Source
