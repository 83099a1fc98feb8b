#include "ui/windows/confirm_window.h"

#include "engine/base/process.h"
#include "engine/platform/device.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localization/lang.h"

namespace Source::UI {
namespace {

// Callers hand the window texts, not keys; a text that is a sheet's entry as it stands is found
// again, so that it can be shown in the new language after a switch.
std::pair<std::string, std::string> KeyOf(const std::string& text) {
    if (text.empty()) return {};
    for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
        for (const auto& entry : sheet.Value.Entries())
            if (entry.Value == text) return {sheet.Key, entry.Key};
    }
    return {};
}

std::array<std::string*, 4> TextsOf(ConfirmWindowArgs& args) {
    return {&args.Title, &args.Description, &args.YesButtonText, &args.NoButtonText};
}

} // namespace

void ConfirmWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_rect", _rect);
    fields.Required("_titlePlaque", _titlePlaque);
    fields.Required("_titleText", _titleText);
    fields.Required("_descriptionText", _descriptionText);
    fields.Required("_confirmBtn", _confirmBtn);
    fields.Required("_yesButtonText", _yesButtonText);
    fields.Required("_cencelBtn", _cencelBtn);
    fields.Required("_noButtonText", _noButtonText);
    fields.Required("_catImage", _catImage);
    fields.Required("_catWithStarSprite", _catWithStarSprite);
    fields.Required("_catWithGemsSprite", _catWithGemsSprite);
    fields.Required("_catSadSprite", _catSadSprite);
    fields.Optional("_vfxMagicDust", _vfxMagicDust);
}

void ConfirmWindow::OnShow(const PopupArgument& args) {
    _windowArgs = args.As<ConfirmWindowArgs>();
    AbstractPopupBase::OnShow(args);
    const auto texts = TextsOf(_windowArgs);
    for (std::size_t i = 0; i < texts.size(); ++i) _textKeys[i] = KeyOf(*texts[i]);
    ShowTexts();
    ShowButtons();
    ShowCat(_windowArgs.CatType);
    _rect->SetSize(Axis::Vertical, static_cast<float>(_windowArgs.Size));
}

void ConfirmWindow::OnLanguageSwitched() {
    const auto texts = TextsOf(_windowArgs);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& [sheet, key] = _textKeys[i];
        if (!key.empty()) *texts[i] = Lang::Get(key, sheet);
    }
    ShowTexts();
}

void ConfirmWindow::MapButtonClickCallbacks() {
    MapButton(_cencelBtn, {this, &ConfirmWindow::HandleCloseButton});
    MapButton(_confirmBtn, {this, &ConfirmWindow::Confirm});
}

void ConfirmWindow::Update() {
    if (_windowArgs.IsForceTop && IsShowed()) GetNode().SetAsLastSibling();
}

void ConfirmWindow::OnPointerClick(const PointerEvent& pointer) {
    if (const auto link = _descriptionText->LinkAt(pointer.Position))
        Outside<IBrowser>().Open(*link);
}

void ConfirmWindow::ShowTexts() {
    _titleText->SetText(_windowArgs.Title);
    _descriptionText->SetText(_windowArgs.Description);
    _yesButtonText->SetText(_windowArgs.YesButtonText);
    _noButtonText->SetText(_windowArgs.NoButtonText);
    _titlePlaque->SetActive(!_windowArgs.Title.empty());
}

void ConfirmWindow::ShowButtons() {
    _cencelBtn->GetNode().SetActive(_windowArgs.CanCanceled);
    const bool isYesFirst = _windowArgs.CanCanceled && _windowArgs.IsSwapButton;
    (isYesFirst ? _confirmBtn : _cencelBtn)->GetNode().SetAsFirstSibling();
}

void ConfirmWindow::ShowCat(CatType cat) {
    _catImage->GetNode().SetActive(cat != CatType::None);
    _catImage->SetSprite(CatSprite(cat));
    if (_vfxMagicDust) _vfxMagicDust->SetActive(cat == CatType::StarCat || cat == CatType::GemsCat);
}

Sprite ConfirmWindow::CatSprite(CatType cat) const {
    switch (cat) {
    case CatType::None: return {};
    case CatType::StarCat: return _catWithStarSprite;
    case CatType::GemsCat: return _catWithGemsSprite;
    case CatType::SadCat: return _catSadSprite;
    }
    throw ArgumentError("cat");
}

// `answer` is a copy: hiding can let the queue show this window again with other arguments.
void ConfirmWindow::HideAndCall(Action<> answer) {
    Hide();
    answer();
}

} // namespace Source::UI
