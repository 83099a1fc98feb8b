// Owns the record of what the player bought. Features change it directly and then call `Save`.
#pragma once

#include "core/services/service.h"
#include "state/model/save/installation_data_model.h"

namespace Data {

class InstallationDataStorageService : public Service {
public:
    // In the data folder, with the save files' extension.
    static constexpr const char* FileName = "installation_data";
    void PreInit(EventVariable<int>&) override;
    void Init() override;

    // A cloud copy can replace it, so do not keep it.
    const Shared<InstallationDataModel>& Model() const { return _model; }
    void SetModel(Shared<InstallationDataModel> model);
    void Save();

private:
    void MigrateOlderRecords();

    Shared<InstallationDataModel> _model;
    // In the run that took the older records over, they follow every change of the model.
    bool _isSharedWithOlderRecords = false;
};

} // namespace Data
