/*
 * Reads and writes text attributes on the backend account that the requests speak for, and turns
 * them into lists of users, link marks and a cheater flag. The client's start event supplies the
 * client and credentials; authorization events then open and close the gate that requests check.
 * Reads return nothing and writes return false when the gate is closed or the request fails, so
 * callers can tell an unanswered question from an empty answer. The cheater check runs by itself
 * after authorization or a progress load, and changes the saved progress.
 */
#include "online/api_user_attributes_service.h"

#include "backend_client/clients/user_attributes_client.h"
#include "backend_client/constants/client_constants.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace BackendApi {
namespace {

// Compared as text, so "true" or "01" would not count.
constexpr const char* CheaterMark = "1";

} // namespace

// Bad entries are dropped one by one and the rest kept: "5,x,7,5" gives 5 and 7, with a warning
// for x.
List<std::int64_t> ApiUserAttributesService::ParseGemsGivenUpUsers(std::string_view text) {
    List<std::int64_t> users;
    // A full list always fits: 32 positive 64-bit ids of at most 19 digits and 31 commas make 639
    // characters, below the limit of 672.
    if (text.size() > MostGemsGivenUpUsersText) {
        Log::Warning(Format("The attribute {0} holds {1} characters, more than a device writes; "
                            "it is not read",
                            GemsGivenUpUsersKey, static_cast<std::int64_t>(text.size())));
        return users;
    }
    for (const std::string& entry : Split(text, ',')) {
        const std::optional<std::int64_t> user = ParseLong(entry);
        // Zero and negative numbers are refused like text that is no number. A blank entry, as
        // from an empty value, is skipped without a warning.
        if (!user || *user <= 0) {
            if (!IsBlank(entry))
                Log::Warning(Format("\"{0}\" in the attribute {1} is no user; it is passed over",
                                    entry, GemsGivenUpUsersKey));
            continue;
        }
        if (users.Contains(*user)) continue;
        // The length check does not bound the count, as short ids would let far more than 32 fit.
        // The first ones win here, whereas FormatGemsGivenUpUsers keeps the last.
        if (users.Count() == MostGemsGivenUpUsers) break;
        users.Add(*user);
    }
    return users;
}

std::string ApiUserAttributesService::FormatGemsGivenUpUsers(const List<std::int64_t>& users) {
    List<std::string> texts;
    // With 35 users the loop starts at index 3 and drops the three oldest; with 10 it starts at 0.
    for (int i = std::max(0, users.Count() - MostGemsGivenUpUsers); i < users.Count(); ++i)
        texts.Add(ToText(users[i]));
    return Join(texts, ",");
}

std::string ApiUserAttributesService::GemsGivenUpUsersKeyOfInstall() const {
    // The credentials arrive with the start event. NameGemsGivenUpUsers asks for the key only
    // after a successful read, which cannot happen before that event.
    if (!_userCredentials) ApiClientSdk::ThrowOutOfRange("userCredentials");
    return Format("{0}.{1}", GemsGivenUpUsersKey, _userCredentials->InstallMark());
}

Task<std::optional<List<std::pair<std::string, std::string>>>>
ApiUserAttributesService::ReadAttributes(bool isLoggingIn) {
    // Logging in waives only the authorization check; the client must have started in either case.
    if (!_isEnabled || (!_isAuthorized && !isLoggingIn)) co_return std::nullopt;
    const auto result = co_await _apiClient->GetUserAttributesAsync();
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return std::nullopt;
    }
    // A result that is neither a failure nor a success is thrown, not reported as a missing
    // answer.
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    // An account without attributes is answered with an empty list. An answer without one says
    // nothing of the names there, and a write of names over it would drop those named before:
    // it is no answer, and the next look asks again.
    if (!result.Value() || !result.Value()->Attributes) {
        Log::Error("The answer to the attributes holds no list of attributes; the users given up "
                   "are neither read nor named this time");
        co_return std::nullopt;
    }
    List<std::pair<std::string, std::string>> attributes;
    // A missing key or value becomes empty text, so callers compare plain strings.
    for (const auto& attribute : *result.Value()->Attributes)
        attributes.Add({attribute.Key.value_or(""), attribute.Value.value_or("")});
    co_return attributes;
}

