/*
 * Finds the pictures and templates of events by event type, location or piece number. The lookups
 * for event locations go through ValueOrFirst, so the order of those lists matters: the first pair
 * is also the fallback. The lookups for special events give an empty sprite instead.
 */
#include "core/settings/event_settings.h"

#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"

namespace Source {

void IntSpriteIconPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Value, Icon); }

void TLEMilestoneIconsListPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, TLEType, IconsList);
}

void LocationTopHudPrefabPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationType, TopHudPrefab);
}

void LocationResourcePair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ResourceType, LocationType);
}

void TLELocationPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, TLEType, LocationType); }

void EventSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EventMilestoneIcons, TopHudDictionary, LocationResources, TLELocations,
                    SolvendayPieces, ChristmasPuzzle, ValentineDay, HalloweenEvent,
                    _tokenEventIcons, _eventTypeIcon);
}

EventMilestoneIconsList TLEMilestoneIconsListsArray::GetIconsList(TLEType tleType) const {
    return ValueOrFirst(*this, &value_type::TLEType, tleType, &value_type::IconsList);
}

// Goes from location to event type to icons, and each step has its own fallback. A location that
// is not listed takes the type of the first pair in TLELocations, and then the icons of that type.
EventMilestoneIconsList TLEMilestoneIconsListsArray::GetIconsList(LocationType locationType) const {
    return GetIconsList(Get::Settings().EventSettings->TLELocations.GetTLEType(locationType));
}

Handle<Node> LocationTopHudPrefabsArray::GetTopHudPrefab(LocationType locationType) const {
    return ValueOrFirst(*this, &value_type::LocationType, locationType, &value_type::TopHudPrefab);
}

// With an empty list the result is the enumerator whose value is zero.
TLEType TLELocationArray::GetTLEType(LocationType locationType) const {
    return ValueOrFirst(*this, &value_type::LocationType, locationType, &value_type::TLEType);
}

// The pair's id has to equal the name of the type exactly, so renaming an enumerator also means
// changing the stored ids.
Sprite EventSettings::GetEventTypeIcon(SpecialEventType type) const {
    return IconOf(_eventTypeIcon, NameOf(type));
}

Sprite EventSettings::GetTokenEventIcon(SpecialEventType type) const {
    return IconOf(_tokenEventIcons, NameOf(type));
}

Sprite EventSettings::GetTokenPuzzleIcon(SpecialEventType specialEventType, int eId) const {
    // Piece numbers count from zero: with four pieces, 3 gives the last one and 4 gives an empty
    // sprite.
    const auto pieceOf = [eId](const TokenEventPiecesArray& pieces) {
        return pieces.HasIndex(eId) ? pieces[eId] : Sprite{};
    };
    // A new puzzle event needs a case here and a list of pieces, or it ends in the default and has
    // no pictures.
    switch (specialEventType) {
    case SpecialEventType::Solvenday: return pieceOf(SolvendayPieces);
    case SpecialEventType::ChristmasPuzzle: return pieceOf(ChristmasPuzzle);
    case SpecialEventType::ValentineDay: return pieceOf(ValentineDay);
    case SpecialEventType::HalloweenEvent: return pieceOf(HalloweenEvent);
    default: return {};
    }
}

} // namespace Source
