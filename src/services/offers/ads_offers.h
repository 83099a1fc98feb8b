// The small offers that a rewarded video pays for: clean every room, skip the night, pay the
// offline income again, refund an offline loss, and bring the landmark's building forward. Each
// decides when it is on offer, and applies its benefit once the video has paid.
#pragma once

#include "core/services/service.h"
#include "world/model/location_type.h"

namespace Source {

struct AdsPlacementsSetting;
struct EventLocationLoaded;
struct EventRequestCleanNumbersOffer;
struct EventRequestRemoveNegativeProfit;

// Writes an offer's flag to its shown value; a listener that fails is logged, and the flag holds.
void PublishOfferAvailability(EventVariable<bool>& shown, bool canOffer);

class AdsOfferService_CleanRooms : public Service {
public:
    // A refusal keeps the offer away this long, in seconds of engine time.
    static constexpr float RefuseCooldown = 180;

    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    bool CanOffer() const { return _canOffer; }
    float RefuseCooldownTime() const { return _refuseCooldownTime; }

private:
    void SetCanOffer(bool canOffer);
    void OnLocationLoaded(const EventLocationLoaded& e);
    void RefreshOffer();
    void OnRequest(const EventRequestCleanNumbersOffer& e);
    void UseOffer();

    bool _refused = false;
    float _refuseCooldownTime = 0;
    bool _anyRoom = true;
    LocationType _locationType = LocationType::Regular;
    bool _canOffer = false;
};

class AdsOfferService_SkipNight : public Service {
public:
    // The real seconds that the night must have lasted before the offer shows: from, up to.
    static constexpr int SpawnRateFrom = 10, SpawnRateUpTo = 25;

    void Init() override;

    bool CanOffer() const { return _canOffer; }

private:
    void SetCanOffer(bool canOffer);
    void OnGameMinute(TimeSpan gameTime);
    void UseOffer();

    float _delay = 0;
    int _spawnRate = 0;
    bool _canOffer = false;
};

class AdsOfferService_DoubleOfflineIncome : public Service {
public:
    void Init() override;

private:
    void OnRequest();
    void UseOffer();
};

class AdsOfferService_RemoveNegativeProfit : public Service {
public:
    void Init() override;

private:
    void OnRequest(const EventRequestRemoveNegativeProfit& e);
    void UseOffer();
};

class AdsOfferService_Landmark : public Service {
public:
    void Init() override;

private:
    void UseOffer();
};

} // namespace Source
