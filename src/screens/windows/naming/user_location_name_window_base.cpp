#include "screens/windows/naming/user_location_name_window_base.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_field.h"
#include "events/model/live_events.h"
#include "services/bridges/profanity_filter.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void UserLocationNameWindowBase::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _readyButton, _inputField, _nullNameInfoKey,
                    _incorrectSymbolKey, _smallNameLengthKey, _largeNameLengthKey);
    HARTHOLD_FIELDS(fields, _isTopMost, _isBackButtonAvailable);
}

void UserLocationNameWindowBase::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Shown again, it keeps what the player has typed, and its caller has heard of it already.
    if (IsShownAgain()) return;
    const auto* given = args.TryAs<UserLocationNameWindowArgs>();
    _args = given ? std::optional(*given) : std::nullopt;
    if (_args && _args->ShowCallback) _args->ShowCallback();
    _schoolName = _args ? _args->PregeneratedSchoolName : std::string();
    _inputField->SetTextWithoutNotify(_schoolName);
    _profanityFilter = ProfanityFilter::LoadAllWordLists();
}

void UserLocationNameWindowBase::MapButtonClickCallbacks() {
    MapButton(_readyButton, {this, &UserLocationNameWindowBase::OnReady});
}

void UserLocationNameWindowBase::OnReady() {
    const std::string typed = _inputField->GetText();
    _schoolName = _profanityFilter ? _profanityFilter->ReplaceBadWords(typed) : typed;
    _inputField->SetTextWithoutNotify(_schoolName);
    _errorKey = CheckName(_schoolName);
    if (!_errorKey.empty()) return ShowError();
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = _schoolName});
    Hide();
}

std::string UserLocationNameWindowBase::NormalizeName(std::string_view name) {
    std::u32string normalized;
    bool inSpace = false;
    for (const char32_t character : ToUtf32(name)) {
        if (IsWhiteSpace(character)) {
            inSpace = true;
            continue;
        }
        if (inSpace && !normalized.empty()) normalized += U' ';
        inSpace = false;
        normalized += character;
    }
    return ToUtf8(normalized);
}

std::string UserLocationNameWindowBase::CheckName(const std::string& name) const {
    const std::u32string normalized = ToUtf32(NormalizeName(name));
    const int minimum = _args ? _args->MinSchoolNameLength : 0;
    const int maximum = _args ? _args->MaxSchoolNameLength : std::numeric_limits<int>::max();
    const auto length = static_cast<int>(normalized.size());
    if (normalized.empty()) return _nullNameInfoKey;
    if (length < minimum) return _smallNameLengthKey;
    if (length > maximum) return _largeNameLengthKey;
    const bool allowed = std::ranges::all_of(normalized, [](char32_t character) {
        return IsLetter(character) || IsDigit(character) || IsWhiteSpace(character);
    });
    return allowed ? std::string() : _incorrectSymbolKey;
}

void UserLocationNameWindowBase::ShowError() const {
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Description = Lang::Get(_errorKey, ESheet::Interface),
                          .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
                          .ConfirmAction = {},
                          .CanCanceled = false,
                          .CatType = CatType::SadCat});
}

// The name is kept as it stands, so that quitting does not lose the player's choice. Only the
// window that is open speaks: the other kind's window, loaded earlier in the same run, would hand
// its own name to the event that listens now. A window that has no name yet keeps quiet rather
// than wipe one that was saved.
void UserLocationNameWindowBase::OnApplicationQuit() {
    if (!IsShowed()) return;
    if (!_schoolName.empty()) ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = _schoolName});
    Hide();
}

} // namespace Source
