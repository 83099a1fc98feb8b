// What the player bought. It has a file of its own, so that it outlives a lost or replaced save.
#pragma once

#include "shop/model/shop_save_records.h"
#include "state/model/manager_offer_type.h"

namespace Source {

struct InstallationDataModel {
    void Describe(Fields& fields);

    std::optional<std::string> InstallationId;
    // Purchases counted by store id.
    Map<std::string, int> IapPurchaseData;
    // The store's transactions of the latest sales counted above: the store delivers a sale until
    // the game confirms it, and a sale delivered again counts once.
    List<std::string> CountedTransactions;
    List<std::string> BundleExpiredData;
    List<std::string> EventsPurchases;
    Map<std::string, int> ChestPurchaseData;
    List<std::string> LastTenIaps;
    // The product asked of the store last, whose sale is not reported yet.
    std::optional<std::string> LastBuyID;
    // Every product asked of the store whose sale is neither reported nor failed yet, the latest
    // last (`LastBuyID` among them): the store may sell one while another is asked. Older records
    // have `LastBuyID` alone.
    List<std::string> AskedIds;
    // The store's transactions of the latest sales reported (with their revenue), written with
    // the save that takes the request's id: a sale delivered again is not reported again.
    List<std::string> ReportedSales;
    List<ManagerOfferType> Managers;
    Map<std::string, Shared<Source::SubscriptionModel>> SubscriptionModel;
    // How many times the record had been written in this data folder when this one was: the file
    // and its copy are read by it, the one written later first. Older records have 0.
    std::int64_t Writes = 0;
};

} // namespace Source
