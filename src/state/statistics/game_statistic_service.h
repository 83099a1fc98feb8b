// Owns the device's statistics, keeps their clock fields current, and writes them every ten seconds
// and within a second of a request. Features change the fields directly and then call `Save`.
#pragma once

#include "core/services/service.h"
#include "state/model/statistics/general_statistic.h"
#include "state/model/statistics/session_statistic.h"

namespace Source {
struct EventTutorialModuleChanged;
}

namespace Data {

class GameStatisticService : public Service {
public:
    // In the data folder, with the save files' extension.
    static constexpr const char* FileName = "generalStatistic";
    void PreInit(EventVariable<int>&) override;
    void Init() override;
    void OnStart() override;
    void Update(float deltaTime, float totalTime) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // A cloud copy can replace it, so do not keep it.
    const Shared<GeneralStatistic>& GetGeneralStatistic() const { return _generalStatistic; }
    const Shared<SessionStatistic>& GetSessionStatistic() const { return _sessionStatistic; }

    // Asks for a write.
    void Save() { _needIntervalSave = true; }
    // Writes now.
    void SaveProgress();
    // Takes over a cloud copy.
    void Load(Shared<GeneralStatistic> data);

    void IncreaseRewardedVideoCounter();
    void IncreaseAdRevenue(double revenue);

private:
    static constexpr int SecondsToFirstSave = 3;
    static constexpr int MostSecondsBetweenSaves = 10;

    void Hold(Shared<GeneralStatistic> data);
    void CheckClockFields();
    void OnTutorialModuleChanged(const EventTutorialModuleChanged& e);
    Routine PeriodicSavingRoutine();
    void WritePending();

    Shared<GeneralStatistic> _generalStatistic;
    Shared<SessionStatistic> _sessionStatistic;
    int _secondToNextSave = SecondsToFirstSave;
    int _mandatorySave = MostSecondsBetweenSaves;
    bool _needIntervalSave = false;
};

} // namespace Data
