// Shows the player, one window per card, the cards that a chest, a reward or an order has brought.
// Claims that come while another is on screen wait their turn, each with the steps it brought.
#pragma once

#include "cards/model/card_events.h"
#include "cards/model/card_view_origin.h"
#include "core/services/service.h"

namespace Source {

class Card;
class CardsRewardWindow;

class CardsRewardService : public Service {
public:
    void OnPetChestClaimed(const EventCardChestClaim& data);
    void OnContinueClicked();
    void ShowRewardWindowFor(int index);

    // While held, claims wait and no window opens: a presentation that pays cards in its middle
    // shows them once it has ended. The shards themselves are already on the cards.
    void HoldWindows();
    void ReleaseWindows();

private:
    struct ShownCard {
        Shared<Card> Card;
        List<CardRewardAnimStepData> Steps;
        bool IsNew = false;
        int Shards = 0;
    };
    struct PendingClaim {
        EventCardChestClaim Claim;
        List<ShownCard> Cards;
    };

    Routine ShowClaim();
    void ShowNextClaim();
    void FinishFirstClaim();
    // The steps of that card that earlier claims still waiting or on screen will show.
    int StepsTaken(const Card& card) const;

    List<PendingClaim> _claims;
    bool _isShowing = false;
    bool _isHeld = false;
    int _index = 0;
    Handle<CardsRewardWindow> _window;
};

} // namespace Source
