// For one video a taxi brings a group of guests at once; in the brewery and chocolate inns a
// second offer brings a convoy of carts to the export. Each offer checks, on a period of real
// time, whether the building that would serve them is open for the coming game hour.
#pragma once

#include "core/services/service.h"
#include "services/model/ads_offer_type.h"
#include "state/model/currency_type.h"
#include "world/model/interactable_types.h"
#include "world/model/location_type.h"

namespace Source {

struct EventRequestSpawnGuestsOffer;
struct EventRequestSpawnGuestsRefuse;
class ServiceBuilding;

class AdsOfferService_SpawnGuestsBase : public Service {
public:
    void Init() override;

    virtual int CheckFrequency() const = 0;
    virtual bool CanOffer() const { return _canOffer; }
    virtual void SetCanOffer(bool canOffer);

    // Open now and still one game hour from now.
    static bool IsOpenInTheComingHour(const Shared<ServiceBuilding>& building);

protected:
    virtual void SetSpawnedGuestsAmount() {}
    virtual void CheckSpawn() {}
    virtual void OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& /*e*/) {}
    void SpawnGroup(InteractableObjectActorType actor, float spacing) const;

    int _spawnedGuestsAmount = 0;
    LocationType _locationType = LocationType::Regular;
    bool _canOffer = false;
    DateTime _lastCheckTime = DateTime::MinValue();

private:
    void OnGameMinute(TimeSpan gameTime);
};

class AdsOfferService_SpawnGuests : public AdsOfferService_SpawnGuestsBase {
public:
    static constexpr int Period = 30;

    void Init() override;
    int CheckFrequency() const override { return Period; }

protected:
    void SetSpawnedGuestsAmount() override;
    void CheckSpawn() override;
    void OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& e) override;

private:
    void OnRefuse(const EventRequestSpawnGuestsRefuse& e);
    void UseOffer();
};

// The guests' taxi of one kind of event location.
class AdsOfferService_SpawnGuestsEvent : public AdsOfferService_SpawnGuestsBase {
public:
    void Init() override;
    int CheckFrequency() const override { return _nextCheckFrequency; }

    // Low inclusive, high exclusive; read from the text "low,high" once.
    std::pair<int, int> SpawnRate();

protected:
    virtual LocationType ServedLocation() const = 0;
    virtual InteractableObjectActorType SpawnedActor() const = 0;
    virtual std::string RateText() const;
    virtual void DefineNextTimer() = 0;
    void SetSpawnedGuestsAmount() override;
    void CheckSpawn() override;
    void OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& e) override;
    bool IsHere() const;
    int DrawPeriod();

    static constexpr float _progressFactor = 0.8f;
    int _nextCheckFrequency = 0;

private:
    void OnRefuse(const EventRequestSpawnGuestsRefuse& e);
    void UseOffer();

    std::optional<std::pair<int, int>> _spawnRate;
};

// Brewery and chocolate: the bar sells the stock, and a full store or a well-upgraded bar brings
// the next taxi sooner.
class AdsOfferService_SpawnGuestsEvent_Brewery : public AdsOfferService_SpawnGuestsEvent {
protected:
    LocationType ServedLocation() const override { return LocationType::BreweryEvent; }
    InteractableObjectActorType SpawnedActor() const override {
        return InteractableObjectActorType::BreweryGuest;
    }
    virtual ResourceType SoldResource() const { return ResourceType::Beer; }
    void DefineNextTimer() override;
};

class AdsOfferService_SpawnGuestsEvent_Chocolate : public AdsOfferService_SpawnGuestsEvent_Brewery {
protected:
    LocationType ServedLocation() const override { return LocationType::ChocolateEvent; }
    ResourceType SoldResource() const override { return ResourceType::Chocolate; }
};

class AdsOfferService_SpawnGuestsEvent_Fishing : public AdsOfferService_SpawnGuestsEvent {
protected:
    LocationType ServedLocation() const override { return LocationType::FishingEvent; }
    InteractableObjectActorType SpawnedActor() const override {
        return InteractableObjectActorType::FishingGuest;
    }
    void DefineNextTimer() override;
};

class AdsOfferService_SpawnGuestsEvent_Wizardry : public AdsOfferService_SpawnGuestsEvent {
protected:
    LocationType ServedLocation() const override { return LocationType::WizardryEvent; }
    InteractableObjectActorType SpawnedActor() const override {
        return InteractableObjectActorType::Guest;
    }
    std::string RateText() const override;
    void DefineNextTimer() override;
    void CheckSpawn() override;
};

class AdsOfferService_SpawnGuestsEventCart : public AdsOfferService_SpawnGuestsBase {
public:
    static constexpr float ProgressFactor = 0.8f;
    static constexpr float Spacing = 2.2f;

    void Init() override;
    int CheckFrequency() const override { return _nextCheckFrequency; }
    void SetCanOffer(bool canOffer) override;
    // Whether a request of that kind would be taken here.
    bool CheckAdsOffer(AdsOfferType adsOfferType) const;

protected:
    void SetSpawnedGuestsAmount() override;
    void CheckSpawn() override;
    void OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& e) override;

private:
    void DefineNextTimer();
    void OnRefuse(const EventRequestSpawnGuestsRefuse& e);
    void UseOffer();
    bool IsCartLocation() const;

    int _nextCheckFrequency = 0;
    std::optional<std::pair<int, int>> _spawnRate;
};

} // namespace Source
