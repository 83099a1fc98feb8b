/*
 * Fills the caller's ClassTable with the types of the merge game: its field, cells, items, orders,
 * energy, inventory, shop and windows. Besides views and windows it covers MergeEconomy and
 * MergeIconsSettings, whose headers sit under merge/model, so data types go through the same Add
 * path as visual ones. Twenty merge headers serve forty calls, which means the header for a type
 * cannot always be told from the type's name.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "merge/inventory/merge_inventory_widgets.h"
#include "merge/inventory/merge_inventory_window.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/shop/merge_shop_windows.h"
#include "merge/views/merge_energy_widget.h"
#include "merge/views/merge_energy_window.h"
#include "merge/views/merge_external_elements.h"
#include "merge/views/merge_field_view.h"
#include "merge/views/merge_order_views.h"
#include "merge/views/merge_order_window.h"
#include "merge/window/merge_window.h"
#include "merge/window/merge_window_info_panel.h"
#include "merge/window/merge_window_orders_panel.h"
#include "merge/windows/extras/merge_audio_handler.h"
#include "merge/windows/extras/merge_chain_window.h"
#include "merge/windows/extras/merge_cheat_panel.h"
#include "merge/windows/extras/merge_chest_window.h"
#include "merge/windows/extras/merge_elements_preview.h"
#include "merge/windows/extras/merge_tutorial_window.h"

namespace Source {

// A type has to be declared by the includes above before it can be named here. Renaming or
// deleting one of these classes therefore stops this function from compiling until its line is
// changed too.
void RegisterMergeClasses(ClassTable& classes) {
    classes.Add<MergeChainItemView>();
    classes.Add<MergeChainWindow>();
    classes.Add<MergeAudioHandler>();
    classes.Add<MergeCheatPanel>();
    classes.Add<MergeChestWindow>();
    classes.Add<MergeEconomy>();
    classes.Add<MergeElementsPreview>();
    classes.Add<MergeEnergyPanel>();
    classes.Add<MergeEnergyWidget>();
    classes.Add<MergeEnergyWindow>();
    classes.Add<MergeIconsSettings>();
    // Distinct from the InventoryDraggableItem and InventorySlot entries made by
    // RegisterFeaturesClasses. Registering one inventory does not bring in the other.
    classes.Add<MergeInventoryDraggableItem>();
    classes.Add<MergeInventorySlot>();
    classes.Add<MergeInventoryWindow>();
    classes.Add<MergeShopChestWidget>();
    classes.Add<MergeShopItemsBar>();
    classes.Add<MergeShopRefreshWindow>();
    classes.Add<MergeShopWindow>();
    classes.Add<MergeTutorialWindow>();
    classes.Add<MergeWindow>();
    // The one entry whose name does not begin with Merge, so a search by that prefix passes over
    // it.
    classes.Add<ShopMergeItemWidget>();
    classes.Add<MergeBoxView>();
    classes.Add<MergeCellView>();
    classes.Add<MergeCellVfx>();
    classes.Add<MergeChestView>();
    classes.Add<MergeElementBaseView>();
    classes.Add<MergeElementOverlayView>();
    classes.Add<MergeExternalElementsContainer>();
    classes.Add<MergeExternalSpawnerView>();
    classes.Add<MergeFieldView>();
    classes.Add<MergeIncomeBoosterView>();
    classes.Add<MergeItemView>();
    classes.Add<MergeOrderTaskView>();
    classes.Add<MergeOrderView>();
    classes.Add<MergeOrderViewRewarded>();
    classes.Add<MergeOrderWindow>();
    classes.Add<MergeRewardView>();
    classes.Add<MergeSpawnerView>();
    classes.Add<MergeWindowInfoPanel>();
    classes.Add<MergeWindowOrdersPanel>();
}

} // namespace Source
