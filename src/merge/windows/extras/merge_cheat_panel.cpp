/*
 * Drives the board's services from a few buttons, two dropdowns and a text field. The first
 * dropdown picks a kind of piece and refills the second with its sub-types; spawning reads both
 * and hands a new piece to the merge service. Raising and lowering act on the piece selected in
 * the input service, and the order button rewrites the stored list of completed orders. Nothing
 * reacts before `ConnectControls`, which has to run after the panel is enabled, because enabling
 * hides the cheat button again.
 */
#include "merge/windows/extras/merge_cheat_panel.h"

#include <charconv>

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/text_field.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_factory.h"
#include "merge/rewards/merge_board_placement.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/window/merge_window.h"
#include "screens/model/screen_events.h"

namespace Source {
namespace {

// Keeps the order of the enum's values, so a position in the dropdown is also the position in this
// list.
template <class E> List<std::string> NamesWithoutNone() {
    List<std::string> names;
    for (const E value : ValuesOf<E>()) {
        if (value != E::None) names.Add(NameOf(value));
    }
    return names;
}

// Positions here are turned back into kinds by adding 1. That relies on `Empty` being value 0 and
// on the other kinds following it without gaps.
List<std::string> ElementNames() {
    List<std::string> names;
    for (const MergeElementType type : ValuesOf<MergeElementType>()) {
        if (type != MergeElementType::Empty) names.Add(NameOf(type));
    }
    return names;
}

} // namespace

void MergeCheatPanel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _root, _elementsDropdown, _clarifyDropdown, _cheatButton,
                    _spawnButton, _upgradeButton, _downgradeButton, _ordersInputField,
                    _setOrderIndexButton, _logsButton);
}

// Serves both to fill the second dropdown and to look up the choice when spawning, so the same
// index means the same name in both places.
List<std::string> MergeCheatPanel::GetClarifyValues(MergeElementType type) {
    switch (type) {
    case MergeElementType::Item: return NamesWithoutNone<MergeItemType>();
    case MergeElementType::Spawner: return NamesWithoutNone<MergeSpawnerType>();
    case MergeElementType::Box: return NamesWithoutNone<MergeBoxType>();
    case MergeElementType::Chest: return NamesWithoutNone<MergeChestType>();
    case MergeElementType::IncomeBooster: return NamesWithoutNone<MergeIncomeBoosterType>();
    default: return {};
    }
}

// The shipped game: hidden, and nothing connected.
void MergeCheatPanel::OnEnable() {
    _root->SetActive(false);
    _cheatButton->GetNode().SetActive(false);
}

// Once disabled, the panel stays unconnected even when enabled again, until `ConnectControls` is
// called anew.
void MergeCheatPanel::OnDisable() { Disconnect(); }

void MergeCheatPanel::ConnectControls() {
    // Makes a repeated call harmless: with two handlers on the cheat button, one click would
    // toggle the panel twice and leave it as it was.
    Disconnect();
    _cheatButton->GetNode().SetActive(true);
    _elementsDropdown->SetOptions(ElementNames());
    // The change handler is not added yet, so the sub-types of the first kind shown are filled in
    // directly. The options must be set before the value is read.
    FillClarifyValues(_elementsDropdown->Value());
    _cheatButton->Clicked.Add(this, &MergeCheatPanel::OnCheatClicked);
    _logsButton->Clicked.Add(this, &MergeCheatPanel::OnLogsClicked);
    _spawnButton->Clicked.Add(this, &MergeCheatPanel::OnSpawnClicked);
    _upgradeButton->Clicked.Add(this, &MergeCheatPanel::OnUpgradeClicked);
    _downgradeButton->Clicked.Add(this, &MergeCheatPanel::OnDowngradeClicked);
    _setOrderIndexButton->Clicked.Add(this, &MergeCheatPanel::OnSetOrderClicked);
    _elementsDropdown->ValueChanged.Add(this, &MergeCheatPanel::OnElementsDropdownChanged);
}

