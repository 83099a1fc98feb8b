#include "ui/windows/confirm_window.h"

#include "engine/base/process.h"
#include "engine/platform/device.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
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

// The same height in the rectangle, at its left edge.
Anchor AtTheLeft(Anchor alignment) {
    switch (alignment) {
    case Anchor::TopLeft:
    case Anchor::Top:
    case Anchor::TopRight: return Anchor::TopLeft;
    case Anchor::BottomLeft:
    case Anchor::Bottom:
    case Anchor::BottomRight: return Anchor::BottomLeft;
    default: return Anchor::Left;
    }
}

std::array<std::string*, 4> TextsOf(ConfirmWindowArgs& args) {
    return {&args.Title, &args.Description, &args.YesButtonText, &args.NoButtonText};
}

} // namespace

void ConfirmWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rect, _titlePlaque, _titleText, _descriptionText, _confirmBtn,
                    _yesButtonText, _cencelBtn, _noButtonText, _catImage, _catWithStarSprite,
                    _catWithGemsSprite, _catSadSprite);
    fields.Optional("_vfxMagicDust", _vfxMagicDust);
    fields.Required("_smallTextSize", _smallTextSize);
}

void ConfirmWindow::OnShow(const PopupArgument& args) {
    _windowArgs = args.As<ConfirmWindowArgs>();
    AbstractPopupBase::OnShow(args);
    const auto texts = TextsOf(_windowArgs);
    for (std::size_t i = 0; i < texts.size(); ++i) _textKeys[i] = KeyOf(*texts[i]);
    ShowTexts();
    ShowButtons();
    ShowCat(_windowArgs.CatType);
    AskPanelHeight();
}

void ConfirmWindow::OnLanguageSwitched() {
    if (_windowArgs.WriteTexts) {
        _windowArgs.WriteTexts(_windowArgs);
    } else {
        const auto texts = TextsOf(_windowArgs);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& [sheet, key] = _textKeys[i];
            if (!key.empty()) *texts[i] = Lang::Get(key, sheet);
        }
    }
    ShowTexts();
    AskPanelHeight();
}

void ConfirmWindow::MapButtonClickCallbacks() {
    MapButton(_cencelBtn, {this, &ConfirmWindow::HandleCloseButton});
    MapButton(_confirmBtn, {this, &ConfirmWindow::Confirm});
}

void ConfirmWindow::Update() {
    if (_windowArgs.IsForceTop && IsShowed()) GetNode().SetAsLastSibling();
    // Once shown, when its texts are laid out.
    if (std::exchange(_isPanelToFit, false) && IsShowed()) FitPanelToDescription();
}

void ConfirmWindow::OnPointerClick(const PointerEvent& pointer) {
    if (const auto link = _descriptionText->LinkAt(pointer.Position))
        Outside<IBrowser>().Open(*link);
}

void ConfirmWindow::ShowTexts() {
    _titleText->SetText(_windowArgs.Title);
    _descriptionText->SetText(_windowArgs.Description);
    // The window is shown again for each dialog: the template's alignment is its own.
    if (!_templateAlignment) _templateAlignment = _descriptionText->Alignment();
    _descriptionText->SetAlignment(_windowArgs.IsDescriptionLeftAligned
                                       ? AtTheLeft(*_templateAlignment)
                                       : *_templateAlignment);
    _yesButtonText->SetText(_windowArgs.YesButtonText);
    _noButtonText->SetText(_windowArgs.NoButtonText);
    _titlePlaque->SetActive(!_windowArgs.Title.empty());
}

// The panel has the height asked for, unless the description would be shrunk below the small
// size there: a notice of a lost file that names its place, or one written longer in another
// language. Then the panel grows by what the description lacks, as far as the screen leaves room
// for the picture above it.
void ConfirmWindow::AskPanelHeight() {
    _rect->SetSize(Axis::Vertical, static_cast<float>(_windowArgs.Size));
    _isPanelToFit = true;
}

void ConfirmWindow::FitPanelToDescription() {
    constexpr float RoomForThePicture = 240;
    // A shrunk text finds its size in steps of under a pixel: held a pixel above the small size,
    // it is drawn at no less.
    constexpr float StepOfShrinking = 1;
    const auto asked = static_cast<float>(_windowArgs.Size);
    _rect->RebuildLayout();
    const float lacking = _descriptionText->HeightAt(_smallTextSize + StepOfShrinking) -
                          _descriptionText->GetRect().Height();
    if (lacking <= 0) return;
    const float screen = RectTransform::Of(GetNode()).Height();
    _rect->SetSize(Axis::Vertical,
                   std::max(asked, std::min(asked + lacking, screen - 2 * RoomForThePicture)));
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
