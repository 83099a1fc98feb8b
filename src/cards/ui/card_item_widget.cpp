#include "cards/ui/card_item_widget.h"

#include "cards/model/card_view_origin.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace Source {

void CardItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_picture", _picture);
    fields.Required("_nameText", _nameText);
    fields.Required("_levelText", _levelText);
    fields.Optional("_levelHolder", _levelHolder);
}

void CardItemWidget::SetOrigin(const Shared<CardViewOrigin>& origin,
                               CardCollectionWindowState /*state*/, bool isCollectedView) {
    Unbind();
    _origin = origin;
    _isCollectedView = isCollectedView;
    if (!_origin) return;
    if (_origin->IconSprite) _picture->SetSprite(_origin->IconSprite);
    _nameText->SetText(_origin->CardName.Localized());
    _origin->Level.AddListener(this, &CardItemWidget::OnLevelChanged, true);
}

void CardItemWidget::OnLevelChanged(int level) {
    const bool owned = level > 0 || _isCollectedView;
    _levelText->SetText(Format("{0}", level));
    if (_levelHolder) _levelHolder->SetActive(owned);
    _picture->SetGrey(!owned);
}

void CardItemWidget::Unbind() {
    if (_origin) _origin->Level.RemoveListenersOf(this);
    _origin = nullptr;
}

void CardItemWidget::OnDestroy() {
    Unbind();
    UIElement::OnDestroy();
}

} // namespace Source
