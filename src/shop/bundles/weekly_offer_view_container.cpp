#include "shop/bundles/weekly_offer_view_container.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/text/string_utils.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/weekly/weekly_offer_view_origin.h"
#include "shop/widgets/bundle_reward_view.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_entities.h"

namespace Source {
namespace {

Shared<IAPItemInfo> CatalogueItem(const std::string& storeId) {
    return Get::ViewVars().IapItems.Value().FirstOrDefault(
        [&](const Shared<IAPItemInfo>& each) { return each->StoreId() == storeId; });
}

void SetTextSafe(const Handle<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

void WeeklyOfferViewParams::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Title, PriceText, OldPriceText, DiscountText, RewardTexts);
}

void WeeklyOfferViewParams::Init(const Shared<WeeklyOfferData>& offer) {
    Data = offer;
    if (!Data) return;
    AddListeners();
    UpdateTitle();
    UpdatePrices();
    UpdateRewards();
    UpdateDiscount();
}

void WeeklyOfferViewParams::UpdateDiscount() {
    SetTextSafe(DiscountText, "-" + Outside<Application>().LocalPercent(ToText(Data->Discount)));
}

void HardCurrencyWeeklyOfferParams::Describe(Fields& fields) {
    WeeklyOfferViewParams::Describe(fields);
    fields("PurchaseButton", PurchaseButton);
}

void HardCurrencyWeeklyOfferParams::AddListeners() {
    if (!PurchaseButton) return;
    PurchaseButton->Set(CurrencyType::Hard, Data->Price, 0, "", MidpointRounding::ToEven);
    PurchaseButton->Button()->Clicked.RemoveAllOf(Holder);
    PurchaseButton->Button()->Clicked.Add(Holder, [this] { PurchaseOffer(); });
}

void HardCurrencyWeeklyOfferParams::RemoveListeners() {
    if (PurchaseButton) PurchaseButton->Button()->Clicked.RemoveAllOf(Holder);
}

void HardCurrencyWeeklyOfferParams::PurchaseOffer() {
    // A tap without the gems asks for the missing ones, as the chests and the boosts do.
    if (PurchaseButton && PurchaseButton->AskForShortfall("WeeklyOffer", Data->Id)) return;
    ViewEventBus::Publish(EventWeeklyOfferPurchase{.WeeklyOfferData = Data, .AnalyticsKey = ""});
}

void HardCurrencyWeeklyOfferParams::UpdatePrices() {
    SetTextSafe(OldPriceText, ToFixed(static_cast<double>(Data->RegularPrice), 0));
}

void HardCurrencyWeeklyOfferParams::UpdateRewards() {
    for (const Handle<AbstractBundleRewardView>& view : RewardTexts)
        if (view) view->Set(*Data->RewardArray);
}

void IapWeeklyOfferParams::Describe(Fields& fields) {
    WeeklyOfferViewParams::Describe(fields);
    HARTHOLD_FIELDS(fields, IapPurchaseButton, IapId);
}

void IapWeeklyOfferParams::AddListeners() {
    if (!IapPurchaseButton) return;
    IapPurchaseButton->Clicked.RemoveAllOf(Holder);
    IapPurchaseButton->Clicked.Add(Holder, [this] { PurchaseOffer(); });
}

void IapWeeklyOfferParams::RemoveListeners() {
    if (IapPurchaseButton) IapPurchaseButton->Clicked.RemoveAllOf(Holder);
}

void IapWeeklyOfferParams::PurchaseOffer() {
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = IapId});
}

void IapWeeklyOfferParams::UpdatePrices() {
    const Shared<IAPItemInfo> item = CatalogueItem(IapId);
    // Until the store answers, the balance's own price in dollars.
    SetTextSafe(PriceText,
                item ? item->LocalizePriceWithCurrencyCode()
                     : Outside<Application>().LocalPrice(Format("{0:0.00}", Data->Price), "$"));
    SetTextSafe(OldPriceText,
                Outside<Application>().LocalNumber(Format("{0:0.00}", Data->RegularPrice)));
}

