/*
 * Names every member of the purchase record for its file; a member added to the struct but not
 * listed here would not be kept.
 */
#include "state/model/save/installation_data_model.h"

#include "engine/data/codec.h"

namespace Source {

void InstallationDataModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, InstallationId, IapPurchaseData, CountedTransactions, BundleExpiredData,
                    EventsPurchases, ChestPurchaseData, LastTenIaps, LastBuyID, AskedIds,
                    ReportedSales, Managers, SubscriptionModel, Writes);
}

} // namespace Source
