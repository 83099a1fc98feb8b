// The window in which the player names the place of an event location. It offers a name, masks
// rude words in what the player types, checks its length and characters, and hands a good name to
// the event's rules; a bad one is explained, and the window stays.
#pragma once

#include "screens/model/user_location_name_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class TextField;
}

namespace Source {

class ProfanityFilter;

class UserLocationNameWindowBase : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    bool IsTopMost() const override { return _isTopMost; }
    bool IsBackButtonAvailable() const override { return _isBackButtonAvailable; }
    void OnApplicationQuit() override;

    // The Interface-sheet key of what is wrong with the name, or empty when it is good.
    std::string CheckName(const std::string& name) const;
    // White space only gives the empty text; otherwise each run of it becomes one blank, and the
    // ends are trimmed.
    static std::string NormalizeName(std::string_view name);

    const std::string& SchoolName() const { return _schoolName; }

protected:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;

private:
    void OnReady();
    void ShowError() const;

    Handle<Button> _readyButton;
    Handle<TextField> _inputField;
    std::string _nullNameInfoKey, _incorrectSymbolKey, _smallNameLengthKey, _largeNameLengthKey;
    bool _isTopMost = true;
    bool _isBackButtonAvailable = false;

    std::string _schoolName;
    std::string _errorKey;
    std::optional<UserLocationNameWindowArgs> _args;
    Shared<ProfanityFilter> _profanityFilter;
};

class WizardrySchoolNameWindow : public UserLocationNameWindowBase {
public:
    PopupType Type() const override { return PopupType::WizardrySchoolNameWindow; }
};

class FishingResortNameWindow : public UserLocationNameWindowBase {
public:
    PopupType Type() const override { return PopupType::FishingResortNameWindow; }
};

} // namespace Source
