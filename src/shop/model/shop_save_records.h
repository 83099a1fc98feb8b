// What the save and the installation data keep of offers and subscriptions.
#pragma once

#include "core/prelude.h"

namespace Source {

// A bundle offer that is running.
struct ActiveIapModel {
    void Describe(Fields& fields);

    std::optional<std::string> StoreId;
    int StartUnixTime = 0;
    bool IsShowed = false;
};

struct TripleRewardsModel {
    void Describe(Fields& fields);

    std::optional<std::string> Id;
    int TimeLeftSecond = 0;
    // The ids of the parts that were opened.
    List<std::string> OpenSteps;
    bool IsAvailableInCollection = false;
};

struct SubscriptionModel {
    void Describe(Fields& fields);

    std::optional<std::string> Id;
    DateTime ExpiredDate;
    bool IsExpired = false;
};

struct WeeklyOfferModel {
    void Describe(Fields& fields);

    std::optional<std::string> Id;
};

} // namespace Source
