// Owns the record of what the player bought. Features change it directly and then call `Save`.
#pragma once

#include "core/services/service.h"
#include "state/model/save/installation_data_model.h"
#include "state/serialization/save_file.h"

namespace Data {

class InstallationDataStorageService : public Service {
public:
    // In the data folder, with the save files' extension.
    static constexpr const char* FileName = "installation_data";
    // Kept twice, the file and its copy, as the inn's save is: one of them damaged loses no
    // manager or membership bought for money.
    static SaveFile<InstallationDataModel> File();
    void PreInit(EventVariable<int>&) override;
    void Init() override;

    // A cloud copy can replace it, so do not keep it.
    const Shared<InstallationDataModel>& Model() const { return _model; }
    void SetModel(Shared<InstallationDataModel> model);
    // Writes the file in the background. Should the write fail, the file is written again once
    // another file's write has landed, as the disk has room again.
    void Save();
    // Each save is numbered: the latest asked for, and the latest whose write reached the disk, by
    // which time every save before it is kept too.
    int LastSave() const { return _lastSave; }
    int SavedUpTo() const { return _savedUpTo; }

private:
    void Write();
    void MigrateOlderRecords();

    Shared<InstallationDataModel> _model;
    int _lastSave = 0;
    int _savedUpTo = 0;
    int _failedUpTo = 0;
    // The writes of the record in this data folder, over every run
    // (`InstallationDataModel::Writes`).
    std::int64_t _fileWrites = 0;
    // In the run that took the older records over, they follow every change of the model.
    bool _isSharedWithOlderRecords = false;
};

} // namespace Data
