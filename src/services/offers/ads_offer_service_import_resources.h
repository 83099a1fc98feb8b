// Import a batch of an event location's main resource for one rewarded video: a few game hours of
// the location's average production. One service for each kind of location that produces; each
// offers only while its kind is loaded.
#pragma once

#include "core/services/service.h"
#include "state/model/currency_type.h"
#include "world/model/location_type.h"

namespace Source {

struct EventLocationLoaded;
struct EventRequestImportResourceOffer;

class AdsOfferService_ImportResources_Base : public Service {
public:
    void Init() override;

    bool CanOffer() const { return _canOffer; }
    float CurrentAdsReward() const { return _currentAdsReward; }
    // Real seconds before the offer comes back.
    int NextCheckFrequency() const { return _nextCheckFrequency; }

protected:
    virtual ResourceType _resourceType() const = 0;
    virtual LocationType _locationType() const = 0;
    // Real seconds, the lower bound included and the upper one not.
    virtual std::pair<int, int> _spawnRate() const = 0;

private:
    void SetCanOffer(bool canOffer);
    void SetCurrentAdsReward(float reward);
    bool IsHere() const;
    // A store that is over full waits four times as long.
    void DefineNextTimer();
    void CalculateAdsReward();
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnGameMinute(TimeSpan gameTime);
    void OnRequest(const EventRequestImportResourceOffer& e);
    void OnSkip();
    void UseOffer();

    DateTime _lastCheckTime = DateTime::MinValue();
    int _nextCheckFrequency = 0;
    bool _canOffer = false;
    float _currentAdsReward = 0;
};

class AdsOfferService_ImportResources_Brewery : public AdsOfferService_ImportResources_Base {
protected:
    ResourceType _resourceType() const override { return ResourceType::Beer; }
    LocationType _locationType() const override { return LocationType::BreweryEvent; }
    std::pair<int, int> _spawnRate() const override { return {80, 160}; }
};

class AdsOfferService_ImportResources_Chocolate : public AdsOfferService_ImportResources_Base {
protected:
    ResourceType _resourceType() const override { return ResourceType::Chocolate; }
    LocationType _locationType() const override { return LocationType::ChocolateEvent; }
    std::pair<int, int> _spawnRate() const override { return {80, 160}; }
};

class AdsOfferService_ImportResources_Fishing : public AdsOfferService_ImportResources_Base {
protected:
    ResourceType _resourceType() const override { return ResourceType::Bread; }
    LocationType _locationType() const override { return LocationType::FishingEvent; }
    std::pair<int, int> _spawnRate() const override { return {80, 160}; }
};

} // namespace Source
