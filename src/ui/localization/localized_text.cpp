#include "ui/localization/localized_text.h"

namespace Localization {

void LocalizedText::Describe(Fields& fields) {
    fields("Text", Text);
    fields.Required("Key", _reference);
}

void LocalizedText::Localize() { Text->SetText(_reference.Localized()); }

void LocalizedText::Release() {
    if (Key().empty()) return;
    Lang::RemoveLocalizable(this);
    _reference.Key.clear();
}

void LocalizedText::OnLoaded() {
    if (!Text) Text = GetNode().GetComponent<Engine::Text>();
    if (!Text) throw FormatError("LocalizedText has no label");
}

void LocalizedText::Awake() {
    if (!Key().empty()) Lang::AddLocalizable(this);
}

void LocalizedText::OnDestroy() {
    if (!Key().empty()) Lang::RemoveLocalizable(this);
}

} // namespace Localization
