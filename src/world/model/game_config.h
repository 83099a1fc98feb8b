// The keys of the configuration table, and the one record that is stored in it as JSON.
#pragma once

#include "core/prelude.h"

namespace Source {

namespace GameConfigKeys {
inline constexpr char MinVersion[] = "MinVersion";
inline constexpr char BlockVersion[] = "BlockVersion";
inline constexpr char ABTestGroup[] = "ABTestGroup";
inline constexpr char CDNABInfo[] = "CDNABInfo";
inline constexpr char IsBlackFriday[] = "IsBlackFriday";
inline constexpr char BonusReward[] = "BonusReward";
inline constexpr char CrossPromoData[] = "CrossPromoData";
} // namespace GameConfigKeys

struct CrossPromoData {
    bool IsActive = false;
    std::string CrossPromoId;
    std::string AndroidLink;
    std::string IOSLink;

    void Describe(Fields& fields);
};

} // namespace Source
