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

List<std::int64_t> ApiUserAttributesService::ParseGemsGivenUpUsers(std::string_view text) {
    List<std::int64_t> users;
    if (text.size() > MostGemsGivenUpUsersText) {
        Log::Warning(Format("The attribute {0} holds {1} characters, more than a device writes; "
                            "it is not read",
                            GemsGivenUpUsersKey, static_cast<std::int64_t>(text.size())));
        return users;
    }
    for (const std::string& entry : Split(text, ',')) {
        const std::optional<std::int64_t> user = ParseLong(entry);
        if (!user || *user <= 0) {
            if (!IsBlank(entry))
                Log::Warning(Format("\"{0}\" in the attribute {1} is no user; it is passed over",
                                    entry, GemsGivenUpUsersKey));
            continue;
        }
        if (users.Contains(*user)) continue;
        if (users.Count() == MostGemsGivenUpUsers) break;
        users.Add(*user);
    }
    return users;
}

std::string ApiUserAttributesService::FormatGemsGivenUpUsers(const List<std::int64_t>& users) {
    List<std::string> texts;
    for (int i = std::max(0, users.Count() - MostGemsGivenUpUsers); i < users.Count(); ++i)
        texts.Add(ToText(users[i]));
    return Join(texts, ",");
}

Task<std::optional<List<std::int64_t>>> ApiUserAttributesService::ReadGemsGivenUpUsers() {
    if (!_isEnabled || !_isAuthorized) co_return std::nullopt;
    const auto result = co_await _apiClient->GetUserAttributesAsync();
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return std::nullopt;
    }
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    // An account without attributes is answered with an empty list. An answer without one says
    // nothing of the names there, and a write of names over it would drop those of the player's
    // other devices: it is no answer, and the next look asks again.
    if (!result.Value() || !result.Value()->Attributes) {
        Log::Error("The answer to the attributes holds no list of attributes; the users given up "
                   "are neither read nor named this time");
        co_return std::nullopt;
    }
    const auto* named = result.Value()->Attributes->Find(
        [](const auto& attribute) { return attribute.Key == GemsGivenUpUsersKey; });
    co_return named ? ParseGemsGivenUpUsers(named->Value.value_or("")) : List<std::int64_t>{};
}

Task<bool> ApiUserAttributesService::NameGemsGivenUpUsers(List<std::int64_t> users) {
    // Read first, so that the users that other devices named stay named.
    std::optional<List<std::int64_t>> named = co_await ReadGemsGivenUpUsers();
    if (!named) co_return false;
    for (const std::int64_t user : users) {
        if (user <= 0) continue;
        named->RemoveAll([&](std::int64_t known) { return known == user; });
        named->Add(user);
    }
    const auto result = co_await _apiClient->SetUserAttributesAsync(
        {{GemsGivenUpUsersKey, FormatGemsGivenUpUsers(*named)}});
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return false;
    }
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    co_return true;
}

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
