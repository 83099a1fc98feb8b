#include "state/model/save/installation_data_model.h"

#include "engine/data/codec.h"

namespace Source {

void InstallationDataModel::Describe(Fields& fields) {
    fields("InstallationId", InstallationId);
    fields("IapPurchaseData", IapPurchaseData);
    fields("CountedTransactions", CountedTransactions);
    fields("BundleExpiredData", BundleExpiredData);
    fields("EventsPurchases", EventsPurchases);
    fields("ChestPurchaseData", ChestPurchaseData);
    fields("LastTenIaps", LastTenIaps);
    fields("LastBuyID", LastBuyID);
    fields("ReportedSales", ReportedSales);
    fields("Managers", Managers);
    fields("SubscriptionModel", SubscriptionModel);
    fields("Writes", Writes);
}

} // namespace Source
