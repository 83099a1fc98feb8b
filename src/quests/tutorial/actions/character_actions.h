// The tutorial actions that bring on a scripted guest, direct it, and move the staff.
#pragma once

#include "quests/model/tutorial_action_data.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

class GuestCharacter;
class InteractableObjectView;

class TutorialAction_SpawnGuest final
    : public WaitingTutorialAction<TutorialActionData_SpawnGuest> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    // Checks the guest in on the spot, if a room is free.
    void CheatExecute() override;

private:
    void Begin() override;
    Vec3 SpawnPoint() const;

    Handle<GuestCharacter> _guest;
};

class TutorialAction_GuestCommand final
    : public WaitingTutorialAction<TutorialActionData_GuestCommand> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override { Finish(); }

private:
    void Begin() override;
    // True for an errand, whose end the guest reports.
    bool Command(GuestCharacter& guest);
    bool Walk(const GuestCharacter& guest, std::optional<Vec3> place);
    bool Use(const GuestCharacter& guest, BuildingServiceType service);
    void ShowSpeechBubble(const GuestCharacter& guest) const;
    // Gives the guest a bed and a robe of its team.
    void Enrol(GuestCharacter& guest) const;
};

// Time runs faster while the guest is being served.
class TutorialAction_ServiceSpeed final
    : public WaitingTutorialAction<TutorialActionData_ServiceSpeed> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override { OnInteraction(nullptr); }

private:
    void Begin() override;
    void OnInteraction(const Handle<InteractableObjectView>& spot);

    Handle<GuestCharacter> _guest;
};

class TutorialAction_ToggleCharacterDecisionAi final
    : public InstantTutorialAction<TutorialActionData_ToggleCharacterDecisionAi> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_ModifyGuestResource final
    : public InstantTutorialAction<TutorialActionData_ModifyGuestResource> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_ProduceResourceIncome final
    : public InstantTutorialAction<TutorialActionData_ProduceResourceIncome> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_TeleportWorkerToWorkerPlace final
    : public InstantTutorialAction<TutorialActionData_TeleportWorkerToWorkerPlace> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_BlockGuestAutoSpawn final
    : public InstantTutorialAction<TutorialActionData_BlockGuestAutoSpawn> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

} // namespace Source
