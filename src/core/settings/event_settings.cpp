#include "core/settings/event_settings.h"

#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"

namespace Source {

void IntSpriteIconPair::Describe(Fields& fields) {
    fields("Value", Value);
    fields("Icon", Icon);
}

void TLEMilestoneIconsListPair::Describe(Fields& fields) {
    fields("TLEType", TLEType);
    fields("IconsList", IconsList);
}

void LocationTopHudPrefabPair::Describe(Fields& fields) {
    fields("LocationType", LocationType);
    fields("TopHudPrefab", TopHudPrefab);
}

void LocationResourcePair::Describe(Fields& fields) {
    fields("ResourceType", ResourceType);
    fields("LocationType", LocationType);
}

void TLELocationPair::Describe(Fields& fields) {
    fields("TLEType", TLEType);
    fields("LocationType", LocationType);
}

void EventSettings::Describe(Fields& fields) {
    fields("EventMilestoneIcons", EventMilestoneIcons);
    fields("TopHudDictionary", TopHudDictionary);
    fields("LocationResources", LocationResources);
    fields("TLELocations", TLELocations);
    fields("SolvendayPieces", SolvendayPieces);
    fields("ChristmasPuzzle", ChristmasPuzzle);
    fields("ValentineDay", ValentineDay);
    fields("HalloweenEvent", HalloweenEvent);
    fields("_tokenEventIcons", _tokenEventIcons);
    fields("_eventTypeIcon", _eventTypeIcon);
}

EventMilestoneIconsList TLEMilestoneIconsListsArray::GetIconsList(TLEType tleType) const {
    return ValueOrFirst(*this, &value_type::TLEType, tleType, &value_type::IconsList);
}

EventMilestoneIconsList TLEMilestoneIconsListsArray::GetIconsList(LocationType locationType) const {
    return GetIconsList(Get::Settings().EventSettings->TLELocations.GetTLEType(locationType));
}

Handle<Node> LocationTopHudPrefabsArray::GetTopHudPrefab(LocationType locationType) const {
    return ValueOrFirst(*this, &value_type::LocationType, locationType, &value_type::TopHudPrefab);
}

TLEType TLELocationArray::GetTLEType(LocationType locationType) const {
    return ValueOrFirst(*this, &value_type::LocationType, locationType, &value_type::TLEType);
}

Sprite EventSettings::GetEventTypeIcon(SpecialEventType type) const {
    return IconOf(_eventTypeIcon, NameOf(type));
}

Sprite EventSettings::GetTokenEventIcon(SpecialEventType type) const {
    return IconOf(_tokenEventIcons, NameOf(type));
}

Sprite EventSettings::GetTokenPuzzleIcon(SpecialEventType specialEventType, int eId) const {
    const auto pieceOf = [eId](const TokenEventPiecesArray& pieces) {
        return pieces.HasIndex(eId) ? pieces[eId] : Sprite{};
    };
    switch (specialEventType) {
    case SpecialEventType::Solvenday: return pieceOf(SolvendayPieces);
    case SpecialEventType::ChristmasPuzzle: return pieceOf(ChristmasPuzzle);
    case SpecialEventType::ValentineDay: return pieceOf(ValentineDay);
    case SpecialEventType::HalloweenEvent: return pieceOf(HalloweenEvent);
    default: return {};
    }
}

} // namespace Source
