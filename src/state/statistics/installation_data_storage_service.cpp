#include "state/statistics/installation_data_storage_service.h"

#include "online/model/cloud_save_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/save_file.h"
#include "state/statistics/game_statistic_service.h"

namespace Data {
namespace {

// Pairs each member of the model with the place where versions before 1.12 kept it.
template <class Visit> void ForEachOlderRecord(InstallationDataModel& model, Visit visit) {
    GeneralStatistic& statistic = *Get::Service<GameStatisticService>()->GetGeneralStatistic();
    PlayerProgressData& progress = *Get::Service<ProgressStorageService>()->ProgressData();
    visit(model.IapPurchaseData, statistic.IapPurchaseData);
    visit(model.BundleExpiredData, statistic.BundleExpiredData);
    visit(model.EventsPurchases, statistic.EventsPurchases);
    visit(model.ChestPurchaseData, statistic.ChestPurchaseData);
    visit(model.LastTenIaps, statistic.LastTenIaps);
    visit(model.LastBuyID, statistic.LastBuyID);
    visit(model.Managers, progress.SpecialOffers->Managers);
    visit(model.SubscriptionModel, progress.SubscriptionModel);
}

struct MergeOlder {
    template <class V>
    void operator()(Map<std::string, V>& current, const Map<std::string, V>& older) const {
        for (const auto& [key, value] : older) current.TryAdd(key, value);
    }
    template <class T> void operator()(List<T>& current, const List<T>& older) const {
        for (const T& item : older) {
            if (!current.Contains(item)) current.Add(item);
        }
    }
    void operator()(std::optional<std::string>& current,
                    const std::optional<std::string>& older) const {
        current = older;
    }
};

} // namespace

SaveFile<InstallationDataModel> InstallationDataStorageService::File() {
    return {FileName, [](const InstallationDataModel& model) { return model.Writes; }};
}

void InstallationDataStorageService::PreInit(EventVariable<int>&) {
    Shared<InstallationDataModel> copy;
    _model = File().Load(&copy);
    if (!_model) _model = Make<InstallationDataModel>();
    _fileWrites = _model->Writes;
    // The copy one write behind: the game ended between the two files of its last write. A sale's
    // reports go only once both hold the write that notes them sent (the request's id cleared, the
    // transaction among those reported), so any that write noted never went: the sale, delivered
    // again, is reported then.
    if (copy && copy->Writes == _model->Writes - 1) {
        _model->ReportedSales = copy->ReportedSales;
        if (!_model->LastBuyID) _model->LastBuyID = copy->LastBuyID;
        List<std::string> asked = copy->AskedIds.Where(
            [&](const std::string& id) { return !_model->AskedIds.Contains(id); });
        for (const std::string& id : _model->AskedIds) asked.Add(id);
        _model->AskedIds = std::move(asked);
    }
}

void InstallationDataStorageService::Init() {
    MigrateOlderRecords();
    Save();
    // What a refused write held (a manager bought, a sale counted) would be lost with the run:
    // written again once the latest save failed and another file finds room. A retry that fails
    // waits for the next.
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool isWritten) {
        if (isWritten && _failedUpTo == _lastSave && _savedUpTo < _lastSave) Write();
    });
}

void InstallationDataStorageService::SetModel(Shared<InstallationDataModel> model) {
    _model = std::move(model);
    _isSharedWithOlderRecords = false;
}

void InstallationDataStorageService::Save() {
    if (_isSharedWithOlderRecords) {
        ForEachOlderRecord(*_model, [](const auto& current, auto& older) { older = current; });
    }
    Write();
    Publish(BackendApi::Events::EventInstallationDataSaved{.Data = _model});
}

void InstallationDataStorageService::Write() {
    const int number = ++_lastSave;
    _model->Writes = ++_fileWrites;
    File().Save(_model, {this, [this, number](bool isWritten) {
                             if (isWritten)
                                 _savedUpTo = std::max(_savedUpTo, number);
                             else
                                 _failedUpTo = std::max(_failedUpTo, number);
                         }});
}

void InstallationDataStorageService::MigrateOlderRecords() {
    const std::string version =
        Get::Service<ProgressStorageService>()->ProgressData()->LastAppVersion.value_or("");
    if (version.empty()) return;
    if (Utils::CompareVersion(version, "1.12.0") < 0) {
        ForEachOlderRecord(*_model, [](auto& current, const auto& older) { current = older; });
        _isSharedWithOlderRecords = true;
    } else if (Utils::CompareVersion(version, "1.12.1") < 0) {
        ForEachOlderRecord(*_model, MergeOlder());
    }
}

} // namespace Data
