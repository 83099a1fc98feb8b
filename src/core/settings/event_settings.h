// The pictures and templates of the live events, and what belongs to each kind of event location.
// Unless it says otherwise, a lookup that misses gives the first pair's value.
#pragma once

#include "core/settings/icon_settings.h"
#include "engine/assets/lazy_template.h"
#include "events/model/special_event_type.h"
#include "events/model/tle_type.h"

namespace Source {

struct IntSpriteIconPair {
    int Value = 0;
    Sprite Icon;

    void Describe(Fields& fields);
};

using EventMilestoneIconsList = List<IntSpriteIconPair>;

struct TLEMilestoneIconsListPair {
    Source::TLEType TLEType{};
    EventMilestoneIconsList IconsList;

    void Describe(Fields& fields);
};

struct TLEMilestoneIconsListsArray : PairList<TLEMilestoneIconsListPair> {
    EventMilestoneIconsList GetIconsList(TLEType tleType) const;
    EventMilestoneIconsList GetIconsList(LocationType locationType) const;
};

struct LocationTopHudPrefabPair {
    Source::LocationType LocationType{};
    LazyTemplate<Node> TopHudPrefab;

    void Describe(Fields& fields);
};

struct LocationTopHudPrefabsArray : PairList<LocationTopHudPrefabPair> {
    Handle<Node> GetTopHudPrefab(LocationType locationType) const;
};

struct LocationResourcePair {
    Source::ResourceType ResourceType{};
    Source::LocationType LocationType{};

    void Describe(Fields& fields);
};

using LocationResourceArray = List<LocationResourcePair>;

struct TLELocationPair {
    Source::TLEType TLEType{};
    Source::LocationType LocationType{};

    void Describe(Fields& fields);
};

struct TLELocationArray : PairList<TLELocationPair> {
    TLEType GetTLEType(LocationType locationType) const;
};

// By piece number.
using TokenEventPiecesArray = List<Sprite>;

class EventSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // Each is empty when there is no such icon.
    Sprite GetEventTypeIcon(SpecialEventType type) const;
    Sprite GetTokenEventIcon(SpecialEventType type) const;
    Sprite GetTokenPuzzleIcon(SpecialEventType specialEventType, int eId) const;

    TLEMilestoneIconsListsArray EventMilestoneIcons;
    LocationTopHudPrefabsArray TopHudDictionary;
    LocationResourceArray LocationResources;
    TLELocationArray TLELocations;
    TokenEventPiecesArray SolvendayPieces;
    TokenEventPiecesArray ChristmasPuzzle;
    TokenEventPiecesArray ValentineDay;
    TokenEventPiecesArray HalloweenEvent;

private:
    // By the name of the special event's type.
    IdIconsList _tokenEventIcons;
    IdIconsList _eventTypeIcon;
};

} // namespace Source
