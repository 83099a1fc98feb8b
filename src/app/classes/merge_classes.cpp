#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/views/merge_energy_widget.h"
#include "merge/views/merge_energy_window.h"
#include "merge/views/merge_external_elements.h"
#include "merge/views/merge_field_view.h"
#include "merge/views/merge_order_views.h"
#include "merge/views/merge_order_window.h"
#include "merge/window/merge_window.h"
#include "merge/window/merge_window_info_panel.h"
#include "merge/window/merge_window_orders_panel.h"

namespace Source {

void RegisterMergeClasses(ClassTable& classes) {
    classes.Add<MergeEconomy>();
    classes.Add<MergeEnergyPanel>();
    classes.Add<MergeEnergyWidget>();
    classes.Add<MergeEnergyWindow>();
    classes.Add<MergeIconsSettings>();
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
    classes.Add<MergeWindow>();
    classes.Add<MergeWindowInfoPanel>();
    classes.Add<MergeWindowOrdersPanel>();
}

} // namespace Source
