#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "features/drag_and_drop/drag_holder.h"
#include "features/drag_and_drop/draggable.h"
#include "features/inventory/inventory_cheat_bar.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/inventory/inventory_item_window.h"
#include "features/inventory/inventory_slot.h"
#include "features/inventory/inventory_window.h"
#include "features/landmarks/landmark_location_window_widget.h"
#include "features/landmarks/landmark_upgrade.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/pinata/pinata_button.h"
#include "features/pinata/pinata_view.h"
#include "features/prestige/prestige_button.h"
#include "features/room_chests/room_chest_view.h"
#include "features/room_chests/room_chest_window.h"

namespace Source {

void RegisterFeaturesClasses(ClassTable& classes) {
    classes.Add<DragHolder>();
    classes.Add<Draggable>();
    classes.Add<InventoryCheatBar>();
    classes.Add<InventoryDraggableItem>();
    classes.Add<InventoryDraggableItemInHour>();
    classes.Add<InventoryItemWindow>();
    classes.Add<InventorySlot>();
    classes.Add<InventoryWindow>();
    classes.Add<LandmarkLocationWindowWidget>();
    classes.Add<LandmarkUpgrade>();
    classes.Add<PiggyBankButtonWidget>();
    classes.Add<PinataButton>();
    classes.Add<PinataView>();
    classes.Add<PrestigeButton>();
    classes.Add<RoomChestView>();
    classes.Add<RoomChestWindow>();
}

} // namespace Source
