#include "app/service_table.h"

#include "cards/card_bonus_service.h"
#include "online/api_ab_test_groups_service.h"
#include "online/api_service.h"
#include "online/api_version_service.h"
#include "online/api_world_time_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/device/game_speed_service.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/token_system.h"
#include "world/locations/location_load_service.h"

namespace Source {

ServiceTable MakeServiceTable() {
    ServiceTable table;
    table.Add<GameSpeedService>(1100);
    table.Add<CardBonusService>(11);
    table.Add<OfflineEmployeeResignService>();
    table.Add<TokenSystem>();
    table.Add<LocationLoadService>();
    table.Add<RewardArrayApplierService>();
    table.Add<Analytics::AcquisitionEventService>();
    table.Add<BackendApi::ApiABTestGroupsService>();
    table.Add<BackendApi::ApiVersionService>();
    table.Add<BackendApi::ApiWorldTimeService>();
    table.Add<BackendApi::ApiService>(-1);
    return table;
}

} // namespace Source
