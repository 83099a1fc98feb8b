// The game's one confirmation dialog, shown with `ConfirmWindowArgs`.
#pragma once

#include "engine/data/media.h"
#include "engine/widgets/geometry.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/abstract_popup_base.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace Engine {
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Source::UI {

class ConfirmWindow : public AbstractPopupBase, public IPointerClickHandler {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::ConfirmWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void HandleCloseButton() override { HideAndCall(_windowArgs.CancelAction); }
    // Follows a link in the description.
    void OnPointerClick(const PointerEvent& pointer) override;

private:
    void OnShow(const PopupArgument& args) override;
    void OnLanguageSwitched() override;
    void MapButtonClickCallbacks() override;
    void Update() override;

    void ShowTexts();
    // The panel at the height asked for, then, once shown, as tall as its description needs.
    void AskPanelHeight();
    void FitPanelToDescription();
    void ShowButtons();
    void ShowCat(CatType cat);
    Sprite CatSprite(CatType cat) const;
    void Confirm() { HideAndCall(_windowArgs.ConfirmAction); }
    void HideAndCall(Action<> answer);

    Handle<RectTransform> _rect;
    Handle<Node> _titlePlaque;
    Handle<Text> _titleText, _descriptionText, _yesButtonText, _noButtonText;
    Handle<Button> _confirmBtn, _cencelBtn;
    Handle<Image> _catImage;
    Sprite _catWithStarSprite, _catWithGemsSprite, _catSadSprite;
    Handle<Node> _vfxMagicDust;
    // The theme's small size, the least that a player is asked to read.
    float _smallTextSize = 0;
    bool _isPanelToFit = false;
    // The description's alignment in the template, kept while a dialog asks for another.
    std::optional<Anchor> _templateAlignment;

    ConfirmWindowArgs _windowArgs;
    // The sheet and key of each text that was a plain text of the language it was shown in, for
    // the title, the description and the two buttons; empty where the caller wrote the text.
    std::array<std::pair<std::string, std::string>, 4> _textKeys;
};

} // namespace Source::UI

namespace Source {
using UI::ConfirmWindow;
}
