#include "support/backend_game_test.h"

#include "engine/platform/preferences.h"
#include "online/account/api_authorization_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"

namespace Testing {

// Throws when ten seconds bring no login, so a caller that goes on can count on an authorized
// install.
void BackendGameTest::WaitForLogin() {
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 10))
        throw StateError("The install did not log in");
    Step();
}

void BackendGameTest::EnterEventInn(const std::string& locationId) {
    WaitForLogin();
    // The start time is set before the travel, which then finds the run already begun.
    Get::Service<ProgressSurfingService>()
        ->GetOrCreateLocation(locationId)
        ->TimeLimitedData->StartEventTime = EventInnRunStart;
    TravelTo(locationId);
}

int BackendGameTest::BackendGems() {
    int gems = -1;
    Backend->Change([&](StandIn::Store& store) {
        if (const auto* user = store.FindUser(1)) gems = user->HardCoins;
    });
    return gems;
}

// Finds the account by the login kept in the preferences, so it need not be the first player that
// BackendGems reads.
int BackendGameTest::GemsInUse() {
    const std::string login = Outside<IPreferences>().GetString("LoginKey", "");
    int gems = -1;
    Backend->Change([&](StandIn::Store& store) {
        for (const StandIn::Account& user : store.AccountBook.Users)
            if (user.Login == login) gems = user.HardCoins;
    });
    return gems;
}

bool BackendGameTest::Settled(float seconds) {
    return SettledWith([this] { return BackendGems(); }, seconds);
}

bool BackendGameTest::SettledWith(const std::function<int()>& accountGems, float seconds) {
    const auto ledger = Get::Service<ApiCoinsTransactionsService>();
    return RunUntil(
        [&] {
            // An empty ledger is not enough: with 120 gems on the device and 100 in the account,
            // the wait goes on. Storage that is still null counts as unsettled.
            return ledger->Storage() && ledger->Storage()->Transactions().IsEmpty() &&
                   GameState::Held(CurrencyType::Hard) == accountGems();
        },
        seconds);
}

} // namespace Testing
