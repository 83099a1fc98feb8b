// The tutorial actions that top up what the player has, and that suspend saving and spending.
#pragma once

#include "quests/model/tutorial_action_data.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

// Nothing here restores the earlier state, so switching saving back takes another run with the
// opposite flags.
class TutorialAction_ToggleSaving final
    : public InstantTutorialAction<TutorialActionData_ToggleSaving> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_TogglePassiveSpending final
    : public InstantTutorialAction<TutorialActionData_TogglePassiveSpending> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_SetCurrency final
    : public InstantTutorialAction<TutorialActionData_SetCurrency> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

// Without `IfBelow` the stock is overwritten, even downwards; with it, a stock that already
// reaches the amount is kept.
class TutorialAction_SetResource final
    : public InstantTutorialAction<TutorialActionData_SetResource> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

// Hands on the amount without looking at the current stock, so a repeated run asks for it again.
class TutorialAction_AddResource final
    : public InstantTutorialAction<TutorialActionData_AddResource> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

// Skipped silently when the building has no view, is fully upgraded or has this upgrade at its
// maximum level.
class TutorialAction_AddGoldForPurchase final
    : public InstantTutorialAction<TutorialActionData_AddGoldForPurchase> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

} // namespace Source
