// Asks the player to rate the game: once for each occasion, three times at most, and never after a
// rating. It also opens the invitation to the community's chat.
#pragma once

#include "core/services/service.h"

namespace Source {

enum class AppRatingTriggerType : int;
struct EventLandmarkBuildEnded;

class AppRatingService : public Service {
public:
    static constexpr int AppRationOpenLimit = 3;

    void Init() override;

    void BuildTrigger(const std::string& buildingBuildingId);
    void PurchaseSuccess(const std::string& purchaseID);
    void AddRateWindowToQueueForTrigger(AppRatingTriggerType triggerType);
    void Rate(int amount);
    void JoinDiscord(bool triggerReward);
    // False while this deployment has no invitation to open.
    static bool HasDiscordInvite();

    Signal<> DiscordJoined;

private:
    void LandmarkBuildEnded(const EventLandmarkBuildEnded& e);
    void ShowRateWindow(AppRatingTriggerType triggerType);
    // Notes the rating in the statistics once the gems it paid are on disk.
    void NoteRating();

    // Rated in this run, and not yet noted in the statistics.
    bool _isRatingToNote = false;
};

} // namespace Source
