// Prestige: once the player's stars reach the next rank's requirement, the prestige scene offers a
// rank-up that starts the regular locations over in exchange for the rank's reward and bonus.
#pragma once

#include "core/services/service.h"
#include "quests/model/quest_data.h"
#include "ui/windows/popup.h"

namespace Source {

class IngameHud;
class MentorWindow;
class PrestigeEconomy;
class PrestigeSceneView;
struct EventTryUpPrestige;
struct PrestigeData;
struct PrestigeOrigin;
struct StoryTaskAction;

class PrestigeService : public Service {
public:
    static constexpr const char* PrestigeCutSceneViewedKey = "PrestigeCutSceneViewedKey";
    static constexpr const char* PrestigeRewardUnclaimedKey = "PrestigeRewardUnclaimed";
    static constexpr const char* SceneName = "Prestige";

    void Init() override;

    void UpdateViewOrigin();
    // `callback` runs once, when the story window closes.
    void ShowPrestigeStory(const List<StoryTaskAction>& actions, StoryQuestConditionType condition,
                           Action<> callback);
    void ShowPrestigeWindow();

private:
    void OnProgressLoaded();
    void OnLocationLoaded();
    void OnRequestShowPopup(PopupType type);
    void OnSceneLoaded();
    void OnTryUpPrestige(const EventTryUpPrestige& e);
    void UpPrestigeLevel();
    void FinishRankUp();
    void SwitchCamera(bool isFrontCamera) const;
    int Rank() const;
    const Shared<PrestigeData>& NextRank() const;
    // `callback` runs when the window next closes, and only then.
    void OnceClosed(IPopup& window, Action<PopupType>& listener, Action<> callback);
    // Clears the mark of the reward owed once a write of the progress that holds it has landed.
    void ClearMarkOnceThePaymentIsWritten();
    Handle<MentorWindow> StoryWindow();
    Handle<IngameHud> Hud();

    Shared<PrestigeEconomy> _economy;
    Shared<PrestigeOrigin> _origin;
    Handle<PrestigeSceneView> _sceneView;
    bool _isRewardOwed = false;
    // The last write of the progress begun before the reward was paid, while its mark waits.
    std::optional<int> _paidAfterWrite;
    bool _isInScene = false;
    Handle<MentorWindow> _storyWindow;
    Handle<IngameHud> _hud;
    Action<PopupType> _onStoryClosed, _onWindowClosed;
};

} // namespace Source
