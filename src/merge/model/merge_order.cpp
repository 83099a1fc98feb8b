/*
 * Matches board pieces to the tasks of guests' orders. Init copies an order's balance data into
 * the state that views observe. ClearTasks then empties the tasks, and CheckItem is offered pieces
 * one at a time, reserving each for at most one task of its order and updating the readiness. The
 * first free task wins, so the sequence of calls decides which of two equal pieces is reserved.
 */
#include "merge/model/merge_order.h"

#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_icons_settings.h"

namespace Source {
namespace {

Sprite TaskIcon(const MergeOrderTaskEconomy& task) {
    // Without the icon settings, or an entry for the item's kind, the task gets an empty sprite.
    const auto& icons = Get::Settings().MergeIconsSettings;
    if (!icons) return {};
    for (const MergeItemIcons& entry : icons->ItemIcons) {
        if (entry.ItemType == task.ItemType) return entry.GetIconForLevel(task.Level);
    }
    return {};
}

bool Wants(const MergeOrderTaskEconomy& task, const MergeItem& item) {
    return task.Level == item.Level && task.ItemType == item.Type;
}

} // namespace

void MergeOrderTask::Init(const MergeOrderTaskEconomy& taskEco, Sprite icon) {
    Economy = taskEco;
    ViewOrigin->Economy = taskEco;
    ViewOrigin->Icon = std::move(icon);
    SetItem(nullptr);
}

void MergeOrderTask::SetItem(const Shared<MergeItem>& item) {
    ReservedItem = item;
    // Set together with ReservedItem, as CheckItem derives the order's readiness from this flag;
    // the marks on the piece itself are not touched.
    ViewOrigin->IsCompleted.SetValue(static_cast<bool>(item));
}

void MergeOrder::Init(const MergeOrderEconomy& economy) {
    Economy = economy;
    auto& origin = *ViewOrigin;
    origin.OrderId = economy.OrderId;
    if (const auto& icons = Get::Settings().IconSettings)
        origin.GuestIcon = IconOf(icons->QuestBookGuestIcons, economy.GuestIcon);
    origin.GuestNameLocPair = {economy.GuestName, ESheet::Questbook};
    origin.RewardArray = economy.RewardArray;
    origin.EventPoints = economy.EventPoints;
    origin.Tasks.Clear();
    for (const MergeOrderTaskEconomy& taskEco : economy.Tasks) {
        auto task = Make<MergeOrderTask>();
        task->Init(taskEco, TaskIcon(taskEco));
        origin.Tasks.Add(task);
    }
}

// With its items gone the order is ready only when it asks for nothing; the matching that follows
// makes it ready again.
void MergeOrder::ClearTasks() {
    for (const auto& task : ViewOrigin->Tasks) task->SetItem(nullptr);
    ViewOrigin->IsReadyToComplete.SetValue(ViewOrigin->Tasks.IsEmpty());
}

void MergeOrder::CheckItem(const Shared<MergeItem>& item) {
    const auto& tasks = ViewOrigin->Tasks;
    const bool isUsable = !item->IsHidden && !item->IsLocked && !item->IsInInventory;
    // A piece offered again must not fill a second task: an order for two equal pieces needs two
    // different ones.
    const bool isHeld = tasks.Any([&](const auto& task) { return task->ReservedItem == item; });
    if (isUsable && !isHeld) {
        for (const auto& task : tasks) {
            if (task->ReservedItem || !Wants(task->Economy, *item)) continue;
            task->SetItem(item);
            item->IsTaskReserved.SetValue(true);
            break;
        }
    }
    const bool isReady =
        tasks.All([](const auto& task) { return task->ViewOrigin->IsCompleted.Value(); });
    ViewOrigin->IsReadyToComplete.SetValue(isReady);
    if (isReady) {
        // The piece that completes an order comes last, so those reserved by earlier calls get
        // their mark here as well.
        for (const auto& task : tasks) {
            if (task->ReservedItem) task->ReservedItem->IsOrderFulfilled.SetValue(true);
        }
    }
    // A piece already reserved, by this order or another, keeps its marks; going on would let an
    // order that does not want it clear them.
    if (item->IsTaskReserved.Value() || item->IsHidden || item->IsLocked) return;
    // Reached by spare pieces and those in the inventory: with one task and two matching pieces,
    // the second fills nothing but is still marked as wanted.
    const bool isWanted = tasks.Any([&](const auto& task) { return Wants(task->Economy, *item); });
    item->IsTaskReserved.SetValue(isWanted);
    item->IsOrderFulfilled.SetValue(isWanted && isReady);
}

} // namespace Source
