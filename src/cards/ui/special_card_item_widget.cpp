/*
 * Shows one special card from the icon settings and opens its large preview on a tap. SetOrigin
 * looks the id up and keeps the settings entry it finds, and PreviewCard later reads the picture
 * and the title from that entry. Taps are heard between OnEnable and OnDisable.
 */
#include "cards/ui/special_card_item_widget.h"

#include "core/settings/settings_linker.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "shop/model/popup_args.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void SpecialCardItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _picture, _nameText, _button);
}

void SpecialCardItemWidget::SetOrigin(const std::string& cardId) {
    const List<SpecialCardsIcons>& icons = Get::Settings().IconSettings->SpecialCardsIconsList;
    const SpecialCardsIcons* entry =
        icons.Find([&](const SpecialCardsIcons& icon) { return icon.Id == cardId; });
    if (!entry) return;
    // A copy, so the preview has its icon and id without a second search of the settings list.
    _entry = *entry;
    _picture->SetSprite(entry->CardIcon);
    Get::LocalizationUtils().SetLocalizeText(_nameText, LocalizationPair(cardId, ESheet::Cards));
}

void SpecialCardItemWidget::PreviewCard() {
    // Until SetOrigin has found an entry, a tap does nothing.
    if (!_entry) return;
    PopupManager::Instance()->ShowPopup(
        PopupType::SpecialCardPreviewWindow,
        SpecialCardPreviewWindowArgs{.ImageSprite = _entry->PreviewIcon,
                                     .TitleLocPair = LocalizationPair(_entry->Id, ESheet::Cards)});
}

void SpecialCardItemWidget::OnEnable() {
    _button->Clicked.Add(this, &SpecialCardItemWidget::PreviewCard);
}

void SpecialCardItemWidget::OnDisable() {
    _button->Clicked.RemoveAllOf(this);
    UIElement::OnDisable();
}

} // namespace Source
