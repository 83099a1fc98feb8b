/*
 * Fills the title and the picture from the arguments when shown, then opens the scroll to the
 * height of the picture in the later `OnShowLate` step.
 */
#include "shop/windows/special_card_preview_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "shop/model/popup_args.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void SpecialCardPreviewWindow::Describe(Fields& fields) {
    BaseScrollWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _mainImage, _title);
}

void SpecialCardPreviewWindow::OnShow(const PopupArgument& args) {
    const auto& card = args.As<SpecialCardPreviewWindowArgs>();
    BaseScrollWindow::OnShow(args);
    Get::LocalizationUtils().SetLocalizeText(_title, card.TitleLocPair);
    _mainImage->SetSprite(card.ImageSprite);
}

void SpecialCardPreviewWindow::OnShowLate() {
    // Set before `OpenScroll`, so that the scroll unrolls to the height of this picture.
    SetOpenedHeight(RectTransform::Of(_mainImage->GetNode()).Height());
    OpenScroll();
}

} // namespace Source