// The lines show what the offer gives: the content that the product stands for.
void IapWeeklyOfferParams::UpdateRewards() {
    const Shared<IAPItemInfo> product = CatalogueItem(IapId);
    if (!product) return;
    Shared<RewardDataEntity> weekly;
    for (const Shared<RewardDataEntity>& reward : product->GetRewardArray()->GetArray()) {
        if (reward->GetRewardType() != RewardType::WeeklyOffer) continue;
        weekly = reward;
        break;
    }
    const auto entity = weekly.As<WeeklyOfferRewardEntity>();
    const Shared<IAPItemInfo> content = entity ? CatalogueItem(entity->IapId) : nullptr;
    // Without the content in the catalogue, the lines keep what they showed.
    if (!content) return;
    for (const Handle<AbstractBundleRewardView>& view : RewardTexts)
        if (view) view->Set(*content->GetRewardArray());
}

void WeeklyOfferViewContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ScrollShift, IsHalfSize);
}

bool WeeklyOfferViewContainer::HasSlotsFor(const List<Shared<WeeklyOfferData>>& offers) const {
    if (WeeklyOfferParams.Count() >= offers.Count()) return true;
    Log::Info(StringUtils::AddColorTag("Incorrect amount of data!", "FF0000"));
    return false;
}

void WeeklyOfferViewContainer::SetData(const List<Shared<WeeklyOfferData>>& offers) {
    HasSlotsFor(offers);
}

void WeeklyOfferViewContainer::OnSpawnFromPool() {
    _isReturned = false;
    if (_isListening) return;
    _isListening = true;
    Get::ViewVars().WeeklyOfferViewOrigins.AddListener(
        this, &WeeklyOfferViewContainer::OnWeeklyOfferUpdate, true);
}

void WeeklyOfferViewContainer::OnWeeklyOfferUpdate(const List<Shared<WeeklyOfferViewOrigin>>&) {
    for (WeeklyOfferViewParams* params : WeeklyOfferParams)
        if (params->Data) params->UpdatePrices();
}

void WeeklyOfferViewContainer::StopListening() {
    if (!_isListening) return;
    _isListening = false;
    Get::ViewVars().WeeklyOfferViewOrigins.RemoveListenersOf(this);
}

void WeeklyOfferViewContainer::OnReturnToPool() {
    if (_isReturned) return;
    _isReturned = true;
    for (WeeklyOfferViewParams* params : WeeklyOfferParams) params->RemoveListeners();
    StopListening();
    OnDestroyed.RaiseOnce();
    const Handle<CommonLocalPool> pool = ObjectPoolExtensions::ReadyPool();
    const Handle<IScenePoolObject> self(this);
    // A view that was not taken from the pool is not kept.
    if (FrameLoop::Current().IsPlaying() && !(pool && pool->Release(self))) GetNode().Destroy();
}

void WeeklyOfferViewContainer::OnDestroy() {
    StopListening();
    if (!_isReturned) OnDestroyed.RaiseOnce();
}

void HardCurrencyWeeklyOfferViewContainer::Describe(Fields& fields) {
    WeeklyOfferViewContainer::Describe(fields);
    fields.Required("HardCurrencyWeeklyOfferParams", HardCurrencyWeeklyOfferParams);
}

void HardCurrencyWeeklyOfferViewContainer::SetData(const List<Shared<WeeklyOfferData>>& offers) {
    WeeklyOfferParams.Clear();
    for (Source::HardCurrencyWeeklyOfferParams& params : HardCurrencyWeeklyOfferParams) {
        params.Holder = this;
        WeeklyOfferParams.Add(&params);
    }
    if (!HasSlotsFor(offers)) return;
    // A view that was made without the pool starts listening here.
    OnSpawnFromPool();
    for (int i = 0; i < offers.Count(); ++i) WeeklyOfferParams[i]->Init(offers[i]);
}

void IapWeeklyOfferViewContainer::Describe(Fields& fields) {
    WeeklyOfferViewContainer::Describe(fields);
    fields.Required("IapWeeklyOfferParams", IapWeeklyOfferParams);
}

void IapWeeklyOfferViewContainer::SetData(const List<Shared<WeeklyOfferData>>& offers) {
    WeeklyOfferParams.Clear();
    for (Source::IapWeeklyOfferParams& params : IapWeeklyOfferParams) {
        params.Holder = this;
        WeeklyOfferParams.Add(&params);
    }
    if (!HasSlotsFor(offers)) return;
    OnSpawnFromPool();
    for (int i = 0; i < offers.Count(); ++i) {
        if (offers[i] && !offers[i]->IapId.empty())
            IapWeeklyOfferParams[i].IapId = offers[i]->IapId;
        WeeklyOfferParams[i]->Init(offers[i]);
    }
}

} // namespace Source
