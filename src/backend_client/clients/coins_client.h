// The balances of the coins that the backend keeps: hard coins and guild coins.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::CoinsType;
using Corvane::Domain::Worker::CoinsViewModel;
using Corvane::Domain::Worker::UpdateCoinsEditModel;

namespace Interfaces {

// Each gives the balance of one kind of coins; only `Hard` and `Guild` have one.
class ICoinsApiClient {
public:
    virtual ~ICoinsApiClient() = default;
    // Fails with an out-of-range error naming "coinsType" for another kind, and sends nothing.
    virtual ApiTask<int> GetCoinsAsync(CoinsType coinsType,
                                       OptionalCancellation cancellationToken = {}) = 0;
    // The balance of `model.CoinsType` after the change. A success answer that leaves the balance
    // out is still a success, with 0: the change was made.
    virtual ApiTask<int> UpdateCoinsAsync(UpdateCoinsEditModel model,
                                          OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::ICoinsApiClient;

class CoinsApiClientService final : public ApiClientServiceBase, public ICoinsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<int> GetCoinsAsync(CoinsType coinsType,
                               OptionalCancellation cancellationToken = {}) override;
    ApiTask<int> UpdateCoinsAsync(UpdateCoinsEditModel model,
                                  OptionalCancellation cancellationToken = {}) override;

    // The balance of that kind, empty for an answer without a record or without that balance, which
    // the requests report as a parsing error. Throws the out-of-range error naming "coinsType" for
    // another kind.
    static std::optional<int> MapResponse(CoinsType coinsType, const Shared<CoinsViewModel>& coins);
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Coins {
Shared<ICoinsApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Coins
