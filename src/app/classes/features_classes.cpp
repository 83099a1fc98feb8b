/*
 * Registers the types behind inventory, piggy bank, pinata, prestige, room chests, spin wheel,
 * game pass, landmarks and similar features. Control runs straight down one list of Add calls on
 * the caller's table, without branches, so one call of the function attempts the whole set. The
 * set is wider than the features directory, since egg and guest skin types come in through headers
 * under cards.
 */
#include "cards/egg/egg_button.h"
#include "cards/egg/egg_timer_bar.h"
#include "cards/egg/egg_view.h"
#include "cards/egg/egg_window.h"
#include "cards/skins/guest_skins_reward_window.h"
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "features/bonuses/epic_service_item_view.h"
#include "features/drag_and_drop/drag_holder.h"
#include "features/drag_and_drop/draggable.h"
#include "features/extra_coins/extra_coins_chest_view.h"
#include "features/extra_coins/extra_coins_container.h"
#include "features/inventory/inventory_cheat_bar.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/inventory/inventory_item_window.h"
#include "features/inventory/inventory_slot.h"
#include "features/inventory/inventory_window.h"
#include "features/landmarks/landmark_location_window_widget.h"
#include "features/landmarks/landmark_upgrade.h"
#include "features/model/game_pass_economy.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/piggy_bank/piggy_bank_notify_widget.h"
#include "features/piggy_bank/piggy_bank_scene_view.h"
#include "features/piggy_bank/piggy_bank_window.h"
#include "features/pinata/pinata_button.h"
#include "features/pinata/pinata_view.h"
#include "features/prestige/prestige_button.h"
#include "features/prestige/prestige_scene_view.h"
#include "features/prestige/prestige_window.h"
#include "features/room_chests/room_chest_view.h"
#include "features/room_chests/room_chest_window.h"
#include "features/season_pass/game_pass_level_widget.h"
#include "features/season_pass/game_pass_widget.h"
#include "features/season_pass/game_pass_windows.h"
#include "features/spin_wheel/spin_wheel_button_view.h"
#include "features/spin_wheel/spin_wheel_reward_view.h"
#include "features/spin_wheel/spin_wheel_window.h"

namespace Source {

// The table is taken by non-const reference, so the entries stay with the caller's object after
// the return. Nothing is returned and no result of Add is looked at. If one Add throws, the calls
// below it are skipped and the ones already made are not rolled back here.
void RegisterFeaturesClasses(ClassTable& classes) {
    classes.Add<BaseGamePassEconomy>();
    classes.Add<BaseGamePassWindow>();
    classes.Add<GamePassBuyWindow>();
    classes.Add<GamePassLevelWidget>();
    classes.Add<GamePassRewardInfoItemWidget>();
    classes.Add<GamePassWidget>();
    classes.Add<DragHolder>();
    classes.Add<EpicServiceItemView>();
    classes.Add<Draggable>();
    classes.Add<ExtraCoinsChestView>();
    classes.Add<ExtraCoinsContainer>();
    classes.Add<InventoryCheatBar>();
    classes.Add<InventoryDraggableItem>();
    // Needs its own call although its name extends InventoryDraggableItem: a template argument
    // names exactly one type, so the call above does not cover this one.
    classes.Add<InventoryDraggableItemInHour>();
    classes.Add<InventoryItemWindow>();
    classes.Add<InventorySlot>();
    classes.Add<InventoryWindow>();
    classes.Add<LandmarkLocationWindowWidget>();
    classes.Add<LandmarkUpgrade>();
    classes.Add<PiggyBankButtonWidget>();
    classes.Add<PiggyBankNotifyWidget>();
    classes.Add<PiggyBankSceneView>();
    classes.Add<PiggyBankWindow>();
    classes.Add<PinataButton>();
    classes.Add<PinataView>();
    classes.Add<PrestigeButton>();
    classes.Add<PrestigeSceneAnimatedCharacterView>();
    classes.Add<PrestigeSceneView>();
    classes.Add<PrestigeWindow>();
    classes.Add<RoomChestView>();
    // The four Egg types and GuestSkinsRewardWindow stand between RoomChestView and
    // RoomChestWindow, so the room chest pair is split. When changing either group, look on both
    // sides of this block.
    classes.Add<EggButton>();
    classes.Add<EggTimerBar>();
    classes.Add<EggView>();
    classes.Add<EggWindow>();
    classes.Add<GuestSkinsRewardWindow>();
    classes.Add<RoomChestWindow>();
    classes.Add<SpinWheelButtonView>();
    classes.Add<SpinWheelRewardView>();
    classes.Add<SpinWheelWindow>();
}

} // namespace Source
