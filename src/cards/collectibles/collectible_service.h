// The collectibles that the fishing buildings catch: the counts the player owns, the calendar of
// what can be caught when, the drop chances, the challenges that ask for them and their window.
// All dates here are on the device's own clock.
#pragma once

#include "cards/collectibles/collectible_view_origins.h"
#include "core/services/service.h"

namespace Data {
class GameStatisticService;
}

namespace Source {

class CardService;
class CollectiblesWindow;
class ProgressStorageService;
class ProgressSurfingService;
struct CollectiblesModel;
struct EventCollectibleChallengeRewardClaim;
struct EventCollectibleObtain;
struct EventRequestShowPopup;

class CollectibleService : public Service {
public:
    // Monday 1 March 2021, one second after midnight.
    static DateTime RotationStart() { return DateTime(2021, 3, 1, 0, 0, 1); }

    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // From 1 to the length of the rotation.
    int GetRotationWeekIndex(DateTime date) const;
    bool IsCollectibleAvailable(const CollectibleItemViewOrigin& collectible,
                                std::optional<DateTime> dateTime = std::nullopt) const;
    float GetCollectibleCountDownSeconds(const CollectibleItemViewOrigin& collectible) const;
    float GetCollectibleCountDownSeconds(const CollectibleItemViewOrigin& collectible,
                                         DateTime now) const;
    Shared<CollectibleItemViewOrigin> GetCollectibleItemViewOriginById(const std::string& id) const;
    List<Shared<CollectibleItemViewOrigin>>
    GetAvailableItemsFromPool(const List<std::string>& pool) const;
    List<Shared<CollectibleItemViewOrigin>> GetWeeklyUniqueCollectibles(DateTime date) const;
    float GetCollectibleChanceForCustomDay(const std::string& id, DateTime dateTime) const;
    Handle<Source::CollectiblesWindow> CollectiblesWindow();

    int RotationLength() const { return _rotationLength; }
    List<Shared<CollectibleItemViewOrigin>> Items() const { return _items.Values(); }
    List<Shared<CollectibleChallengeViewOrigin>> Challenges() const { return _challenges.Values(); }
    Shared<CollectibleChallengeViewOrigin> FindChallenge(const std::string& id) const {
        return _challenges.GetOr(id);
    }

private:
    void OnProgressLoaded();
    void OnCollectibleObtain(const EventCollectibleObtain& e);
    void OnChallengeRewardClaim(const EventCollectibleChallengeRewardClaim& e);
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void SetLevel(CollectibleChallengeViewOrigin& challenge,
                  const Shared<CollectibleChallengeLevelEconomy>& level);
    void CheckRewards();
    void CheckButton();
    void RefreshCalendar();
    CollectiblesModel& Model();

    Handle<ProgressSurfingService> _progressSurfing;
    Handle<ProgressStorageService> _progressStorage;
    Handle<Data::GameStatisticService> _statistics;
    Handle<Source::CollectiblesWindow> _window;

    Map<std::string, Shared<CollectibleItemViewOrigin>> _items;
    Map<std::string, Shared<CollectibleChallengeViewOrigin>> _challenges;
    int _rotationLength = 4;
    int _lastDayOfMonth = 0;
    // Whether one of the windows that show the countdowns showed in the last frame.
    bool _wasWindowShown = false;
};

} // namespace Source
