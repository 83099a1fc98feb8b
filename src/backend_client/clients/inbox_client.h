// The player's mail, and the back office's texts of mail templates.
#pragma once

#include "backend_client/clients/client_requests.h"
#include "backend_client/records/back_office.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::Mail;

namespace Interfaces {

class IInboxApiClient {
public:
    virtual ~IInboxApiClient() = default;
    // The mails that arrived after that time.
    virtual ApiTask<List<Mail>> GetNewMails(DateTime lastReceivedMailTimestamp,
                                            OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> SetMailRead(std::int64_t mailId,
                                      OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> SetRewardClaimed(std::int64_t mailId,
                                           OptionalCancellation cancellationToken = {}) = 0;
};

class IInboxAdminApiClient {
public:
    virtual ~IInboxAdminApiClient() = default;
    virtual ApiTask<Void> UpdateLocalization(std::string templateKey,
                                             Corvane::Domain::Master::MailContentEditModel model,
                                             OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IInboxAdminApiClient;
using Interfaces::IInboxApiClient;

class InboxApiClientService final : public ApiClientServiceBase, public IInboxApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<List<Mail>> GetNewMails(DateTime lastReceivedMailTimestamp,
                                    OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> SetMailRead(std::int64_t mailId,
                              OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> SetRewardClaimed(std::int64_t mailId,
                                   OptionalCancellation cancellationToken = {}) override;
};

class InboxAdminApiClientService final : public ApiClientServiceBase, public IInboxAdminApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Void> UpdateLocalization(std::string templateKey,
                                     Corvane::Domain::Master::MailContentEditModel model,
                                     OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Inbox {
Shared<IInboxApiClient> Create(const Shared<IApiCredential>& credential);
Shared<IInboxAdminApiClient> CreateAdmin(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Inbox
