#include "shop/daily/daily_boost_bars.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/services/get.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/time_limited_booster_widget.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/model/shop_args.h"
#include "shop/model/shop_events.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

template <class Entity> Shared<Entity> FirstOf(const RewardArray& rewards) {
    for (const Shared<RewardDataEntity>& reward : rewards.GetArray())
        if (const auto entity = reward.As<Entity>()) return entity;
    return nullptr;
}

} // namespace

void BaseBoostContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _iconPanel, _titleText, _uiPurchaseButton);
    fields.Handler("OnBuyPressed", &BaseBoostContainer::OnBuyPressed);
}

void BaseBoostContainer::SetData(const Shared<DailyIncomeBoostEconomyData>& data) {
    _data = data;
    _uiPurchaseButton->Set(CurrencyType::Hard, static_cast<float>(data->Price), 0, "");
}

void BaseBoostContainer::SetIcon(const Handle<Node>& original, int minutes) {
    if (original && !_iconInstance) {
        _iconInstance = ObjectPoolExtensions::SpawnFrom<TimeLimitedBoosterWidget>(original, {});
        _iconInstance->GetNode().SetParent(Handle<Node>(&_iconPanel->GetNode()));
        RectTransform& rect = *_iconInstance->GetNode().GetComponent<RectTransform>();
        rect.SetAnchor(Anchor::Stretch);
        rect.SetOffsets({0, 0}, {0, 0});
        _iconInstance->GetNode().SetLocalScale({1, 1, 1});
    }
    if (_iconInstance) _iconInstance->Set(minutes);
}

void BaseBoostContainer::OnDisable() {
    if (_iconInstance) ObjectPoolExtensions::Release(_iconInstance);
    _iconInstance = nullptr;
}

void BaseBoostContainer::SetState(bool state) {
    _uiPurchaseButton->IsLocked = !state;
    if (_iconInstance) _iconInstance->SetState(state);
    // The refresh greys a price that the player cannot pay; a boost bought today stays grey.
    _uiPurchaseButton->UpdateButton();
    if (const Handle<Image>& image = _uiPurchaseButton->Image(); image && !state)
        image->SetGrey(true);
    // The bar's title says when the next boosts come; until then the button takes no taps.
    _uiPurchaseButton->Button()->SetInteractable(state);
}

void BaseBoostContainer::SetTitle(const std::string& title) { _titleText->SetText(title); }

void BaseBoostContainer::OnBuyPressed() {
    if (!_data) return;
    // A boost bought today keeps its grey, untappable button until the bar's countdown ends.
    if (_uiPurchaseButton->IsLocked) return;
    if (_uiPurchaseButton->AskForShortfall("DailyBoost", _data->GroupID)) return;
    const auto resource = _data.As<DailyResourceBoostEconomyData>();
    ViewEventBus::Publish(EventRequestPurchaseDailyBoost{
        .Data = resource
                    ? Shared<DailyIncomeBoostEconomyData>(Utils::CloneObjectSerializable(resource))
                    : Utils::CloneObjectSerializable(_data)});
}

void DailyIncomeBoostContainer::SetData(const Shared<DailyIncomeBoostEconomyData>& data) {
    BaseBoostContainer::SetData(data);
    const auto income = FirstOf<SoftCurrencyInHRewardEntity>(*data->RewardArray);
    const int minutes = income ? income->Type : 0;
    SetTitle(Replace(
        Lang::Get("SoftCurrencyInH.Title", Localization::ESheet::InventoryItems), "{0}",
        TimeSpanUtils::TimeSpanToShortFormatLocalized(TimeSpan::FromMinutes(minutes), false)));
    SetIcon(Get::Settings().Prefabs->Gameplay.SCInHWidgetPrefab, minutes);
}

