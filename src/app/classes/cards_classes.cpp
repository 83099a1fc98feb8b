/*
 * Enters the card windows, widgets, panel and popup in the class table it is handed. Add receives
 * nothing but the type, so a class is included above and then named once below. The function keeps
 * no state of its own.
 */
#include "cards/chests/card_chest_window.h"
#include "cards/chests/cards_reward_window.h"
#include "cards/ui/card_chest_widget.h"
#include "cards/ui/card_item_widget.h"
#include "cards/ui/card_window.h"
#include "cards/ui/cards_collection_window.h"
#include "cards/ui/collectible_challenge_widget.h"
#include "cards/ui/collectible_item_widget.h"
#include "cards/ui/collectibles_window.h"
#include "cards/ui/manage_supervisors_panel.h"
#include "cards/ui/select_supervisor_window.h"
#include "cards/ui/special_card_item_widget.h"
#include "cards/ui/supervisor_widget.h"
#include "cards/ui/swap_supervisor_location_window.h"
#include "cards/ui/swap_supervisors_popup.h"
#include "core/prelude.h"
#include "engine/data/class_table.h"

namespace Source {

void RegisterCardsClasses(ClassTable& classes) {
    classes.Add<CardChestWidget>();
    classes.Add<CardChestWindow>();
    classes.Add<CardItemWidget>();
    classes.Add<CardsRewardWindow>();
    classes.Add<CardWindow>();
    classes.Add<CardsCollectionWindow>();
    classes.Add<CollectibleChallengeWidget>();
    classes.Add<CollectibleItemWidget>();
    classes.Add<CollectiblesWindow>();
    classes.Add<SpecialCardItemWidget>();
    // The entries are not in strict alphabetical order, as this one after SpecialCardItemWidget
    // shows, so search the whole list before adding a class, to avoid naming it twice.
    classes.Add<ManageSupervisorsPanel>();
    classes.Add<SelectSupervisorWindow>();
    classes.Add<SupervisorWidget>();
    classes.Add<SwapSupervisorLocationWindow>();
    classes.Add<SwapSupervisorsPopup>();
}

} // namespace Source
