#include "app/kept_files.h"

#include "content/cdn_utils.h"
#include "content/transfer/sound_stamps.h"
#include "core/storage/utils.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/replaced_saves.h"
#include "services/ads/ads_service.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"

namespace Source {

namespace {

// The extension that `SaveFile` gives.
std::string SaveFileName(const char* name) { return std::string(name) + ".bin"; }

std::string InContent(const std::string& name) {
    return Files::Combine(CDN::Utilities::CdnUtils::ContentFolder, name);
}

std::string InReplacedSaves(const std::string& name) {
    return Files::Combine(BackendApi::ReplacedSaves::FolderName, name);
}

} // namespace

const List<KeptFile>& KeptFiles() {
    static const List<KeptFile> files{
        {SaveFileName(ProgressStorageService::FILENAME_PROGRESS), Holding::Progress, true},
        {SaveFileName(Data::GameStatisticService::FileName), Holding::Statistics},
        {SaveFileName(Data::InstallationDataStorageService::FileName), Holding::Purchases, true},
        {MergeStorageService::FileName, Holding::Board},
        // Pieces bought before a merge event bound the board.
        {MergeRewardService::HeldFileName, Holding::Board},
        {std::string(ApiCoinsTransactionsService::StorageName) + ".dat", Holding::Gems, true},
        {std::string(AdsService::CapFileName) + AdsService::CapFileExtension, Holding::Other},
        // The saves that cloud copies replaced, each in a folder of its own; no start reads them,
        // only the next replacement, which drops the oldest.
        {InReplacedSaves(""), Holding::Other},
        {InReplacedSaves("*/"), Holding::Other},
        {InReplacedSaves("*/*"), Holding::Other},
        // The note of a deletion of the account that a kill cut short.
        {Utils::DeletionNoteName, Holding::Other, false, true},
        {InContent(std::string(CDN::Utilities::CdnUtils::ManifestName) + ".json"),
         Holding::Content},
        {InContent(CDN::SoundStamps::FileName), Holding::Content},
        {InContent("Economy/*"), Holding::Content},
        {InContent("Prefabs/*"), Holding::Content},
        {InContent(""), Holding::Content},
        {InContent("Economy/"), Holding::Content},
        {InContent("Prefabs/"), Holding::Content},
    };
    return files;
}

} // namespace Source