Task<std::optional<List<std::int64_t>>> ApiUserAttributesService::ReadGemsGivenUpUsers() {
    const auto attributes = co_await ReadAttributes();
    if (!attributes) co_return std::nullopt;
    // The dot is part of the prefix: "GemsGivenUpUsers.ab" matches, while "GemsGivenUpUsersOld"
    // does not.
    const std::string ofInstall = Format("{0}.", GemsGivenUpUsersKey);
    List<std::int64_t> users;
    int keys = 0;
    for (const auto& [key, value] : *attributes) {
        if (key != GemsGivenUpUsersKey && !key.starts_with(ofInstall)) continue;
        // Only matching keys are counted, the bare one included. Further keys are skipped one at a
        // time, so each is logged.
        if (++keys > MostGemsGivenUpKeys) {
            Log::Warning(Format("More than {0} keys name users given up; {1} is not read",
                                MostGemsGivenUpKeys, key));
            continue;
        }
        // The limit of 32 holds for each key, not for the merged list, which can reach 16 * 32 =
        // 512 users.
        for (const std::int64_t user : ParseGemsGivenUpUsers(value))
            if (!users.Contains(user)) users.Add(user);
    }
    co_return users;
}

// The install's whole list is read, changed and written back under its own key. A user in both
// arguments stays named, as the new names win over the removals.
Task<bool> ApiUserAttributesService::NameGemsGivenUpUsers(List<std::int64_t> users,
                                                          List<std::int64_t> namedNoMore) {
    // Read first, so that the users that this install named before stay named, should its own
    // record of them have been lost.
    const auto attributes = co_await ReadAttributes();
    // Without the old list, a write would replace it with the new users alone, so a failed read
    // ends here.
    if (!attributes) co_return false;
    const std::string key = GemsGivenUpUsersKeyOfInstall();
    const auto* own =
        attributes->Find([&](const auto& attribute) { return attribute.first == key; });
    List<std::int64_t> named = own ? ParseGemsGivenUpUsers(own->second) : List<std::int64_t>{};
    for (const std::int64_t user : users) {
        if (user <= 0) continue;
        // Removing before adding moves a known user to the end, where it counts as newest: 4 and 9
        // with a new 4 become 9 and 4. Otherwise the cut in FormatGemsGivenUpUsers could drop a
        // user just named.
        named.RemoveAll([&](std::int64_t known) { return known == user; });
        named.Add(user);
    }
    // A user found held again is named no more, whatever was named before.
    for (const std::int64_t user : namedNoMore)
        if (!users.Contains(user))
            named.RemoveAll([&](std::int64_t known) { return known == user; });
    // The cut to 32 comes after the removals, so users named no more take no place from others.
    const auto result =
        co_await _apiClient->SetUserAttributesAsync({{key, FormatGemsGivenUpUsers(named)}});
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return false;
    }
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    co_return true;
}

Task<bool> ApiUserAttributesService::WriteMark(const char* key, const char* value,
                                               bool isLoggingIn) {
    co_return co_await WriteMarks({{key, value}}, isLoggingIn);
}

// All marks travel in one request. False covers both a closed gate and a failed request.
Task<bool> ApiUserAttributesService::WriteMarks(List<std::pair<std::string, std::string>> marks,
                                                bool isLoggingIn) {
    if (!_isEnabled || (!_isAuthorized && !isLoggingIn)) co_return false;
    const auto result = co_await _apiClient->SetUserAttributesAsync(std::move(marks));
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return false;
    }
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    co_return true;
}

Task<bool> ApiUserAttributesService::MarkReachedOnlyByLink(bool isLoggingIn) {
    co_return co_await WriteMark(ReachedOnlyByLinkKey, "1", isLoggingIn);
}

// Taking the mark back writes "0" and leaves the key there; ReadLinkMarks counts only "1" as set.
Task<bool> ApiUserAttributesService::MarkPlayedThroughSwitch(bool isPlayed) {
    co_return co_await WriteMark(PlayedThroughSwitchKey, isPlayed ? "1" : "0", false);
}