void ResourceBoostContainer::SetData(const Shared<DailyIncomeBoostEconomyData>& data) {
    BaseBoostContainer::SetData(data);
    const auto resource = data.As<DailyResourceBoostEconomyData>();
    if (!resource) return;
    const auto production = FirstOf<ResourceInHRewardEntity>(*data->RewardArray);
    const int minutes = production ? production->Type : 0;
    SetTitle(Format(Lang::Get(NameOf(resource->ResourceType) + "InH.Title",
                              Localization::ESheet::InventoryItems),
                    minutes));
    SetIcon(Get::Settings().Prefabs->Gameplay.ResourceInHWidgetPrefabs.GetResorceInHWidgetPrefab(
                resource->ResourceType),
            minutes);
}

void BaseBoostBar::Describe(Fields& fields) {
    fields.Required("_title", _title);
    fields("_containers", _containers);
}

void BaseBoostBar::SetData(const ShopArgs&) {
    if (_listened) _listened->RemoveListenersOf(this);
    _listened = _boostTimeLeft();
    if (_listened) _listened->AddListener(this, &BaseBoostBar::UpdateTimer, true);
}

void BaseBoostBar::OnDisable() {
    if (_listened) _listened->RemoveListenersOf(this);
    _listened = nullptr;
}

void BaseBoostBar::UpdateTimer(const std::string& time) {
    if (CurrentState) return;
    // When the heading wraps, the countdown moves to the next line whole.
    _title->SetText(Replace(Lang::Get(_boostDisabledKeyString(), Localization::ESheet::Interface),
                            "{TIME}", "<nobr>" + time + "</nobr>"));
}

void BaseBoostBar::SetState(bool state) {
    CurrentState = state;
    for (const Handle<BaseBoostContainer>& container : _containers) container->SetState(state);
}

Shared<EventVariable<std::string>> DailyIncomeBoostBar::_boostTimeLeft() const {
    return Get::ViewVars().DailyBoostTimeLeftDictionary.GetOr(DailyIncomeBoostService::GroupId);
}

void DailyIncomeBoostBar::SetData(const ShopArgs& args) {
    const auto& offer = args.DataIncomeBoost;
    if (offer.Array.Count() != _containers.Count()) return;
    const std::string key =
        offer.IsAvailable ? "Shop.IncomeBoost.Enable" : _boostDisabledKeyString();
    _title->SetText(Lang::Get(key, Localization::ESheet::Interface));
    for (int i = 0; i < _containers.Count(); i++) _containers[i]->SetData(offer.Array[i]);
    SetState(offer.IsAvailable);
    BaseBoostBar::SetData(args);
}

Shared<EventVariable<std::string>> ResourceBoostBar::_boostTimeLeft() const {
    return Get::ViewVars().DailyBoostTimeLeftDictionary.GetOr(_groupId);
}

void ResourceBoostBar::SetData(const ShopArgs& args) {
    const LocationType here = Get::ViewVars().CurrentLocationType.Value();
    const DailyBoostShopData<DailyResourceBoostEconomyData>* group = nullptr;
    for (const auto& [id, candidate] : args.DataResourceBoostDictionary.Entries()) {
        if (candidate.Array.All([&](const auto& record) { return record->LocationType == here; })) {
            group = &candidate;
            break;
        }
    }
    if (!group || group->Array.IsEmpty()) return GetNode().SetActive(false);

    GetNode().SetActive(true);
    const DailyResourceBoostEconomyData& first = *group->Array[0];
    _groupId = first.GroupID;
    SetState(group->IsAvailable);
    _title->SetText(Lang::Get(group->IsAvailable
                                  ? "Shop." + NameOf(first.ResourceType) + "Boost.Enable"
                                  : _boostDisabledKeyString(),
                              Localization::ESheet::Interface));
    if (group->Array.Count() != _containers.Count()) {
        return Log::Error(
            Format("Resources count for location {0} is {1}. ", here, group->Array.Count()) +
            Format("It should fit to {0} containers.", _containers.Count()));
    }
    for (int i = 0; i < _containers.Count(); i++) _containers[i]->SetData(group->Array[i]);
    BaseBoostBar::SetData(args);
}

} // namespace Source
