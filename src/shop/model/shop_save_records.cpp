/*
 * Lists the fields of the shop's stored records, each under its key.
 */
#include "shop/model/shop_save_records.h"

#include "engine/data/codec.h"

namespace Source {

// These keys are spelled out apart from the members, so renaming a member leaves its key
// unchanged.
void ActiveIapModel::Describe(Fields& fields) {
    fields("ID", StoreId);
    fields("SUT", StartUnixTime);
    fields("Sh", IsShowed);
}

void TripleRewardsModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, TimeLeftSecond, OpenSteps, IsAvailableInCollection);
}

void SubscriptionModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, ExpiredDate, IsExpired);
}

void WeeklyOfferModel::Describe(Fields& fields) { fields("Id", Id); }

} // namespace Source
