/*
 * Turns income, spending and resource events into short timed lines in a NoticeColumn. Income and
 * resource flow are shown as their events arrive, while spending is summed by kind and shown on
 * the next update. Each handler passes ShowLine a template and a writer that makes the text.
 * OnInit must have made the column before a line can be shown.
 */
#include "screens/hud/eco_notifications_group_widget.h"

#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/ui_formatting_util.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/localization/lang.h"
#include "world/buildings/utility_buildings.h"

namespace Source {
namespace {

constexpr float ToastSeconds = 5;
constexpr float ToastStagger = 0.1f;

// The sign comes from the caller and the amount loses its own, so a sum of -5 passed with '-' gets
// one minus, not two.
std::string BoldAmount(char sign, float amount) {
    return Format("<b>{0}{1}</b>", sign, UIFormattingUtil::FormatStatValue(std::abs(amount)));
}

std::string FlowName(const std::string& name, ESheet sheet) {
    return Lang::Get("ResourceFlow." + name, sheet);
}

// "Rooms: +5", with the colon as the language writes it ("Chambres : +5", "客室：+5").
std::string FlowLine(const std::string& name, const std::string& amount) {
    return Format(Lang::Get("ResourceFlow.Line", ESheet::Interface), name, amount);
}

// Only rooms and car parks earn by the hour. Rooms of every kind, dormitories too, share a line.
const char* IncomeSourceName(std::type_index source) {
    return source == typeid(ParkingBuilding) ? "ParkingBuilding" : "RoomBuilding";
}

// Empty for a location without storage.
std::string StorageEconomyId() {
    std::string id;
    // The loop does not stop at a match: with several storages, the id of the last one is kept.
    for (const Handle<BuildingView>& view : Get::ViewVars().BuildingViews.Values()) {
        const Shared<BuildingViewOrigin>& origin = view->Origin();
        if (origin && origin->GetBuildingViewType() == BuildingViewType::Storage)
            id = origin->EconomyId;
    }
    return id;
}

} // namespace

void EcoNotificationsGroupWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _incomeLineTemplate, _spendingLineTemplate,
                    _beerProductionLineTemplate, _breadProductionLineTemplate, _infoLinesRoot);
}

void EcoNotificationsGroupWidget::OnEnable() {
    Subscribe(&EcoNotificationsGroupWidget::OnIncomeProduced, true);
    Subscribe(&EcoNotificationsGroupWidget::OnSpendingProduced, true);
    Subscribe(&EcoNotificationsGroupWidget::OnResourceFlow, true);
}

void EcoNotificationsGroupWidget::VClose(bool) {
    // The column does not exist before OnInit, so closing earlier has nothing to clear.
    if (_lines) _lines->Clear();
}

void EcoNotificationsGroupWidget::OnIncomeProduced(const EventPassiveIncomeProduced& e) {
    // Sources that share a name are added up before anything is shown: two kinds of room that earn
    // 30 and 20 give one line of 50.
    Map<std::string, float> bySource;
    for (const auto& [source, amount] : e.IncomeLookup)
        bySource.GetOrAdd(IncomeSourceName(source)) += amount;
    for (const auto& [source, amount] : bySource) {
        if (amount == 0) continue;
        // The writer holds copies of the name and amount, since it can run after the event is
        // gone. It looks the words up each time it runs, so a rewrite uses the language of that
        // moment.
        ShowLine(_incomeLineTemplate, [source, amount] {
            return FlowLine(FlowName(source, ESheet::Common), BoldAmount('+', amount));
        });
    }
}

void EcoNotificationsGroupWidget::OnSpendingProduced(const EventPassiveSpendingProduced& e) {
    for (const auto& [kind, amount] : e.SpendingLookup) {
        if (amount == 0) continue;
        _spendingLookup.GetOrAdd(kind) += amount;
        // Each entry asks for a call, so several may be waiting at once. The first shows the sums
        // and sets them to zero, and the others find nothing to show.
        CoroutineHelper::NextUpdate({this, &EcoNotificationsGroupWidget::ShowSpendingWidget});
    }
}

void EcoNotificationsGroupWidget::ShowSpendingWidget() {
    for (const PeriodicMoneySpendingObjectType kind : _spendingLookup.Keys()) {
        // Takes the sum and leaves zero in its place, so no amount is shown twice. The key is
        // already in the map, so GetOrAdd adds nothing during the loop.
        const float sum = std::exchange(_spendingLookup.GetOrAdd(kind), 0.0f);
        if (sum == 0) continue;
        ShowLine(_spendingLineTemplate, [kind, sum] {
            return FlowLine(FlowName(NameOf(kind), ESheet::Interface), BoldAmount('-', sum));
        });
    }
}

void EcoNotificationsGroupWidget::OnResourceFlow(const EventShowResourceFlow& e) {
    if (e.Type != ResourceType::Beer && e.Type != ResourceType::Bread) return;
    const std::string storage = StorageEconomyId();
    // The line names the storage that the goods go to, so without one nothing is shown.
    if (storage.empty()) return;
    ShowLine(e.Type == ResourceType::Beer ? _beerProductionLineTemplate
                                          : _breadProductionLineTemplate,
             [storage, produced = e.ProducedAmount, stored = e.StoredAmount] {
                 return FlowLine(Format("{0} > {1}", BoldAmount('+', produced),
                                        Lang::Get(storage, ESheet::Buildings)),
                                 BoldAmount('+', stored));
             });
}

void EcoNotificationsGroupWidget::ShowLine(const Handle<InfoLineWidget>& original,
                                           NoticeColumn::Writer write) {
    const Handle<InfoLineWidget> line = _lines->Take(original);
    // A count of 3 for this template gives a delay of 0.3 seconds, so lines of one kind that
    // arrive together open one after another.
    line->AnimationContainer->SetDelay(
        UITransitionTrigger::Open, ToastStagger * static_cast<float>(_lines->CountOf(original)));
    // Written again if the player switches the language while it is up.
    _lines->Show(line, ToastSeconds, std::move(write));
}

} // namespace Source
