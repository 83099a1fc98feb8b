#include "online/api_user_attributes_service.h"

#include "backend_client/clients/user_attributes_client.h"
#include "backend_client/constants/client_constants.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace BackendApi {
namespace {

constexpr const char* CheaterMark = "1";

} // namespace

void ApiUserAttributesService::Init() {
    Service::Init();
    _progressStorageService = Get::Service<Source::ProgressStorageService>();
    Subscribe(&ApiUserAttributesService::OnApiSdkInitialized);
}

void ApiUserAttributesService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _apiClient = ApiClientSdk::ClientServices::UserAttributes::Create(e.ApiCredential);
    _userCredentials = e.UserCredentials;
    _isEnabled = true;
    Subscribe<Events::EventUserAuthorized>([this](const auto&) {
        _isAuthorized = true;
        Run(this, UpdateIsCheater());
    });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
    Subscribe<Source::EventProgressLoaded>([this](const auto&) { Run(this, UpdateIsCheater()); });
}

void ApiUserAttributesService::UpdateUserPropertiesAsync(
    const Map<std::string, std::string>& attributes) {
    if (!_isEnabled || !_isAuthorized) return;
    List<std::pair<std::string, std::string>> list;
    for (const auto& [key, value] : attributes) list.Add({key, value});
    Run(this, SetUserAttributes(std::move(list)));
}

Task<>
ApiUserAttributesService::SetUserAttributes(List<std::pair<std::string, std::string>> attributes) {
    const auto result = co_await _apiClient->SetUserAttributesAsync(std::move(attributes));
    if (result.IsSuccess())
        Log::Info("UpdateUserPropertiesAsync completed successfully");
    else if (result.IsFailure())
        ApiErrorExtensions::LogApiError(result.Error());
    else
        Log::Error("Out of range: result");
}

Task<> ApiUserAttributesService::UpdateIsCheater() {
    if (!_isEnabled || !_isAuthorized || _isUpdated) co_return;
    const auto result = co_await _apiClient->GetUserAttributesAsync();
    if (result.IsFailure()) co_return ApiErrorExtensions::LogApiError(result.Error());
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    _isUpdated = true;
    if (!result.Value() || !result.Value()->Attributes) co_return;
    const auto* cheater = result.Value()->Attributes->Find([](const auto& attribute) {
        return attribute.Key == ApiClientSdk::Constants::Attributes::User::Cheater;
    });
    // The mark is never taken back here.
    if (!cheater || cheater->Value != CheaterMark) co_return;
    _progressStorageService->ProgressData()->IsCheater = true;
    _progressStorageService->ForceSaveProgress(false, false, "");
}

} // namespace BackendApi
