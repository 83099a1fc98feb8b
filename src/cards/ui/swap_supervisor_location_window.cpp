/*
 * Shows the emblems of the old and the new location and runs the caller's action if the player
 * confirms. OnShow keeps the arguments, Confirm uses up their action and hides the window, and the
 * discard button goes to the inherited close handler instead.
 */
#include "cards/ui/swap_supervisor_location_window.h"

#include "engine/widgets/image.h"
#include "presentation/model/location_info.h"
#include "world/locations/locations_cache_system.h"

namespace Source {

void SwapSupervisorLocationWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _oldTavernIcon, _newTavernIcon, _confirmButton,
                    _discardButton);
}

void SwapSupervisorLocationWindow::OnShow(const PopupArgument& args) {
    _args = args.Or<SupervisorLocationWindowArgs>({});
    AbstractPopupBase::OnShow(args);
    const auto& locations = *Get::Service<LocationsCacheSystem>();
    const auto showEmblem = [&](const Handle<Image>& image, const std::string& locationId) {
        // Without data for the id, the image keeps the sprite it had.
        if (const auto location = locations.GetData(locationId))
            image->SetSprite(location->GetLocationEmblem());
    };
    showEmblem(_oldTavernIcon, _args.OldLocationId);
    showEmblem(_newTavernIcon, _args.NewLocationId);
}

void SwapSupervisorLocationWindow::MapButtonClickCallbacks() {
    MapButton(_discardButton, {this, &SwapSupervisorLocationWindow::HandleCloseButton});
    MapButton(_confirmButton, {this, &SwapSupervisorLocationWindow::Confirm});
}

void SwapSupervisorLocationWindow::Confirm() {
    // Taking the action out first leaves the field empty for a second press, so it runs at most
    // once for each showing.
    const Action<> confirm = std::exchange(_args.OnConfirm, {});
    if (confirm) confirm();
    Hide();
}

} // namespace Source
