#include "shop/model/shop_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void ActiveIapModel::Describe(Fields& fields) {
    fields("ID", StoreId);
    fields("SUT", StartUnixTime);
    fields("Sh", IsShowed);
}

void TripleRewardsModel::Describe(Fields& fields) {
    fields("Id", Id);
    fields("TimeLeftSecond", TimeLeftSecond);
    fields("OpenSteps", OpenSteps);
    fields("IsAvailableInCollection", IsAvailableInCollection);
}

void SubscriptionModel::Describe(Fields& fields) {
    fields("Id", Id);
    fields("ExpiredDate", ExpiredDate);
    fields("IsExpired", IsExpired);
}

void WeeklyOfferModel::Describe(Fields& fields) { fields("Id", Id); }

} // namespace Source