std::string ApiUserAttributesService::LeftByLinkKeyOf(const std::string& link) {
    return Format("{0}.{1}", LeftByLinkKey, link);
}

Task<bool> ApiUserAttributesService::MarkLeftByLink(std::string link, bool isLeft) {
    // The key alone as well, for the versions that read no other.
    const char* value = isLeft ? "1" : "0";
    co_return co_await WriteMarks({{LeftByLinkKey, value}, {LeftByLinkKeyOf(link), value}}, false);
}

Task<std::optional<ApiUserAttributesService::LinkMarks>>
ApiUserAttributesService::ReadLinkMarks(bool isLoggingIn, std::string link) {
    const auto attributes = co_await ReadAttributes(isLoggingIn);
    if (!attributes) co_return std::nullopt;
    // An absent key, a "0" and any other value all read as not marked.
    const auto isMarked = [&](const std::string& key) {
        return attributes->Any([&](const auto& attribute) {
            return attribute.first == key && attribute.second == "1";
        });
    };
    const std::string ofLinks = Format("{0}.", LeftByLinkKey);
    // The presence of a key for any link decides here, whatever its value. With the bare key and
    // the key of link a both at "1", asking for link b gives false, since b has no key; asking
    // with a blank link reads the bare key and gives true.
    const bool isMarkedByLink = !IsBlank(link) && attributes->Any([&](const auto& attribute) {
        return attribute.first.starts_with(ofLinks);
    });
    co_return LinkMarks{.IsReachedOnlyByLink = isMarked(ReachedOnlyByLinkKey),
                        .IsPlayedThroughSwitch = isMarked(PlayedThroughSwitchKey),
                        .IsLeftByLink = isMarkedByLink ? isMarked(LeftByLinkKeyOf(link))
                                                       : isMarked(LeftByLinkKey)};
}

void ApiUserAttributesService::Init() {
    Service::Init();
    _progressStorageService = Get::Service<Source::ProgressStorageService>();
    // Subscribed during Init because the client is announced later, from work posted to the UI
    // context.
    Subscribe(&ApiUserAttributesService::OnApiSdkInitialized);
}

void ApiUserAttributesService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _apiClient = ApiClientSdk::ClientServices::UserAttributes::Create(e.ApiCredential);
    _userCredentials = e.UserCredentials;
    _isEnabled = true;
    // These subscriptions wait for the client, so their handlers never run without one.
    Subscribe<Events::EventUserAuthorized>([this](const auto&) {
        _isAuthorized = true;
        Run(this, UpdateIsCheater());
    });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
    // A progress load gives the check another try if the earlier one failed or came before
    // authorization.
    Subscribe<Source::EventProgressLoaded>([this](const auto&) { Run(this, UpdateIsCheater()); });
}

void ApiUserAttributesService::UpdateUserPropertiesAsync(
    const Map<std::string, std::string>& attributes) {
    if (!_isEnabled || !_isAuthorized) return;
    // Copied because the request runs on after this call returns, when the caller's map may be
    // gone.
    List<std::pair<std::string, std::string>> list;
    for (const auto& [key, value] : attributes) list.Add({key, value});
    Run(this, SetUserAttributes(std::move(list)));
}

// Nobody waits for the outcome, so it is only logged, even a result that is neither success nor
// failure.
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
    // Set only after a successful answer, so a failed read is tried again at the next event. An
    // answer without a list also counts as read.
    _isUpdated = true;
    if (!result.Value() || !result.Value()->Attributes) co_return;
    const auto* cheater = result.Value()->Attributes->Find([](const auto& attribute) {
        return attribute.Key == ApiClientSdk::Constants::Attributes::User::Cheater;
    });
    // The mark is never taken back here.
    if (!cheater || cheater->Value != CheaterMark) co_return;
    _progressStorageService->ProgressData()->IsCheater = true;
    // Saved at once, so that the mark does not wait for a later save.
    _progressStorageService->ForceSaveProgress(false, false, "");
}

} // namespace BackendApi
