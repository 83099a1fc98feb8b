// A small offer of the merge board that the player takes for gems or for a video. Its owner listens
// to the two buttons; the close button closes it.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Button;
} // namespace Engine

namespace Source {

struct AdsPlacementsSetting;
class UIPurchaseButton;

class MergeGemsOrAdWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    Signal<> PurchaseClicked;
    Signal<> WatchAdsClicked;

protected:
    void MapButtonClickCallbacks() override;
    // Counts the video's impression at an opening (not when the window is shown again for a
    // language switch), and prices the purchase in gems.
    void ShowOffer(const AdsPlacementsSetting& placement, int gems);

private:
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<Button> _watchAdButton, _closeButton;
};

} // namespace Source
