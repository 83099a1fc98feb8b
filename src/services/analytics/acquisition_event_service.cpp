/*
 * Writes a purchase to the log with its price, currency and transaction; the purchase token and
 * purchase ID are accepted but not used.
 */
#include "services/analytics/acquisition_event_service.h"

#include "engine/platform/kits/store_product.h"

namespace Source::Analytics {

void AcquisitionEventService::TrackPurchase(const Product& product, const std::string&,
                                            const std::string&) const {
    Log::Info(Format("Purchased {0} for {1} {2}, transaction {3}", product.Id,
                     product.LocalizedPrice, product.IsoCurrencyCode, product.TransactionId));
}

} // namespace Source::Analytics