void MergeCheatPanel::Disconnect() {
    for (const auto& button : {_cheatButton, _logsButton, _spawnButton, _upgradeButton,
                               _downgradeButton, _setOrderIndexButton}) {
        // Drops every handler this panel has on the button, and passes over a button that is not
        // set.
        if (button) button->Clicked.RemoveAllOf(this);
    }
    if (_elementsDropdown) _elementsDropdown->ValueChanged.RemoveAllOf(this);
}

void MergeCheatPanel::OnCheatClicked() { _root->SetActive(!_root->IsActiveSelf()); }

void MergeCheatPanel::OnLogsClicked() { ViewEventBus::Publish(EventRequestShowLogViewer{}); }

void MergeCheatPanel::OnElementsDropdownChanged(int index) { FillClarifyValues(index); }

void MergeCheatPanel::FillClarifyValues(int elementIndex) {
    // Index 0 stands for kind value 1, since the list of kinds leaves out `Empty`.
    _clarifyDropdown->SetOptions(GetClarifyValues(static_cast<MergeElementType>(elementIndex + 1)));
    // The index chosen for the former kind may lie beyond the new, shorter list.
    _clarifyDropdown->SetValueWithoutNotify(0);
}

void MergeCheatPanel::OnSpawnClicked() {
    const auto type = static_cast<MergeElementType>(_elementsDropdown->Value() + 1);
    const List<std::string> names = GetClarifyValues(type);
    const int index = _clarifyDropdown->Value();
    // A kind without sub-types has an empty list, so no index fits and nothing is spawned.
    if (!names.HasIndex(index)) return;
    const Shared<MergeElement> element =
        MergeFactory::CreateElement({.ElementType = type, .ClarifyType = names[index], .Level = 1});
    Get::Service<MergeService>()->TrySpawnElement(element);
}

namespace {

// Shows the selected piece afresh, so that the info panel and the highlight show its new level.
void ReselectOnBoard(const Shared<MergeElement>& element) {
    const auto& window = Get::Service<MergeService>()->Window();
    // The level has changed by now; without a window there is just no display to bring up to date.
    if (!window) return;
    window->SetSelectedItem(nullptr, false, MergeWindowInfoPanelState::Selected);
    window->SetSelectedItem(element, true, MergeWindowInfoPanelState::Selected);
}

} // namespace

void MergeCheatPanel::OnUpgradeClicked() {
    const Shared<MergeElement> selected = Get::Service<MergeInputService>()->SelectedElement();
    if (!selected || selected->IsMaxLevel()) return;
    selected->UpgradeElement(1);
    ReselectOnBoard(selected);
}

void MergeCheatPanel::OnDowngradeClicked() {
    const Shared<MergeElement> selected = Get::Service<MergeInputService>()->SelectedElement();
    // Level 1 is the lowest: a piece at level 2 can go down once, and the next click does nothing.
    if (!selected || selected->Level <= 1) return;
    selected->UpgradeElement(-1);
    ReselectOnBoard(selected);
}

// Replaces the completed orders with the ids from 0 up to the number entered, saves, and lets the
// order service start over from that. Entering 3 leaves 0, 1 and 2 done; 0 or a negative number
// leaves none.
void MergeCheatPanel::OnSetOrderClicked() {
    const std::string& text = _ordersInputField->GetText();
    int count = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The whole text must be one number that fits an int: "12" passes, while an empty field, "12a"
    // or " 12" leaves the stored orders as they were.
    if (failure != std::errc() || end != text.data() + text.size()) return;
    const auto& storage = Get::Service<MergeStorageService>();
    const Shared<MergeModel>& model = storage->Model();
    if (!model) return;
    model->CompletedOrders.Clear();
    for (int id = 0; id < count; ++id) model->CompletedOrders.Add(id);
    storage->Save();
    // Comes last, once the model holds the complete new list.
    Get::Service<MergeOrderService>()->ReInitOrders();
}

} // namespace Source
