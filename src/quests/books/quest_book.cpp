/*
 * Turns a book's data into what the quest windows show, and gives access to the save record of the
 * current location's books. Texts are passed on as localization keys with their sheet, not as
 * finished strings.
 */
#include "quests/books/quest_book.h"

#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/location_info.h"
#include "quests/model/quest_save_records.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

Sprite PortraitOf(const std::string& id) {
    return IconOf(Get::Settings().IconSettings->QuestBookGuestIcons, id);
}

} // namespace

Sprite QuestBook::LocationIcon() {
    // Looked up on first use and then kept; an empty emblem is looked up again on each call.
    if (!_locationIcon)
        _locationIcon =
            Get::Service<LocationLoadService>()->CurrentLocationInfo()->GetLocationEmblem();
    return _locationIcon;
}

QuestGuestData QuestBook::GetGuestData() const {
    return {.Icon = PortraitOf(Data->GuestIcon),
            .IconBackColorHash = "#929884",
            .NameLocPair = {Data->GuestName, ESheet::Questbook},
            .SpeechLocPair = {Data->Description, ESheet::Questbook}};
}

QuestGuestData QuestBook::GetResponseData() const {
    // The mentor's name serves both as the portrait's id and as the key in the characters sheet.
    const std::string mentor = NameOf(Data->ResponseMentor);
    return {.Icon = PortraitOf(mentor),
            .IconBackColorHash = "#879A5D",
            .NameLocPair = {mentor, ESheet::Characters},
            .SpeechLocPair = {Data->ResponseDescription, ESheet::Questbook}};
}

QuestBookProtoMember& SavedQuestBooks() {
    const std::string& location = Get::Service<LocationLoadService>()->CurrentLocationId();
    // Looking up the record creates the location's progress if it has none yet.
    return *Get::Service<ProgressSurfingService>()->GetOrCreateLocation(location)->QuestBookModel;
}

} // namespace Source
