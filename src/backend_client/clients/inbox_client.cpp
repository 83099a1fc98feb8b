#include "backend_client/clients/inbox_client.h"

namespace ApiClientSdk {

using namespace ClientRequests;

namespace {

Task<Result<List<Mail>, ApiError>> MailsOf(Task<Result<List<Mail>, HttpResponseError>> exchange) {
    const auto answer = co_await exchange;
    co_return ErrorPipeExtensions::PipeTo(
        answer, [](const List<Mail>& mails) { return mails; }, &ApiResponseExtensions::ToApiError);
}

} // namespace

ApiTask<List<Mail>> InboxApiClientService::GetNewMails(DateTime lastReceivedMailTimestamp,
                                                       OptionalCancellation token) {
    return MailsOf(Exchange<List<Mail>>(
        *this,
        {.Path = Endpoints::Inbox::Root,
         .Query = {{"lastReceivedMailTimestamp", RoundTripText(lastReceivedMailTimestamp)}}},
        std::move(token)));
}

ApiTask<Void> InboxApiClientService::SetMailRead(std::int64_t mailId, OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(
        *this, {.Method = HttpMethod::Put, .Path = WithParam(Endpoints::Inbox::Read, "id", mailId)},
        std::move(token)));
}

ApiTask<Void> InboxApiClientService::SetRewardClaimed(std::int64_t mailId,
                                                      OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Method = HttpMethod::Put, .Path = WithParam(Endpoints::Inbox::ClaimReward, "id", mailId)},
        std::move(token)));
}

ApiTask<Void>
InboxAdminApiClientService::UpdateLocalization(std::string templateKey,
                                               Corvane::Domain::Master::MailContentEditModel model,
                                               OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Host = ApiHost::Master,
         .Method = HttpMethod::Put,
         .Path = WithParam(Endpoints::Inbox::Admin::UpdateLocalization, "key", templateKey),
         .Json = JsonOf(model)},
        std::move(token)));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IInboxApiClient> Inbox::Create(const Shared<IApiCredential>& credential) {
    return Make<InboxApiClientService>(credential);
}
Shared<IInboxAdminApiClient> Inbox::CreateAdmin(const Shared<IApiCredential>& credential) {
    return Make<InboxAdminApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
